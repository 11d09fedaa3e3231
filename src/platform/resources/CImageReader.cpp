/*
 * Decodes a resource image through one cursor, m_position, which moves forward past each field
 * read. The larger reads build on ReadWord and ReadText, and each compares its need with
 * Remaining() before touching bytes, so the cursor stays within the image. After a failure a
 * caller should give up, since some compound reads have by then consumed their first word.
 */
#include "platform/resources/CImageReader.h"

#include "platform/base/Utf16.h"

bool CImageReader::ReadWord(std::uint16_t& value)
{
    if (Remaining() < 2)
        return false;
    // The low byte comes first: 0x34, 0x12 gives 0x1234.
    value = static_cast<std::uint16_t>(m_image[m_position] | (m_image[m_position + 1] << 8));
    m_position += 2;
    return true;
}

bool CImageReader::ReadShort(std::int16_t& value)
{
    std::uint16_t word = 0;
    if (!ReadWord(word))
        return false;
    value = static_cast<std::int16_t>(word);
    return true;
}

bool CImageReader::ReadDword(std::uint32_t& value)
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    // Asking for all 4 bytes first keeps a failed read from consuming the low half.
    if (Remaining() < 4 || !ReadWord(low) || !ReadWord(high))
        return false;
    value = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
    return true;
}

bool CImageReader::ReadBytes(std::size_t count, std::vector<std::uint8_t>& bytes)
{
    if (Remaining() < count)
        return false;
    bytes.assign(m_image.begin() + static_cast<std::ptrdiff_t>(m_position),
                 m_image.begin() + static_cast<std::ptrdiff_t>(m_position + count));
    m_position += count;
    return true;
}

bool CImageReader::ReadText(std::wstring& text)
{
    std::size_t end = m_position;
    while (true) {
        // The scan goes by whole 16-bit units, so two zero bytes that straddle units do not end
        // the text. As end grows by 2 only after this check, the subtraction cannot wrap.
        if (m_image.size() - end < 2)
            return false;
        if (m_image[end] == 0 && m_image[end + 1] == 0)
            break;
        end += 2;
    }
    const auto* start = reinterpret_cast<const char*>(m_image.data() + m_position);
    text = qlm::DecodeUtf16LE(std::string_view(start, end - m_position), false);
    m_position = end + 2;
    return true;
}

bool CImageReader::ReadCountedText(std::wstring& text)
{
    std::uint16_t length = 0;
    // The length counts 16-bit units, not bytes, hence the halved remainder: 7 bytes left allow a
    // length of 3 at most.
    if (!ReadWord(length) || Remaining() / 2 < length)
        return false;
    const auto* start = reinterpret_cast<const char*>(m_image.data() + m_position);
    text = qlm::DecodeUtf16LE(std::string_view(start, std::size_t{length} * 2), false);
    m_position += std::size_t{length} * 2;
    return true;
}

bool CImageReader::ReadNameOrOrdinal(CNameOrOrdinal& value)
{
    std::uint16_t first = 0;
    std::size_t start = m_position;
    if (!ReadWord(first))
        return false;
    if (first == 0xFFFF) {
        std::uint16_t ordinal = 0;
        if (!ReadWord(ordinal))
            return false;
        value = CNameOrOrdinal(ordinal);
        return true;
    }
    // The word was only a peek: it may be the first character, so the text is read again from
    // there. A first word of 0 yields an empty text.
    m_position = start;
    std::wstring text;
    if (!ReadText(text))
        return false;
    value = CNameOrOrdinal(text);
    return true;
}

bool CImageReader::AlignDword()
{
    // Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
    std::size_t aligned = (m_position + 3) & ~std::size_t{3};
    if (aligned > m_image.size())
        return false;
    m_position = aligned;
    return true;
}
