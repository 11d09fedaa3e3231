/*
 * Simulates a frame window without a screen: its show state, its restored rectangle and the
 * docking of its bars. The restored rectangle is kept apart from the current one, so that
 * maximising or minimising does not lose it. Layout hands out the client area bar by bar in list
 * order, and what remains is the inside rectangle. A saved bar layout records that order with each
 * bar's side and visibility, and loading it ends in a new layout.
 */
#include "platform/headless/CHeadlessFrame.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CControlBar.h"
#include "platform/framework/CStatusBar.h"
#include "platform/headless/CHeadlessHost.h"

#include <algorithm>

CHeadlessFrame::CHeadlessFrame(CHeadlessHost& host, CWnd& wnd, const CRect& rect, const std::wstring& text)
    : CHeadlessWindow(host, wnd, rect, text), m_inside(CPoint(0, 0), rect.Size()), m_normal(rect)
{
}

void CHeadlessFrame::SetRect(const CRect& rect)
{
    CHeadlessWindow::SetRect(rect);
    // Only a rectangle set in the restored state is remembered as the one to return to.
    if (!IsMinimized() && !IsMaximized())
        m_normal = rect;
}

void CHeadlessFrame::SendSize()
{
    const CSize size = GetClientSize();
    // SendSize reads the state and the client size at the moment of the call, so callers must
    // update both first.
    const UINT type = IsMaximized() ? SIZE_MAXIMIZED : IsMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    Wnd().SendMessage(WM_SIZE, type, MAKELPARAM(size.cx, size.cy));
}

void CHeadlessFrame::Maximize()
{
    CHeadlessWindow::Maximize();
    // The base class version is called on purpose: it leaves m_normal alone, which Restore needs
    // later.
    CHeadlessWindow::SetRect(CRect(CPoint(0, 0), Host().GetScreenSize()));
    SendSize();
}

void CHeadlessFrame::Minimize()
{
    CHeadlessWindow::Minimize();
    SendSize();
}

void CHeadlessFrame::Restore()
{
    CHeadlessWindow::Restore();
    CHeadlessWindow::SetRect(m_normal);
    SendSize();
}

void CHeadlessFrame::SetNormalRect(const CRect& rect)
{
    m_normal = rect;
    // While minimised or maximised the new rectangle is only stored, and Restore applies it.
    if (!IsMinimized() && !IsMaximized())
        Wnd().MoveWindow(rect, true);
}

void CHeadlessFrame::SetMenuBar(CMenu* menu)
{
    m_pMenu = menu;
    // Counted even when the menu pointer is the same, because a changed menu is shown by setting
    // it again.
    ++m_nMenuUpdates;
}

void CHeadlessFrame::AddControlBar(CControlBar& bar)
{
    // A bar added twice would be given space twice in RecalcLayout, so duplicates are ignored.
    if (std::find(m_bars.begin(), m_bars.end(), &bar) == m_bars.end())
        m_bars.push_back(&bar);
}

void CHeadlessFrame::RemoveControlBar(CControlBar& bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), &bar), m_bars.end());
}

void CHeadlessFrame::RecalcLayout()
{
    CRect area(CPoint(0, 0), GetClientSize());
    // The status bar lies along the bottom edge, below everything else.
    std::vector<CControlBar*> order;
    // Bars placed earlier take the full length of their edge. With status bars first, one 20 high
    // at the bottom of an 800 by 600 client gets 0,580 to 800,600, and a bar docked left
    // afterwards ends at 580.
    for (CControlBar* bar : m_bars)
        if (dynamic_cast<CStatusBar*>(bar))
            order.push_back(bar);
    for (CControlBar* bar : m_bars)
        if (!dynamic_cast<CStatusBar*>(bar))
            order.push_back(bar);
    for (CControlBar* bar : order) {
        // Hidden and floating bars, and those without a window, take no space from the area.
        if (!bar->HasWindow() || !bar->GetPeer()->IsVisible() || bar->IsFloating())
            continue;
        int thickness = kToolBarThickness;
        if (auto* status = dynamic_cast<CStatusBar*>(bar))
            thickness = std::max(status->GetMinHeight(), kStatusBarHeight);
        CRect place;
        switch (bar->GetDockSide()) {
        case AFX_IDW_DOCKBAR_BOTTOM:
            place = CRect(area.left, area.bottom - thickness, area.right, area.bottom);
            area.bottom -= thickness;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            place = CRect(area.left, area.top, area.left + thickness, area.bottom);
            area.left += thickness;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            place = CRect(area.right - thickness, area.top, area.right, area.bottom);
            area.right -= thickness;
            break;
        default:
            place = CRect(area.left, area.top, area.right, area.top + thickness);
            area.top += thickness;
            break;
        }
        // Bars already in place are not moved, which spares them needless move and size handling.
        if (bar->GetPeer()->GetRect() != place)
            bar->MoveWindow(place, true);
    }
    // Bars can need more room than there is: two 30 high at the top of a client 50 high put top at
    // 60, so bottom is raised to 60 and the inside is empty, not negative.
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    m_inside = area;
}

std::wstring CHeadlessFrame::SaveBarLayout() const
{
    std::wstring layout;
    // Each bar becomes "id:side:visible;" in list order, so bar 7 on side 2, shown, is written
    // "7:2:1;".
    for (CControlBar* bar : m_bars)
        layout += std::to_wstring(bar->GetDlgCtrlID()) + L":" + std::to_wstring(bar->GetDockSide()) + L":" +
                  (bar->GetPeer() && bar->GetPeer()->IsVisible() ? L"1" : L"0") + L";";
    return layout;
}

bool CHeadlessFrame::LoadBarLayout(const std::wstring& layout)
{
    std::vector<CControlBar*> order;
    for (const std::wstring& entry : qlm::Split(layout, L';')) {
        const std::vector<std::wstring> fields = qlm::Split(entry, L':');
        // Entries without exactly three fields, or whose id matches no present bar, are skipped
        // and the rest still applies.
        if (fields.size() != 3)
            continue;
        const int id = qlm::ParseIntOrZero(fields[0]);
        auto it = std::find_if(m_bars.begin(), m_bars.end(), [id](CControlBar* b) { return b->GetDlgCtrlID() == id; });
        if (it == m_bars.end())
            continue;
        CControlBar* bar = *it;
        order.push_back(bar);
        if (IControlBarPeer* peer = bar->GetPeer()->ControlBar())
            peer->Dock(static_cast<UINT>(qlm::ParseIntOrZero(fields[1])));
        bar->GetPeer()->Show(fields[2] == L"1");
    }
    // Bars the record does not mention keep their relative order and follow the recorded ones, so
    // none drops out of the frame.
    for (CControlBar* bar : m_bars)
        if (std::find(order.begin(), order.end(), bar) == order.end())
            order.push_back(bar);
    m_bars = order;
    // Must come after m_bars is replaced, since the order decides which bar gets the outer place
    // on a side.
    RecalcLayout();
    return true;
}
