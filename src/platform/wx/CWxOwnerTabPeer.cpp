/*
 * Runs a tab strip on a plain window: the peer keeps the texts, the selection and the first shown
 * tab, while the program draws each tab. Positions are not stored but worked out on each call from
 * TabWidth through StripWidth to GetItemRect, so painting, hit tests and scrolling agree. When the
 * tabs do not fit, m_nFirstShown shifts the strip by whole tabs and two arrows cover its right
 * end. A click on an arrow scrolls; one on a tab goes to the control's UserSelect through the
 * host's Defer.
 */
#include "platform/wx/CWxOwnerTabPeer.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/SystemSettings.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/WxImageConvert.h"
#include "platform/wx/WxOwnerDraw.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <algorithm>

namespace {

constexpr int kDefaultHeight = 22;
constexpr int kStripLeft = 2;
// The two scroll arrows at the right end of a strip too long for its
// control: their width each.
constexpr int kArrowWidth = 18;

} // namespace

wxWindow* CWxOwnerTabPeer::Make(wxWindow* parent, int wxId)
{
    auto* window = new wxWindow(parent, wxId, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    // wxAutoBufferedPaintDC in PaintBar needs this style, by which the paint handler covers the
    // whole window itself.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    return window;
}

CWxOwnerTabPeer::CWxOwnerTabPeer(CWxHost& host, CWnd& wnd, wxWindow* window) : CWxWindowPeer(host, wnd, window)
{
    ForwardFocus(window);
    On(window, wxEVT_PAINT, [this](wxPaintEvent&) { PaintBar(); });
    On(window, wxEVT_SIZE, [this](wxSizeEvent& event) {
        // A new width can hide the selected tab or leave room at the right, so the first shown tab
        // is worked out again.
        if (Valid(m_nCurSel))
            ShowTab(m_nCurSel);
        event.Skip();
    });
    On(window, wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // The arrows lie over tabs that run on beneath them, so they are tested first.
        const int arrow = ArrowAt(CPoint(event.GetX(), event.GetY()));
        if (arrow != 0) {
            Scroll(arrow);
            return;
        }
        for (int i = 0; i < GetItemCount(); ++i) {
            if (GetItemRect(i).PtInRect(CPoint(event.GetX(), event.GetY()))) {
                Host().Defer(Wnd(), [i](CWnd& tabs) {
                    if (auto* control = dynamic_cast<CTabCtrl*>(&tabs))
                        control->UserSelect(i);
                });
                return;
            }
        }
        event.Skip();
    });
}

int CWxOwnerTabPeer::TabWidth(int index) const
{
    // A width set through SetItemSize holds for all tabs; otherwise a text 40 pixels wide gives a
    // tab of 60. The index is not checked here, so callers must pass a valid one.
    if (m_itemSize.cx > 0)
        return m_itemSize.cx;
    wxWindow* window = GetWxWindow();
    const int text = window ? window->GetTextExtent(wxString(m_items[static_cast<std::size_t>(index)])).x : 60;
    return text + 20;
}

int CWxOwnerTabPeer::TabHeight() const
{
    return m_itemSize.cy > 0 ? m_itemSize.cy : kDefaultHeight;
}

int CWxOwnerTabPeer::StripWidth(int count) const
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += TabWidth(i);
    return width;
}

bool CWxOwnerTabPeer::Overflows() const
{
    // Three tabs of 80 need 2 + 240 = 242 pixels, so they overflow a client 241 wide and fit one
    // of 242.
    return kStripLeft + StripWidth(GetItemCount()) > GetClientSize().cx;
}

int CWxOwnerTabPeer::ArrowsLeft() const
{
    return GetClientSize().cx - 2 * kArrowWidth;
}

int CWxOwnerTabPeer::FirstShown() const
{
    // The stored value is held to the tabs there are now. The inner std::max keeps the upper bound
    // from falling below 0 with no tabs, which std::clamp does not allow.
    return Overflows() ? std::clamp(m_nFirstShown, 0, std::max(GetItemCount() - 1, 0)) : 0;
}

CRect CWxOwnerTabPeer::GetItemRect(int index) const
{
    if (!Valid(index))
        return CRect();
    // Tabs scrolled off to the left lie left of the control, as the
    // system's tab control reports them.
    const int left = kStripLeft + StripWidth(index) - StripWidth(FirstShown());
    // With tabs of 80 and tab 1 shown first, tab 0 starts at 2 + 0 - 80 = -78, tab 1 at 2 and tab
    // 2 at 82.
    return CRect(left, 0, left + TabWidth(index), TabHeight());
}

int CWxOwnerTabPeer::ArrowAt(CPoint point) const
{
    if (!Overflows() || point.y < 0 || point.y >= TabHeight() || point.x < ArrowsLeft())
        return 0;
    return point.x < ArrowsLeft() + kArrowWidth ? -1 : 1;
}

void CWxOwnerTabPeer::Scroll(int step)
{
    const int count = GetItemCount();
    int first = FirstShown();
    // A step moves by one tab, and to the right only while the last tab still runs under the
    // arrows.
    if (step < 0 && first > 0)
        --first;
    else if (step > 0 && first < count - 1 && GetItemRect(count - 1).right > ArrowsLeft())
        ++first;
    if (first == m_nFirstShown)
        return;
    m_nFirstShown = first;
    if (GetWxWindow())
        GetWxWindow()->Refresh();
}

void CWxOwnerTabPeer::ShowTab(int index)
{
    if (!Overflows()) {
        m_nFirstShown = 0;
        return;
    }
    const int last = GetItemCount() - 1;
    // A tab left of the view becomes the first shown. The last loop moves on until the tab's right
    // edge clears the arrows or the tab is itself the first. In a client 200 wide with five tabs
    // of 80 the arrows start at 164; from first shown 0, tab 3 ends at 322, then 242, then 162, so
    // the first shown becomes 2.
    m_nFirstShown = std::min(FirstShown(), index);
    // Room left after the last tab takes back tabs from the left.
    while (m_nFirstShown > 0 && GetItemRect(last).right + TabWidth(m_nFirstShown - 1) <= ArrowsLeft())
        --m_nFirstShown;
    while (m_nFirstShown < index && GetItemRect(index).right > ArrowsLeft())
        ++m_nFirstShown;
}

void CWxOwnerTabPeer::PaintArrows(wxDC& dc)
{
    wxWindow* window = GetWxWindow();
    const int height = TabHeight();
    const int left = ArrowsLeft();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(qlm::ToWxColour(GetSysColor(COLOR_BTNFACE))));
    dc.DrawRectangle(left, 0, 2 * kArrowWidth, height + 1);
    const int count = GetItemCount();
    const bool enabled[2] = {FirstShown() > 0, GetItemRect(count - 1).right > left};
    for (int side = 0; side < 2; ++side) {
        const wxRect box(left + side * kArrowWidth, 0, kArrowWidth, height);
        wxRendererNative::Get().DrawPushButton(window, dc, box, enabled[side] ? 0 : static_cast<int>(wxCONTROL_DISABLED));
        const COLORREF ink = GetSysColor(enabled[side] ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(qlm::ToWxColour(ink)));
        const int cx = box.x + box.width / 2;
        const int cy = box.y + box.height / 2;
        const wxPoint back[3] = {{cx + 2, cy - 4}, {cx + 2, cy + 4}, {cx - 2, cy}};
        const wxPoint on[3] = {{cx - 2, cy - 4}, {cx - 2, cy + 4}, {cx + 2, cy}};
        dc.DrawPolygon(3, side == 0 ? back : on);
    }
}

CSize CWxOwnerTabPeer::SetItemSize(CSize size)
{
    // The size in force before the change is returned: with none set and a first tab whose text is
    // 40 wide, that is 60 by 22. A part of the new size that is 0 or less leaves the old value.
    const CSize old(m_itemSize.cx > 0 ? m_itemSize.cx : (GetItemCount() > 0 ? TabWidth(0) : 0),
                    m_itemSize.cy > 0 ? m_itemSize.cy : kDefaultHeight);
    if (size.cx > 0)
        m_itemSize.cx = size.cx;
    if (size.cy > 0)
        m_itemSize.cy = size.cy;
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return old;
}

CRect CWxOwnerTabPeer::GetDisplayRect() const
{
    const CSize client = GetClientSize();
    // A client of 200 by 100 with the default height gives left 2, top 24, right 198, bottom 98.
    // The std::max calls keep a tiny control from getting a negative width or height.
    const int top = (m_itemSize.cy > 0 ? m_itemSize.cy : kDefaultHeight) + 2;
    return CRect(2, top, std::max(2, client.cx - 2), std::max(top, client.cy - 2));
}

void CWxOwnerTabPeer::PaintBar()
{
    wxWindow* window = GetWxWindow();
    wxAutoBufferedPaintDC screen(window);
    const wxSize size = window->GetClientSize();
    screen.SetBrush(wxBrush(qlm::ToWxColour(GetSysColor(COLOR_BTNFACE))));
    screen.SetPen(*wxTRANSPARENT_PEN);
    screen.DrawRectangle(0, 0, size.x, size.y);
    // The control's own erase first (its coloured page area and strip).
    {
        CDC erase;
        if (erase.AttachBackend(CWxDrawingBackend::CreateMemory()))
            Wnd().SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&erase));
    }
    const CRect page = GetDisplayRect();
    screen.SetPen(wxPen(qlm::ToWxColour(GetSysColor(COLOR_BTNSHADOW))));
    screen.SetBrush(*wxTRANSPARENT_BRUSH);
    screen.DrawRectangle(page.left - 1, page.top - 1, page.Width() + 2, page.Height() + 2);
    for (int i = 0; i < GetItemCount(); ++i) {
        const CRect tab = GetItemRect(i);
        if (tab.right <= 0 || tab.left >= size.x)
            continue;
        // The tab's record reaches two pixels into the page area, where a
        // tab that is not pressed ends.
        const wxRect rect(tab.left, tab.top, tab.Width(), tab.Height() + 3);
        qlm::SendDrawItem(Wnd(), screen, rect, ODT_TAB, i, i == m_nCurSel ? ODS_SELECTED : 0, 0,
                          GetSysColor(COLOR_BTNFACE));
    }
    // Drawn last, so the arrows cover tabs that reach under them.
    if (Overflows())
        PaintArrows(screen);
}

int CWxOwnerTabPeer::InsertItem(int index, const std::wstring& text)
{
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, text);
    // The first tab added becomes the selected one. A tab put at or before the selected one moves
    // the index along: with tab 2 selected, inserting at 1 makes it 3.
    if (m_nCurSel < 0)
        m_nCurSel = 0;
    else if (index <= m_nCurSel && GetItemCount() > 1)
        ++m_nCurSel;
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return index;
}

bool CWxOwnerTabPeer::DeleteItem(int index)
{
    if (!Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    // Deleting the only tab leaves -1, which stands for no selection.
    if (m_nCurSel >= GetItemCount())
        m_nCurSel = GetItemCount() - 1;
    if (m_nFirstShown >= GetItemCount())
        m_nFirstShown = std::max(GetItemCount() - 1, 0);
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return true;
}

void CWxOwnerTabPeer::DeleteAllItems()
{
    m_items.clear();
    m_nCurSel = -1;
    m_nFirstShown = 0;
    if (GetWxWindow())
        GetWxWindow()->Refresh();
}

std::wstring CWxOwnerTabPeer::GetItemText(int index) const
{
    return Valid(index) ? m_items[static_cast<std::size_t>(index)] : std::wstring();
}

bool CWxOwnerTabPeer::SetItemText(int index, const std::wstring& text)
{
    if (!Valid(index))
        return false;
    m_items[static_cast<std::size_t>(index)] = text;
    // A new text can change the tab's width and shift those after it, so the whole bar is
    // repainted.
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return true;
}

int CWxOwnerTabPeer::SetCurSel(int index)
{
    const int old = m_nCurSel;
    if (!Valid(index))
        return -1;
    m_nCurSel = index;
    ShowTab(index);
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return old;
}

CWindowSurface* CWxOwnerTabPeer::GetSurface()
{
    // The surface is made on the first request that finds a window and kept for later ones; before
    // that, callers get null.
    if (!m_pSurface && GetWxWindow())
        m_pSurface = std::make_unique<CWxWindowSurface>(*GetWxWindow());
    return m_pSurface.get();
}
