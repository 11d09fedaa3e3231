#include "bom/COngletControl.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CDC.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Cursors.h"
#include "platform/core/Messages.h"
#include "platform/framework/WindowClass.h"

#include <algorithm>

namespace {

// Vertical text margin, gap between tabs (and before the first).
constexpr int kTextMarginY = 3;
constexpr int kGap = 2;

} // namespace

COngletControl::COngletControl()
{
    if (m_arrows.LoadBitmap(kArrowBitmap)) {
        const CSize size = m_arrows.GetSize();
        m_nArrowWidth = size.cx / 6;
        m_nArrowHeight = size.cy;
    }
}

COngletControl::~COngletControl()
{
    if (HasWindow())
        DestroyWindow();
}

bool COngletControl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id, int orientation)
{
    m_nOrientation = orientation;
    CWndClass wndClass;
    wndClass.name = kClassName;
    wndClass.style = CS_HREDRAW | CS_VREDRAW;
    wndClass.cursor = IDC_ARROW;
    if (!FindWindowClass(kClassName))
        RegisterWindowClass(wndClass);
    return CWnd::Create(kClassName, L"", style, rect, parent, id);
}

int COngletControl::OnCreate()
{
    if (!m_pBold && GetParent())
        if (const CFont* font = GetParent()->GetFont()) {
            LOGFONT base;
            font->GetLogFont(&base);
            MakeFonts(base, 300);
        }
    return 0;
}

void COngletControl::MakeFonts(const LOGFONT& base, int lightWeight)
{
    LOGFONT bold = base;
    bold.lfWeight = 700;
    m_pBold = std::make_unique<CFont>();
    m_pBold->CreateFontIndirect(&bold);
    LOGFONT light = base;
    light.lfWeight = lightWeight;
    m_pLight = std::make_unique<CFont>();
    m_pLight->CreateFontIndirect(&light);
}

void COngletControl::SetFont(const CFont* font, bool redraw)
{
    CWnd::SetFont(font, redraw);
    const CFont* base = font ? font : (GetParent() ? GetParent()->GetFont() : nullptr);
    if (!base)
        return;
    LOGFONT description;
    base->GetLogFont(&description);
    MakeFonts(description, theLanguageUi.m_bActive ? 400 : 100);
    if (redraw && HasWindow())
        Invalidate();
}

void COngletControl::SetBrushes(std::unique_ptr<CBrush> background, std::unique_ptr<CBrush> current)
{
    m_pBackground = std::move(background);
    m_pCurrentBrush = std::move(current);
}

void COngletControl::SetTextColors(COLORREF other, COLORREF current)
{
    m_clrOther = other;
    m_clrCurrent = current;
}

COngletItem* COngletControl::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_tabs[static_cast<std::size_t>(index)].get() : nullptr;
}

void COngletControl::AddTab(const std::wstring& text)
{
    m_tabs.push_back(std::make_unique<COngletItem>(text));
    if (HasWindow()) {
        Layout(m_nFirst);
        Invalidate();
    }
}

void COngletControl::RemoveTab(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    m_tabs.erase(m_tabs.begin() + index);
    if (m_nCurrent > index)
        --m_nCurrent;
    if (m_nCurrent >= GetItemCount())
        m_nCurrent = 0;
    if (HasWindow()) {
        Layout(0);
        Invalidate();
    }
}

void COngletControl::SetTabText(int index, const std::wstring& text)
{
    COngletItem* tab = GetItem(index);
    if (!tab)
        return;
    tab->SetText(text);
    if (HasWindow()) {
        Layout(m_nFirst);
        Invalidate();
    }
}

void COngletControl::Layout(int first)
{
    if (!HasWindow() || m_tabs.empty()) {
        m_nFirst = std::max(0, std::min(first, LastTab()));
        return;
    }
    first = std::clamp(first, 0, LastTab());
    CClientDC dc(this);
    CFont* old = m_pLight ? dc.SelectObject(m_pLight.get()) : nullptr;
    m_nHeight = dc.GetTextExtent(L"M").cy + 2 * (kTextMarginY + 2);
    int x = kGap;
    for (int i = 0; i < GetItemCount(); ++i) {
        COngletItem& tab = *m_tabs[static_cast<std::size_t>(i)];
        if (tab.GetTextWidth() < 0)
            tab.SetTextWidth(dc.GetTextExtent(tab.GetText()).cx + 2 * COngletItem::kTextMargin);
        if (i < first) {
            tab.SetRect(CRect());
            continue;
        }
        tab.SetRect(CRect(x, kGap, x + tab.GetTextWidth(), m_nHeight - kGap));
        x += tab.GetTextWidth() + kGap;
    }
    if (old)
        dc.SelectObject(old);

    CRect client;
    GetClientRect(&client);
    const int limit = client.right - m_nArrowWidth / 3 - m_nArrowWidth;
    const int lastRight = m_tabs.back()->GetRect().right;
    if (lastRight > (first > 0 ? limit : client.right)) {
        for (int i = LastTab(); i >= first; --i) {
            COngletItem& tab = *m_tabs[static_cast<std::size_t>(i)];
            CRect rect = tab.GetRect();
            if (rect.left > limit) {
                tab.SetRect(CRect());
                continue;
            }
            if (rect.right > limit) {
                rect.right = limit;
                tab.SetRect(rect);
            }
            break;
        }
    }
    m_nFirst = first;
}

bool COngletControl::IsTabVisible(int index) const
{
    const COngletItem* tab = GetItem(index);
    return tab && tab->IsVisible();
}

bool COngletControl::IsTabWhollyVisible(int index) const
{
    const COngletItem* tab = GetItem(index);
    return tab && tab->IsWhollyVisible();
}

bool COngletControl::NeedsArrows() const
{
    return !(IsTabVisible(0) && IsTabWhollyVisible(LastTab()));
}

void COngletControl::EnsureVisible(int index)
{
    if (index < 0 || index >= GetItemCount() || !HasWindow())
        return;
    const int before = m_nFirst;
    while (!IsTabWhollyVisible(index) && m_nFirst != index) {
        const int next = before < index ? m_nFirst + 1 : m_nFirst - 1;
        if (next < 0 || next > LastTab())
            break;
        Layout(next);
    }
    if (m_nFirst != before)
        Invalidate();
}

LRESULT COngletControl::Notify(int code, int userFlag)
{
    COngletNotify record;
    record.hdr.code = code;
    record.userFlag = userFlag;
    return AfxSendNotify(*this, record.hdr);
}

void COngletControl::InvalidateTab(int index)
{
    const COngletItem* tab = GetItem(index);
    if (!tab || !HasWindow())
        return;
    CRect rect = tab->GetRect();
    rect.InflateRect(2, 2);
    rect.right += 1;
    if (m_nOrientation == 0) {
        CRect client;
        GetClientRect(&client);
        rect = CRect(rect.left, client.bottom - 1 - rect.bottom, rect.right, client.bottom - 1 - rect.top + 1);
    }
    InvalidateRect(&rect);
}

int COngletControl::SetCurSel(int index, int userFlag)
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    if (index != m_nCurrent) {
        if (Notify(codeChanging, userFlag) != 0)
            return 0;
        const int old = m_nCurrent;
        m_nCurrent = index;
        Notify(codeChanged, userFlag);
        InvalidateTab(old);
        InvalidateTab(m_nCurrent);
    } else if (IsTabWhollyVisible(index)) {
        return 1;
    }
    EnsureVisible(m_nCurrent);
    return 1;
}

int COngletControl::SelectNext(bool forward)
{
    const int count = GetItemCount();
    if (count == 0)
        return 0;
    return SetCurSel(forward ? (m_nCurrent + 1) % count : (m_nCurrent - 1 + count) % count, 1);
}

void COngletControl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    m_rcArrows = CRect(cx - m_nArrowWidth, cy - m_nArrowHeight - 3, cx, cy - 3);
    if (m_bLayoutGuard)
        return;
    m_bLayoutGuard = true;
    Layout(m_nFirst);
    EnsureVisible(m_nCurrent);
    CRect window;
    GetWindowRect(&window);
    if (GetParent())
        GetParent()->ScreenToClient(&window);
    MoveWindow(window.left, window.top, cx, m_nHeight);
    m_bLayoutGuard = false;
}

void COngletControl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_LEFT)
        SelectNext(false);
    else if (key == VK_RIGHT)
        SelectNext(true);
    else
        CWnd::OnKeyDown(key, repeat, flags);
}

LRESULT COngletControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return CWnd::WindowProc(message, wParam, lParam) | DLGC_WANTARROWS;
    return CWnd::WindowProc(message, wParam, lParam);
}

CPoint COngletControl::ToLogical(CPoint client) const
{
    if (m_nOrientation != 0 || !HasWindow())
        return client;
    CRect rect;
    GetClientRect(&rect);
    return CPoint(client.x, rect.bottom - 1 - client.y);
}

int COngletControl::HitTest(CPoint point) const
{
    if (NeedsArrows() && m_rcArrows.PtInRect(point)) {
        static constexpr int kButtons[4] = {btnFirst, btnPrevious, btnNext, btnLast};
        const int dx = point.x - m_rcArrows.left;
        for (int i = 0; i < 4; ++i)
            if (dx >= 16 * i + 1 && dx <= 16 * i + 15)
                return kButtons[i];
        return -1;
    }
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_tabs[static_cast<std::size_t>(i)]->GetRect().PtInRect(point))
            return i;
    return -1;
}
