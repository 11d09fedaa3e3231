/*
 * Stores colours row by row in one vector, with an optional second vector of coverage values that
 * shares the same index, y * width + x. FromRows checks its input first, then unpacks bitmap rows
 * pixel by pixel through SetPixel. Out-of-range reads and writes are harmless, since the accessors
 * test both coordinates before indexing.
 */
#include "platform/core/CPixelImage.h"

#include "platform/core/GdiConstants.h"

#include <algorithm>

CPixelImage::CPixelImage(int width, int height, COLORREF fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill)
{
}

CPixelImage CPixelImage::FromRows(int width, int height, int bitsPerPixel, std::span<const std::uint8_t> bits)
{
    if (width <= 0 || height <= 0 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return {};
    // Rounds the row up to whole 16-bit words: 3 pixels of 24 bits are 72 bits, giving 5 words or
    // 10 bytes, the last one padding.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    // Dividing rather than multiplying by the height cannot overflow; rowBytes is at least 2 here
    // because the width is positive.
    if (bits.size() / rowBytes < static_cast<std::size_t>(height))
        return {};
    CPixelImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bits.data() + rowBytes * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            if (bitsPerPixel == 1) {
                // The leftmost pixel is the high bit: x = 10 reads bit 5 of byte 1.
                const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
                image.SetPixel(x, y, set ? RGB(255, 255, 255) : RGB(0, 0, 0));
            } else {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bitsPerPixel / 8);
                image.SetPixel(x, y, RGB(p[2], p[1], p[0]));
            }
        }
    }
    image.SetMonochrome(bitsPerPixel == 1);
    return image;
}

COLORREF CPixelImage::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

void CPixelImage::SetPixel(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = colour & 0xFFFFFF;
}

void CPixelImage::Fill(COLORREF colour) { std::fill(m_pixels.begin(), m_pixels.end(), colour & 0xFFFFFF); }

std::uint8_t CPixelImage::GetAlpha(int x, int y) const
{
    if (m_alpha.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 255;
    return m_alpha[static_cast<std::size_t>(y) * m_width + x];
}

void CPixelImage::SetAlpha(int x, int y, std::uint8_t alpha)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // The first write creates the whole plane as opaque, matching what GetAlpha reports without
    // one.
    if (m_alpha.empty())
        m_alpha.assign(m_pixels.size(), 255);
    m_alpha[static_cast<std::size_t>(y) * m_width + x] = alpha;
}
