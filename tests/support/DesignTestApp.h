#pragma once
// An application object for the tests of the design document and its runs:
// settings in a map, the catalogue lists, the user name and date, the data
// folder (none unless a test gives one) and the string-table texts the
// tests need, all set directly by the test.

#include "app/CDesignWinApp.h"
#include "services/CDeviceEntry.h"
#include "services/CDimUnitEntry.h"
#include "app/CPriceCoefDlg.h"
#include "services/CLanguageUi.h"
#include "services/CRangeEntry.h"
#include "document/CDesignApp.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/MessageBoxFlags.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qlm::test {

class CDesignTestApp : public CDesignWinApp {
public:
    CDesignTestApp() : CDesignWinApp(L"Quillmar") {}

    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        const auto it = m_settings.find({section, key});
        return it == m_settings.end() ? defaultValue : it->second;
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        m_settings[{section, key}] = value;
    }
    std::span<const CDimUnitEntry> GetUnitEntries() const override { return m_units; }
    std::span<const CDeviceEntry> GetDeviceEntries() const override { return m_devices; }
    bool IsRangeInstalled(std::wstring_view catalog) const override
    {
        return m_ranges.count(std::wstring(catalog)) != 0;
    }
    std::span<const CRangeEntry> GetRangeEntries() const override { return m_rangeEntries; }
    std::wstring GetUserName() const override { return m_strUser; }
    bool GetPackaging() const override { return m_bPackaging; }
    std::wstring GetShortDate() const override { return m_strDate; }
    void SetIdleUpdate() override { ++m_nIdleUpdates; }
    std::wstring GetDataDir() const override { return m_strDataDir; }
    std::uint32_t GetElementColor(int kind) const override
    {
        return kind >= 0 && kind < static_cast<int>(m_colors.size()) ? m_colors[static_cast<std::size_t>(kind)]
                                                                      : m_colors[0];
    }
    int GetRealJoint() const override { return m_nRealJoint; }
    int GetJointDebord() const override { return m_nJointDebord; }
    int GetBoxDebord() const override { return m_nBoxDebord; }
    std::wstring GetLanguageText(std::wstring_view number) override
    {
        const auto it = m_texts.find(std::wstring(number));
        return it == m_texts.end() ? std::wstring() : it->second;
    }
    // The calculation-errors dialog, scripted: it answers from
    // m_calcErrorsAnswers, then m_nCalcErrorsAnswer.
    bool ShowsCalcErrors() const override { return m_bShowCalcErrors; }
    int ShowCalcErrorsDialog(const CCalcRemarkList& /*remarks*/, int /*index*/, CDesignViewLink* view) override
    {
        ++m_nCalcErrorsDialogs;
        m_pCalcErrorsView = view;
        if (!m_calcErrorsAnswers.empty()) {
            const int answer = m_calcErrorsAnswers.front();
            m_calcErrorsAnswers.pop_front();
            return answer;
        }
        return m_nCalcErrorsAnswer;
    }
    // The program's own price coefficient popup.
    std::unique_ptr<CPriceCoefWindow> MakePriceCoefWindow(CPavinDoc& doc) override
    {
        return CPriceCoefDlg::MakeFor(doc);
    }
    // Messages are recorded, never shown.
    void ShowMessage(const std::wstring& text) override { m_arrMessages.push_back(text); }
    // Warnings are shown as the program shows them, in the language object's
    // message box (a test answers them through its host).
    void ShowWarning(const std::wstring& text) override { theLanguageUi.MessageBox(text, MB_OK | MB_ICONWARNING); }
    // Status-bar texts are recorded; the article table is read from
    // m_strArticleDir through m_pDbfContext when a test gives them.
    void ShowStatusString(unsigned id) override { m_statusStrings.push_back(id); }
    std::wstring GetArticleDir() const override { return m_strArticleDir; }
    qlm::CDbfContext* GetDbfContext() override { return m_pDbfContext; }
    std::wstring LoadResourceString(UINT id) const override
    {
        const auto it = m_strings.find(id);
        return it == m_strings.end() ? std::wstring() : it->second;
    }

    std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_settings;
    std::vector<std::wstring> m_arrMessages;
    std::vector<CDimUnitEntry> m_units;
    std::vector<CDeviceEntry> m_devices;
    std::set<std::wstring> m_ranges;
    std::vector<CRangeEntry> m_rangeEntries;
    std::map<UINT, std::wstring> m_strings;
    // Language texts by their five-digit number ("31546").
    std::map<std::wstring, std::wstring> m_texts;
    std::wstring m_strUser = L"Ada";
    std::wstring m_strDate = L"14/12/2026";
    bool m_bPackaging = false;
    std::wstring m_strDataDir;
    int m_nIdleUpdates = 0;
    // Element colours: kind n is 0x100 + n unless a test sets another.
    std::array<std::uint32_t, 15> m_colors{0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107,
                                           0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D, 0x10E};
    bool m_bShowCalcErrors = false;
    int m_nCalcErrorsAnswer = 1;
    // Answers given first, one per dialog.
    std::deque<int> m_calcErrorsAnswers;
    int m_nCalcErrorsDialogs = 0;
    CDesignViewLink* m_pCalcErrorsView = nullptr;
    std::vector<unsigned> m_statusStrings;
    std::wstring m_strArticleDir;
    qlm::CDbfContext* m_pDbfContext = nullptr;
    int m_nRealJoint = 0;
    int m_nJointDebord = 0;
    int m_nBoxDebord = 0;
};

} // namespace qlm::test
