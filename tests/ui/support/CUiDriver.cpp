/*
 * Plays a user at the windows: each action sends pointer or key input through the X server, then
 * pumps the toolkit's loop so that the program can react before the next one. Clicks scroll their
 * point into view first, and what they report is whether the window showed there, not what the
 * program did with the click. Menu picks steer by the highlight events a frame sends back, kept in
 * a value shared with the handler bound to that frame. Waits are bounded, so a stuck program costs
 * time but does not hang the test.
 */
#include "ui/support/CUiDriver.h"

#include "platform/base/Utf16.h"
#include "platform/framework/CDialog.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "ui/support/WindowManagerState.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace qlm::test {

using namespace std::chrono_literals;

void CUiDriver::Pump(std::chrono::milliseconds time)
{
    PumpUntil([] { return false; }, time);
}

bool CUiDriver::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // The timer brings an event every 20 ms, so an idle loop still gets round to the condition and
    // the time limit.
    wxTimer ticks;
    ticks.Start(20);
    const auto end = std::chrono::steady_clock::now() + limit;
    m_host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
    // Asked once more after the loop, so done() must bear repeated calls; a condition that comes
    // true right at the limit still counts.
    return done();
}

wxRect CUiDriver::VisibleArea(wxWindow* window)
{
    wxRect area = window->GetScreenRect();
    // Each holder's client area cuts the rectangle, which leaves out its borders and scroll bars.
    // A sibling lying on top is not considered; ShowsAt looks for that.
    for (wxWindow* holder = window->GetParent(); holder; holder = holder->GetParent())
        area.Intersect(wxRect(holder->ClientToScreen(wxPoint(0, 0)), holder->GetClientSize()));
    return area.Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
}

void CUiDriver::BringIntoView(wxWindow* window, wxPoint at)
{
    // The form: the window whose parent scrolls it.
    wxWindow* form = window;
    while (form->GetParent() && !dynamic_cast<wxScrolledWindow*>(form->GetParent()))
        form = form->GetParent();
    // No scrolled window holds this one, so there is nothing to turn.
    if (!form->GetParent())
        return;
    // The wheel turns over the viewport beside the form, or over its
    // vertical scroll bar at its right edge: a list under the pointer would
    // scroll its own rows.
    wxWindow* viewport = form->GetParent();
    const wxSize client = viewport->GetClientSize();
    const int formRight = viewport->ScreenToClient(form->GetScreenRect().GetTopRight()).x;
    // In a viewport 400 wide, a form ending at 300 leaves a strip and the pointer goes to 350; one
    // ending at 395 leaves too little, and it goes to 396.
    const wxPoint bar = viewport->ClientToScreen(
        wxPoint(formRight + 8 < client.x ? (formRight + client.x) / 2 : client.x - 4, client.y / 2));
    // Gives up quietly after 40 turns; Click then finds out through ShowsAt.
    for (int turn = 0; turn < 40; ++turn) {
        const wxRect visible = VisibleArea(form);
        const wxPoint point = window->ClientToScreen(at);
        if (visible.Contains(point))
            return;
        m_input.MouseMove(bar);
        Pump(30ms);
        // X button 4 turns the wheel up and 5 down; the visible area is measured afresh on each
        // turn.
        EXPECT_EQ(std::system(point.y < visible.y ? "xdotool click 4" : "xdotool click 5"), 0);
        Pump(80ms);
    }
}

bool CUiDriver::Click(wxWindow* window, wxPoint at)
{
    BringIntoView(window, at);
    m_input.MouseMove(window->ClientToScreen(at));
    Pump(50ms);
    // Asked before the button goes down, since the click may close the window or cover it. The
    // click is sent even when the answer is false.
    const bool shown = ShowsAt(window, at);
    m_input.MouseClick();
    Pump(150ms);
    return shown;
}

bool CUiDriver::ClickCentre(wxWindow* window)
{
    return Click(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
}

bool CUiDriver::ChooseAtStart(CDialog& choice, int button, std::chrono::milliseconds settle)
{
    const std::string caption = qlm::ToUtf8(choice.GetWindowText());
    // The result is not used: after ten seconds the click is tried anyway, and only the dialog's
    // end decides.
    PumpUntil([&] { return ActiveTitle() == caption && IsTopWindow(caption); }, 10s);
    Pump(settle);
    ClickCentre(CWxWindowPeer::WindowOf(choice.GetDlgItem(button)));
    const bool chosen = PumpUntil([&] { return choice.IsEnded(); }, 5s);
    if (!chosen)
        choice.EndDialog(IDCANCEL); // the click went elsewhere
    return chosen;
}

void CUiDriver::DoubleClick(wxWindow* window, wxPoint at)
{
    BringIntoView(window, at);
    m_input.MouseMove(window->ClientToScreen(at));
    Pump(50ms);
    m_input.MouseDblClick();
    Pump(200ms);
}

void CUiDriver::Wheel(wxWindow* window, int notches)
{
    const wxRect visible = VisibleArea(window);
    m_input.MouseMove(visible.GetPosition() + wxPoint(visible.width / 2, visible.height / 2));
    Pump(30ms);
    for (int i = 0; i < std::abs(notches); ++i) {
        EXPECT_EQ(std::system(notches > 0 ? "xdotool click 5" : "xdotool click 4"), 0);
        Pump(60ms);
    }
}

void CUiDriver::Key(int code, int modifiers)
{
    m_input.Char(code, modifiers);
    Pump(60ms);
}

void CUiDriver::Type(const std::string& text)
{
    for (const char c : text) {
        // A negative char must not reach the cctype functions, hence the unsigned value.
        const unsigned char key = static_cast<unsigned char>(c);
        if (std::isupper(key))
            Key(std::tolower(key), wxMOD_SHIFT);
        else
            Key(key);
    }
}

void CUiDriver::TypeText(const std::string& text)
{
    // (Single quotes closed and escaped around each one of the text.)
    std::string quoted = "'";
    // For example, it's becomes 'it'\''s', which the shell reads back as one word.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    // The -- ends the options, so a text starting with a dash is typed too.
    EXPECT_EQ(std::system(("xdotool type --delay 30 -- " + quoted).c_str()), 0);
    Pump(150ms);
}

bool CUiDriver::MenuByKeys(wxFrame& frame, int letter, unsigned command)
{
    // The menu bar comes once the frame is laid out at its size.
    PumpUntil([&] { return frame.GetMenuBar() != nullptr; }, std::chrono::seconds(10));
    wxMenuBar* bar = frame.GetMenuBar();
    wxMenu* popup = nullptr;
    const int wxId = m_host.CommandIds().ToWx(command);
    if (!bar || !bar->FindItem(wxId, &popup) || !popup)
        return false;
    // The way down: the submenus' items from the menu bar's menu to the
    // item's own menu.
    std::vector<int> path{wxId};
    // Built from the item upwards, each submenu's entry put in front: an item inside one submenu
    // gives two ids, the submenu's entry and then its own.
    for (wxMenu* menu = popup; menu->GetParent(); menu = menu->GetParent())
        for (wxMenuItem* item : menu->GetParent()->GetMenuItems())
            if (item->GetSubMenu() == menu)
                path.insert(path.begin(), item->GetId());
    // Bound once while the same frame is used, as each Bind would add another handler.
    if (m_pMenuWatched != &frame)
        frame.Bind(wxEVT_MENU_HIGHLIGHT, [highlighted = m_highlighted](wxMenuEvent& event) {
            event.Skip();
            *highlighted = event.GetMenuId();
        });
    m_pMenuWatched = &frame;
    // The keys go to the active window: a dialog just closed hands the
    // activation back to the frame a moment later.
    PumpUntil([&] { return frame.IsActive(); }, 5s);
    // The menu opened by the keys highlights its first item; a loaded
    // machine may lose an Alt+letter, so it is pressed again.
    constexpr int kAttempts = 3;
    // The highlight is cleared before each try, so an old value cannot pass for an opened menu.
    // The last try goes on to the walk below even without a highlight.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        *m_highlighted = wxID_NONE;
        Key(letter, wxMOD_ALT);
        if (PumpUntil([&] { return *m_highlighted != wxID_NONE; }, 2s) || attempt + 1 == kAttempts)
            break;
        Key(WXK_ESCAPE);
        Pump(300ms);
    }
    bool reached = true;
    for (std::size_t level = 0; level < path.size() && reached; ++level) {
        reached = false;
        for (int step = 0; step < 40 && !reached; ++step) {
            // Waits for the highlight before pressing Down, so an item already highlighted is not
            // stepped past. The third item takes two Downs from the first.
            reached = PumpUntil([&] { return *m_highlighted == path[level]; }, 150ms);
            if (!reached)
                Key(WXK_DOWN);
        }
        if (reached)
            Key(level + 1 < path.size() ? WXK_RIGHT : WXK_RETURN);
    }
    if (!reached) {
        Key(WXK_ESCAPE);
        Key(WXK_ESCAPE);
    }
    Pump(100ms);
    // True means that Enter was sent on the item, not that its command has finished.
    return reached;
}

bool CUiDriver::TabTo(wxWindow* control, int limit)
{
    // The focus is checked before each Tab, so a control that already has it gets no key.
    for (int i = 0; i < limit && wxWindow::FindFocus() != control; ++i)
        Key(WXK_TAB);
    return wxWindow::FindFocus() == control;
}

bool CUiDriver::ClickTreeItem(wxTreeCtrl& tree, const std::wstring& text)
{
    for (wxTreeItemId item = tree.GetFirstVisibleItem(); item.IsOk(); item = tree.GetNextVisible(item)) {
        if (tree.GetItemText(item).ToStdWstring() != text)
            continue;
        wxRect rect;
        // The true asks for the label's rectangle alone, so the click lands on the text and not on
        // the expand button.
        if (!tree.GetBoundingRect(item, rect, true))
            return false;
        Click(&tree, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        return true;
    }
    return false;
}

bool CUiDriver::ClickTab(wxNotebook& strip, int tab)
{
    // Probes a 4-pixel grid over the strip's top 40 pixels, column by column from the left.
    for (int x = 2; x < strip.GetSize().x; x += 4)
        for (int y = 4; y < 40; y += 4)
            if (strip.HitTest(wxPoint(x, y)) == tab) {
                // The first hit lies near the tab's left edge, so the click moves inwards: a hit
                // at (50, 8) is clicked at (58, 12).
                Click(&strip, wxPoint(x + 8, y + 4));
                Pump(200ms);
                return true;
            }
    return false;
}

bool CUiDriver::ShowsAt(wxWindow* window, wxPoint at)
{
    const wxPoint point = window->ClientToScreen(at);
    // A child window covering the point makes this false, even though it belongs to the window.
    return wxFindWindowAtPoint(point) == window && VisibleArea(window).Contains(point);
}

} // namespace qlm::test
