/*
 * Checks the fixed start of a PNG file and takes size and format from it. Read relies on Channels
 * both to reject unknown colour types and, through BitsPerPixel, to give the pixel size.
 */
#include "platform/resources/PngHeader.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 4> kHeaderChunk = {'I', 'H', 'D', 'R'};
// Signature, chunk length and type, then the 13 bytes of the header.
constexpr std::size_t kHeaderEnd = 8 + 8 + 13;

// The caller must make sure that 4 bytes follow at. Each byte is widened before its shift, so a
// high first byte cannot overflow an int.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

int Channels(int colourType)
{
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    // 0 marks an unknown colour type, which Read rejects.
    default: return 0;
    }
}

} // namespace

// For example, 8 bits with colour type 6 give 8 * 4 = 32.
int CPngHeader::BitsPerPixel() const { return bitDepth * Channels(colourType); }

std::optional<CPngHeader> CPngHeader::Read(std::span<const std::uint8_t> bytes)
{
    // The length test comes first because the fixed offsets used below depend on it.
    if (bytes.size() < kHeaderEnd || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) ||
        BigEndian32(bytes, 8) != 13 || !std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), bytes.begin() + 12))
        return std::nullopt;
    CPngHeader header;
    header.width = BigEndian32(bytes, 16);
    header.height = BigEndian32(bytes, 20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    const bool depthValid = header.bitDepth == 1 || header.bitDepth == 2 || header.bitDepth == 4 ||
                            header.bitDepth == 8 || header.bitDepth == 16;
    if (header.width == 0 || header.height == 0 || header.width > 0x7FFFFFFF || header.height > 0x7FFFFFFF ||
        !depthValid || Channels(header.colourType) == 0)
        return std::nullopt;
    return header;
}
