#include "platform/framework/ControlNotify.h"

#include "platform/framework/CWnd.h"

void AfxNotifyParent(CWnd& control, int code)
{
    CWnd* parent = control.GetParent();
    if (!parent)
        return;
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
