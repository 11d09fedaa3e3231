// The line page on the form, headless: a new line of the transport family
// through its header (a typed rating lists the ranges), its characteristics
// (stacked controls, checks refusing a bad IP54 length) and its results, then
// named and saved into the tree; cancelling a new line; an existing line
// opening straight on its characteristics.

#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/linear/LinearConfigLoader.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class CChoosingFrame : public CMainFrame {
protected:
    int ChooseNewDocKind() override { return 10; }
};

class LinearLinePageFormTest : public ::testing::Test {
protected:
    LinearLinePageFormTest()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strMyDocuments = dir.Folder();
        app.m_strAppDir = dir.Folder();
        app.m_strDataDir = dir.Folder();
        app.m_strDbfDir = dir.Folder();
        app.m_strPartnumDir = dir.Folder();
        // No hint over the page.
        app.WriteSetting(L"Linear", L"Hlp", L"1");
        app.WriteSetting(L"Linear", L"Hlp2", L"1");
        std::ifstream in(qlm::test::TestSourceDir() + "/../data/lin_conf.cfg", std::ios::binary);
        dir.WriteBytes(L"lin_conf.cfg", std::string(std::istreambuf_iterator<char>(in), {}));
        g_bLinConfigFirstLoad = false;
        auto made = std::make_unique<CChoosingFrame>();
        frame = made.get();
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
        frame->OnFileNew();
        wnd = dynamic_cast<CLinearWnd*>(frame->m_pLinearWnd);
        frame->ShowWindow(SW_SHOW);
        if (wnd)
            wnd->ShowWindow(SW_SHOW);
    }
    ~LinearLinePageFormTest() override
    {
        g_bLinConfigFirstLoad = true;
        if (frame && frame->HasWindow())
            frame->DestroyWindow();
    }
    CLinearDlg& Form() { return wnd->Form(); }
    bool Visible(int id) { return Form().GetDlgItem(id) && Form().GetDlgItem(id)->IsWindowVisible(); }
    bool Enabled(int id) { return Form().GetDlgItem(id) && Form().GetDlgItem(id)->IsWindowEnabled(); }
    std::vector<std::wstring> ComboTexts(int id)
    {
        std::vector<std::wstring> texts;
        auto* combo = dynamic_cast<CComboBox*>(Form().GetDlgItem(id));
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            texts.push_back(combo->GetItemText(i));
        return texts;
    }
    // Opens the line page on a new line of family 0 (button 1145 on the family).
    void StartNewLine()
    {
        ASSERT_TRUE(Form().SelectNode(CLinearFormModel::FamilyNode(0)));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_NODE_BUTTON));
        ASSERT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelLinePage);
    }

    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    CChoosingFrame* frame = nullptr;
    CLinearWnd* wnd = nullptr;
};

TEST_F(LinearLinePageFormTest, ANewLineGoesThroughItsThreeStepsAndIsNamed)
{
    ASSERT_NE(wnd, nullptr);
    StartNewLine();
    EXPECT_EQ(Form().GetSelectedNode(), CLinearFormModel::kNodeNewLine + 0);
    EXPECT_TRUE(Visible(CLinearDlg::IDC_NEXT));
    EXPECT_FALSE(Enabled(CLinearDlg::IDC_NEXT)) << "no rating typed yet";
    // Header: 2300 A lists the 2500 A ranges of the family.
    ASSERT_TRUE(CHeadlessUser::TypeDlgItem(Form(), CLinearDlg::IDC_RATING, L"2300"));
    EXPECT_EQ(ComboTexts(CLinearDlg::IDC_RANGE), (std::vector<std::wstring>{L"JTA  2500 A"}));
    EXPECT_TRUE(Enabled(CLinearDlg::IDC_NEXT));
    // The spin's up arrow writes the next higher rating.
    ASSERT_TRUE(CHeadlessUser::ClickSpin(*Form().GetDlgItem(CLinearDlg::IDC_RATING_SPIN), 1));
    EXPECT_EQ(Form().GetDlgItemText(CLinearDlg::IDC_RATING), L"2500");
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_NEXT));
    // Characteristics of a JTA transport line.
    const CLinearLine& work = Form().Model().Line(Form().Model().LineCount());
    EXPECT_EQ(work.m_nRange, kRangeJTA);
    EXPECT_EQ(work.m_nRating, 2500);
    EXPECT_FALSE(Enabled(CLinearDlg::IDC_RATING));
    EXPECT_TRUE(Visible(CLinearDlg::IDC_NEXT2));
    for (int id : {1160, 1162, 1171, 1177, 1163, 1190, 1193})
        EXPECT_TRUE(Visible(id)) << id;
    EXPECT_FALSE(Visible(1189)) << "no IP54 length on this range";
    EXPECT_EQ(Form().GetDlgItemText(1160), L"    " + AfxLoadString(31019) + L" :");
    // One upstream box at a time.
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), 1162));
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), 1171));
    EXPECT_EQ(Form().IsDlgButtonChecked(1162), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(Form().IsDlgButtonChecked(1171), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(Enabled(1161));
    ASSERT_TRUE(CHeadlessUser::TypeDlgItem(Form(), 1163, L"100"));
    // A length beyond 1000 m is refused by the range check; the page stays.
    ASSERT_TRUE(CHeadlessUser::TypeDlgItem(Form(), 1182, L"1001"));
    host.Prompts().AnswerMessageBox(IDOK);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_NEXT2));
    EXPECT_TRUE(Visible(CLinearDlg::IDC_NEXT2));
    ASSERT_TRUE(CHeadlessUser::TypeDlgItem(Form(), 1182, L"2"));
    // The catalogue tables are not here: the engine says so, the results step opens.
    host.Prompts().SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_NEXT2));
    EXPECT_FALSE(Visible(CLinearDlg::IDC_NEXT2));
    EXPECT_TRUE(Visible(CLinearDlg::IDC_CLOSE_RESULTS));
    EXPECT_EQ(work.Slot(5), 10000);
    EXPECT_EQ(work.Slot(1), 1);
    EXPECT_EQ(work.Slot(0), 0);
    EXPECT_EQ(work.Slot(7), 2);
    // A right click on the grid's titles offers the column menu; column 5 goes on.
    EXPECT_EQ(Form().Model().m_bShowColumn[5], 0);
    host.AnswerPopupMenu(32965);
    ASSERT_TRUE(CHeadlessUser::MouseMessage(*Form().GetDlgItem(CLinearDlg::IDC_RESULTS), WM_RBUTTONDOWN, CPoint(40, 30)));
    ASSERT_EQ(host.PopupMenus().size(), 1U);
    EXPECT_EQ(host.PopupMenus()[0].size(), 7U);
    host.PumpMessages();
    EXPECT_EQ(Form().Model().m_bShowColumn[5], 1);
    // Save: the name is asked for; cancelling keeps the results step.
    host.OnNextModal([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_CLOSE_RESULTS));
    EXPECT_EQ(Form().Model().LineCount(), 0);
    EXPECT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelLinePage);
    std::wstring preset;
    host.OnNextModal([&preset](CDialog& d) {
        preset = d.GetDlgItemText(CTextEntryDlg::IDC_TEXT);
        d.SetDlgItemText(CTextEntryDlg::IDC_TEXT, L"  Feeder A  ");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_CLOSE_RESULTS));
    EXPECT_EQ(preset, AfxLoadString(31011) + L" 1");
    ASSERT_EQ(Form().Model().LineCount(), 1);
    EXPECT_EQ(Form().Model().Line(0).m_strLabel, L"Feeder A");
    EXPECT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelNone);
    EXPECT_EQ(Form().GetSelectedNode(), 0) << "the new line's item is selected";
    EXPECT_EQ(Form().m_tree.GetItemText(Form().m_tree.GetSelectedItem()), L"Feeder A");
    EXPECT_TRUE(wnd->IsModified());
    // Editing it again opens on its characteristics with the stored values.
    Form().SelectTab(0);
    EXPECT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelLinePage);
    EXPECT_TRUE(Visible(CLinearDlg::IDC_NEXT2));
    EXPECT_EQ(Form().GetDlgItemText(1163), L"100");
    EXPECT_EQ(Form().IsDlgButtonChecked(1171), static_cast<UINT>(BST_CHECKED));
}

TEST_F(LinearLinePageFormTest, CancellingANewLineAsksAndRemovesItsNode)
{
    ASSERT_NE(wnd, nullptr);
    StartNewLine();
    host.Prompts().AnswerMessageBox(IDCANCEL);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_PREVIOUS));
    EXPECT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelLinePage);
    host.Prompts().AnswerMessageBox(IDOK);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(Form(), CLinearDlg::IDC_PREVIOUS));
    EXPECT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelNone);
    EXPECT_EQ(Form().GetSelectedNode(), CLinearFormModel::FamilyNode(0));
    EXPECT_EQ(Form().m_tree.GetChildItem(Form().FindNodeItem(CLinearFormModel::FamilyNode(0))), nullptr);
    EXPECT_FALSE(Visible(CLinearDlg::IDC_RATING));
}

TEST_F(LinearLinePageFormTest, ALineWhoseRangeIsNoLongerOfferedCannotBeEdited)
{
    ASSERT_NE(wnd, nullptr);
    CLinearLine line;
    line.m_strLabel = L"Old";
    line.m_nFamily = 0;
    line.m_nRange = kRangeJHF; // not offered in family 0 by the sample configuration
    line.m_nRating = 2500;
    line.m_nConductors = 13;
    line.m_nIP = 31;
    Form().Model().AppendLine(line);
    Form().BuildTree(true);
    ASSERT_TRUE(Form().SelectNode(0));
    host.Prompts().SetMessageBoxHandler([](const CMessageBoxRequest&) { return IDOK; });
    Form().SelectTab(0);
    EXPECT_EQ(Form().Model().PanelState(), CLinearFormModel::kPanelNone);
    ASSERT_FALSE(host.Prompts().MessageBoxes().empty());
    EXPECT_EQ(host.Prompts().MessageBoxes().back().text, AfxLoadString(30165));
}

} // namespace
