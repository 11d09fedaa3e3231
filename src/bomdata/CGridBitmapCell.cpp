/*
 * Checks a picture description and repacks its rows before making the cell's image; a description
 * that fails a check leaves the cell an empty image in place of its former one.
 */
#include "bomdata/CGridBitmapCell.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kMaxSide = 32767;

// The rows packed as a device-dependent bitmap holds them (padded to 16
// bits); empty when the description does not hold them.
std::vector<std::uint8_t> PackedRows(const CGridBitmapDesc& desc)
{
    const BITMAP& b = desc.info;
    if (b.bmWidth <= 0 || b.bmHeight <= 0 || b.bmWidth > kMaxSide || b.bmHeight > kMaxSide || b.bmPlanes != 1)
        return {};
    if (b.bmBitsPixel != 1 && b.bmBitsPixel != 24 && b.bmBitsPixel != 32)
        return {};
    // Rows are rounded up to whole bytes, then to an even count: 3 pixels of 24 bits use 9 bytes
    // and pack into 10.
    const std::size_t used = (static_cast<std::size_t>(b.bmWidth) * b.bmBitsPixel + 7) / 8;
    const std::size_t packed = (used + 1) / 2 * 2;
    if (b.bmWidthBytes < 0 || static_cast<std::size_t>(b.bmWidthBytes) < used)
        return {};
    const std::size_t stride = static_cast<std::size_t>(b.bmWidthBytes);
    const std::size_t rows = static_cast<std::size_t>(b.bmHeight);
    // The stride is at least 1 here, so the division is defined, and dividing avoids a product
    // that could overflow.
    if (desc.bits.size() / stride < rows)
        return {};
    std::vector<std::uint8_t> out(packed * rows, 0);
    for (std::size_t r = 0; r < rows; ++r)
        std::memcpy(out.data() + r * packed, desc.bits.data() + r * stride, used);
    return out;
}

} // namespace

void CGridBitmapCell::SetBitmap(const CGridBitmapDesc& desc)
{
    const std::vector<std::uint8_t> rows = PackedRows(desc);
    m_image = rows.empty() ? CPixelImage()
                           : CPixelImage::FromRows(desc.info.bmWidth, desc.info.bmHeight, desc.info.bmBitsPixel, rows);
}
