#pragma once
// Printing on the headless host: the print and print set-up dialogs answer
// from a script (without one they are cancelled), and every job or preview
// is drawn page by page on recording contexts of the paper's size at 600
// pixels per inch, which the test can read back.

#include "platform/framework/CPageSource.h"
#include "platform/framework/CPrintServices.h"
#include "platform/core/Types.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CHeadlessPrinting : public CPrintServices {
public:
    static constexpr int kPixelsPerInch = 600;

    struct Job {
        std::wstring title;
        CPrintSettings settings;
        bool preview = false;
        CSize pageSize;
        std::vector<UINT> pageNumbers;
        std::vector<std::vector<std::wstring>> pages; // what each page drew
    };

    void AnswerPrintDialog(CPrintSettings settings) { m_printAnswers.push_back(std::move(settings)); }
    void CancelPrintDialog() { m_printAnswers.push_back(std::nullopt); }
    void AnswerPrintSetup(CPrintSettings settings) { m_setupAnswers.push_back(std::move(settings)); }
    void CancelPrintSetup() { m_setupAnswers.push_back(std::nullopt); }

    const std::vector<Job>& Jobs() const { return m_jobs; }
    int PrintDialogsShown() const { return m_nPrintDialogs; }
    int SetupDialogsShown() const { return m_nSetupDialogs; }
    // The page of these settings in printer pixels.
    static CSize PageSize(const CPrintSettings& settings);

    std::optional<CPrintSettings> PrintDialog(const CPrintSettings& settings, UINT minPage, UINT maxPage,
                                              CWnd* owner) override;
    std::optional<CPrintSettings> PrintSetupDialog(const CPrintSettings& settings, CWnd* owner) override;
    bool Print(const CPrintSettings& settings, CPageSource& source) override;
    bool Preview(const CPrintSettings& settings, std::unique_ptr<CPageSource> source, CWnd* owner) override;

private:
    bool Run(const CPrintSettings& settings, CPageSource& source, bool preview);

    std::deque<std::optional<CPrintSettings>> m_printAnswers;
    std::deque<std::optional<CPrintSettings>> m_setupAnswers;
    std::vector<Job> m_jobs;
    std::vector<std::unique_ptr<CPageSource>> m_previews;
    int m_nPrintDialogs = 0;
    int m_nSetupDialogs = 0;
};
