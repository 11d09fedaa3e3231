#pragma once
// One block of a string table: the strings n * 16 .. n * 16 + 15 of the
// program, kept as the resource n + 1. Each string is a 16-bit length and
// that many characters, without a terminating zero; a missing string has the
// length 0.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct CStringTableBlock {
    static constexpr unsigned kStringsPerBlock = 16;

    std::array<std::wstring, kStringsPerBlock> strings;

    // The resource id of the block holding a string, and the string's place in it.
    static std::uint16_t BlockId(std::uint16_t stringId) { return static_cast<std::uint16_t>((stringId >> 4) + 1); }
    static unsigned IndexInBlock(std::uint16_t stringId) { return stringId & 15u; }
    // The id of the string at `index` of block `blockId`.
    static std::uint16_t StringId(std::uint16_t blockId, unsigned index)
    {
        return static_cast<std::uint16_t>(((blockId - 1u) << 4) | (index & 15u));
    }

    // Nothing when the image holds fewer than 16 strings. Bytes after the
    // last string are ignored.
    static std::optional<CStringTableBlock> Parse(std::span<const std::uint8_t> image);
    std::vector<std::uint8_t> Build() const;

    friend bool operator==(const CStringTableBlock&, const CStringTableBlock&) = default;
};
