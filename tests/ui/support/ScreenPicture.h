#pragma once
// A part of the screen as a picture, read afresh from the display each time.
// wx keeps the screen's drawing surface between screen contexts, and the
// surface hands back what it read first unless told that the screen has
// changed meanwhile: without that, every picture after the first one a test
// program takes would show the screen as it was then.

#include <cairo.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>

namespace qlm::test {

inline wxBitmap GrabScreen(const wxRect& area)
{
    wxScreenDC screen;
    if (wxGraphicsContext* context = screen.GetGraphicsContext())
        if (auto* cairo = static_cast<cairo_t*>(context->GetNativeContext()))
            cairo_surface_mark_dirty(cairo_get_target(cairo));
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return shot;
}

} // namespace qlm::test
