/*
 * Plays user actions on windows from code: it checks that the window can take input, moves the
 * focus where a real action would, changes the control's state through its peer, then sends the
 * notification or message that the parent expects. Key and mouse actions instead build a MSG and
 * hand it to AfxDispatchInput. Handlers run inside these calls and may destroy the control, so the
 * longer actions hold a CWndRef and ask it again after a step that can run handlers. The boolean
 * result tells whether the action was carried out, not what the program did with it.
 */
#include "platform/headless/CHeadlessUser.h"

#include "platform/framework/CScrollBar.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/ControlKind.h"
#include "platform/framework/ControlNotify.h"

#include <algorithm>

namespace {

// BS_TYPEMASK cuts the style down to the button type, which is a number and not a set of flags, so
// it has to be compared whole.
DWORD ButtonKind(const CWnd& wnd)
{
    return wnd.GetStyle() & BS_TYPEMASK;
}

// Clears the other auto radio buttons of the group that holds button.
void ClearRadioGroup(CWnd& button)
{
    CWnd* parent = button.GetParent();
    if (!parent)
        return;
    const std::vector<CWnd*>& children = parent->GetChildren();
    auto self = std::find(children.begin(), children.end(), &button);
    if (self == children.end())
        return;
    auto first = self;
    while (first != children.begin() && !((*first)->GetStyle() & WS_GROUP))
        --first;
    for (auto it = first; it != children.end(); ++it) {
        // The first member usually carries WS_GROUP itself, so the test must skip it or the walk
        // would end before it began.
        if (it != first && ((*it)->GetStyle() & WS_GROUP))
            break;
        if (*it != &button && ButtonKind(**it) == BS_AUTORADIOBUTTON)
            if (IButtonPeer* peer = (*it)->GetPeer()->Button())
                peer->SetCheck(BST_UNCHECKED);
    }
}

} // namespace

// Existence is tested first, so the visible and enabled states are only asked of a window that has
// been created.
bool CHeadlessUser::Usable(const CWnd& wnd)
{
    return wnd.HasWindow() && wnd.IsWindowVisible() && wnd.IsWindowEnabled();
}

bool CHeadlessUser::Focus(CWnd& wnd)
{
    if (!Usable(wnd))
        return false;
    wnd.SetFocus();
    return true;
}

bool CHeadlessUser::Click(CWnd& control)
{
    if (!Usable(control))
        return false;
    const ControlKind kind = ControlKindOf(control.GetClassName());
    if (kind == ControlKind::Static) {
        // Without SS_NOTIFY the click still succeeds, but the parent hears nothing.
        if (control.GetStyle() & SS_NOTIFY)
            AfxNotifyParent(control, STN_CLICKED);
        return true;
    }
    if (kind != ControlKind::Button)
        return false;
    const CWndRef ref = control.GetRef();
    control.SetFocus();
    // Focus handlers may have destroyed the control. The reference is asked first, because control
    // itself may only be touched while the object still exists. The click counts as done even
    // though no BN_CLICKED follows.
    if (!ref.Get() || !control.HasWindow())
        return true;
    IButtonPeer* button = control.GetPeer()->Button();
    switch (ButtonKind(control)) {
    case BS_AUTOCHECKBOX:
        // An indeterminate box also becomes checked here, as only BST_CHECKED turns to unchecked.
        button->SetCheck(button->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked 0, checked 1, indeterminate 2 and back: (2 + 1) % 3 = 0.
        button->SetCheck((button->GetCheck() + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        ClearRadioGroup(control);
        button->SetCheck(BST_CHECKED);
        break;
    case BS_GROUPBOX:
        return false;
    // Push buttons and the check and radio kinds without automatic state only notify; changing
    // their state is left to the program.
    default:
        break;
    }
    // Sent after the state change, so a handler that reads the check state sees the new value.
    AfxNotifyParent(control, BN_CLICKED);
    return true;
}

bool CHeadlessUser::ClickDlgItem(CWnd& dialog, int id)
{
    CWnd* control = dialog.GetDlgItem(id);
    return control && Click(*control);
}

// Replaces the whole text in one step instead of sending a key message for each character. The
// focus moves before the kind is examined, so a read-only edit or an unsuitable control gets the
// focus even though the result is false.
bool CHeadlessUser::Type(CWnd& control, const std::wstring& text)
{
    if (!Usable(control))
        return false;
    const ControlKind kind = ControlKindOf(control.GetClassName());
    const CWndRef ref = control.GetRef();
    control.SetFocus();
    if (!ref.Get() || !control.HasWindow())
        return false;
    if (kind == ControlKind::Edit) {
        if (control.GetStyle() & ES_READONLY)
            return false;
        control.SetWindowText(text); // the edit notifies EN_UPDATE and EN_CHANGE
        return true;
    }
    // The low two bits hold the combo box type; CBS_DROPDOWNLIST is the one without an edit field
    // to type into.
    if (kind == ControlKind::ComboBox && (control.GetStyle() & 0x3) != CBS_DROPDOWNLIST) {
        control.SetWindowText(text);
        AfxNotifyParent(control, CBN_EDITUPDATE);
        // The CBN_EDITUPDATE handler may have destroyed the control, so the second notification
        // needs a fresh check.
        if (ref.Get() && control.HasWindow())
            AfxNotifyParent(control, CBN_EDITCHANGE);
        return true;
    }
    return false;
}

bool CHeadlessUser::TypeDlgItem(CWnd& dialog, int id, const std::wstring& text)
{
    CWnd* control = dialog.GetDlgItem(id);
    return control && Type(*control, text);
}

bool CHeadlessUser::SelectItem(CWnd& control, int index)
{
    if (!Usable(control))
        return false;
    IListPeer* list = control.GetPeer()->List();
    // Rejects controls without a list and indexes outside 0 to count - 1 before the focus moves,
    // so a refused choice has no side effects.
    if (!list || index < 0 || index >= list->GetCount())
        return false;
    const CWndRef ref = control.GetRef();
    control.SetFocus();
    if (!ref.Get() || !control.HasWindow())
        return false;
    // The selection is in place before any notification goes out, so the parent's handler can read
    // the new choice.
    list->SetCurSel(index);
    if (ControlKindOf(control.GetClassName()) == ControlKind::ComboBox) {
        AfxNotifyParent(control, CBN_SELCHANGE);
        if (ref.Get() && control.HasWindow())
            AfxNotifyParent(control, CBN_SELENDOK);
    } else {
        if (control.GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
            list->SetSel(index, !list->GetSel(index));
        if (control.GetStyle() & LBS_NOTIFY)
            AfxNotifyParent(control, LBN_SELCHANGE);
    }
    return true;
}

bool CHeadlessUser::DoubleClickItem(CWnd& control, int index)
{
    // Taken before the selection, whose notifications can already destroy the control; in that
    // case the double-click is dropped and the result is false.
    const CWndRef ref = control.GetRef();
    if (!SelectItem(control, index) || !ref.Get() || !control.HasWindow())
        return false;
    const bool combo = ControlKindOf(control.GetClassName()) == ControlKind::ComboBox;
    if (combo || (control.GetStyle() & LBS_NOTIFY))
        AfxNotifyParent(control, combo ? CBN_DBLCLK : LBN_DBLCLK);
    return true;
}

bool CHeadlessUser::SelectTab(CWnd& tabControl, int index)
{
    auto* tab = dynamic_cast<CTabCtrl*>(&tabControl);
    // The cast comes first: a window of another class gives null and the action fails without
    // touching it. The tree, spin and scroll bar actions test their class in the same way.
    return tab && Usable(tabControl) && tab->UserSelect(index);
}

bool CHeadlessUser::SelectTreeItem(CWnd& tree, HTREEITEM item)
{
    auto* control = dynamic_cast<CTreeCtrl*>(&tree);
    return control && Usable(tree) && control->UserSelect(item, TVC_BYMOUSE);
}

bool CHeadlessUser::ExpandTreeItem(CWnd& tree, HTREEITEM item, bool expand)
{
    auto* control = dynamic_cast<CTreeCtrl*>(&tree);
    return control && Usable(tree) && control->UserExpand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}

bool CHeadlessUser::ClickSpin(CWnd& spin, int delta)
{
    auto* control = dynamic_cast<CSpinButtonCtrl*>(&spin);
    if (!control || !Usable(spin))
        return false;
    control->Step(delta);
    return true;
}

bool CHeadlessUser::Scroll(CWnd& scrollBar, UINT code, int pos)
{
    auto* bar = dynamic_cast<CScrollBar*>(&scrollBar);
    if (!bar || !Usable(scrollBar) || !scrollBar.GetParent())
        return false;
    // For these two codes the bar is moved before the parent is told, so its handler finds the new
    // position. With other codes, such as a line or page step, moving the bar is left to the
    // parent.
    if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
        bar->SetScrollPos(pos);
    const UINT message = (scrollBar.GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    // The code goes in the low word and the position in the high word, so only the low 16 bits of
    // pos reach the handler through wParam.
    scrollBar.GetParent()->SendMessage(message, MAKEWPARAM(code, static_cast<unsigned>(pos)),
                                       reinterpret_cast<LPARAM>(&scrollBar));
    return true;
}

bool CHeadlessUser::PressKey(CWnd& wnd, UINT key)
{
    if (!Usable(wnd))
        return false;
    const CWndRef ref = wnd.GetRef();
    if (CWnd::GetFocus() != &wnd)
        wnd.SetFocus();
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP}) {
        // Looked up anew for each message, because the handler of the previous one may have
        // destroyed the window; the rest of the key press is then dropped.
        CWnd* target = ref.Get();
        if (!target || !target->HasWindow())
            break;
        // For these keys the virtual key code equals the character code, so the same value can
        // serve as wParam of WM_CHAR. Letters therefore arrive as capitals: key 'A' gives the
        // character 'A'.
        const bool character = key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB ||
                               key == VK_SPACE || (key >= L'0' && key <= L'9') || (key >= L'A' && key <= L'Z');
        if (message == WM_CHAR && !character)
            continue;
        MSG msg;
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = 1;
        AfxDispatchInput(&msg);
        if (message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE) && !ref.Get())
            break;
    }
    return true;
}

bool CHeadlessUser::MouseMessage(CWnd& wnd, UINT message, CPoint point, UINT flags)
{
    if (!Usable(wnd))
        return false;
    MSG msg;
    msg.hwnd = &wnd;
    msg.message = message;
    msg.wParam = flags;
    msg.lParam = MAKELPARAM(point.x, point.y);
    // The result is what the dispatch returns, unlike PressKey, which reports true once the window
    // was usable.
    return AfxDispatchInput(&msg);
}

bool CHeadlessUser::LeftClick(CWnd& wnd, CPoint point, UINT flags)
{
    const CWndRef ref = wnd.GetRef();
    if (!MouseMessage(wnd, WM_LBUTTONDOWN, point, flags | MK_LBUTTON))
        return false;
    // The button-down handler may destroy, hide or disable the window. The reference covers the
    // first, and MouseMessage checks again for the others; the click still counts as done.
    if (CWnd* still = ref.Get())
        MouseMessage(*still, WM_LBUTTONUP, point, flags);
    return true;
}

// Needs only an existing window, so a hidden or disabled one also receives WM_CLOSE. True means
// the message was sent, not that the window closed.
bool CHeadlessUser::Close(CWnd& window)
{
    if (!window.HasWindow())
        return false;
    window.SendMessage(WM_CLOSE);
    return true;
}
