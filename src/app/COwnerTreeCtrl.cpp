/*
 * Paints the whole tree in one pass instead of leaving it to the control. OnPaint fills the
 * background, then PaintItem draws each visible item's selection, text and picture, followed by
 * its lines and boxes. ImageRect places the picture for both painting and hit testing, so a click
 * lands on what is seen. Without expand buttons, a click on a picture is turned into a
 * double-click message to the tree itself.
 */
#include "app/COwnerTreeCtrl.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CImageList.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/SystemSettings.h"

namespace {

constexpr int kImageOffset = 19; // the picture lies this far left of the text
constexpr int kImageWidth = 16;

} // namespace

CRect COwnerTreeCtrl::ImageRect(const CRect& textRect)
{
    // For a text starting at 40 the picture spans 21 to 37, which leaves a gap of 3 pixels.
    const int left = textRect.left - kImageOffset;
    return CRect(left, textRect.top, left + kImageWidth, textRect.bottom);
}

void COwnerTreeCtrl::OnPaint()
{
    CPaintDC dc(this);
    const int saved = dc.SaveDC();
    CRect client;
    GetClientRect(&client);
    client.InflateRect(2, 2);
    if (m_pBackBrush)
        dc.FillRect(client, m_pBackBrush);
    else
        dc.FillSolidRect(client, RGB(255, 255, 255));

    const CFont* parent = GetParent() ? GetParent()->GetFont() : nullptr;
    std::unique_ptr<CFont> font = theLanguageUi.m_bActive ? MakeLanguageFont()
                                  : parent              ? CFont::FromDescription(parent->GetDescription())
                                                        : nullptr;
    if (font)
        dc.SelectObject(font.get());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    const bool focused = GetFocus() == this;
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item))
        PaintItem(dc, item, focused);
    // This releases the local font from the context before the font is destroyed.
    dc.RestoreDC(saved);
}

void COwnerTreeCtrl::PaintItem(CDC& dc, HTREEITEM item, bool focused)
{
    CRect textRect;
    if (!GetItemRect(item, &textRect, true))
        return;
    // Either sign of selection is enough: the item's state flag or the control's own selected
    // item.
    const bool selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0 || item == GetSelectedItem();
    if (selected) {
        const CRect back(textRect.left, textRect.top, textRect.right + 1, textRect.bottom + 1);
        if (focused) {
            dc.FillSolidRect(back, GetSysColor(COLOR_HIGHLIGHT));
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            // Without the focus the bar is grey and the text keeps its black colour.
            dc.FillSolidRect(back, RGB(192, 192, 192));
        }
    }
    CRect area = textRect;
    dc.DrawText(GetItemText(item), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The context is shared by all items, so the highlight text colour must not carry over to the
    // next one.
    dc.SetTextColor(RGB(0, 0, 0));

    if (CImageList* images = GetImageList())
        images->Draw(&dc, ShownImage(item, selected), ImageRect(textRect).TopLeft());
    // Items at the root have no parent to connect to, and DrawLines relies on there being one.
    if ((GetStyle() & TVS_HASLINES) && GetParentItem(item))
        DrawLines(dc, item, textRect);
}

int COwnerTreeCtrl::ShownImage(HTREEITEM item, bool selected) const
{
    int image = 0;
    int selectedImage = 0;
    GetItemImage(item, image, selectedImage);
    const int shown = selected ? selectedImage : image;
    // Pictures other than 0 and 1 are shown as stored; those two are worked out afresh from the
    // node's state.
    if (shown != 0 && shown != 1)
        return shown;
    if (ItemHasChildren(item))
        return (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? 1 : 0;
    return (GetStyle() & TVS_HASBUTTONS) ? 0 : 2;
}

void COwnerTreeCtrl::DrawLines(CDC& dc, HTREEITEM item, const CRect& textRect)
{
    CPen light;
    light.CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    CPen* oldPen = dc.SelectObject(&light);
    const int y = (textRect.top + textRect.bottom) / 2;
    const int start = textRect.left - kImageOffset - 1;
    // With the text at 60 and an indent of 19, the horizontal line runs from 40 to 29, and the
    // vertical one stands at x = 29.
    const int x = start + 8 - GetIndent();
    dc.MoveTo(start, y);
    dc.LineTo(x, y);
    // Only the last sibling draws the vertical line, up to the bottom of the parent's row, so one
    // stroke serves the whole group.
    if (!GetNextSiblingItem(item)) {
        CRect parentRect;
        GetItemRect(GetParentItem(item), &parentRect, true);
        dc.LineTo(x, parentRect.bottom);
        if (GetStyle() & TVS_HASBUTTONS) {
            // The boxes come after the vertical line so that they cover it. Walking back from the
            // last sibling reaches the whole group, and items without children or without a
            // rectangle get no box.
            for (HTREEITEM sibling = item; sibling; sibling = GetPrevSiblingItem(sibling)) {
                CRect siblingRect;
                if (!ItemHasChildren(sibling) || !GetItemRect(sibling, &siblingRect, true))
                    continue;
                DrawBox(dc, x, (siblingRect.top + siblingRect.bottom) / 2,
                        (GetItemState(sibling, TVIS_EXPANDED) & TVIS_EXPANDED) != 0);
            }
        }
    }
    dc.SelectObject(oldPen);
}

void COwnerTreeCtrl::DrawBox(CDC& dc, int x, int y, bool expanded)
{
    CPen dark;
    dark.CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen black;
    black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&dark);
    CBrush* oldBrush = dc.SelectObject(&white);
    // Rectangle excludes its right and bottom edges, so the box is 9 pixels square with (x, y) at
    // its centre.
    dc.Rectangle(x - 4, y - 4, x + 5, y + 5);
    dc.SelectObject(oldBrush);
    dc.SelectObject(&black);
    dc.MoveTo(x - 2, y);
    // LineTo leaves out its end point, so the stroke covers the 5 pixels from x - 2 to x + 2.
    dc.LineTo(x + 3, y);
    if (!expanded) {
        dc.MoveTo(x, y - 2);
        dc.LineTo(x, y + 3);
    }
    // The caller's pen goes back in before the local pens are destroyed, and DrawLines goes on
    // drawing with it.
    dc.SelectObject(oldPen);
}

void COwnerTreeCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (!(GetStyle() & TVS_HASBUTTONS)) {
        for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
            CRect textRect;
            if (GetItemRect(item, &textRect, true) && ImageRect(textRect).PtInRect(point)) {
                // SendMessage returns only after the double click has been handled, so the flag is
                // set for exactly that time.
                m_bClickAsDoubleClick = 1;
                SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
                m_bClickAsDoubleClick = 0;
                // The base class does not see this click, since it has already been handled as a
                // double click.
                return;
            }
        }
    }
    CTreeCtrl::OnLButtonDown(flags, point);
}

void COwnerTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    CTreeCtrl::OnLButtonDblClk(flags, point);
}
