// The tab strip's mouse, keys of the scroll buttons, timer and painting.

#include "bom/COngletControl.h"

#include "bom/COngletReorder.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiConstants.h"
#include "platform/framework/SystemSettings.h"

#include <array>

void COngletControl::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    const int hit = HitTest(ToLogical(point));
    if (hit >= 0) {
        SetCurSel(hit, 1);
        if (hit > 0) {
            SetCapture();
            m_nDrop = hit;
        }
    } else if (hit <= btnFirst || (hit >= btnLast && hit <= btnPrevious)) {
        if (!IsUselessStep(hit)) {
            ScrollByArrow(hit);
            m_nPressed = hit;
            PressArrow();
        }
    }
    SetFocus();
}

bool COngletControl::IsUselessStep(int button) const
{
    if (button == btnNext || button == btnLast)
        return IsTabWhollyVisible(LastTab());
    return IsTabVisible(0);
}

void COngletControl::PressArrow()
{
    SetCapture();
    m_bOutside = false;
    SetTimer(kRepeatTimer, kRepeatDelay);
    Invalidate(false);
}

void COngletControl::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (GetCapture() != this)
        return;
    const int hit = HitTest(ToLogical(point));
    if (m_nDrop != 0) {
        const int under = hit >= 0 ? hit : -1;
        if (under == m_nDrop)
            return;
        if (m_nDrop > 0)
            EraseDropMarker(m_nDrop);
        m_nDrop = -1;
        if (under > 0 && under != m_nCurrent && IsTabWhollyVisible(under)) {
            m_nDrop = under;
            DrawDropMarker(under);
        }
        return;
    }
    if (m_nPressed == btnNone)
        return;
    const bool on = hit == m_nPressed;
    if (!on && !m_bOutside) {
        m_bOutside = true;
        KillTimer(kRepeatTimer);
        Invalidate(false);
    } else if (on && m_bOutside) {
        m_bOutside = false;
        SetTimer(kRepeatTimer, kRepeatDelay);
        ScrollByArrow(m_nPressed);
        Invalidate(false);
    }
}

void COngletControl::OnTimer(UINT_PTR id)
{
    if (id == kRepeatTimer && m_nPressed != btnNone && !m_bOutside)
        ScrollByArrow(m_nPressed);
}

void COngletControl::OnLButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    const int from = m_nCurrent;
    const int to = m_nDrop;
    if (to > 0 && to != from && from > 0) {
        auto moved = std::move(m_tabs[static_cast<std::size_t>(from)]);
        m_tabs.erase(m_tabs.begin() + from);
        m_tabs.insert(m_tabs.begin() + to, std::move(moved));
        if (auto* owner = dynamic_cast<COngletReorder*>(GetParent()))
            owner->MoveTab(from, to);
        m_nCurrent = to;
        m_nMarked = to;
        Layout(m_nFirst);
        Invalidate();
    }
    EndPress();
}

void COngletControl::EndPress()
{
    if (GetCapture() == this)
        ReleaseCapture();
    KillTimer(kRepeatTimer);
    if (m_nDrop > 0)
        EraseDropMarker(m_nDrop);
    m_nDrop = 0;
    m_nPressed = btnNone;
    m_bOutside = false;
    if (HasWindow())
        Invalidate(false);
}

void COngletControl::ScrollByArrow(int button)
{
    switch (button) {
    case btnFirst:
        if (!IsTabVisible(0))
            Layout(0);
        break;
    case btnPrevious:
        if (!IsTabVisible(0))
            Layout(m_nFirst - 1);
        break;
    case btnNext:
        if (!IsTabWhollyVisible(LastTab()))
            Layout(m_nFirst + 1);
        break;
    case btnLast:
        if (!IsTabWhollyVisible(LastTab()))
            EnsureVisible(LastTab());
        break;
    default:
        return;
    }
    if (HasWindow()) {
        CRect client;
        GetClientRect(&client);
        client.right = m_rcArrows.left;
        InvalidateRect(&client);
    }
}

void COngletControl::DrawDropMarker(int tab)
{
    // The marker is drawn with the strip; the tab is painted again.
    InvalidateTab(tab);
}

void COngletControl::EraseDropMarker(int tab) { InvalidateTab(tab); }

void COngletControl::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    DrawFocus();
}

void COngletControl::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    DrawFocus();
}

void COngletControl::DrawFocus()
{
    // The focus rectangle is drawn with the strip, around the current tab.
    InvalidateTab(m_nCurrent);
}

bool COngletControl::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (m_pBackground)
        dc->FillRect(client, m_pBackground.get());
    else
        dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    return true;
}

void COngletControl::PrepareMirror(CDC& dc) const
{
    if (m_nOrientation != 0)
        return;
    CRect client;
    GetClientRect(&client);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(0, client.bottom - 1);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportExt(client.Width(), client.Height());
    dc.SetWindowExt(client.Width(), -client.Height());
}

void COngletControl::OnPaint()
{
    CPaintDC dc(this);
    PaintStrip(dc);
}

void COngletControl::PaintStrip(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    OnEraseBkgnd(&dc);
    const int saved = dc.SaveDC();
    PrepareMirror(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrOther);
    for (int i = 0; i < GetItemCount(); ++i)
        if (i != m_nCurrent && IsTabVisible(i))
            m_tabs[static_cast<std::size_t>(i)]->Draw(&dc, i == m_nMarked ? m_pBold.get() : m_pLight.get(), nullptr,
                                                      false, m_nOrientation);
    const COngletItem* current = GetItem(m_nCurrent);
    if (current && current->IsVisible()) {
        dc.SetTextColor(m_clrCurrent);
        current->Draw(&dc, m_pBold.get(), m_pCurrentBrush.get(), true, m_nOrientation);
        dc.SetTextColor(m_clrOther);
    }

    const int width = client.Width();
    const int height = client.Height();
    CPen first(PS_SOLID, 1, GetSysColor(m_nOrientation == 0 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    CPen second(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    CPen* oldPen = dc.SelectObject(&first);
    auto baseLine = [&](int y) {
        if (current && current->IsVisible()) {
            dc.MoveTo(0, y);
            dc.LineTo(current->GetRect().left - 2, y);
            dc.MoveTo(current->GetRect().right + 3, y);
        } else {
            dc.MoveTo(0, y);
        }
        dc.LineTo(width + 1, y);
    };
    baseLine(height - 1);
    if (m_nOrientation == 0) {
        dc.SelectObject(&second);
        baseLine(height - 2);
    }
    if (m_nDrop > 0)
        if (const COngletItem* target = GetItem(m_nDrop)) {
            const CRect r = target->GetRect();
            const int m = (r.top + r.bottom) / 2;
            const bool right = m_nDrop > m_nCurrent;
            const int tip = right ? r.right - 3 : r.left + 3;
            const int back = right ? r.right - 7 : r.left + 7;
            const std::array<CPoint, 3> triangle{CPoint(tip, m), CPoint(back, m - 4), CPoint(back, m + 4)};
            dc.SelectStockObject(BLACK_PEN);
            CGdiObject* oldBrush = dc.SelectStockObject(BLACK_BRUSH);
            dc.Polygon(triangle.data(), 3);
            if (auto* brush = dynamic_cast<CBrush*>(oldBrush))
                dc.SelectObject(brush);
        }
    if (current && current->IsVisible() && GetFocus() == this)
        dc.DrawFocusRect(current->GetRect());
    dc.SelectObject(oldPen);
    dc.RestoreDC(saved);
    if (NeedsArrows())
        DrawArrows(dc);
}

void COngletControl::DrawArrows(CDC& dc)
{
    // In device pixels: the buttons' logical rectangle mirrored.
    CRect client;
    GetClientRect(&client);
    CRect target = m_rcArrows;
    if (m_nOrientation == 0)
        target = CRect(target.left, client.bottom - 1 - target.bottom + 1, target.right, client.bottom - target.top);
    if (!m_arrows.IsCreated()) {
        dc.FillSolidRect(target, GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = memory.SelectObject(&m_arrows);
    int image = 0;
    if (m_nPressed != btnNone && !m_bOutside)
        image = m_nPressed == btnFirst ? 1 : m_nPressed == btnPrevious ? 2 : m_nPressed == btnNext ? 3 : 4;
    const int w = m_nArrowWidth;
    const int h = m_nArrowHeight;
    dc.BitBlt(target.left, target.top, w, h, &memory, image * w, 0, SRCCOPY);
    if (IsTabVisible(0))
        dc.BitBlt(target.left, target.top, w / 2, h, &memory, 5 * w, 0, SRCCOPY);
    if (IsTabWhollyVisible(LastTab()))
        dc.BitBlt(target.left + w / 2, target.top, w - w / 2, h, &memory, 5 * w + w / 2, 0, SRCCOPY);
    if (old)
        memory.SelectObject(old);
}
