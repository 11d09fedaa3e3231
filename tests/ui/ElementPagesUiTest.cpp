// The element pages on the toolkit: in a new design whose run is a JTA run
// of a start, a straight and a joint, the straight's port shows the length
// page, the start's body its pages (the phase page among them) and the
// joint's body the joint page; a length typed and entered is one undo step
// that Undo takes back. A picture of the pages is left in the build
// folder: test-artifacts/properties/element-pages.png (the length page above
// the type page).

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "document/RunFileKeys.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/framework/CComboBox.h"
#include "properties/CElementPage.h"
#include "properties/CElementTypePage.h"
#include "properties/CLengthPage.h"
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

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>

namespace {

using qlm::test::CDataHome;

class ElementPagesUi : public ::testing::Test {
protected:
    ElementPagesUi()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~ElementPagesUi() override
    {
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    static wxWindow* Widget(const CWnd* wnd) { return CWxWindowPeer::WindowOf(wnd); }
    // Shows the element with the part selected; answers the page of the
    // class after choosing its tab (null when not listed).
    CPropPage* Show(CDev& element, int part, const wchar_t* className)
    {
        CDevSelection::Set(&element, part);
        element.NotifyPropWindow(CPropWindowLink::msgShow);
        Pump(std::chrono::milliseconds(300));
        CPropDialog& window = *CPropDialog::Get();
        for (std::size_t i = 0; i < window.GetPages().size(); ++i)
            if (auto* page = dynamic_cast<CElementPage*>(window.GetPages()[i]); page && page->ClassName() == className) {
                window.SelectPage(static_cast<int>(i));
                Pump(std::chrono::milliseconds(200));
                return page;
            }
        return nullptr;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

// The window as the toolkit draws it, children included: a capture of the
// shared screen can show what the screen held a moment before.
wxBitmap Shot(wxWindow* window)
{
    using DrawFunction = void (*)(void* widget, void* cairo);
    static const auto draw = reinterpret_cast<DrawFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    window->Refresh();
    window->Update();
    wxBitmap shot(window->GetClientSize());
    {
        wxMemoryDC memory(shot);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        if (draw)
            draw(window->GetHandle(), memory.GetImpl()->GetCairoContext());
    }
    return shot;
}

TEST_F(ElementPagesUi, PortBodyAndJointShowTheirPagesAndUndoTakesAnEditBack)
{
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    ASSERT_TRUE(app.InitInstance());
    Pump(std::chrono::milliseconds(2500)); // the splash goes
    auto* doc = dynamic_cast<CPavinDoc*>(app.GetMainFrame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    std::unique_ptr<CRun> owner = CreateRunForCatalog(L"JTA", nullptr);
    CRun* run = owner.get();
    run->TakeOverRun(*doc->GetCurrentRun(), owner);
    owner.reset();
    run->SetProp(L"Calibre", L"25");
    run->SetProp(L"Neutral", L"4");
    ASSERT_EQ(run->RunsKnownCatalog(), 1);

    ASSERT_EQ(run->GetOrigin(), nullptr);
    CDev& start = qlm::test::AddStart(*run, run->GetDeviceLabel(0, 0));
    CDev& straight = qlm::test::AddChild(start, 4, CDev::typeStraight, run->GetDeviceLabel(1, 0));
    straight.m_nLength = straight.m_nDrawnLength = 3000;
    CDev& joint = qlm::test::AddChild(straight, 4, CDev::typeJoint, run->GetDeviceLabel(9, 0));
    joint.m_nLength = joint.m_nDrawnLength = 3000;
    joint.m_nPlaced = 0;
    CDev& after = qlm::test::AddChild(joint, 4, CDev::typeStraight, run->GetDeviceLabel(1, 0));
    after.m_nLength = after.m_nDrawnLength = 2000;
    run->RefreshOrigin();

    CPropDialog::Show();
    CPropDialog* window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    window->SetPinned(true);

    CPropPage* length = Show(straight, 0, L"CLengthPage");
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(Widget(length)->IsShownOnScreen());
    const wxBitmap lengthShot = Shot(Widget(window));

    // The straight's variant on the type page: the table's straights.
    CPropPage* type = Show(straight, 0, L"CElementTypePage");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(Widget(type)->IsShownOnScreen());
    EXPECT_GE(dynamic_cast<CComboBox&>(*type->GetDlgItem(CElementTypePage::kVariants)).GetCount(), 1);
    Pump(std::chrono::milliseconds(300));
    EXPECT_EQ(window->GetCurrentPage(), type);
    // The length page the window made for this showing of the straight.
    length = nullptr;
    for (CPropPage* page : window->GetPages())
        if (auto* listed = dynamic_cast<CElementPage*>(page); listed && listed->ClassName() == L"CLengthPage")
            length = listed;
    ASSERT_NE(length, nullptr);
    EXPECT_FALSE(Widget(length)->IsShownOnScreen());
    const wxBitmap typeShot = Shot(Widget(window));

    CPropPage* phase = Show(start, CDevSelection::partBody, L"CPhasePage");
    ASSERT_NE(phase, nullptr);
    EXPECT_TRUE(Widget(phase)->IsShownOnScreen());
    Pump(std::chrono::milliseconds(500));
    EXPECT_EQ(window->GetCurrentPage(), phase);
    {
        const auto path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "properties" / "element-pages.png";
        std::filesystem::create_directories(path.parent_path());
        // The length page above the type page.
        wxBitmap both(std::max(lengthShot.GetWidth(), typeShot.GetWidth()),
                      lengthShot.GetHeight() + typeShot.GetHeight());
        {
            wxMemoryDC memory(both);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            memory.DrawBitmap(lengthShot, 0, 0);
            memory.DrawBitmap(typeShot, 0, lengthShot.GetHeight());
        }
        both.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    }

    CPropPage* jointPage = Show(joint, CDevSelection::partBody, L"CJointPage");
    ASSERT_NE(jointPage, nullptr);

    EXPECT_TRUE(Widget(jointPage)->IsShownOnScreen());

    // Typed and entered on the length page: one step; Undo takes it back.
    length = Show(straight, 0, L"CLengthPage");
    ASSERT_NE(length, nullptr);
    const int position = doc->GetUndoManager().GetPosition();
    length->SetDlgItemText(CLengthPage::kFirst, L"4000");
    length->OnOK();
    Pump(std::chrono::milliseconds(100));
    EXPECT_EQ(straight.m_nLength, 4000);
    EXPECT_EQ(doc->GetUndoManager().GetPosition(), position + 1);
    CPropDialog::Notify(&straight, CPropWindowLink::msgGone);
    CDevSelection::Clear();
    ASSERT_EQ(doc->GetUndoManager().Undo(), 1);
    Pump(std::chrono::milliseconds(100));
    CRun* restored = doc->GetCurrentRun();
    ASSERT_NE(restored, nullptr);
    int threeMetres = 0;
    for (const auto& element : restored->GetElements())
        if (element->m_nType == CDev::typeStraight && element->m_nLength == 3000)
            ++threeMetres;
    EXPECT_EQ(threeMetres, 1);
}

} // namespace
