// The connection-end pages on the toolkit: a JTA start element of subtype 2
// fed from a switchboard gets an end piece, a cover (its Z typed and
// applied) and a flexible connection; the dimension dialog of the
// connection and the equipment dialog open and close. Pictures of the cover
// and feed pages are left in the build folder:
// test-artifacts/properties/cover-page.png and feed-page.png.

#include "app/CNewDocKindDlg.h"
#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/framework/CListBox.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "properties/CCoverPage.h"
#include "properties/CElementPage.h"
#include "properties/CEquipmentDlg.h"
#include "properties/CFeedPage.h"
#include "properties/CFlexDimDlg.h"
#include "properties/CFlexPage.h"
#include "properties/CPropDialog.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "support/DataHome.h"
#include "support/RunBuilder.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>

namespace {

using qlm::test::CDataHome;

// Drives the property window over live toolkit widgets, from one element of a run built in code to
// the values its pages store. Each stage goes the same way: Show selects the element and finds a
// page, Choose or Click sends it the command a user's action would, and the test then reads the
// element's code, its properties or the equipment box. Pump runs between the steps, so that
// windows are made and painted before they are read. A modal dialog blocks its opener, so its
// OnNextModal handler has to be registered before the call that opens it.
class ConnectionPagesUi : public ::testing::Test {
protected:
    ConnectionPagesUi()
    {
        // Image handlers are global to the process, so the PNG one is added only when absent;
        // wxWidgets then owns it. Saving the pictures depends on it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    // The property window goes before the main frame, and both before ExitInstance. The last Pump
    // lets late events run while host and app still exist, as members are destroyed only after
    // this body.
    ~ConnectionPagesUi() override
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        // Both tests are needed: a test that stops early may have no main window, or one whose
        // toolkit window is already gone.
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        // The ticks keep events coming, so that an otherwise idle loop wakes about every 20 ms and
        // sees that the time is over.
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    static wxWindow* Widget(const CWnd* wnd) { return CWxWindowPeer::WindowOf(wnd); }
    // Shows the element's body and answers its page of the class (and of
    // the flag, for the two pages of one class) after choosing its tab.
    CElementPage* Show(CDev& element, const wchar_t* className, int flag = -1)
    {
        CDevSelection::Set(&element, CDevSelection::partBody);
        element.NotifyPropWindow(CPropWindowLink::msgShow);
        Pump(std::chrono::milliseconds(300));
        // Dereferenced unchecked: the property window must have been opened with
        // CPropDialog::Show() before this helper is used.
        CPropDialog& window = *CPropDialog::Get();
        // A flag of -1 accepts any m_nFlag. The first match is taken, and null comes back when no
        // page fits, so callers assert the result before using it.
        for (std::size_t i = 0; i < window.GetPages().size(); ++i)
            if (auto* page = dynamic_cast<CElementPage*>(window.GetPages()[i]);
                page && page->ClassName() == className && (flag < 0 || page->m_nFlag == flag)) {
                window.SelectPage(static_cast<int>(i));
                Pump(std::chrono::milliseconds(200));
                return page;
            }
        return nullptr;
    }
    void Choose(CPropPage& page, int list, int index)
    {
        dynamic_cast<CListBox&>(*page.GetDlgItem(list)).SetCurSel(index);
        // As in Win32, SetCurSel alone sends no notification, so the page is told by hand: control
        // id in the low word, LBN_SELCHANGE in the high one.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), 0);
        Pump(std::chrono::milliseconds(100));
    }
    void Click(CPropPage& page, int id)
    {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        Pump(std::chrono::milliseconds(100));
    }

    // Destroyed in reverse order: the application first, then the toolkit host, and the data
    // folder last.
    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

// The window as the toolkit draws it, children included.
wxBitmap Shot(wxWindow* window)
{
    using DrawFunction = void (*)(void* widget, void* cairo);
    // Looked up by name at run time, once. When the symbol is not found the pointer is null and
    // the picture stays white.
    static const auto draw = reinterpret_cast<DrawFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    window->Refresh();
    window->Update();
    wxBitmap shot(window->GetClientSize());
    {
        // The inner scope ends the device context, which frees the bitmap from it before the
        // bitmap is returned.
        wxMemoryDC memory(shot);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        if (draw)
            draw(window->GetHandle(), memory.GetImpl()->GetCairoContext());
    }
    return shot;
}

void Save(const wxBitmap& shot, const char* name)
{
    const auto path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "properties" / name;
    std::filesystem::create_directories(path.parent_path());
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

TEST_F(ConnectionPagesUi, AnEndPieceACoverAndAFlexibleConnectionWithTheirDialogs)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    auto* doc = dynamic_cast<CPavinDoc*>(app.GetMainFrame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // The raw pointer is kept because the run is used after owner.reset(); TakeOverRun has to have
    // moved the run out of owner by then.
    std::unique_ptr<CRun> owner = CreateRunForCatalog(L"JTA", nullptr);
    CRun* run = owner.get();
    run->TakeOverRun(*doc->GetCurrentRun(), owner);
    owner.reset();
    run->SetProp(L"Calibre", L"25");
    run->SetProp(L"Neutral", L"4");

    // A switchboard upstream (code bits 24-25).
    CDev& start = qlm::test::AddStart(*run, run->GetDeviceLabel(0, 2));
    // Shifts bind tighter than |, so this is 0x01000002: subtype 2 in the low bits and 1 in bits
    // 24-25.
    start.m_nCode = start.m_nBaseCode = 2u | 1u << 24;
    CDev& straight = qlm::test::AddChild(start, 4, CDev::typeStraight, run->GetDeviceLabel(1, 0));
    straight.m_nLength = straight.m_nDrawnLength = 3000;
    run->RefreshOrigin();

    CPropDialog::Show();
    CPropDialog* window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    window->SetPinned(true);

    // CCoverPage serves two tabs: flag 1 picks the end pieces, flag 0 the cover.
    auto* ends = dynamic_cast<CCoverPage*>(Show(start, L"CCoverPage", 1));
    ASSERT_NE(ends, nullptr);
    EXPECT_EQ(dynamic_cast<CListBox&>(*ends->GetDlgItem(CCoverPage::kPictures)).GetCount(), 3);
    Choose(*ends, CCoverPage::kPictures, 0);
    ASSERT_TRUE(ends->Commit());
    // Bits 20-23 hold the end piece. With 0x01100002 the shift gives 0x11 and the mask leaves 1,
    // dropping the switchboard bit.
    EXPECT_EQ(start.m_nCode >> 20 & 0xF, 1u);

    auto* cover = dynamic_cast<CCoverPage*>(Show(start, L"CCoverPage", 0));
    ASSERT_NE(cover, nullptr);
    ASSERT_EQ(dynamic_cast<CListBox&>(*cover->GetDlgItem(CCoverPage::kPictures)).GetCount(), 1);
    Choose(*cover, CCoverPage::kPictures, 0);
    // The choice is a code and not the list index: entry 0 gives 10.
    EXPECT_EQ(cover->m_nChoice, 10);
    cover->SetDlgItemText(CCoverPage::kEdits[3], L"500");
    ASSERT_TRUE(cover->Commit());
    Pump(std::chrono::milliseconds(200));
    const std::wstring* capot = start.GetProp(L"CAPOT");
    ASSERT_NE(capot, nullptr);
    // The text begins with the choice 10. Its second part is 150, so it is no plain copy of the
    // 500 typed in the edit.
    EXPECT_EQ(*capot, L"10/150");
    EXPECT_TRUE(Widget(cover)->IsShownOnScreen());
    Save(Shot(Widget(window)), "cover-page.png");

    auto* flex = dynamic_cast<CFlexPage*>(Show(start, L"CFlexPage"));
    ASSERT_NE(flex, nullptr);
    ASSERT_EQ(dynamic_cast<CListBox&>(*flex->GetDlgItem(CFlexPage::kPictures)).GetCount(), 3);
    Choose(*flex, CFlexPage::kPictures, 1);
    EXPECT_EQ(flex->m_nChoice, 1);
    // No Commit is called here: choosing the picture is enough to store the property. List index 1
    // is written as 2, and what follows the slash is left unchecked.
    const std::wstring* clinq = start.GetProp(L"CLINQ");
    ASSERT_NE(clinq, nullptr);
    EXPECT_EQ(clinq->substr(0, 2), L"2/");
    bool dimsOpened = false;
    host.OnNextModal([&](CDialog& d) {
        dimsOpened = d.GetTemplateId() == CFlexDimDlg::IDD;
        d.EndDialog(IDCANCEL);
    });
    Click(*flex, CFlexPage::kDimensions);
    EXPECT_TRUE(dimsOpened);
    // Cancelling the dimension dialog must leave the page in mode 0.
    EXPECT_EQ(flex->m_nMode, 0);

    // The equipment dialog edits the feed's box.
    auto box = std::make_unique<CEquipmentBox>();
    box->m_pOwner = &start;
    box->m_nDims = {600, 800, 400, 0, 0, 0};
    // The reference is taken before the move. The box stays at its heap address when the
    // document's list takes it over, so the reference is still good for the check after the
    // dialog.
    CEquipmentBox& equipment = *box;
    doc->GetEquipmentBoxes().push_back(std::move(box));
    auto* feed = dynamic_cast<CFeedPage*>(Show(start, L"CFeedPage"));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->m_nEquipment, 1);
    EXPECT_TRUE(Widget(feed)->IsShownOnScreen());
    Save(Shot(Widget(window)), "feed-page.png");
    bool equipmentOpened = false;
    // The width is typed before IDOK is sent, so that closing the dialog carries it into the box:
    // the first dimension goes from 600 to 700.
    host.OnNextModal([&](CDialog& d) {
        equipmentOpened = d.GetTemplateId() == CEquipmentDlg::IDD;
        d.SetDlgItemText(1490, L"700");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    Click(*feed, CFeedPage::kDimensions);
    EXPECT_TRUE(equipmentOpened);
    EXPECT_EQ(equipment.m_nDims[0], 700);
    // The window and the selection let go of the element before the fixture tears down the
    // document that holds it.
    CPropDialog::Notify(&start, CPropWindowLink::msgGone);
    CDevSelection::Clear();
}

} // namespace
