/*
 * Sends a control's events to its parent as WM_COMMAND or WM_NOTIFY messages. Focus changes go to
 * the control first and then, for edits, combo boxes and list boxes, on to the parent through
 * AfxNotifyParent. A control without a parent notifies nobody.
 */
#include "platform/framework/ControlNotify.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/ControlKind.h"

void AfxNotifyParent(CWnd& control, int code)
{
    CWnd* parent = control.GetParent();
    if (!parent)
        return;
    // The id travels in the low word of wParam and the code in the high word.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control.GetDlgCtrlID()), static_cast<unsigned>(code)),
                        reinterpret_cast<LPARAM>(&control));
}

LRESULT AfxSendNotify(CWnd& control, NMHDR& header)
{
    header.hwndFrom = &control;
    header.idFrom = static_cast<UINT_PTR>(control.GetDlgCtrlID());
    CWnd* parent = control.GetParent();
    if (!parent)
        return 0;
    return parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void AfxNotifyFocus(CWnd& control, bool gained, CWnd* other)
{
    // The control's own focus handler may destroy it, so this reference is taken before the
    // message and checked before the control is touched again.
    const CWndRef self = control.GetRef();
    control.SendMessage(gained ? WM_SETFOCUS : WM_KILLFOCUS, reinterpret_cast<WPARAM>(other));
    if (!self.Get() || !control.HasWindow())
        return;
    switch (ControlKindOf(control.GetClassName())) {
    case ControlKind::Edit:
        AfxNotifyParent(control, gained ? EN_SETFOCUS : EN_KILLFOCUS);
        break;
    case ControlKind::ComboBox:
        AfxNotifyParent(control, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
        break;
    case ControlKind::ListBox:
        // List boxes report focus only when their style asks for it; edits and combo boxes do so
        // regardless.
        if (control.GetStyle() & LBS_NOTIFY)
            AfxNotifyParent(control, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
        break;
    default:
        break;
    }
}
