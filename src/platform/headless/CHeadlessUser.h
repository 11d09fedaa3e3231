#pragma once
// What a user does, for tests on the headless host: clicks, typing, choices
// in lists, keys and mouse. Each action goes through the same messages and
// notifications as on the real host. Actions on hidden or disabled controls
// do nothing and return false.

#include "platform/framework/ControlPeers.h"
#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>

class CWnd;

class CHeadlessUser {
public:
    // A click on a button (auto check boxes toggle, auto radio buttons check
    // themselves and clear the others of their group; the parent gets
    // BN_CLICKED) or on a static with SS_NOTIFY.
    static bool Click(CWnd& control);
    static bool ClickDlgItem(CWnd& dialog, int id);
    // Types a new text into an edit, or into a combo box's edit field.
    static bool Type(CWnd& control, const std::wstring& text);
    static bool TypeDlgItem(CWnd& dialog, int id, const std::wstring& text);
    // Picks an item of a list box (LBN_SELCHANGE with LBS_NOTIFY) or combo
    // box (CBN_SELCHANGE); double-clicks add LBN_DBLCLK.
    static bool SelectItem(CWnd& control, int index);
    static bool DoubleClickItem(CWnd& control, int index);
    static bool SelectTab(CWnd& tabControl, int index);
    static bool SelectTreeItem(CWnd& tree, HTREEITEM item);
    static bool ExpandTreeItem(CWnd& tree, HTREEITEM item, bool expand);
    // One click on a spin button's arrow: +1 up, -1 down.
    static bool ClickSpin(CWnd& spin, int delta);
    // A scroll bar moved by the user: WM_HSCROLL or WM_VSCROLL to its parent
    // (the position moves first for SB_THUMBPOSITION).
    static bool Scroll(CWnd& scrollBar, UINT code, int pos = 0);
    // A key pressed and released while wnd has the focus (the focus moves
    // there first); WM_KEYDOWN, WM_CHAR for characters, WM_KEYUP, each
    // through the pre-translation.
    static bool PressKey(CWnd& wnd, UINT key);
    // Mouse messages in client coordinates of wnd.
    static bool MouseMessage(CWnd& wnd, UINT message, CPoint point, UINT flags = 0);
    static bool LeftClick(CWnd& wnd, CPoint point, UINT flags = 0);
    // The close box of a window's caption.
    static bool Close(CWnd& window);
    static bool Focus(CWnd& wnd);

private:
    static bool Usable(const CWnd& wnd);
};
