#include "platform/wx/CWxOwnerTabPeer.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/SystemSettings.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/WxImageConvert.h"
#include "platform/wx/WxOwnerDraw.h"

#include <wx/dcbuffer.h>
#include <wx/window.h>

#include <algorithm>

namespace {

constexpr int kDefaultHeight = 22;

} // namespace

wxWindow* CWxOwnerTabPeer::Make(wxWindow* parent, int wxId)
{
    auto* window = new wxWindow(parent, wxId, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    return window;
}

CWxOwnerTabPeer::CWxOwnerTabPeer(CWxHost& host, CWnd& wnd, wxWindow* window) : CWxWindowPeer(host, wnd, window)
{
    ForwardFocus(window);
    On(window, wxEVT_PAINT, [this](wxPaintEvent&) { PaintBar(); });
    On(window, wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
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
    if (m_itemSize.cx > 0)
        return m_itemSize.cx;
    wxWindow* window = GetWxWindow();
    const int text = window ? window->GetTextExtent(wxString(m_items[static_cast<std::size_t>(index)])).x : 60;
    return text + 20;
}

CRect CWxOwnerTabPeer::GetItemRect(int index) const
{
    if (!Valid(index))
        return CRect();
    const int height = m_itemSize.cy > 0 ? m_itemSize.cy : kDefaultHeight;
    int left = 2;
    for (int i = 0; i < index; ++i)
        left += TabWidth(i);
    return CRect(left, 0, left + TabWidth(index), height);
}

CSize CWxOwnerTabPeer::SetItemSize(CSize size)
{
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
        // The tab's record reaches two pixels into the page area, where a
        // tab that is not pressed ends.
        const wxRect rect(tab.left, tab.top, tab.Width(), tab.Height() + 3);
        qlm::SendDrawItem(Wnd(), screen, rect, ODT_TAB, i, i == m_nCurSel ? ODS_SELECTED : 0, 0,
                          GetSysColor(COLOR_BTNFACE));
    }
}

int CWxOwnerTabPeer::InsertItem(int index, const std::wstring& text)
{
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    m_items.insert(m_items.begin() + index, text);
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
    if (m_nCurSel >= GetItemCount())
        m_nCurSel = GetItemCount() - 1;
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return true;
}

void CWxOwnerTabPeer::DeleteAllItems()
{
    m_items.clear();
    m_nCurSel = -1;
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
    if (GetWxWindow())
        GetWxWindow()->Refresh();
    return old;
}

CWindowSurface* CWxOwnerTabPeer::GetSurface()
{
    if (!m_pSurface && GetWxWindow())
        m_pSurface = std::make_unique<CWxWindowSurface>(*GetWxWindow());
    return m_pSurface.get();
}
