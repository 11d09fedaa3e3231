/*
 * Turns BMP bytes into a picture and a picture into a 24-bit BMP file. Both readers end in Decode,
 * which works through the header, the channel masks, the colour table and then the rows; a moving
 * offset, afterHeader, marks the end of what has been consumed. Each stage checks its sizes before
 * it reads, because the byte helpers do no checking themselves. Any failed check gives no picture
 * at all, never a partial one.
 */
#include "platform/framework/CBmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
constexpr std::size_t kFileHeaderSize = 14;

std::uint16_t Read16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::uint32_t Read32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(Read16(b, at)) | static_cast<std::uint32_t>(Read16(b, at + 2)) << 16;
}

void Put16(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One channel taken out of a pixel by its mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // Shift and maximum follow from the mask: 0x7C00 gives shift 10 and maximum 31. A zero mask
    // leaves both at 0, and Value must then return early or it would divide by zero.
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    int Value(std::uint32_t pixel) const
    {
        if (mask == 0)
            return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        // Stretches the channel to the full byte range, rounding down: for a 5-bit channel 31
        // becomes 255 and 16 becomes 16 * 255 / 31 = 131.
        return static_cast<int>(v * 255 / max);
    }
};

bool MaskUsable(std::uint32_t mask)
{
    // Contiguous bits only.
    if (mask == 0)
        return true;
    const std::uint32_t v = mask >> std::countr_zero(mask);
    // A run of ones plus one shares no bit with itself: 0x1F & 0x20 is 0, so the mask passes,
    // while 5 & 6 is 4, so a mask with a gap fails.
    return (v & (v + 1)) == 0;
}

// bytes: the packed bitmap; bitsOffset: where the pixel rows start inside
// bytes (0: right after the header and colour table).
std::optional<CPixelImage> Decode(std::string_view bytes, std::size_t bitsOffset)
{
    // 12 bytes is the smallest header there is, and enough for reading the size field.
    if (bytes.size() < 12)
        return std::nullopt;
    const std::uint32_t headerSize = Read32(bytes, 0);
    if (headerSize != 12 && headerSize < 40)
        return std::nullopt;
    if (headerSize > bytes.size())
        return std::nullopt;

    // Held in 64 bits so that the most negative 32-bit height can still be negated below.
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colourCount = 0;
    std::size_t paletteEntrySize = 4;
    // The 12-byte header has 16-bit sizes, no compression field and colour entries of three bytes
    // instead of four.
    if (headerSize == 12) {
        width = Read16(bytes, 4);
        height = static_cast<std::int16_t>(Read16(bytes, 6));
        if (Read16(bytes, 8) != 1)
            return std::nullopt;
        bitCount = Read16(bytes, 10);
        paletteEntrySize = 3;
    } else {
        width = static_cast<std::int32_t>(Read32(bytes, 4));
        height = static_cast<std::int32_t>(Read32(bytes, 8));
        if (Read16(bytes, 12) != 1)
            return std::nullopt;
        bitCount = Read16(bytes, 14);
        compression = Read32(bytes, 16);
        colourCount = Read32(bytes, 32);
    }
    // A negative height marks rows stored from the top down; the sign is kept here before it is
    // removed.
    const bool topDown = height < 0;
    height = std::llabs(height);
    // The side limit also keeps the later narrowing to int and the row size arithmetic within
    // range.
    if (width <= 0 || height <= 0 || width > CBmpCodec::kMaxSide || height > CBmpCodec::kMaxSide)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;

    // Channel masks: given after a 40-byte header with bit fields, inside a
    // larger header; the defaults otherwise.
    std::size_t afterHeader = headerSize;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == kBitFields || compression == kAlphaBitFields) {
        if (bitCount != 16 && bitCount != 32)
            return std::nullopt;
        const std::size_t maskCount = compression == kAlphaBitFields ? 4 : 3;
        if (headerSize == 40) {
            if (bytes.size() < afterHeader + maskCount * 4)
                return std::nullopt;
            for (std::size_t i = 0; i < maskCount; ++i)
                masks[i] = Read32(bytes, afterHeader + i * 4);
            afterHeader += maskCount * 4;
        } else {
            // Larger headers hold the masks inside themselves from offset 40, so afterHeader does
            // not move, and the header must reach past the last mask.
            if (headerSize < 40 + maskCount * 4)
                return std::nullopt;
            for (std::size_t i = 0; i < maskCount; ++i)
                masks[i] = Read32(bytes, 40 + i * 4);
        }
    } else if (compression == kRgb) {
        if (bitCount == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else if (bitCount == 32) {
            // The alpha mask stays 0, so the fourth byte of such pixels is ignored.
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
    } else {
        return std::nullopt; // run-length and embedded formats are not read
    }
    for (std::uint32_t m : masks) {
        if (!MaskUsable(m))
            return std::nullopt;
    }

    std::vector<COLORREF> palette;
    if (bitCount <= 8) {
        const std::uint32_t maxColours = 1u << bitCount;
        // A count of 0 means a full table, for example 16 entries at 4 bits per pixel. A shorter
        // table is accepted, which is why each pixel's index is checked later.
        const std::uint32_t count = colourCount == 0 ? maxColours : colourCount;
        if (count > maxColours)
            return std::nullopt;
        if (bytes.size() < afterHeader + count * paletteEntrySize)
            return std::nullopt;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = afterHeader + i * paletteEntrySize;
            // Entries are stored blue, green, red.
            palette.push_back(RGB(static_cast<std::uint8_t>(bytes[at + 2]), static_cast<std::uint8_t>(bytes[at + 1]),
                                  static_cast<std::uint8_t>(bytes[at])));
        }
        afterHeader += count * paletteEntrySize;
    } else if (colourCount != 0 && headerSize != 12) {
        // An optional colour table for true-colour pictures: skipped.
        if (colourCount > 256 || bytes.size() < afterHeader + colourCount * 4)
            return std::nullopt;
        afterHeader += colourCount * 4;
    }

    const std::size_t start = bitsOffset != 0 ? bitsOffset : afterHeader;
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units, so
    // 16 bytes.
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    const std::uint64_t needed = rowBytes * static_cast<std::uint64_t>(height);
    // The order matters: once start is known to lie within the bytes, the subtraction cannot wrap
    // around.
    if (start > bytes.size() || needed > bytes.size() - start)
        return std::nullopt;

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    CPixelImage image(w, h);
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    bool anyAlpha = false;
    for (int row = 0; row < h; ++row) {
        const std::size_t rowStart = start + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(row);
        // Bottom-up files store the last line first, so with h = 10 row 0 lands on y = 9.
        const int y = topDown ? row : h - 1 - row;
        for (int x = 0; x < w; ++x) {
            COLORREF colour = 0;
            if (bitCount <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                const auto byte = static_cast<std::uint8_t>(bytes[rowStart + bit / 8]);
                // The leftmost pixel sits in the highest bits: at 4 bits per pixel x = 0 gives
                // shift 4, and x = 1 gives shift 8 - 4 - 4 = 0.
                const int shift = 8 - bitCount - static_cast<int>(bit % 8);
                const std::uint32_t index = (byte >> shift) & ((1u << bitCount) - 1);
                if (index >= palette.size())
                    return std::nullopt;
                colour = palette[index];
            } else if (bitCount == 24) {
                const std::size_t at = rowStart + static_cast<std::size_t>(x) * 3;
                colour = RGB(static_cast<std::uint8_t>(bytes[at + 2]), static_cast<std::uint8_t>(bytes[at + 1]),
                             static_cast<std::uint8_t>(bytes[at]));
            } else {
                const std::size_t at = rowStart + static_cast<std::size_t>(x) * (bitCount / 8);
                const std::uint32_t pixel = bitCount == 16 ? Read16(bytes, at) : Read32(bytes, at);
                colour = RGB(red.Value(pixel), green.Value(pixel), blue.Value(pixel));
                if (alpha.mask != 0) {
                    image.SetAlpha(x, y, static_cast<std::uint8_t>(alpha.Value(pixel)));
                    anyAlpha = true;
                }
            }
            image.SetPixel(x, y, colour);
        }
    }
    if (!anyAlpha)
        image.DropAlpha();
    const bool blackAndWhite = std::all_of(palette.begin(), palette.end(),
                                           [](COLORREF c) { return c == RGB(0, 0, 0) || c == RGB(255, 255, 255); });
    // Both tests are needed: without a palette all_of is true, and a two-colour picture may use
    // other colours than black and white.
    if (bitCount == 1 && blackAndWhite)
        image.SetMonochrome(true);
    return image;
}

} // namespace

std::optional<CPixelImage> CBmpCodec::ReadFile(std::string_view bytes)
{
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t bitsOffset = Read32(bytes, 10);
    if (bitsOffset < kFileHeaderSize || bitsOffset > bytes.size())
        return std::nullopt;
    // Decode counts offsets from the information header, hence the 14 bytes less. An offset of
    // exactly 14 becomes 0, which Decode takes as directly after the colour table.
    return Decode(bytes.substr(kFileHeaderSize), bitsOffset - kFileHeaderSize);
}

std::optional<CPixelImage> CBmpCodec::ReadPacked(std::string_view bytes) { return Decode(bytes, 0); }

std::string CBmpCodec::Write(const CPixelImage& image)
{
    const int w = image.Width();
    const int h = image.Height();
    // Same padding as in Decode; the end of each row below must add up to this size.
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(w) * 24 + 31) / 32) * 4;
    const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(h);
    const std::uint32_t offset = kFileHeaderSize + 40;
    std::string out;
    out.reserve(offset + imageSize);
    out += "BM";
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    // The positive height declares bottom-up rows, so the loop below has to start with the last
    // line.
    Put32(out, static_cast<std::uint32_t>(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, kRgb);
    Put32(out, imageSize);
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            out.push_back(static_cast<char>(GetBValue(c)));
            out.push_back(static_cast<char>(GetGValue(c)));
            out.push_back(static_cast<char>(GetRValue(c)));
        }
        // Fills the row up to rowBytes: 5 pixels take 15 bytes and get one zero byte.
        out.append(rowBytes - static_cast<std::uint32_t>(w) * 3, '\0');
    }
    return out;
}
