#pragma once
// The text of a PNG file's tEXt chunk by its keyword (a cursor picture keeps
// its hot spot as "HotSpot" = "x,y"), read without decoding the picture.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qlm {

// The text of the first tEXt chunk with the keyword (Latin-1 bytes as
// characters); nothing when there is none or the chunks are damaged.
std::optional<std::string> PngText(std::span<const std::uint8_t> bytes, std::string_view keyword);

// A hot spot "x,y" inside a picture of the size; nothing when the text is
// no such pair or the point lies outside.
std::optional<std::pair<int, int>> ParseHotSpot(std::string_view text, std::uint32_t width, std::uint32_t height);

} // namespace qlm
