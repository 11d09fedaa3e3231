#pragma once
// The back buffer of one wx window: everything the program draws on the
// window goes into a bitmap of the window's client size, and the window
// shows that bitmap. Contexts made outside a paint (rubber bands, drag
// outlines in R2_NOTXORPEN) draw into the same buffer, and it is shown again
// when they are deleted, so the pixels a XOR outline toggled are restored
// exactly when it is drawn a second time.
//
// The window host uses it like this (one surface per painted window):
//
//     // wxEVT_PAINT of the window
//     wxPaintDC screen(window);
//     if (surface.NeedsRepaint()) {        // invalidated, new or resized
//         ... the program's OnPaint: CPaintDC / CDC::CreateForWindow(surface, Use::Paint)
//         surface.MarkPainted();
//     }
//     surface.Present(screen);             // copies the buffer to the screen
//
//     // CWnd::Invalidate / InvalidateRect / UpdateWindow
//     surface.Invalidate();  window.Refresh(false);  (window.Update() for UpdateWindow)
//
// A paint that only uncovers the window shows the buffer again without
// asking the program to draw.

#include "platform/framework/CWindowSurface.h"
#include "platform/wx/CWxBitmapSurface.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <memory>

class CWxWindowSurface : public CWindowSurface {
public:
    explicit CWxWindowSurface(wxWindow& window);
    ~CWxWindowSurface() override;
    CWxWindowSurface(const CWxWindowSurface&) = delete;
    CWxWindowSurface& operator=(const CWxWindowSurface&) = delete;

    // Paint: the program's paint context. Client: a context outside a paint;
    // the window shows what it drew when it is deleted.
    std::unique_ptr<CDrawingBackend> CreateBackend(Use use) override;
    CSize GetClientSize() const override;

    void Invalidate() { m_needsRepaint = true; }
    // True when the buffer does not hold a picture of the current size.
    bool NeedsRepaint() const;
    void MarkPainted() { m_needsRepaint = false; }
    // Copies the buffer onto the window's DC (from its paint event).
    void Present(wxDC& screen);
    // The buffer itself (its pixels, for saving or tests).
    const CWxBitmapSurface& GetBuffer() const { return *m_buffer; }

private:
    void FitToClient();
    void ShowNow();

    wxWindow& m_window;
    // Cleared when the surface goes, so that a client context that outlives
    // it does not show anything.
    std::shared_ptr<CWxWindowSurface*> m_self;
    std::shared_ptr<wxMemoryDC> m_dc;
    std::shared_ptr<CWxBitmapSurface> m_buffer;
    bool m_needsRepaint = true;
};
