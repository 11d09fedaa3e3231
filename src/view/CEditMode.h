#pragma once
// The base of the design view's edit modes: one object per mode, fed by the
// view with mouse events in drawing units. A mode decides what a click or a
// drag does to the document, under which undo step, and what the user sees;
// it reaches everything outside itself through its CEditContext. The handlers
// a mode does not override do nothing, but for the right button, which ends
// the operation under way.

#include "view/CEditContext.h"

#include <cstdint>
#include <optional>

class CEditMode {
public:
    explicit CEditMode(CEditContext& context) : m_context(context) {}
    virtual ~CEditMode() = default;
    CEditMode(const CEditMode&) = delete;
    CEditMode& operator=(const CEditMode&) = delete;

    virtual void OnLButtonDown(const CEditEvent& /*event*/) {}
    virtual void OnLButtonUp(const CEditEvent& /*event*/) {}
    virtual void OnMouseMove(const CEditEvent& /*event*/) {}
    virtual void OnRButtonDown(const CEditEvent& /*event*/) { m_context.CancelMode(); }
    virtual void OnLButtonDblClk(const CEditEvent& /*event*/) {}
    virtual void OnRButtonDblClk(const CEditEvent& /*event*/) {}
    // Ends what the mode has under way (capture, pending drag step); the
    // view then returns to the select mode.
    virtual void Cancel() {}

    // Typed distances: a value read from the input box, truncated; none when
    // the box was cancelled. Text without a number reads 0.
    std::optional<std::int64_t> AskDistance(int distance);

protected:
    CEditContext& Context() { return m_context; }
    CPavinDoc& Doc() { return m_context.Doc(); }
    CEditState& State() { return m_context.State(); }

private:
    CEditContext& m_context;
};

// The world vector of a direction bit (1 +x, 2 -x, 4 +y, 8 -y, 16 -z, 32 +z)
// times a length; zero for any other value.
C3DPoint DirectionVector(int bit, double length);
