// The sheet tab strip on the headless host: selection with the parent's
// consent, keys, the scroll buttons' auto-repeat, dragging a tab.

#include "bom/COngletControl.h"
#include "bom/COngletReorder.h"

#include "platform/framework/CDialog.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Given to Create as the strip's child id and compared with wParam in OnNotify, so that only the
// strip's notices are recorded.
constexpr UINT kStripId = 12320;

// The parent: records the strip's notifications with the tab current at
// each, can refuse changes, and records the moves the strip asks for.
class CStripParent : public CDialog, public COngletReorder {
public:
    // OnNotify reads the current tab through this pointer, so Make sets it before the strip is
    // created and can send anything.
    COngletControl* m_pStrip = nullptr;
    std::vector<std::pair<int, int>> m_notes; // code, current tab then
    // The userFlag of each notice. Make and the tests clear m_notes but not this list, so the two
    // do not stay in step; look at its last entry only.
    std::vector<int> m_users;
    bool m_bVeto = false;
    std::vector<std::pair<int, int>> m_moves;

    // Records the request and moves nothing, so a changed order of tabs seen in a test is the
    // strip's own work.
    void MoveTab(int from, int to) override { m_moves.emplace_back(from, to); }

protected:
    // A result of 1 refuses the change. It is given only for codeChanging and only under m_bVeto;
    // other codes get 0, and notices from other children go on to CDialog.
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (wParam != kStripId)
            return CDialog::OnNotify(wParam, lParam, result);
        const auto* record = reinterpret_cast<const COngletNotify*>(lParam);
        m_notes.emplace_back(record->hdr.code, m_pStrip->GetCurSel());
        m_users.push_back(record->userFlag);
        *result = record->hdr.code == COngletControl::codeChanging && m_bVeto ? 1 : 0;
        return true;
    }
};

// Members are destroyed in reverse order: the strip goes before its parent, and both go before the
// application's host, which is therefore there for their whole life.
struct StripFixture : ::testing::Test {
    CHeadlessHost host;
    CStripParent parent;
    COngletControl strip;

    // Tab 0 is "Project" and tab i is "Run i". The strip gets its final width only after the tabs
    // are in, and the notes are cleared last, so a test sees only the notices it causes itself. A
    // failed ASSERT leaves Make, not the test that called it.
    void Make(int tabs, int width)
    {
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_VISIBLE;
        spec.rect = CRect(0, 0, width + 20, 200);
        parent.CreateIndirect(spec);
        parent.m_pStrip = &strip;
        ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 25), &parent, kStripId, 0));
        for (int i = 0; i < tabs; ++i)
            strip.AddTab(i == 0 ? std::wstring(L"Project") : L"Run " + std::to_wstring(i));
        strip.MoveWindow(0, 150, width, 25);
        parent.m_notes.clear();
    }
    // A device point of the strip from a logical one.
    CPoint Device(CPoint logical) const
    {
        CRect client;
        strip.GetClientRect(&client);
        // Logical y grows upwards from the bottom line of the client area: in one 20 high, logical
        // 0 is device 19 and logical 19 is device 0.
        return CPoint(logical.x, client.bottom - 1 - logical.y);
    }
    CPoint TabPoint(int tab) const
    {
        const CRect r = strip.GetItem(tab)->GetRect();
        return Device(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    CPoint ButtonPoint(int index) const
    {
        // The buttons lie side by side, 16 wide, and 8 reaches the middle of one: index 2 gives
        // left + 40. Index 0 goes to the first tab, 2 one tab on, 3 to the last.
        const CRect r = strip.GetArrowRect();
        return Device(CPoint(r.left + 16 * index + 8, (r.top + r.bottom) / 2));
    }
    void Mouse(UINT message, CPoint point) { strip.SendMessage(message, 0, MAKELPARAM(point.x, point.y)); }
};

TEST_F(StripFixture, TheStripIsAsHighAsItsTextAndHangsItsTabs)
{
    Make(3, 500);
    CRect client;
    strip.GetClientRect(&client);
    EXPECT_GT(strip.GetStripHeight(), 10);
    // Make asks for a height of 25; whatever is asked, the strip's client area has the height it
    // works out itself.
    EXPECT_EQ(client.Height(), strip.GetStripHeight());
    EXPECT_FALSE(strip.NeedsArrows());
    EXPECT_EQ(strip.GetItem(0)->GetRect().left, 2);
    EXPECT_EQ(strip.GetItem(1)->GetRect().left, strip.GetItem(0)->GetRect().right + 2);
    EXPECT_EQ(strip.HitTest(strip.GetItem(2)->GetRect().CenterPoint()), 2);
}

TEST_F(StripFixture, KeysWrapAroundWithTheParentsConsent)
{
    Make(30, 400);
    // SetCurSel answers 1 when the change was made and 0 when the parent refused it.
    ASSERT_EQ(strip.SetCurSel(29, 1), 1);
    EXPECT_TRUE(strip.IsTabWhollyVisible(29)) << "the new tab is scrolled into view";
    parent.m_notes.clear();
    strip.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(strip.GetCurSel(), 0);
    // Code 1 asks while tab 29 is still current, code 2 tells once tab 0 is. The order shows that
    // consent is sought before anything changes.
    EXPECT_EQ(parent.m_notes, (std::vector<std::pair<int, int>>{{1, 29}, {2, 0}}));
    EXPECT_EQ(parent.m_users.back(), 1);
    strip.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(strip.GetCurSel(), 29);
}

TEST_F(StripFixture, AVetoKeepsTheTabAndSendsNoSecondNotice)
{
    Make(5, 600);
    parent.m_bVeto = true;
    EXPECT_EQ(strip.SetCurSel(3, 1), 0);
    EXPECT_EQ(strip.GetCurSel(), 0);
    EXPECT_EQ(parent.m_notes, (std::vector<std::pair<int, int>>{{1, 0}}));
    parent.m_bVeto = false;
    parent.m_notes.clear();
    Mouse(WM_LBUTTONDOWN, TabPoint(0));
    Mouse(WM_LBUTTONUP, TabPoint(0));
    EXPECT_TRUE(parent.m_notes.empty()) << "clicking the current tab tells nothing";
}

TEST_F(StripFixture, AHeldNextButtonStepsOnceThenEveryHalfSecond)
{
    Make(30, 400);
    ASSERT_TRUE(strip.NeedsArrows());
    ASSERT_EQ(strip.GetFirstTab(), 0);
    Mouse(WM_LBUTTONDOWN, ButtonPoint(2));
    EXPECT_EQ(strip.GetPressedButton(), COngletControl::btnNext);
    EXPECT_EQ(strip.GetFirstTab(), 1);
    // 499 ms and then 1 ms pin the repeat to exactly half a second after the press.
    host.AdvanceTime(499);
    EXPECT_EQ(strip.GetFirstTab(), 1);
    host.AdvanceTime(1);
    EXPECT_EQ(strip.GetFirstTab(), 2);
    Mouse(WM_MOUSEMOVE, TabPoint(strip.GetFirstTab()));
    // Time enough for four steps, had the repeat gone on while the mouse was off the button.
    host.AdvanceTime(2000);
    EXPECT_EQ(strip.GetFirstTab(), 2) << "off the button the repeat pauses";
    Mouse(WM_MOUSEMOVE, ButtonPoint(2));
    EXPECT_EQ(strip.GetFirstTab(), 3) << "back on it, one step at once";
    host.AdvanceTime(500);
    EXPECT_EQ(strip.GetFirstTab(), 4);
    Mouse(WM_LBUTTONUP, ButtonPoint(2));
    host.AdvanceTime(2000);
    EXPECT_EQ(strip.GetFirstTab(), 4);
    EXPECT_EQ(strip.GetPressedButton(), COngletControl::btnNone);

    Mouse(WM_LBUTTONDOWN, ButtonPoint(0));
    Mouse(WM_LBUTTONUP, ButtonPoint(0));
    EXPECT_EQ(strip.GetFirstTab(), 0) << "the first button shows tab 0";
    Mouse(WM_LBUTTONDOWN, ButtonPoint(0));
    EXPECT_EQ(strip.GetPressedButton(), COngletControl::btnNone) << "a useless step is not pressed";
    Mouse(WM_LBUTTONUP, ButtonPoint(0));
    Mouse(WM_LBUTTONDOWN, ButtonPoint(3));
    Mouse(WM_LBUTTONUP, ButtonPoint(3));
    EXPECT_TRUE(strip.IsTabWhollyVisible(29));
    EXPECT_FALSE(strip.IsTabVisible(0));
}

TEST_F(StripFixture, ATabDraggedOntoAnotherMovesThereAndStaysBold)
{
    Make(5, 700);
    Mouse(WM_LBUTTONDOWN, TabPoint(3));
    EXPECT_EQ(strip.GetCurSel(), 3);
    Mouse(WM_MOUSEMOVE, TabPoint(1));
    EXPECT_EQ(strip.GetDropTarget(), 1);
    Mouse(WM_LBUTTONUP, TabPoint(1));
    // Tab 3 is taken out and put at 1, so Run 1 and Run 2 each shift one place right while Project
    // and Run 4 stay.
    EXPECT_EQ(parent.m_moves, (std::vector<std::pair<int, int>>{{3, 1}}));
    std::vector<std::wstring> texts;
    for (int i = 0; i < strip.GetItemCount(); ++i)
        texts.push_back(strip.GetItem(i)->GetText());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Project", L"Run 3", L"Run 1", L"Run 2", L"Run 4"}));
    EXPECT_EQ(strip.GetCurSel(), 1);
    EXPECT_EQ(strip.GetMarkedTab(), 1);
    // Tab 0 takes no dropped tab, as the cases below show, so 0 can stand for no target.
    EXPECT_EQ(strip.GetDropTarget(), 0);
    // The mark belongs to the tab that was moved, not to the current one: selecting tab 2 leaves
    // it on 1.
    strip.SetCurSel(2, 1);
    EXPECT_EQ(strip.GetMarkedTab(), 1);

    struct Case {
        const char* what;
        int from, over;
    } nothing[] = {{"onto tab 0", 2, 0}, {"onto itself", 2, 2}, {"tab 0 dragged", 0, 3}};
    for (const Case& c : nothing) {
        parent.m_moves.clear();
        Mouse(WM_LBUTTONDOWN, TabPoint(c.from));
        Mouse(WM_MOUSEMOVE, TabPoint(c.over));
        Mouse(WM_LBUTTONUP, TabPoint(c.over));
        EXPECT_TRUE(parent.m_moves.empty()) << c.what;
    }
}

TEST_F(StripFixture, RemovingTabsKeepsTheCurrentOneValid)
{
    Make(4, 600);
    // Removing tab 1, before the current one, shifts the current index from 3 to 2. Removing tab
    // 2, now the current one itself, falls back to tab 0.
    strip.SetCurSel(3, 0);
    strip.RemoveTab(1);
    EXPECT_EQ(strip.GetCurSel(), 2);
    strip.RemoveTab(2);
    EXPECT_EQ(strip.GetCurSel(), 0);
    // Two tabs are left, so index 7 is out of range and must change nothing.
    strip.SetTabText(7, L"ignored");
    strip.SetTabText(1, L"Renamed");
    EXPECT_EQ(strip.GetItem(1)->GetText(), L"Renamed");
}

} // namespace
