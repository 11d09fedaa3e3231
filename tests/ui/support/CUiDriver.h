#pragma once
// A person at the program's windows under Xvfb: the mouse and the keyboard
// through the X server (the toolkit's input simulator on XTest, the wheel
// through xdotool), and the toolkit's loop run between the steps. A point
// that lies in a scrolled form's hidden part is first brought into view by
// the mouse wheel over the form's scroll bar, as a person would scroll it.

#include <wx/gdicmn.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class CDialog;
class CWxHost;
class wxFrame;
class wxNotebook;
class wxTreeCtrl;
class wxWindow;

namespace qlm::test {

class CUiDriver {
public:
    explicit CUiDriver(CWxHost& host) : m_host(host) {}

    // Lets the toolkit run for the time given, or until done() holds (at
    // most limit); the latter says whether it held.
    void Pump(std::chrono::milliseconds time);
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    // The part of a window the windows holding it and the screen leave visible.
    static wxRect VisibleArea(wxWindow* window);

    // A left click at a point of a window (client coordinates), the form
    // holding it scrolled by the wheel until the point shows; false when
    // the screen did not show the window there when the button went down.
    bool Click(wxWindow* window, wxPoint at);
    bool ClickCentre(wxWindow* window);
    void DoubleClick(wxWindow* window, wxPoint at);
    // The mouse wheel turned over the middle of a window, down or up.
    void Wheel(wxWindow* window, int notches);

    // A key pressed (with the modifiers given, wxMOD_*), and text typed.
    void Key(int code, int modifiers = 0);
    void Type(const std::string& text);
    // Text typed as the X server's keyboard types it, whatever keys and
    // shift states its characters need (file paths, names with blanks).
    void TypeText(const std::string& text);
    // Tab pressed until the control has the focus, at most limit times.
    bool TabTo(wxWindow* control, int limit = 80);

    // A click on the item of a tree that shows the text (its parents
    // expanded first); false when no shown item has it.
    bool ClickTreeItem(wxTreeCtrl& tree, const std::wstring& text);
    // A click on a tab of a tab strip; false when the strip does not show it.
    bool ClickTab(wxNotebook& strip, int tab);

    // A click on a button of the start-up choice as a person makes it: once
    // the window manager has made the choice the active and top window (the
    // splash above it has gone, and a click on the splash only dismisses
    // it) and the choice has been on the screen for the time given. When
    // the click does not end the choice it is cancelled, so that the
    // start-up goes on; whether the click chose.
    bool ChooseAtStart(CDialog& choice, int button, std::chrono::milliseconds settle);

    // A command of the frame's menu bar picked by the keyboard: Alt and
    // the menu's letter open the menu, Down moves to the item (into a
    // submenu by Right), Enter picks it. The item the menu shows
    // highlighted is the one the toolkit reports; false when the item is
    // never reached (greyed out, or in another menu).
    bool MenuByKeys(wxFrame& frame, int letter, unsigned command);

    // Whether a person sees the window at that point: it is the window the
    // screen shows there, inside the visible part of its form.
    static bool ShowsAt(wxWindow* window, wxPoint at);

private:
    void BringIntoView(wxWindow* window, wxPoint at);

    CWxHost& m_host;
    wxUIActionSimulator m_input;
    wxFrame* m_pMenuWatched = nullptr;
    // The menu item last highlighted (shared with the frame's handler,
    // which may outlive the driver).
    std::shared_ptr<int> m_highlighted = std::make_shared<int>(0);
};

} // namespace qlm::test
