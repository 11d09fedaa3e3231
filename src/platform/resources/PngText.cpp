/*
 * Reads a PNG file's chunk list directly and turns a hot spot text into checked coordinates.
 * PngText tests the signature, then steps from chunk to chunk until the keyword, IEND or damage
 * stops it. ParseHotSpot is separate: its caller brings the text and the picture's size.
 */
#include "platform/resources/PngText.h"

#include <charconv>

namespace qlm {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

} // namespace

std::optional<std::string> PngText(std::span<const std::uint8_t> bytes, std::string_view keyword)
{
    if (bytes.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return std::nullopt;
    std::size_t at = sizeof kSignature;
    // A chunk takes at least 12 bytes: length 4, type 4, check 4. The length test below keeps at
    // within the file, so this subtraction cannot wrap.
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = BigEndian(&bytes[at]);
        const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        // The chunk with its length, type and check must lie inside the file.
        if (length > bytes.size() - at - 12)
            return std::nullopt;
        const auto* data = reinterpret_cast<const char*>(&bytes[at + 8]);
        if (type == "tEXt") {
            const std::string_view chunk(data, length);
            // A tEXt chunk is keyword, zero byte, text: "HotSpot\0" followed by "3,4" yields
            // "3,4".
            const std::size_t zero = chunk.find('\0');
            if (zero != std::string_view::npos && chunk.substr(0, zero) == keyword)
                return std::string(chunk.substr(zero + 1));
        }
        if (type == "IEND")
            break;
        at += 12 + length;
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> ParseHotSpot(std::string_view text, std::uint32_t width, std::uint32_t height)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    int x = -1;
    int y = -1;
    const auto first = std::from_chars(text.data(), text.data() + comma, x);
    const auto second = std::from_chars(text.data() + comma + 1, text.data() + text.size(), y);
    // Each number must fill its side of the comma, so "3,4" passes while "3, 4", "3," and "1,2,3"
    // fail.
    if (first.ec != std::errc() || first.ptr != text.data() + comma || second.ec != std::errc() ||
        second.ptr != text.data() + text.size())
        return std::nullopt;
    // For a width of 32, x may be 0 to 31.
    if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width || static_cast<std::uint32_t>(y) >= height)
        return std::nullopt;
    return std::make_pair(x, y);
}

} // namespace qlm
