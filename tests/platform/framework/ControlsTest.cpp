// The control classes on the headless host: lists, spin buttons, tabs and
// trees, with the notifications their parents get.
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A parent that logs what its controls tell it and can refuse changes.
class Parent : public CWnd {
public:
    Log log;
    // Handed back as the notification result, where 1 vetoes a spin step, a tab change or a tree
    // selection.
    bool refuse = false;

protected:
    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word is the control id and the high word its notification code, so "command 10
        // 4" is code 4 from control 10.
        log.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
        return true;
    }
    bool OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        log.push_back("notify " + std::to_string(header->idFrom) + " " + std::to_string(header->code));
        // For this code the header is the first part of a larger NMUPDOWN, so the same pointer can
        // be read as one. The entry gets the position before the step and the requested change:
        // "2+1" is a step up from 2, "3+-1" a step down from 3.
        if (header->code == UDN_DELTAPOS) {
            const auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
            log.back() += " " + std::to_string(change->iPos) + "+" + std::to_string(change->iDelta);
        }
        *result = refuse ? 1 : 0;
        return true;
    }
    void OnVScroll(UINT code, UINT pos, CScrollBar*) override
    {
        log.push_back("vscroll " + std::to_string(code) + " " + std::to_string(pos));
    }
};

struct Controls : testing::Test {
    CHeadlessHost host;
    Parent parent;
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, L"Parent", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
};

// Sorting ignores case: JRC lands between Jna and jta, though by character code both capitals
// would precede every lower-case letter.
TEST_F(Controls, SortedListInsertsInOrderAndFindsByPrefixWithoutCase)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, CRect(0, 0, 100, 100), &parent, 10));
    for (const wchar_t* text : {L"jts", L"JRC", L"Jna", L"jta"})
        list.AddString(text);
    std::vector<std::wstring> items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.push_back(list.GetText(i));
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Jna", L"JRC", L"jta", L"jts"}));
    // Starting at -1 searches from the top; "JT" matches jta at 2 and jts at 3.
    EXPECT_EQ(list.FindString(-1, L"JT"), 2);
    EXPECT_EQ(list.FindString(2, L"JT"), 3) << "the search starts after the given item";
    EXPECT_EQ(list.FindString(3, L"JT"), 2) << "and wraps round";
    EXPECT_EQ(list.FindStringExact(-1, L"jrc"), 1);
    EXPECT_EQ(list.FindStringExact(-1, L"JR"), LB_ERR);
    // The data is attached to JRC at index 1. Deleting Jna moves JRC to index 0, where the 77 must
    // still be found, and moves the selected jta from 2 to 1.
    list.SetItemData(1, 77);
    list.SetCurSel(2);
    list.DeleteString(0);
    EXPECT_EQ(list.GetCurSel(), 1) << "the selection follows its item";
    EXPECT_EQ(list.GetItemData(0), 77u);
    // An index past the end gives LB_ERR, cast because item data is unsigned.
    EXPECT_EQ(list.GetItemData(9), static_cast<DWORD_PTR>(LB_ERR));
    EXPECT_TRUE(parent.log.empty()) << "the program's changes do not notify";
    // Acting as the user does notify the parent, unlike the direct calls above.
    CHeadlessUser::SelectItem(list, 0);
    EXPECT_EQ(parent.log, (Log{"command 10 4", "command 10 1"})) << "focus first, then the selection";
}

TEST_F(Controls, ComboTextFollowsTheSelection)
{
    CComboBox dropList;
    CComboBox dropDown;
    ASSERT_TRUE(dropList.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 11));
    ASSERT_TRUE(dropDown.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 100), &parent, 12));
    for (CComboBox* combo : {&dropList, &dropDown}) {
        combo->AddString(L"1000 A");
        combo->AddString(L"1250 A");
        // A prefix is enough: "125" picks "1250 A", and the text follows it.
        combo->SelectString(-1, L"125");
        EXPECT_EQ(combo->GetWindowText(), L"1250 A");
        combo->SetCurSel(-1);
        EXPECT_EQ(combo->GetWindowText(), L"");
    }
    dropDown.SetWindowText(L"typed");
    EXPECT_EQ(dropDown.GetWindowText(), L"typed");
    dropList.SetWindowText(L"typed");
    EXPECT_EQ(dropList.GetWindowText(), L"") << "a drop-down list shows only its items";
    parent.log.clear();
    CHeadlessUser::Type(dropDown, L"x");
    CHeadlessUser::SelectItem(dropList, 1);
    // Both combos log to the same parent, so this also fixes the order between them: combo 12 gets
    // its last entry before combo 11 gets its first.
    EXPECT_EQ(parent.log, (Log{"command 12 3", "command 12 6", "command 12 5", "command 12 4", "command 11 3",
                               "command 11 1", "command 11 9"}));
}

TEST_F(Controls, SpinStepAsksTheParentMovesWithinRangeAndWritesItsBuddy)
{
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 20));
    // UDS_SETBUDDYINT makes the control write its position into the buddy as a number.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(50, 0, 60, 20), &parent, 21));
    spin.SetBuddy(&buddy);
    spin.SetRange(0, 3);
    spin.SetPos(2);
    parent.log.clear();
    CHeadlessUser::ClickSpin(spin, +1);
    EXPECT_EQ(spin.GetPos(), 3);
    EXPECT_EQ(buddy.GetWindowText(), L"3");
    CHeadlessUser::ClickSpin(spin, +1);
    EXPECT_EQ(spin.GetPos(), 3) << "without UDS_WRAP it stops at the bound";
    parent.refuse = true;
    CHeadlessUser::ClickSpin(spin, -1);
    EXPECT_EQ(spin.GetPos(), 3) << "the parent refused the step";
    // The second click still asks the parent, rewrites the buddy and scrolls, although 3 is
    // already the upper bound. The refused third click stops after the question, so no buddy or
    // scroll entries follow it.
    EXPECT_EQ(parent.log, (Log{"notify 21 -722 2+1", "command 20 1024", "command 20 768", "vscroll 4 3",
                               "notify 21 -722 3+1", "command 20 1024", "command 20 768", "vscroll 4 3",
                               "notify 21 -722 3+-1"}));

    // A click starts from what was typed into the buddy.
    parent.refuse = false;
    // The cases run in order and share one control, because text that gives no usable number
    // leaves the previous position as the start. "99" is first brought to the bound 3, then
    // stepped to 2; "-7" becomes 0, then 1. "abc" starts from that 1 and gives 2. The last number
    // is too large to read, so it starts from the 1 left by "2x" and gives 0, not 2 as a clamped
    // value would.
    struct Case {
        const wchar_t* typed;
        int delta;
        int pos;
    } cases[] = {{L"1", +1, 2}, {L" 0 ", +1, 1}, {L"99", -1, 2}, {L"-7", +1, 1}, {L"abc", +1, 2}, {L"2x", -1, 1},
                 {L"99999999999", -1, 0}};
    for (const Case& c : cases) {
        buddy.SetWindowText(c.typed);
        CHeadlessUser::ClickSpin(spin, c.delta);
        EXPECT_EQ(spin.GetPos(), c.pos) << "case " << (&c - cases);
        EXPECT_EQ(buddy.GetWindowText(), std::to_wstring(c.pos));
    }
}

TEST_F(Controls, TabClickCanBeRefusedByTheParent)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &parent, 12320));
    tabs.InsertItem(0, L"Dummy");
    tabs.InsertItem(1, L" Name ");
    tabs.InsertItem(2, L" Rating ");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Deleting the selected tab selects no neighbour. The tabs left are " Name " at 0 and " Rating
    // " at 1.
    tabs.DeleteItem(0);
    EXPECT_EQ(tabs.GetCurSel(), -1);
    tabs.SetCurSel(0);
    parent.log.clear();
    EXPECT_TRUE(CHeadlessUser::SelectTab(tabs, 1));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    parent.refuse = true;
    EXPECT_FALSE(CHeadlessUser::SelectTab(tabs, 0));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // The accepted click sends two notifications, one to ask and one to report. The refused click
    // sends only the first.
    EXPECT_EQ(parent.log, (Log{"notify 12320 -552", "notify 12320 -551", "notify 12320 -552"}));
}

TEST_F(Controls, TreeKeepsStructureAndNotifiesSelectionChanges)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 30));
    HTREEITEM runs = tree.InsertItem(L"Runs");
    HTREEITEM b = tree.InsertItem(L"B", runs);
    HTREEITEM a = tree.InsertItem(L"A", runs, TVI_FIRST);
    // Inserting after b, with A put first, gives the order A, B, C whatever the order of the
    // calls.
    HTREEITEM c = tree.InsertItem(L"C", runs, b);
    tree.SetItemData(c, 3);
    EXPECT_EQ(tree.GetChildItem(runs), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextItem(b, TVGN_NEXT), c);
    EXPECT_EQ(tree.GetParentItem(c), runs);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetItemData(c), 3u);
    EXPECT_EQ(tree.HitTest(CPoint(5, 20)), nullptr) << "collapsed: only the root row shows";
    tree.Expand(runs, TVE_EXPAND);
    // The same point now falls on A, because expanding the root puts its first child on the second
    // row.
    EXPECT_EQ(tree.HitTest(CPoint(5, 20)), a);
    parent.log.clear();
    EXPECT_TRUE(tree.SelectItem(b));
    parent.refuse = true;
    EXPECT_FALSE(CHeadlessUser::SelectTreeItem(tree, c));
    EXPECT_EQ(tree.GetSelectedItem(), b);
    // Selecting from the program notifies here too: the first two entries come from SelectItem,
    // the third from the refused click.
    EXPECT_EQ(parent.log, (Log{"notify 30 -450", "notify 30 -451", "notify 30 -450"}));
    parent.refuse = false;
    // Deleting the root takes its children along, including the selected B, so the selection must
    // be cleared as well.
    tree.DeleteItem(runs);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
}

} // namespace
