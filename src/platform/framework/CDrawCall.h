#pragma once
// One drawing call as a CDCObserver sees it, in the logical units the
// caller gave: the kind, the points or rectangle, the text and its format.

#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <string_view>

struct CDrawCall {
    enum class Kind {
        LineTo,            // points: the current position and the end point
        Polyline,          // points
        Polygon,           // points
        Rectangle,         // rect
        Ellipse,           // rect
        RoundRect,         // rect, size: the corner ellipse
        SetPixel,          // points: the pixel; colour
        TextOut,           // points: the reference point; text; format: the ExtTextOut options
        DrawText,          // rect, text, format: the DrawText format
        FillRect,          // rect (FillRect, FillSolidRect, FrameRect)
        Blit,              // rect: the destination
        ExcludeClipRect,   // rect
        IntersectClipRect, // rect
    };

    Kind kind = Kind::LineTo;
    std::span<const CPoint> points;
    CRect rect;
    CSize size;
    std::wstring_view text;
    unsigned format = 0;
    COLORREF colour = 0;
};
