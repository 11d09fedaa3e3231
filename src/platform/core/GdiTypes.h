#pragma once
// Plain descriptions of drawing objects, as the drawing calls take and give
// them: pens, brushes, text metrics and bitmaps.

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <cstdint>

struct LOGPEN {
    int lopnStyle = 0;    // PS_...
    CPoint lopnWidth;     // x is the width in logical units; 0 is one device pixel
    COLORREF lopnColor = 0;
    friend bool operator==(const LOGPEN&, const LOGPEN&) = default;
};

struct LOGBRUSH {
    int lbStyle = 0;      // BS_...
    COLORREF lbColor = 0;
    int lbHatch = 0;      // HS_... for BS_HATCHED
    friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};

// Metrics of the selected font, in logical units.
struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    std::uint8_t tmItalic = 0;
    std::uint8_t tmUnderlined = 0;
    std::uint8_t tmStruckOut = 0;
    std::uint8_t tmPitchAndFamily = 0;
    std::uint8_t tmCharSet = 0;

    // Weight, style flags, pitch and character set as the font asks.
    void SetStyleFrom(const LOGFONT& font)
    {
        tmWeight = font.lfWeight <= 0 ? 400 : font.lfWeight;
        tmItalic = font.lfItalic;
        tmUnderlined = font.lfUnderline;
        tmStruckOut = font.lfStrikeOut;
        tmPitchAndFamily = font.lfPitchAndFamily;
        tmCharSet = font.lfCharSet;
    }
};

struct BITMAP {
    int bmType = 0;
    int bmWidth = 0;
    int bmHeight = 0;
    int bmWidthBytes = 0;
    int bmPlanes = 1;
    int bmBitsPixel = 0;
};
