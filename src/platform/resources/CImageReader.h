#pragma once
// Reads the little-endian fields of a resource image. Every read checks the
// bounds and returns false when the image is too short; texts are UTF-16LE.

#include "platform/resources/CNameOrOrdinal.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CImageReader {
public:
    explicit CImageReader(std::span<const std::uint8_t> image) : m_image(image) {}

    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const { return m_image.size() - m_position; }

    bool ReadWord(std::uint16_t& value);
    bool ReadShort(std::int16_t& value);
    bool ReadDword(std::uint32_t& value);
    bool ReadBytes(std::size_t count, std::vector<std::uint8_t>& bytes);
    // A zero-terminated text.
    bool ReadText(std::wstring& text);
    // A 16-bit length followed by that many characters.
    bool ReadCountedText(std::wstring& text);
    // 0 (nothing), 0xFFFF and an ordinal, or a zero-terminated text.
    bool ReadNameOrOrdinal(CNameOrOrdinal& value);
    // Moves to the next multiple of 4 from the start of the image.
    bool AlignDword();

private:
    std::span<const std::uint8_t> m_image;
    std::size_t m_position = 0;
};
