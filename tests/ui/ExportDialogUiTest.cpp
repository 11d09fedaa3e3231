// The facility export's parameter dialog on the toolkit, from its template
// and with the English texts: filled from a document, the building type
// chosen, the city typed, confirmed.
//
// The picture is left in the build folder under
// test-artifacts/bom/vx-parameters.png.

#include "services/CLanguageMapping.h"
#include "app/CQuillmarApp.h"
#include "bom/CVxParamDlg.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"

#include "support/DesignViews.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace qlm::test;

// Runs the export's parameter dialog modally on a document filled in code, and checks both what it
// shows and what OK writes back. Language table, settings and document properties are laid out
// first, then a handler is registered that acts on the dialog while DoModal blocks. The handler
// notes what it sees in locals, which are compared after DoModal returns. Pump yields to the
// toolkit in 10 ms rounds until its time is over, and needs a live wxTheApp.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The pixels are copied from the screen itself, so the window is raised, repainted and given 300
// ms to appear first.
void Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    // Only the part on the display can be copied: a window 400 wide at x = 900 on a 1024 wide
    // display gives a picture 124 wide.
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

TEST(ExportDialogUi, TheFacilityParametersAreFilledChosenAndStored)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    CWxHost host;
    TempDir dir;
    CQuillmarApp app;
    CPavinDoc doc;
    DesignViews views;
    // Set before WriteSetting, so that the language setting goes to the temporary folder.
    app.SetPath(dir.File(L"QLM.INI"));
    std::filesystem::copy_file(qlm::test::ShareDir() + "/DBF/QLM_044.TXT", dir.Path() / "QLM_044.TXT");
    app.m_strDbfDir = dir.Folder();
    app.m_strLanguageId = L"044";
    app.WriteSetting(L"Language", L"ID", L"044");
    CLanguageMapping(app).Load(L"044");
    views.Attach(doc);
    // The building name is derived from this title without its extension: "Hall 4.run" gives "Hall
    // 4".
    doc.SetTitle(L"Hall 4.run");
    doc.SetDocProp(L"Client", L"Ardent Logistics");
    doc.SetDocProp(L"Societe", L"Ardent SA");
    doc.SetDocProp(L"VX_BuildingAddress", L"12 quai Rambaud");
    doc.SetDocProp(L"VX_BuildingZipCode", L"69002");
    doc.SetDocProp(L"VX_BuildingType", L"Hospital");

    // These start at values the checks reject, so a handler that never ran fails the test; -2 also
    // differs from the -1 of an empty selection.
    bool okBefore = true;
    bool okAfter = false;
    int types = 0;
    int selected = -2;
    std::wstring caption;
    host.OnNextModal([&](CDialog& open) {
        Pump(std::chrono::milliseconds(100));
        caption = open.GetWindowText();
        auto& list = dynamic_cast<CComboBox&>(*open.GetDlgItem(CVxParamDlg::IDC_TYPE));
        types = list.GetCount();
        selected = list.GetCurSel();
        // The city is the one address property not set above, and OK stays disabled until it is
        // typed.
        okBefore = open.GetDlgItem(IDOK)->IsWindowEnabled();
        open.SetDlgItemText(CVxParamDlg::IDC_CITY, L"Lyon");
        Pump(std::chrono::milliseconds(50));
        okAfter = open.GetDlgItem(IDOK)->IsWindowEnabled();
        Screenshot(CWxWindowPeer::WindowOf(&open),
                   std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "bom" / "vx-parameters.png");
        // Without this the modal loop would not end and DoModal would not return.
        open.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CVxParamDlg dialog;
    dialog.m_pDoc = &doc;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, L"Vantorix");
    EXPECT_EQ(types, 20);
    // Zero-based: "Hospital" is the fifth of the 20 types.
    EXPECT_EQ(selected, 4);
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    // Client and Societe are joined with " - " into one customer name.
    EXPECT_EQ(*doc.GetDocProp(L"VX_CustomerName"), L"Ardent Logistics - Ardent SA");
    EXPECT_EQ(*doc.GetDocProp(L"VX_BuildingName"), L"Hall 4");
    EXPECT_EQ(*doc.GetDocProp(L"VX_BuildingCity"), L"Lyon");
    EXPECT_EQ(*doc.GetDocProp(L"VX_BuildingType"), L"Hospital");
}

} // namespace
