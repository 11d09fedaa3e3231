#pragma once
// A picture in memory: width x height colours (COLORREF, row 0 at the top)
// and, when it has one, a coverage value per pixel (0 transparent, 255
// opaque). Used for bitmaps that do not live on a drawing device (loaded
// files, resources, patterns) and to read pixels back from one.

#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <vector>

class CPixelImage {
public:
    CPixelImage() = default;
    CPixelImage(int width, int height, COLORREF fill = RGB(255, 255, 255));
    // The picture of rows packed as a device-dependent bitmap holds them (1,
    // 24 or 32 bits per pixel, blue first, each row padded to 16 bits; a
    // 1-bit picture is monochrome); empty for another depth, a size of 0 or
    // fewer bits than the rows need.
    static CPixelImage FromRows(int width, int height, int bitsPerPixel, std::span<const std::uint8_t> bits);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    CSize Size() const { return {m_width, m_height}; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    // Pixels outside the picture read as CLR_INVALID and are not written.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);
    void Fill(COLORREF colour);

    bool HasAlpha() const { return !m_alpha.empty(); }
    std::uint8_t GetAlpha(int x, int y) const;
    void SetAlpha(int x, int y, std::uint8_t alpha);
    void DropAlpha() { m_alpha.clear(); }

    // Row-major, m_width per row.
    const std::vector<COLORREF>& Pixels() const { return m_pixels; }
    std::vector<COLORREF>& Pixels() { return m_pixels; }

    // Marks a picture of two colours whose black pixels take the text colour
    // and whose white pixels take the background colour when it is drawn as
    // a pattern or onto a colour device.
    bool IsMonochrome() const { return m_monochrome; }
    void SetMonochrome(bool monochrome) { m_monochrome = monochrome; }

    friend bool operator==(const CPixelImage&, const CPixelImage&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
    std::vector<std::uint8_t> m_alpha;
    bool m_monochrome = false;
};
