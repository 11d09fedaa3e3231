/*
 * Passes the painting of a static field to its parent, from inside the field's own paint handling.
 */
#include "app/COwnerDrawStatic.h"

#include "platform/framework/CPaintDC.h"

void COwnerDrawStatic::OnPaint()
{
    CPaintDC dc(this);
    CWnd* parent = GetParent();
    if (!parent)
        return;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = IsWindowEnabled() ? 0 : ODS_DISABLED;
    item.hwndItem = this;
    item.pDC = &dc;
    GetClientRect(&item.rcItem);
    // Both item and dc are locals, so the parent must finish drawing before SendMessage returns.
    parent->SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}
