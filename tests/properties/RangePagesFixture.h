#pragma once
// The pages of the busway ranges in the property window on the headless
// host: a design document whose runs are runs of the sample catalogue
// (their range classes make and list the pages), elements shown as the
// design view shows them.

#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CElementPage.h"
#include "properties/CPropDialog.h"
#include "ranges/RangeTestApp.h"
#include "runs/CDevSelection.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qlm::test {

struct RangePages : ::testing::Test {
    CHeadlessHost host;
    CRangeTestApp app;
    TempDir dir;
    std::unique_ptr<CPavinDoc> doc;
    DesignViews views;
    CRun* run = nullptr;

    RangePages()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.m_ranges = {L"JTA", L"JTC", L"JRA", L"JRC", L"JHF"};
        doc = std::make_unique<CPavinDoc>();
        views.Attach(*doc);
        doc->OnNewDocument();
    }
    ~RangePages() override
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        CDevSelection::Clear();
    }

    // A run of the catalogue, rating and neutral in the document, with its
    // start element of the subtype (and the code's other bits).
    CDev& MakeStart(const wchar_t* catalog, const wchar_t* calibre, const wchar_t* neutral, std::uint32_t code)
    {
        std::unique_ptr<CRun> owned = CreateRunForCatalog(catalog, doc.get());
        run = owned.get();
        doc->AddRun(std::move(owned));
        run->SetProp(L"Calibre", calibre);
        run->SetProp(L"Neutral", neutral);
        CDev& start = AddStart(*run, run->GetDeviceLabel(CDev::typeStart, static_cast<int>(code & 0xFF)));
        start.m_nCode = start.m_nBaseCode = code;
        return start;
    }
    // Shows the element's body; the page of the class, null when not listed.
    CElementPage* Show(CDev& element, const wchar_t* className)
    {
        CPropDialog::Show();
        CPropDialog& window = *CPropDialog::Get();
        window.SetPinned(true);
        CDevSelection::Set(&element, CDevSelection::partBody);
        element.NotifyPropWindow(CPropWindowLink::msgShow);
        host.PumpMessages();
        for (std::size_t i = 0; i < window.GetPages().size(); ++i)
            if (auto* page = dynamic_cast<CElementPage*>(window.GetPages()[i]); page && page->ClassName() == className) {
                window.SelectPage(static_cast<int>(i));
                return page;
            }
        return nullptr;
    }
    CComboBox& Combo(CPropPage& page, int id) { return *dynamic_cast<CComboBox*>(page.GetDlgItem(id)); }
    std::vector<std::wstring> Items(CPropPage& page, int id)
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < Combo(page, id).GetCount(); ++i)
            items.push_back(Combo(page, id).GetLBText(i));
        return items;
    }
    std::wstring Prop(const CDev& element, const wchar_t* name) const
    {
        const std::wstring* value = element.GetProp(name);
        return value ? *value : L"(none)";
    }
    std::wstring Len(double mm) const { return doc->GetUnitSystem().FormatCompound(mm); }
    int Steps() const { return doc->GetUndoManager().GetCount(); }
    int MessageBoxCount() { return static_cast<int>(host.Prompts().MessageBoxes().size()); }
    std::wstring LastMessageBoxText() { return host.Prompts().MessageBoxes().back().text; }
};

} // namespace qlm::test
