#pragma once
// The application the range tests run in: the design test application with
// a database-engine context that records its reports, a catalogue folder
// (the built sample catalogue unless a test gives another), the range-table
// file names of the program, the language texts of the sample language
// file and the element kinds of the catalogue's "devices.dbf".

#include "services/CAppFolders.h"
#include "services/CCatalogueTexts.h"
#include "services/CLanguageHost.h"
#include "services/CLanguageMapping.h"
#include "services/CatalogueTables.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/TestFolders.h"

#include <string>

namespace qlm::test {

inline const std::wstring kSampleDbf = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");

class CRangeTestApp : public CDesignTestApp, public CLanguageHost {
public:
    explicit CRangeTestApp(std::wstring dbfDir = kSampleDbf)
    {
        m_folders.m_strDbfDir = std::move(dbfDir);
        // Element-kind labels from the string table of the tests.
        m_strings = {{31600, L"Feed unit or end piece"}, {31601, L"Straight length"}, {31602, L"Elbow"},
                     {31603, L"Tee"},      {31604, L"Cross"},         {31605, L"Pass-through"},
                     {31606, L"Special element"}, {31607, L"Tap-off unit"}, {31608, L"User joint"},
                     {31609, L"System joint"},    {31610, L"Part"},         {31611, L"Unknown element"},
                     {31612, L"Elbow lying straight"}};
        ReadKinds();
    }

    // The element kinds of the catalogue folder's "devices.dbf".
    void ReadKinds()
    {
        struct Texts : CCatalogueTexts {
            const CRangeTestApp* app;
            std::wstring LanguageText(std::wstring_view) const override { return {}; }
            std::wstring ResourceText(long id) const override { return app->LoadResourceString(static_cast<UINT>(id)); }
        } texts;
        texts.app = this;
        m_devices = ReadDevices(m_engine.Context(), m_folders.m_strDbfDir, texts);
        m_engine.ClearCodes();
    }

    // CDesignApp
    qlm::CDbfContext* GetDbfContext() override { return &m_engine.Context(); }
    std::wstring GetRangeTablePath(std::wstring_view name) const override { return m_folders.GetRangeTablePath(name); }
    std::wstring GetLanguageText(std::wstring_view number) override
    {
        const CLanguageMapping mapping(*this);
        return mapping.GetText(number).value_or(std::wstring());
    }

    // CLanguageHost
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        return CDesignTestApp::GetSetting(section, key, defaultValue);
    }
    std::wstring DbfDir() const override { return kSampleDbf; }
    std::wstring LanguageId() const override { return L"044"; }
    void SetAppName(const std::wstring&) override {}

    // The engine's reports so far.
    const std::vector<int>& Reports() const { return m_engine.Codes(); }
    void ClearReports() { m_engine.ClearCodes(); }

    CAppFolders m_folders;

private:
    RecordingContext m_engine;
};

} // namespace qlm::test
