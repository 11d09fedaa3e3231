// The reference form's line page and panels on the toolkit: the schematic
// of a line with its zone frames, the count buttons placed on the line
// total of the computed line, and the label panel that renames a line.
// Pictures: build/test-artifacts/reference/ref-zones.png,
// ref-count-buttons.png and ref-label-panel.png.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/reference/CRefWnd.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <chrono>
#include <filesystem>

namespace {

using qlm::test::CDataHome;

// Runs the real program inside the test and drives the reference form by direct calls and
// WM_COMMAND messages, not by mouse or keys. A new fixture is built for each test, so each one
// starts the program again and ends it in the destructor. StartForm comes first, since it creates
// the main frame and the form that the other helpers use. Tests then prepare a line through the
// header or directly in the model, let the event loop run so that the windows settle, and check
// the controls' positions and the model's state.
class RefFormUiTest : public ::testing::Test {
protected:
    RefFormUiTest()
    {
        // The image handler list belongs to the whole process while this constructor runs once for
        // each test, so the handler is added only if it is absent. SavePicture needs it to write
        // PNG files.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~RefFormUiTest() override
    {
        // The window goes before ExitInstance, and the last pump runs while host and app still
        // exist, because members are destroyed only after this body.
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        // The timer brings an event every 20 ms, so the loop keeps turning in an idle window and
        // the end time is noticed soon after it passes.
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }

    // The reference window in a full-screen frame, without the hints.
    CRefDlg& StartForm()
    {
        // The answer is registered before InitInstance, because the start-up choice is modal and
        // opens during that call; registered later, it would find the choice still waiting.
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kReference); });
        EXPECT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500)); // the splash goes
        app.WriteSetting(L"Ref", L"Hlp2", L"1");
        auto* wnd = dynamic_cast<CRefWnd*>(app.GetMainFrame()->m_pRefWnd);
        EXPECT_NE(wnd, nullptr);
        Frame()->SetSize(wxSize(1280, 1024));
        Pump(std::chrono::milliseconds(200));
        return wnd->Form();
    }

    // A new JNA line of 100 A and 20 m on its element stage.
    void NewLineOnElementStage(CRefDlg& form)
    {
        ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(2, kRefKindJNA)));
        auto* rating = dynamic_cast<CComboBox*>(form.GetDlgItem(CRefDlg::IDC_RATING));
        ASSERT_NE(rating, nullptr);
        // The index counts from zero, so this picks the third rating in the list.
        rating->SetCurSel(2);
        form.SetDlgItemText(CRefDlg::IDC_LENGTH, L"20");
        Pump(std::chrono::milliseconds(100));
        form.OnHeaderOK();
        ASSERT_TRUE(form.IsBoardShown());
    }

    void SavePicture(const char* name)
    {
        const std::filesystem::path path =
            std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / name;
        std::filesystem::create_directories(path.parent_path());
        wxWindow* window = Frame();
        const wxRect area = window->GetScreenRect();
        wxBitmap shot = qlm::test::GrabScreen(area);
        shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    }

    // Rectangles are in screen coordinates, so those of different controls can be compared
    // directly. An id without a control leaves the rectangle as constructed.
    static CRect RectOf(CRefDlg& form, int id)
    {
        CRect rect;
        if (CWnd* item = form.GetDlgItem(id))
            item->GetWindowRect(&rect);
        return rect;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
};

// A lighting line's header: the luminaires have their field and spin beside
// their label. Picture: ref-lighting-header.png.
TEST_F(RefFormUiTest, TheLightingHeaderShowsTheLuminairesField)
{
    CRefDlg& form = StartForm();
    ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(3, kRefKindJBA)));
    Pump(std::chrono::milliseconds(400));
    SavePicture("ref-lighting-header.png");
    for (const int id : {CRefDlg::IDC_NUMBER_LABEL, CRefDlg::IDC_NUMBER, CRefDlg::IDC_NUMBER_SPIN})
        EXPECT_TRUE(form.GetDlgItem(id)->IsWindowVisible()) << id;
    const CRect label = RectOf(form, CRefDlg::IDC_NUMBER_LABEL);
    const CRect field = RectOf(form, CRefDlg::IDC_NUMBER);
    EXPECT_LT(label.left, field.left);
    // Two controls share a row when their vertical spans overlap, which takes both checks. A label
    // from 100 to 120 and a field from 97 to 123 pass, as 97 < 120 and 123 > 100; their tops need
    // not be equal.
    EXPECT_LT(field.top, label.bottom) << "on the label's row";
    EXPECT_GT(field.bottom, label.top);
}

TEST_F(RefFormUiTest, TheElementStageDrawsTheZonesOfTheLine)
{
    CRefDlg& form = StartForm();
    NewLineOnElementStage(form);
    Pump(std::chrono::milliseconds(400));
    SavePicture("ref-zones.png");
    // The feed units, lengths, tap-offs and fixings have their controls in
    // the results area.
    const CRect area = RectOf(form, CRefDlg::IDC_RESULTS);
    for (int id : {1353, 1356, 1358, 1164, 1169, 1171}) {
        const CRect rect = RectOf(form, id);
        EXPECT_TRUE(form.GetDlgItem(id)->IsWindowVisible()) << id;
        // A control may touch the edges of the results area but not cross them.
        EXPECT_TRUE(area.left <= rect.left && rect.right <= area.right && area.top <= rect.top &&
                    rect.bottom <= area.bottom)
            << id;
    }
}

TEST_F(RefFormUiTest, TheCountButtonsSitOnTheLineTotalAndChangeTheCount)
{
    CRefDlg& form = StartForm();
    NewLineOnElementStage(form);
    // The slot packs two numbers: the count in the low 16 bits and the protection degree above
    // them, here 54 * 65536 + 5 = 3538949. It is written before ValidateElements, which computes
    // the line from it.
    form.CurLine().m_aSlots[0] = 5 | (54 << 16); // five IP54 tap-off units
    ASSERT_TRUE(form.ValidateElements(true));
    Pump(std::chrono::milliseconds(400)); // the results are painted, the buttons placed
    CWnd* minus = form.GetDlgItem(CRefDlg::IDC_COUNT_MINUS);
    CWnd* plus = form.GetDlgItem(CRefDlg::IDC_COUNT_PLUS);
    ASSERT_TRUE(minus && plus);
    EXPECT_TRUE(minus->IsWindowVisible());
    EXPECT_TRUE(plus->IsWindowVisible());
    const CRect area = RectOf(form, CRefDlg::IDC_RESULTS);
    const CRect m = RectOf(form, CRefDlg::IDC_COUNT_MINUS);
    const CRect p = RectOf(form, CRefDlg::IDC_COUNT_PLUS);
    EXPECT_EQ(m.top, p.top);
    // A rectangle's right edge lies just past its last pixel, so equal values mean that the
    // buttons meet without gap or overlap.
    EXPECT_EQ(m.right, p.left) << "side by side, - then +";
    EXPECT_EQ(m.Width(), m.Height());
    // In an area 1000 pixels wide, the minus button must start more than 250 pixels from the left
    // edge.
    EXPECT_GT(m.left, area.left + area.Width() / 4) << "at the count cell, not the row's left end";
    EXPECT_TRUE(area.top < m.top && m.bottom <= area.bottom);

    EXPECT_EQ(form.CurLine().m_nCount, 1);
    // Taken while the count is still 1, this amount is the unit for the check below: two clicks on
    // plus make 3, and the total must be exactly three times it.
    const std::int64_t one = form.CurLine().Amount();
    // SendMessage returns after the command is handled, so the count can be read at once without
    // pumping.
    form.SendMessage(WM_COMMAND, CRefDlg::IDC_COUNT_PLUS);
    form.SendMessage(WM_COMMAND, CRefDlg::IDC_COUNT_PLUS);
    EXPECT_EQ(form.CurLine().m_nCount, 3);
    std::wstring text;
    form.Model().GetItemText(-1, 4, text, 0);
    EXPECT_NE(text.find(L"3"), std::wstring::npos) << "the total's title names the count";
    EXPECT_EQ(form.CurLine().Amount(), 3 * one);
    form.SendMessage(WM_COMMAND, CRefDlg::IDC_COUNT_MINUS);
    EXPECT_EQ(form.CurLine().m_nCount, 2);
    Pump(std::chrono::milliseconds(300));
    SavePicture("ref-count-buttons.png");

    // Back to the element stage: the buttons go.
    form.ValidateElements(false);
    EXPECT_FALSE(minus->IsWindowVisible());
    EXPECT_FALSE(plus->IsWindowVisible());
}

TEST_F(RefFormUiTest, TheLabelPanelRenamesASavedLine)
{
    CRefDlg& form = StartForm();
    CRefLine line;
    line.m_strLabel = L"Workshop A";
    line.m_nFamily = 2;
    line.m_nKind = kRefKindJNA;
    line.m_nRating = 160;
    line.m_nConductors = 1;
    line.m_aCounters[3] = 6;
    // The line goes straight into the model, past the header and element stages, so the tree has
    // to be rebuilt before its node can be selected.
    form.Model().AppendLine(line);
    form.BuildTree(true);
    // Node 0 stands for the line at index 0 of the model.
    ASSERT_TRUE(form.SelectNode(0));
    EXPECT_EQ(form.SelectTab(1), 1);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelEdit);
    CLineLabelPanel& panel = form.LabelPanel();
    ASSERT_TRUE(panel.HasWindow());
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_LABEL), L"Workshop A");
    EXPECT_FALSE(form.GetDlgItem(CRefDlg::IDC_RESULTS)->IsWindowVisible());
    panel.SetDlgItemText(CLineLabelPanel::IDC_LABEL, L"Workshop Z");
    panel.SetDlgItemText(CLineLabelPanel::IDC_REMARK, L"North wall");
    Pump(std::chrono::milliseconds(300));
    SavePicture("ref-label-panel.png");

    // Apply destroys the panel's window but not the panel object, which is why the reference can
    // still be asked for HasWindow.
    panel.SendMessage(WM_COMMAND, CLineLabelPanel::IDC_APPLY);
    EXPECT_FALSE(panel.HasWindow());
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelNone);
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Workshop Z");
    EXPECT_EQ(form.Model().Line(0).m_strRemark, L"North wall");
    EXPECT_TRUE(form.GetDlgItem(CRefDlg::IDC_RESULTS)->IsWindowVisible());
    auto* tree = dynamic_cast<wxTreeCtrl*>(CWxWindowPeer::WindowOf(&form.Tree()));
    ASSERT_NE(tree, nullptr);
    HTREEITEM item = form.FindNodeItem(0);
    ASSERT_NE(item, nullptr);
    // The tree must show the new name without a call to BuildTree here: Apply itself updates the
    // node.
    EXPECT_EQ(form.Tree().GetItemText(item), L"Workshop Z");

    // Deleting through the panel removes the line and its node.
    ASSERT_TRUE(form.SelectNode(0));
    // The first Apply closed the panel, so the line is selected and the tab opened again before
    // the delete box can be ticked.
    EXPECT_EQ(form.SelectTab(1), 1);
    ASSERT_TRUE(form.LabelPanel().HasWindow());
    form.LabelPanel().CheckDlgButton(CLineLabelPanel::IDC_DELETE, BST_CHECKED);
    form.LabelPanel().SendMessage(WM_COMMAND, CLineLabelPanel::IDC_APPLY);
    EXPECT_EQ(form.Model().LineCount(), 0);
    EXPECT_EQ(form.FindNodeItem(0), nullptr);
}

} // namespace
