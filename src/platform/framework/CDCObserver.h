#pragma once
// Watches the drawing calls of a context (CDC::SetObserver). The DXF export
// observes the design view's repaint this way: it reads the call and the
// context's state (mapping, current position, pen and brush, font, text
// extents) and may take the call over, so that nothing is drawn.
//
// The context tells the observer before it draws. State changes go on
// whatever the observer answers: a LineTo still moves the current position,
// ExcludeClipRect and IntersectClipRect still clip.

#include "platform/framework/CDrawCall.h"

class CDC;

class CDCObserver {
public:
    virtual ~CDCObserver() = default;
    // True: the observer has taken the call; the context draws nothing.
    virtual bool OnDrawCall(CDC& dc, const CDrawCall& call) = 0;
};
