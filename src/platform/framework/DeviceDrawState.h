#pragma once
// What a drawing backend needs to render one primitive, resolved by the
// drawing context into device units: pen, brush, font, colours, modes and
// the clipping region; and what a device tells about itself.

#include "platform/framework/CClipRegion.h"
#include "platform/core/CPixelImage.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <memory>

struct CDevicePen {
    int style = PS_SOLID;   // PS_...; a pen wider than one pixel is always solid
    int width = 1;          // device pixels, at least 1
    COLORREF colour = 0;
    bool IsNull() const { return style == PS_NULL; }
    friend bool operator==(const CDevicePen&, const CDevicePen&) = default;
};

struct CDeviceBrush {
    int style = BS_SOLID;   // BS_...
    COLORREF colour = RGB(255, 255, 255);
    int hatch = 0;          // HS_... for BS_HATCHED
    // BS_PATTERN: the tile, repeated from device (0, 0); a monochrome tile
    // takes the text colour for its black and the background colour for its
    // white pixels.
    std::shared_ptr<const CPixelImage> pattern;
    bool IsNull() const { return style == BS_NULL; }
    friend bool operator==(const CDeviceBrush&, const CDeviceBrush&) = default;
};

// Colours and modes, as a context keeps them and a device gets them.
struct CDrawAttributes {
    COLORREF textColour = 0;
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
};

struct CDeviceDrawState : CDrawAttributes {
    CDevicePen pen;
    CDeviceBrush brush;
    LOGFONT font;           // lfHeight in device pixels
    const CClipRegion* clip = nullptr; // null: the whole surface
};

// A device's description (GetDeviceCaps).
struct CDeviceCaps {
    CSize size;             // HORZRES, VERTRES: the drawing surface in pixels
    int pixelsPerInchX = 96;
    int pixelsPerInchY = 96;
    int bitsPerPixel = 24;
    bool printer = false;
    bool canStretch = true;
};
