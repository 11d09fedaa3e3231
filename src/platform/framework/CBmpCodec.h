#pragma once
// BMP pictures: reading the device-independent bitmap formats (with or
// without the 14-byte file header; 1, 4, 8, 16, 24 and 32 bits per pixel,
// uncompressed or with bit-field masks; bottom-up or top-down) and writing
// 24-bit files. Reading checks every size, count and offset against the
// bytes it has and fails on anything it cannot trust.

#include "platform/core/CPixelImage.h"

#include <optional>
#include <string>
#include <string_view>

class CBmpCodec {
public:
    // A whole file: "BM" header, information header, colour table, bits.
    static std::optional<CPixelImage> ReadFile(std::string_view bytes);
    // A packed bitmap: information header, colour table, bits (as in resources).
    static std::optional<CPixelImage> ReadPacked(std::string_view bytes);
    // A 24-bit bottom-up file with its headers.
    static std::string Write(const CPixelImage& image);

    // Largest width or height accepted when reading.
    static constexpr int kMaxSide = 32768;
};
