#pragma once
// A design document with runs of the test range, its two views and the
// property window on the headless host.

#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/TempDir.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace qlm::test {

// A test-range run with the pages of a range: IP, thermal, lengths and
// supports after the name and catalogue pages.
class CPagedRun : public CTestRangeRun {
public:
    CPagedRun(CPavinDoc* document, std::wstring catalog, std::array<int, 4> lengths = {4000, 2000, 0, 0})
        : CTestRangeRun(document, std::move(catalog))
    {
        m_runPages.insert(m_runPages.end(), {{PageKind::RunIp}, {PageKind::RunThermal}, {PageKind::RunLengths},
                                             {PageKind::RunSupports}});
        m_preferredLengths = lengths;
    }
    // Appends a page to the run's list.
    void AddPage(const CPageEntry& entry) { m_runPages.push_back(entry); }
};

// A property window that makes the test's stand-in for the entries its
// function answers (a page without a template, a page that counts calls)
// and the page kind table's page for the others.
class CStandInWindow : public CPropDialog {
public:
    using StandIn = std::function<std::unique_ptr<CPropPage>(const CPageEntry& entry, CObjWithProp& object)>;
    explicit CStandInWindow(StandIn standIn) : m_standIn(std::move(standIn)) {}

protected:
    std::unique_ptr<CPropPage> MakePage(const CPageEntry& entry, CObjWithProp& object) override
    {
        if (std::unique_ptr<CPropPage> page = m_standIn(entry, object))
            return page;
        return CPropDialog::MakePage(entry, object);
    }

private:
    StandIn m_standIn;
};

struct PropWindowFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    TempDir dir;
    std::unique_ptr<CPavinDoc> doc;
    DesignViews views;

    PropWindowFixture()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.m_ranges = {L"JTA", L"JNA", L"JRA", L"JSA", L"JTC", L"OZC"};
        app.m_rangeEntries = {{L"JTA", L"Trunking A"}, {L"JNA", L"Lighting"}, {L"XYZ", L"Not a range"}};
        app.m_strings[31481] = L"Properties";
        app.m_strings[30165] = L"Not installed";
        doc = std::make_unique<CPavinDoc>();
        views.Attach(*doc);
        doc->OnNewDocument();
    }
    ~PropWindowFixture() override
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
    }

    // A new run of the test range in the document, made current.
    CPagedRun& AddRun(const wchar_t* catalog = L"JTA", std::array<int, 4> lengths = {4000, 2000, 0, 0})
    {
        auto run = std::make_unique<CPagedRun>(doc.get(), catalog, lengths);
        CPagedRun& raw = *run;
        doc->AddRun(std::move(run));
        return raw;
    }
    CPropDialog& Open()
    {
        CPropDialog::Show();
        EXPECT_NE(CPropDialog::Get(), nullptr);
        return *CPropDialog::Get();
    }
    // Opens a window that makes the function's stand-ins (see
    // CStandInWindow); there must be no window yet.
    CPropDialog& OpenWithStandIns(CStandInWindow::StandIn standIn)
    {
        EXPECT_EQ(CPropDialog::Get(), nullptr);
        CPropDialog::Show(std::make_unique<CStandInWindow>(std::move(standIn)));
        EXPECT_NE(CPropDialog::Get(), nullptr);
        return *CPropDialog::Get();
    }
    // Shows the object and handles what the showing posted.
    CPropDialog& ShowObject(CObjWithProp& object)
    {
        CPropDialog& window = Open();
        CPropDialog::Notify(&object, CPropDialog::kMsgShow);
        host.PumpMessages();
        return window;
    }
    CPropPage* Page(int index) const
    {
        CPropDialog* window = CPropDialog::Get();
        return window && index < static_cast<int>(window->GetPages().size())
                   ? window->GetPages()[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    CComboBox& Combo(CPropPage& page, int id) { return *dynamic_cast<CComboBox*>(page.GetDlgItem(id)); }
    std::wstring Prop(const CObjWithProp& object, const wchar_t* name) const
    {
        const std::wstring* value = object.GetProp(name);
        return value ? *value : L"(none)";
    }
    std::wstring RunProp(const CRun& run, const wchar_t* name) const
    {
        const std::wstring* value = run.GetProp(name);
        return value ? *value : L"(none)";
    }
    // The window loses activation (another window becomes active).
    void Deactivate(CPropDialog& window)
    {
        window.SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
};

} // namespace qlm::test
