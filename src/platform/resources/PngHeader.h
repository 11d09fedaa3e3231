#pragma once
// The picture size and pixel format that a PNG file's header gives, read
// without decoding the picture.

#include <cstdint>
#include <optional>
#include <span>

struct CPngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;  // bits per channel (or per palette index)
    int colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    // Bits per pixel: the bit depth times the channels of the colour type.
    int BitsPerPixel() const;

    // Nothing when the bytes are no PNG file or its header is malformed.
    static std::optional<CPngHeader> Read(std::span<const std::uint8_t> bytes);
};
