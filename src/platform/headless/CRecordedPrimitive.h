#pragma once
// One primitive as the recording backend received it: device coordinates,
// the pen, brush and font in device units, colours and modes, and the
// clipping in force.

#include "platform/framework/CClipRegion.h"
#include "platform/framework/DeviceDrawState.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CRecordedPrimitive {
    enum class Kind { Polyline, Polygon, Rectangle, Ellipse, RoundRect, FillRect, SetPixel, FocusRect, Text, Blit,
                      TransparentBlit, Image };

    Kind kind = Kind::Polyline;
    std::vector<CPoint> points;  // polylines, polygons; the pixel; the text's top-left
    CRect rect;                  // shapes, fills, blit destination
    CRect sourceRect;            // blits
    CSize size;                  // round rectangle corner; blit source surface size
    std::wstring text;
    // Pen, brush (FillRect: the brush given), font, colours and modes; its
    // clip pointer is null: the clipping is kept below.
    CDeviceDrawState state;
    COLORREF colour = 0;         // SetPixel; TransparentBlit's transparent colour
    std::uint32_t rop = 0;       // blits
    std::optional<CClipRegion> clip;
    std::optional<CRect> textClip;

    // A one-line description that tests compare, for example
    //   Polygon (1,2) (5,2) (5,9) pen=solid/1/#000000 brush=hatch5/#0000FF
    //   Text (10,20) "Name" font=Arial/-13/400 colour=#FF0000 transparent
    // Pens show style/width/colour, brushes solid/colour, hatchN/colour,
    // patternWxH (a monochrome one "on text/background") or null; hatches
    // and styled pens show the background ("bk=#..." or "transparent");
    // other modes and clipping appear only when they are not the defaults
    // (rop2=N, winding, clip=[l,t,r,b]...).
    std::wstring Describe() const;
};
