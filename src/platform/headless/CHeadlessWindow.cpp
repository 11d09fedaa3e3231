/*
 * Keeps a window's state in plain members and passes focus, capture and activation on to the host,
 * which these affect beyond a single window. Painting is deferred: invalidating only sets a flag,
 * and a later call to PaintIfNeeded turns it into one WM_PAINT. What the program draws goes to a
 * recording surface that is created on first use.
 */
#include "platform/headless/CHeadlessWindow.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/SystemSettings.h"
#include "platform/headless/CHeadlessHost.h"

#include <algorithm>

CHeadlessWindow::CHeadlessWindow(CHeadlessHost& host, CWnd& wnd, const CRect& rect, const std::wstring& text)
    : CWndPeer(wnd), m_host(host), m_strText(text), m_bEnabled(!(wnd.GetStyle() & WS_DISABLED)), m_rect(rect)
{
}

CHeadlessWindow::~CHeadlessWindow()
{
    m_host.PeerGone(*this);
}

void CHeadlessWindow::SetText(const std::wstring& text)
{
    m_strText = text;
}

// Adds up the rectangles' corners along the chain of child windows. A child at (10,20) in a
// top-level parent at (100,50) gives (110,70).
CPoint CHeadlessWindow::GetClientOrigin() const
{
    CPoint origin = m_rect.TopLeft();
    CWnd& wnd = Wnd();
    if ((wnd.GetStyle() & WS_CHILD) && wnd.GetParent() && wnd.GetParent()->GetPeer()) {
        const CPoint parent = wnd.GetParent()->GetPeer()->GetClientOrigin();
        origin.Offset(parent.x, parent.y);
    }
    return origin;
}

void CHeadlessWindow::SetFocus()
{
    m_host.ChangeFocus(&Wnd());
}

// The rectangle is ignored: one flag covers the whole window, so several requests before a paint
// lead to a single WM_PAINT.
void CHeadlessWindow::Invalidate(const CRect*, bool)
{
    m_bInvalid = true;
}

void CHeadlessWindow::Update()
{
    PaintIfNeeded();
}

void CHeadlessWindow::SetRedraw(bool redraw)
{
    // Only the change from off to on makes a paint due; switching on twice adds nothing.
    if (redraw && !m_bRedraw)
        m_bInvalid = true;
    m_bRedraw = redraw;
}

void CHeadlessWindow::PaintIfNeeded()
{
    // As on the desktop, a window not shown yet is not painted: it keeps its
    // invalid state until it is.
    if (!m_bInvalid || !m_bRedraw || !Wnd().IsWindowVisible())
        return;
    // Cleared before the message, so that an Invalidate from inside the paint handler stays
    // pending instead of being lost.
    m_bInvalid = false;
    ++m_nPaintCount;
    Wnd().SendMessage(WM_PAINT);
}

void CHeadlessWindow::SetCapture()
{
    m_host.SetCapture(Wnd());
}

void CHeadlessWindow::ReleaseCapture()
{
    m_host.ReleaseCapture();
}

void CHeadlessWindow::Activate()
{
    m_host.ActivateWindow(&Wnd());
}

CWindowSurface* CHeadlessWindow::GetSurface()
{
    if (!m_pSurface)
        m_pSurface = std::make_unique<CRecordingWindowSurface>(GetClientSize());
    // The window may have been resized or its scroll bars toggled since the last call, so the size
    // is refreshed each time.
    m_pSurface->SetClientSize(GetClientSize());
    return m_pSurface.get();
}

CSize CHeadlessWindow::GetClientSize() const
{
    CSize size = m_rect.Size();
    if (GetScrollBar(SB_VERT).Shown())
        size.cx = std::max(0, size.cx - GetSystemMetrics(SM_CXVSCROLL));
    if (GetScrollBar(SB_HORZ).Shown())
        size.cy = std::max(0, size.cy - GetSystemMetrics(SM_CYHSCROLL));
    return size;
}
