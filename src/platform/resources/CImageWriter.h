#pragma once
// Writes the little-endian fields of a resource image; texts as UTF-16LE.

#include "platform/resources/CNameOrOrdinal.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class CImageWriter {
public:
    void WriteWord(std::uint16_t value);
    void WriteShort(std::int16_t value) { WriteWord(static_cast<std::uint16_t>(value)); }
    void WriteDword(std::uint32_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // The text and a terminating zero.
    void WriteText(std::wstring_view text);
    // A 16-bit length and the characters. Longer texts are cut to 65535 units.
    void WriteCountedText(std::wstring_view text);
    // An empty value is written as the single word 0.
    void WriteNameOrOrdinal(const CNameOrOrdinal& value);
    // Pads with zero bytes to the next multiple of 4.
    void AlignDword();

    std::size_t Size() const { return m_image.size(); }
    const std::vector<std::uint8_t>& Image() const { return m_image; }
    std::vector<std::uint8_t> Take() { return std::move(m_image); }

private:
    std::vector<std::uint8_t> m_image;
};
