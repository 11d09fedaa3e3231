#pragma once
// The description of a font: height in logical units (negative: the
// character height; positive: the cell height including internal leading;
// 0: a default size), weight, style flags and face name.

#include "platform/core/GdiConstants.h"

#include <cstdint>
#include <string>
#include <string_view>

struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    wchar_t lfFaceName[LF_FACESIZE] = {};

    // The face name up to its terminating zero.
    std::wstring FaceName() const;
    // Sets the face name, cut to LF_FACESIZE - 1 characters.
    void SetFaceName(std::wstring_view face);

    friend bool operator==(const LOGFONT& a, const LOGFONT& b);
};
