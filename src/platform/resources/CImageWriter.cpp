/*
 * Appends fields to a growing byte vector, the counterpart of CImageReader; wider and compound
 * fields are built from WriteWord, which fixes the byte order.
 */
#include "platform/resources/CImageWriter.h"

#include "platform/base/Utf16.h"

void CImageWriter::WriteWord(std::uint16_t value)
{
    m_image.push_back(static_cast<std::uint8_t>(value & 0xFF));
    m_image.push_back(static_cast<std::uint8_t>(value >> 8));
}

void CImageWriter::WriteDword(std::uint32_t value)
{
    WriteWord(static_cast<std::uint16_t>(value & 0xFFFF));
    WriteWord(static_cast<std::uint16_t>(value >> 16));
}

void CImageWriter::WriteBytes(std::span<const std::uint8_t> bytes)
{
    m_image.insert(m_image.end(), bytes.begin(), bytes.end());
}

void CImageWriter::WriteText(std::wstring_view text)
{
    std::string units = qlm::EncodeUtf16LE(text);
    m_image.insert(m_image.end(), units.begin(), units.end());
    WriteWord(0);
}

void CImageWriter::WriteCountedText(std::wstring_view text)
{
    std::string units = qlm::EncodeUtf16LE(text);
    // The size is in bytes, so 65535 units are 131070 bytes. Cutting before the length is written
    // keeps the two in agreement.
    if (units.size() > 0xFFFF * 2)
        units.resize(0xFFFF * 2);
    WriteWord(static_cast<std::uint16_t>(units.size() / 2));
    m_image.insert(m_image.end(), units.begin(), units.end());
}

void CImageWriter::WriteNameOrOrdinal(const CNameOrOrdinal& value)
{
    if (value.IsOrdinal()) {
        WriteWord(0xFFFF);
        WriteWord(value.Ordinal());
    } else {
        // An empty value has an empty text, so only the terminating 0 is written, which
        // ReadNameOrOrdinal reads back as empty.
        WriteText(value.Text());
    }
}

void CImageWriter::AlignDword()
{
    // Size 6 grows to 8; size 8 stays.
    while (m_image.size() % 4 != 0)
        m_image.push_back(0);
}
