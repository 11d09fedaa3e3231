// The linear pricing window on the headless host: the main frame's mode 3
// with the real window and form, the tree and tabs, a new project's
// properties and titles, leaving with a line open or unsaved changes, and
// removing a line through the form.

#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/core/CDialogServices.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "pricing/linear/CLinearWnd.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Replaces the dialog that asks for the kind of new work with a fixed answer; 10 is linear
// pricing.
class CChoosingFrame : public CMainFrame {
public:
    int newKind = 10;

protected:
    int ChooseNewDocKind() override { return newKind; }
};

class LinearWndTest : public ::testing::Test {
protected:
    LinearWndTest()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strMyDocuments = dir.Folder();
        app.m_strAppDir = dir.Folder();
        app.m_strDbfDir = dir.Folder();
        app.m_strPartnumDir = dir.Folder();
    }
    // Closes the frame while the application, directory and host are still alive, as members are
    // destroyed after this body. Tests that never opened a frame leave the pointer null.
    ~LinearWndTest() override
    {
        if (frame && frame->HasWindow())
            frame->DestroyWindow();
    }

    // Loads the frame, hands it ownership of itself and enters idle mode, from which new work is
    // started. The pointer is kept before the move because the unique_ptr is empty afterwards.
    CChoosingFrame& Open()
    {
        auto made = std::make_unique<CChoosingFrame>();
        frame = made.get();
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
        return *frame;
    }
    // Linear pricing chosen as new work: the window it made.
    CLinearWnd& Linear()
    {
        // Opens the frame on the first call alone, so a test may leave linear mode and call this
        // again for another project in the same frame.
        if (!frame)
            Open();
        frame->OnFileNew();
        EXPECT_EQ(frame->GetMode(), CMainFrame::kModeLinear);
        auto* wnd = dynamic_cast<CLinearWnd*>(frame->m_pLinearWnd);
        EXPECT_NE(wnd, nullptr);
        return *wnd;
    }
    std::vector<int> ChildNodes(CTreeCtrl& tree, HTREEITEM parent)
    {
        std::vector<int> nodes;
        // Item data is unsigned, while family nodes are negative numbers. Going through the signed
        // type of pointer width brings -1000 back as -1000.
        for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
            nodes.push_back(static_cast<int>(static_cast<std::intptr_t>(tree.GetItemData(item))));
        return nodes;
    }
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    CChoosingFrame* frame = nullptr;
};

TEST_F(LinearWndTest, ChoosingLinearPricingShowsTheTreeAndTabsAndClosingGoesBackToIdle)
{
    CLinearWnd& wnd = Linear();
    CLinearDlg& form = wnd.Form();
    ASSERT_TRUE(form.HasWindow());
    CTreeCtrl& tree = form.m_tree;
    const HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<int>(static_cast<std::intptr_t>(tree.GetItemData(root))), CLinearFormModel::kNodeRoot);
    // The families follow each other downwards from -1000, in the order of the tree. Negative
    // numbers keep them apart from the lines, which are numbered from 0.
    EXPECT_EQ(ChildNodes(tree, root), (std::vector<int>{-1000, -1001, -1002, -1003}));
    EXPECT_EQ(form.m_tabs.GetItemCount(), 3);
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    EXPECT_TRUE(frame->LeaveLinearMode());
    EXPECT_EQ(frame->GetMode(), CMainFrame::kModeIdle);
    // Leaving must also clear the frame's pointer, or later code would reach a closed window.
    EXPECT_EQ(frame->m_pLinearWnd, nullptr);
}

TEST_F(LinearWndTest, AFamilySwitchedOffStaysOutOfTheTree)
{
    // Written before the window is made, because the tree is filled from these settings at that
    // time. Appli2 set to 0 removes -1002, while Appli1 set to 2 still counts as switched on.
    app.WriteSetting(L"Linear", L"Appli2", L"0");
    app.WriteSetting(L"Linear", L"Appli1", L"2");
    CLinearWnd& wnd = Linear();
    CTreeCtrl& tree = wnd.Form().m_tree;
    EXPECT_EQ(ChildNodes(tree, tree.GetRootItem()), (std::vector<int>{-1000, -1001, -1003}));
}

TEST_F(LinearWndTest, ANewProjectTakesTheNextProjectNumber)
{
    struct Case {
        const wchar_t* setting;
        const wchar_t* number; // nullptr: unset
    };
    // The setting is read as a number and raised by one, so "-5" gives -4. Text without a number
    // leaves the property unset. A number too large for an int stops at 2147483647, and one is
    // added in a wider type, giving 2147483648 rather than an overflow.
    const Case cases[] = {{L"41", L"42"}, {L"0", L"1"}, {L"abc", nullptr}, {L"-5", L"-4"}, {L"99999999999", L"2147483648"}};
    Open();
    for (const Case& c : cases) {
        app.WriteSetting(L"User", L"NumAff", c.setting);
        app.WriteSetting(L"User", L"Name", L"Anne");
        CLinearWnd& wnd = Linear();
        const std::wstring* number = wnd.Props().GetProp(L"NumAff");
        // The property may be missing, so the pointer is tested before it is read; "(none)" then
        // shows up in the failure text.
        if (c.number)
            EXPECT_EQ(number ? *number : L"(none)", c.number) << c.setting;
        else
            EXPECT_EQ(number, nullptr) << c.setting;
        EXPECT_NE(wnd.Props().GetProp(L"CreationDate"), nullptr);
        // Filling in the number and the date is not a change by the user, so closing an untouched
        // project must not ask to save.
        EXPECT_FALSE(wnd.IsModified());
        ASSERT_TRUE(frame->LeaveLinearMode());
    }
}

TEST_F(LinearWndTest, TitlesShowTheFileTitleAndTheModifiedMark)
{
    CLinearWnd& wnd = Linear();
    const std::wstring title = wnd.FileTitle();
    ASSERT_FALSE(title.empty());
    // Gives the frame the title of another file, to show that the old suffix is replaced and not
    // followed by a second one.
    frame->SetWindowText(L"Quillmar - (old.lin)");
    // The flag was already false, so the titles must be refreshed by the call itself and not just
    // when the value changes.
    wnd.SetModified(false);
    EXPECT_EQ(wnd.GetWindowText(), L"  " + title);
    EXPECT_EQ(frame->GetWindowText(), L"Quillmar - (" + title + L")");
    wnd.SetModified(true);
    EXPECT_EQ(wnd.GetWindowText(), L"  " + title + L" *");
    EXPECT_EQ(frame->GetWindowText(), L"Quillmar - (" + title + L" *)");
    // A suffix is cut off only if some text stands before it. Here " - (x)" begins at position 0
    // and is kept, while "Quillmar - (x)" with an empty title loses its suffix and gets no new
    // one.
    EXPECT_EQ(CLinearWnd::MainTitle(L" - (x)", L"y"), L" - (x) - (y)") << "a suffix at the start is kept";
    EXPECT_EQ(CLinearWnd::MainTitle(L"Quillmar - (x)", L""), L"Quillmar");
}

TEST_F(LinearWndTest, ClosingAsksAboutTheOpenLineFirstThenAboutTheChanges)
{
    CLinearWnd& wnd = Linear();
    // Sets the state in the model directly: the question about the open line depends on this
    // state, not on a visible panel.
    wnd.Form().Model().SetPanelState(CLinearFormModel::kPanelLinePage);
    wnd.SetModified(true);
    auto& prompts = host.Prompts();
    prompts.Clear();
    // Answers are queued and used up in the order of the questions. Cancel on the first must stop
    // the close before the save question is reached.
    prompts.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(frame->LeaveLinearMode());
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u) << "Cancel on the open line ends the close";
    EXPECT_EQ(frame->GetMode(), CMainFrame::kModeLinear);

    // Clearing restarts the count of recorded boxes, so the size checked below covers this attempt
    // alone.
    prompts.Clear();
    prompts.AnswerMessageBox(IDOK);
    prompts.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(frame->LeaveLinearMode());
    ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
    // The low four bits hold the button set; the mask drops the icon and default-button flags that
    // share the value.
    EXPECT_EQ(prompts.MessageBoxes()[1].type & 0x0F, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_NE(prompts.MessageBoxes()[1].text.find(wnd.FileTitle()), std::wstring::npos) << "the save question";

    prompts.Clear();
    prompts.AnswerMessageBox(IDOK);
    // Yes closes the window only if the save succeeds, otherwise the unsaved work would be lost.
    // The last OK is for a further box after the two questions.
    prompts.AnswerMessageBox(IDYES);
    prompts.AnswerMessageBox(IDOK);
    EXPECT_FALSE(frame->LeaveLinearMode()) << "a save that fails keeps the window";
    EXPECT_EQ(frame->GetMode(), CMainFrame::kModeLinear);

    prompts.Clear();
    // The refused attempts left the line page open, so its question comes first again. No on the
    // second drops the changes, and the window closes.
    prompts.AnswerMessageBox(IDOK);
    prompts.AnswerMessageBox(IDNO);
    EXPECT_TRUE(frame->LeaveLinearMode());
    EXPECT_EQ(frame->GetMode(), CMainFrame::kModeIdle);
}

TEST_F(LinearWndTest, AnUnchangedProjectClosesWithoutAQuestion)
{
    Linear();
    // Drops boxes recorded while the window was opened, so that the list shows just what closing
    // asked.
    host.Prompts().Clear();
    EXPECT_TRUE(frame->LeaveLinearMode());
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

TEST_F(LinearWndTest, RemovingLineThreeOfFiveRenumbersTheTreeAndSelectsTheFamily)
{
    CLinearWnd& wnd = Linear();
    CLinearDlg& form = wnd.Form();
    for (int k = 0; k < 5; ++k) {
        CLinearLine line;
        line.m_nFamily = k == 4 ? 2 : 0;
        line.m_strLabel = L"L" + std::to_wstring(k);
        form.Model().AppendLine(line);
    }
    form.BuildTree(true);
    CTreeCtrl& tree = form.m_tree;
    ASSERT_TRUE(form.SelectNode(2));
    // Removing index 2 takes out "L2". "L3" moves to node 2 and "L4", in family 2, from node 4 to
    // node 3. Item data left at the old numbers would open the wrong line.
    form.ApplyLineEdit(2, CLinearFormModel::kApplyRemove);
    EXPECT_EQ(form.Model().LineCount(), 4);
    const HTREEITEM family0 = form.FindNodeItem(CLinearFormModel::FamilyNode(0));
    const HTREEITEM family2 = form.FindNodeItem(CLinearFormModel::FamilyNode(2));
    EXPECT_EQ(ChildNodes(tree, family0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ChildNodes(tree, family2), (std::vector<int>{3}));
    EXPECT_EQ(tree.GetItemText(form.FindNodeItem(2)), L"L3");
    // The removed node can no longer be selected, so the selection goes to the family that held
    // it.
    EXPECT_EQ(form.GetSelectedNode(), CLinearFormModel::FamilyNode(0));
    EXPECT_TRUE(form.HasRows());
    ASSERT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(1)));
    EXPECT_FALSE(form.HasRows()) << "an empty family disables the exports";
}

TEST_F(LinearWndTest, TheResultsTabOpensOnANodeWithLinesAndLocksTheTree)
{
    CLinearWnd& wnd = Linear();
    CLinearDlg& form = wnd.Form();
    CLinearLine line;
    line.m_nFamily = 1;
    form.Model().AppendLine(line);
    form.BuildTree(true);
    // The results tab needs at least one line under the selected node. Family 0 has none, so the
    // first attempt must leave the panel state unchanged.
    ASSERT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(0)));
    form.SelectTab(2);
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone) << "no line under family 0";
    ASSERT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(1)));
    form.SelectTab(2);
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelResults);
    EXPECT_EQ(form.m_tabs.GetCurSel(), 2);
    // While the results are shown, SelectNode refuses and returns false, so the results and the
    // selected node cannot drift apart.
    EXPECT_FALSE(form.SelectNode(CLinearFormModel::kNodeRoot)) << "the tree keeps its selection";
    EXPECT_EQ(form.GetSelectedNode(), CLinearFormModel::FamilyNode(1));
    // Closing the results view returns the panel state to none, from which the next tab is tried.
    form.ShowResultsView(false);
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    form.SelectTab(0);
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone) << "the line page is not there yet";
}

} // namespace
