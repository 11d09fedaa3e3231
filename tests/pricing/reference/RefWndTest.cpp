// The reference pricing window on the headless host: the main frame's
// mode 4 with the real window and form, the tree (families, kinds in their
// order, the lighting nodes), deleting a line through the form, the results
// view over the sample catalogue, leaving with a line open, and the
// connection choices written back when the form goes.

#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "pricing/reference/CRefWnd.h"
#include "support/TempDir.h"
#include "RefWndFixture.h"

#include <gtest/gtest.h>

namespace {

using RefWndTest = qlm::test::RefWndFixture;

TEST_F(RefWndTest, TheTreeShowsFamiliesKindsAndTheLightingNodesTheSettingsAsk)
{
    struct Case {
        const wchar_t* gdc;
        const wchar_t* gde;
        std::vector<int> lighting;
    };
    // A value of -1 adds a node: GDE brings -4 and GDC brings -3. The values 1 and 0 add neither,
    // and -1032 and -1031 stay in each case.
    const Case cases[] = {
        {L"1", L"1", {-1032, -1031}},
        {L"-1", L"-1", {-4, -3, -1032, -1031}},
        {L"0", L"-1", {-4, -1032, -1031}},
        {L"-1", L"0", {-3, -1032, -1031}},
    };
    for (const Case& c : cases) {
        // The settings are written before Reference() makes the window, and the round ends by
        // leaving the mode, so each case builds its tree from its own settings.
        app.WriteSetting(L"Ref", L"GDC", c.gdc);
        app.WriteSetting(L"Ref", L"GDE", c.gde);
        CRefWnd& wnd = Reference();
        CRefDlg& form = wnd.Form();
        ASSERT_TRUE(form.HasWindow());
        CTreeCtrl& tree = form.Tree();
        const HTREEITEM root = tree.GetRootItem();
        ASSERT_NE(root, nullptr);
        // The family nodes are -2000 less the family number, so these are families 2 and 3.
        EXPECT_EQ(ChildNodes(tree, root), (std::vector<int>{-2002, -2003}));
        EXPECT_EQ(ChildNodes(tree, form.FindNodeItem(-2003)), c.lighting) << c.gdc << " " << c.gde;
        // The kind nodes fit -1000 less ten times the family less the kind: family 2 and kind 4
        // give -1024, kind 3 gives -1023. Family 3 and kind 2 give the -1032 of the lighting
        // lists.
        EXPECT_EQ(ChildNodes(tree, form.FindNodeItem(-2002)), (std::vector<int>{-1024, -1023}));
        ASSERT_TRUE(frame->LeaveRefMode());
    }
    // Every kind shown: the tree lists them 7, 5, 8, 4, 3, 2, 1, 6, 0.
    CRefWnd& wnd = Reference();
    // The flags alone do not change the tree on screen; BuildTree has to run again to take them
    // in.
    wnd.Form().Model().m_bKindShown[2].fill(true);
    wnd.Form().BuildTree(true);
    EXPECT_EQ(ChildNodes(wnd.Form().Tree(), wnd.Form().FindNodeItem(-2002)),
              (std::vector<int>{-1027, -1025, -1028, -1024, -1023, -1022, -1021, -1026, -1020}));
}

// The back buttons read as the linear form's: " << " before the word, the
// next buttons " >> " after it.
TEST_F(RefWndTest, TheBackAndNextButtonsPointAsTheLinearOnes)
{
    CRefDlg& form = Reference().Form();
    ASSERT_TRUE(form.HasWindow());
    for (const int id : {CRefDlg::IDC_PREVIOUS, CRefDlg::IDC_PREVIOUS2}) {
        const std::wstring text = form.GetDlgItemText(id);
        EXPECT_EQ(text.substr(0, 4), L" << ") << id << " " << qlm::ToUtf8(text);
        EXPECT_EQ(text.find(L">>"), std::wstring::npos) << id;
    }
    for (const int id : {CRefDlg::IDC_NEXT, 1156}) {
        const std::wstring text = form.GetDlgItemText(id);
        EXPECT_EQ(text.substr(text.size() - 4), L" >> ") << id << " " << qlm::ToUtf8(text);
    }
}

TEST_F(RefWndTest, DeletingALineRenumbersTheLaterNodes)
{
    CRefWnd& wnd = Reference();
    CRefDlg& form = wnd.Form();
    // All six lines share one family and one kind, so they hang under a single node and their node
    // numbers run from 0 to 5 like the line indexes.
    for (const wchar_t* label : {L"a", L"b", L"c", L"d", L"e", L"f"}) {
        CRefLine line;
        line.m_nFamily = 2;
        line.m_nKind = kRefKindJNA;
        line.m_strLabel = label;
        form.Model().AppendLine(line);
    }
    form.BuildTree(true);
    const HTREEITEM kind = form.FindNodeItem(CRefFormModel::KindNode(2, kRefKindJNA));
    ASSERT_EQ(ChildNodes(form.Tree(), kind), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The line is selected before it is removed, so that the last check can see the selection move
    // up to the kind node.
    ASSERT_TRUE(form.SelectNode(3));
    form.UpdateLineNode(3, CRefFormModel::kApplyRemove);
    EXPECT_EQ(ChildNodes(form.Tree(), kind), (std::vector<int>{0, 1, 2, 3, 4}));
    std::wstring labels;
    for (HTREEITEM item = form.Tree().GetChildItem(kind); item; item = form.Tree().GetNextSiblingItem(item))
        labels += form.Tree().GetItemText(item);
    // The numbers alone would look the same whichever item was dropped; the labels prove that it
    // was "d".
    EXPECT_EQ(labels, L"abcef");
    EXPECT_EQ(form.Model().Line(3).m_strLabel, L"e");
    EXPECT_EQ(form.GetSelectedNode(), CRefFormModel::KindNode(2, kRefKindJNA));
}

TEST_F(RefWndTest, TheResultsViewShowsTheLinesOfTheSelectedNode)
{
    CRefWnd& wnd = Reference();
    CRefDlg& form = wnd.Form();
    CRefLine line;
    line.m_nFamily = 2;
    line.m_nKind = kRefKindJNA;
    line.m_nRating = 160;
    line.m_nConductors = 1;
    line.m_nArrangement = 0;
    line.m_aCounters[0] = 1;
    line.m_aCounters[3] = 6;
    form.Model().AppendLine(line);
    // The lines are computed before the tab is chosen, so that there are rows to show for the
    // selected node.
    ASSERT_TRUE(form.ComputeLines(-1, 0));
    form.BuildTree(true);
    ASSERT_TRUE(form.SelectNode(CRefFormModel::FamilyNode(2)));
    EXPECT_TRUE(form.HasRows());
    // SelectTab answers 1 when the view opens and 0, as below, when the change is refused.
    EXPECT_EQ(form.SelectTab(2), 1);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelResults);
    EXPECT_EQ(form.Model().m_nCurLine, 0);
    EXPECT_FALSE(form.SelectNode(CRefFormModel::kNodeRoot)) << "the tree stays while a view is open";
    EXPECT_EQ(form.SelectTab(0), 0) << "no other tab while the results are shown";
    // Sent as the button would send it: the control id is in the low word, and a zero high word
    // means a click. Closing the view frees the tree for the actions below.
    form.SendMessage(WM_COMMAND, CRefDlg::IDC_CLOSE_RESULTS);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelNone);
    // A new line opens the line page on its new node.
    EXPECT_FALSE(form.TreeAction(CRefFormModel::KindNode(3, kRefKindJNA)));
    // The same kind under family 3 was refused just before; under family 2 it is accepted, and a
    // node for the new line appears in the tree.
    EXPECT_TRUE(form.TreeAction(CRefFormModel::KindNode(2, kRefKindJNA)));
    EXPECT_NE(form.FindNodeItem(CRefFormModel::NewLineNode(2, kRefKindJNA)), nullptr);
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
}

TEST_F(RefWndTest, ClosingAsksAboutAnOpenLineAndWritesTheConnectionChoices)
{
    const std::string config = "[JBA]\r\nOPT0=1\r\n; kept as it stands\r\n[Special]\r\nSpecial=0\r\n";
    // The file is replaced before the window is made, so the form works on this text and not on
    // the copy the fixture put there.
    dir.WriteBytes(L"ref_conf.cfg", config);
    CRefWnd& wnd = Reference();
    // The two choices end up as different keys of the same section: this one becomes CHOIXCONN=2,
    // the one for index 9 becomes CHOIXKBL=1.
    wnd.Form().Model().m_nConnChoice[kRefKindJBA][0] = 2;
    wnd.Form().Model().m_nConnChoice[9][0] = 1;
    // An open line page is what makes leaving ask; the answer for the message box is queued before
    // each try.
    wnd.Form().Model().SetPanelState(CRefFormModel::kPanelLinePage);
    host.Prompts().AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(frame->LeaveRefMode());
    EXPECT_EQ(frame->GetMode(), CMainFrame::kModeRef);
    // After Cancel the choices are still only in the model, so the file must not have changed yet.
    EXPECT_EQ(dir.ReadBytes(L"ref_conf.cfg"), config);
    host.Prompts().AnswerMessageBox(IDOK);
    EXPECT_TRUE(frame->LeaveRefMode());
    EXPECT_EQ(frame->GetMode(), CMainFrame::kModeIdle);
    // The new keys go to the end of the [JBA] section, before [Special]. The existing key, the
    // comment line and the CR LF line ends stay as they were.
    EXPECT_EQ(dir.ReadBytes(L"ref_conf.cfg"),
              "[JBA]\r\nOPT0=1\r\n; kept as it stands\r\nCHOIXCONN=2\r\nCHOIXKBL=1\r\n[Special]\r\nSpecial=0\r\n");
}

TEST_F(RefWndTest, TitlesFollowTheModifiedMark)
{
    CRefWnd& wnd = Reference();
    const std::wstring title = wnd.FileTitle();
    ASSERT_FALSE(title.empty());
    // Only the part in brackets is replaced by the window's own title; the text before it stays.
    frame->SetWindowText(L"Quillmar - (old.ref)");
    // The mark is set through the form and read at the window, so this checks that the form passes
    // it on. Below it is cleared at the window directly.
    wnd.Form().SetModified(true);
    EXPECT_TRUE(wnd.IsModified());
    EXPECT_EQ(frame->GetWindowText(), L"Quillmar - (" + title + L" *)");
    wnd.SetModified(false);
    EXPECT_EQ(frame->GetWindowText(), L"Quillmar - (" + title + L")");
}

} // namespace
