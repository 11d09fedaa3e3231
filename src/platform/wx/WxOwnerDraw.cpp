/*
 * Lets a control's parent draw and measure its items through Win32-style messages. Each function
 * fills a record on its own stack, sends it to the parent and uses the result once SendMessage
 * returns, so a handler must not keep pointers to the record or its DC.
 */
#include "platform/wx/WxOwnerDraw.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/WxImageConvert.h"

#include <wx/bitmap.h>

namespace qlm {

namespace {

// The record only borrows control and dc. ODA_DRAWENTIRE asks for the whole item each time, even
// if just its state changed.
DRAWITEMSTRUCT ItemRecord(CWnd& control, CDC& dc, const CRect& rect, UINT type, int item, UINT state,
                          DWORD_PTR data)
{
    DRAWITEMSTRUCT record;
    record.CtlType = type;
    record.CtlID = static_cast<UINT>(control.GetDlgCtrlID());
    record.itemID = item;
    record.itemAction = ODA_DRAWENTIRE;
    record.itemState = state;
    record.hwndItem = &control;
    record.pDC = &dc;
    record.rcItem = rect;
    record.itemData = data;
    return record;
}

} // namespace

void SendDrawItem(CWnd& control, wxDC& dc, const wxRect& rect, UINT type, int item, UINT state, DWORD_PTR data,
                  COLORREF background)
{
    CWnd* parent = control.GetParent();
    if (!parent || rect.width <= 0 || rect.height <= 0)
        return;
    // Drawn into a picture of the item first, then shown on the control's
    // DC: that works whatever kind of DC the control paints with.
    CDC memory;
    if (!memory.AttachBackend(CWxDrawingBackend::CreateMemory()))
        return;
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&memory, rect.width, rect.height))
        return;
    // The old bitmap goes back in before the picture is read, and before picture, declared after
    // memory, is destroyed first.
    CBitmap* old = memory.SelectObject(&picture);
    memory.FillSolidRect(CRect(0, 0, rect.width, rect.height), background);
    // The handler sees the item at the origin: one at 10, 40 of 100 x 16 is drawn in 0, 0, 100, 16
    // and placed at 10, 40 by DrawBitmap.
    DRAWITEMSTRUCT record = ItemRecord(control, memory, CRect(0, 0, rect.width, rect.height), type, item, state, data);
    parent->SendMessage(WM_DRAWITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
    memory.SelectObject(old);
    dc.DrawBitmap(wxBitmap(ToWxImage(picture.GetImage())), rect.x, rect.y);
}

int SendMeasureItem(CWnd& control, UINT type, int item, DWORD_PTR data)
{
    MEASUREITEMSTRUCT record;
    record.CtlType = type;
    record.CtlID = static_cast<UINT>(control.GetDlgCtrlID());
    record.itemID = item;
    record.itemData = data;
    if (CWnd* parent = control.GetParent())
        parent->SendMessage(WM_MEASUREITEM, record.CtlID, reinterpret_cast<LPARAM>(&record));
    return record.itemHeight > 0 ? static_cast<int>(record.itemHeight) : 16;
}

} // namespace qlm
