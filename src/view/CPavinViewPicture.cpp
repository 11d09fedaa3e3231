// The design view painted into a bitmap for the picture export.

#include "view/CPavinView.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDC.h"
#include "view/CDrawingState.h"
#include "view/CLabelPainter.h"

// Paints the view on white into a new bitmap the size of the client area, through a memory device
// context and the view's own prepare and draw calls, and reports where the title block fell.
// Without a document, a client area or a bitmap it returns false and an empty title block.
bool CPavinView::PaintPicture(CBitmap& bitmap, CRect& titleBlock, bool exporting)
{
    titleBlock = CRect();
    const CSize client = ClientSize();
    if (!GetDocument() || client.cx <= 0 || client.cy <= 0)
        return false;
    CClientDC screen(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, client.cx, client.cy))
        return false;
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, client.cx, client.cy), RGB(255, 255, 255));
    CDrawingState& state = CDrawingState::Get();
    const bool wasBlackAndWhite = state.m_bBlackAndWhite;
    state.m_bBlackAndWhite = exporting;
    // Cleared first, so no rectangle from an earlier painting is reported.
    CLabelPainter::Get().m_rcTitleBlock = CRect();
    OnPrepareDC(&memory);
    OnDraw(&memory);
    state.m_bBlackAndWhite = wasBlackAndWhite;
    titleBlock = CLabelPainter::Get().m_rcTitleBlock;
    memory.SelectObject(old);
    return true;
}
