/*
 * Holds a bitmap for a grid cell and draws it at its own size. A description is checked and
 * repacked row by row before the bitmap is made from it, so one that fails the checks leaves the
 * cell empty. Both draw methods go through one blit that does nothing for an empty cell.
 */
#include "bom/CGridBitmapCell.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CPixelImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxSide = 32767;

// The rows packed as CBitmap::CreateBitmap takes them (padded to 16 bits);
// empty when the description does not hold them.
std::vector<std::uint8_t> PackedRows(const CGridBitmapDesc& desc)
{
    const BITMAP& b = desc.info;
    if (b.bmWidth <= 0 || b.bmHeight <= 0 || b.bmWidth > kMaxSide || b.bmHeight > kMaxSide || b.bmPlanes != 1)
        return {};
    if (b.bmBitsPixel != 1 && b.bmBitsPixel != 24 && b.bmBitsPixel != 32)
        return {};
    // Bits are rounded up to bytes, then bytes to an even count: 3 pixels at 24 bits use 9 bytes
    // and are packed into 10.
    const std::size_t used = (static_cast<std::size_t>(b.bmWidth) * b.bmBitsPixel + 7) / 8;
    const std::size_t packed = (used + 1) / 2 * 2;
    if (b.bmWidthBytes < 0 || static_cast<std::size_t>(b.bmWidthBytes) < used)
        return {};
    const std::size_t stride = static_cast<std::size_t>(b.bmWidthBytes);
    const std::size_t rows = static_cast<std::size_t>(b.bmHeight);
    // Dividing avoids an overflow in stride times rows; the stride is at least used, hence not
    // zero.
    if (desc.bits.size() / stride < rows)
        return {};
    std::vector<std::uint8_t> out(packed * rows, 0);
    for (std::size_t r = 0; r < rows; ++r)
        std::memcpy(out.data() + r * packed, desc.bits.data() + r * stride, used);
    return out;
}

} // namespace

CGridBitmapCell::CGridBitmapCell(const CGridBitmapDesc& desc) : CGridCell(kindBitmap)
{
    SetBitmap(desc);
}

CGridBitmapCell::CGridBitmapCell(const CGridBitmapCell& other) : CGridCell(other)
{
    // The copy builds its own bitmap from the image, so neither cell depends on the other's.
    if (other.m_bitmap.IsCreated())
        m_bitmap.CreateFromImage(other.m_bitmap.GetImage());
}

void CGridBitmapCell::SetBitmap(const CGridBitmapDesc& desc)
{
    // The old bitmap goes first, even when the new description is then refused.
    m_bitmap.DeleteObject();
    const std::vector<std::uint8_t> rows = PackedRows(desc);
    if (!rows.empty())
        m_bitmap.CreateBitmap(desc.info.bmWidth, desc.info.bmHeight, 1, desc.info.bmBitsPixel, rows);
}

void CGridBitmapCell::Blit(CDC* dc, int x, int y, int width, int height)
{
    if (!m_bitmap.IsCreated() || width <= 0 || height <= 0)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(&m_bitmap);
    if (!old)
        return;
    dc->BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
    // The bitmap must be deselected before the memory context ends.
    memory.SelectObject(old);
}

void CGridBitmapCell::Draw(CDC* dc, int x, int y)
{
    const CSize size = m_bitmap.GetSize();
    Blit(dc, x, y, size.cx, size.cy);
}

void CGridBitmapCell::DrawInRect(CDC* dc, int x, int y, int width, int height)
{
    // Beyond the bitmap the rectangle stays as it was.
    const CSize size = m_bitmap.GetSize();
    // The smaller sides crop the bitmap from its top left corner; it is not stretched.
    Blit(dc, x, y, std::min(width, size.cx), std::min(height, size.cy));
}

CSize CGridBitmapCell::Measure(CDC*)
{
    return m_bitmap.GetSize();
}
