/*
 * Keeps one bitmap of the window's client size selected into a memory DC that the drawing contexts
 * share, and copies it to the screen on request. The size is checked when a context is made or the
 * buffer is shown, not when the window changes; a new size brings a new bitmap without the old
 * picture, so the repaint flag goes up with it.
 */
#include "platform/wx/CWxWindowSurface.h"

#include "platform/wx/CWxDrawingBackend.h"

#include <algorithm>

CWxWindowSurface::CWxWindowSurface(wxWindow& window)
    : m_window(window), m_self(std::make_shared<CWxWindowSurface*>(this)), m_dc(std::make_shared<wxMemoryDC>())
{
    FitToClient();
}

// Clearing m_self comes first: a context that outlives the surface still holds the DC and then
// finds nothing to show.
CWxWindowSurface::~CWxWindowSurface()
{
    *m_self = nullptr;
    m_dc->SelectObject(wxNullBitmap);
    m_buffer->SetHolder(nullptr);
}

CSize CWxWindowSurface::GetClientSize() const
{
    const wxSize size = m_window.GetClientSize();
    // A bitmap needs a pixel each way, so a client area of 0 x 40 counts as 1 x 40.
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

void CWxWindowSurface::FitToClient()
{
    const CSize size = GetClientSize();
    if (m_buffer && m_buffer->GetSize() == size)
        return;
    if (m_buffer) {
        m_dc->SelectObject(wxNullBitmap);
        m_buffer->SetHolder(nullptr);
    }
    m_buffer = std::make_shared<CWxBitmapSurface>(size);
    m_dc->SelectObject(m_buffer->Bitmap());
    m_buffer->SetHolder(m_dc.get());
    m_needsRepaint = true;
}

bool CWxWindowSurface::NeedsRepaint() const { return m_needsRepaint || m_buffer->GetSize() != GetClientSize(); }

std::unique_ptr<CDrawingBackend> CWxWindowSurface::CreateBackend(Use use)
{
    FitToClient();
    CDeviceCaps caps;
    caps.size = m_buffer->GetSize();
    std::function<void()> release;
    if (use == Use::Client) {
        release = [self = m_self] {
            if (*self != nullptr)
                (*self)->ShowNow();
        };
    }
    // The backend keeps the DC alive even if the window goes first.
    return std::make_unique<CWxDrawingBackend>(*m_dc, caps, m_dc, std::move(release));
}

void CWxWindowSurface::Present(wxDC& screen)
{
    FitToClient();
    m_dc->DestroyClippingRegion();
    const CSize size = m_buffer->GetSize();
    screen.Blit(0, 0, size.cx, size.cy, m_dc.get(), 0, 0);
}

void CWxWindowSurface::ShowNow()
{
    if (!m_window.IsShownOnScreen())
        return;
    // Refresh only queues the paint; Update has it handled before the call returns.
    m_window.Refresh(false);
    m_window.Update();
}
