#pragma once
// Where the drawing of one window goes. The host gives each window that the
// program paints a surface: the wx host a back buffer of the window's client
// area (CWxWindowSurface), the headless host a recording. A window's paint
// and client contexts are made on it:
//
//     CDC dc;  dc.CreateForWindow(surface, CWindowSurface::Use::Paint, window);
//
// Paint: the context draws into the back buffer during a paint; the host
// shows the buffer when the paint ends. Client: a context made outside a
// paint (rubber bands, drag outlines); what it draws is shown when the
// context is deleted.

#include "platform/core/Types.h"

#include <memory>

class CDrawingBackend;

class CWindowSurface {
public:
    enum class Use { Paint, Client };

    virtual ~CWindowSurface() = default;
    virtual std::unique_ptr<CDrawingBackend> CreateBackend(Use use) = 0;
    virtual CSize GetClientSize() const = 0;
};
