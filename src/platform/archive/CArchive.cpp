/*
 * Moves typed values and strings between memory and a CFile through one buffer, in a direction
 * fixed at construction. The number operators go through PutLE or GetLE, which settle the byte
 * order, and then through Write or ReadExact, which work on the buffer. Both directions share
 * m_pos: when storing it counts the bytes waiting to be written, when loading it marks the next
 * unread byte below m_limit. The file is neither owned nor closed here, so it must stay open until
 * the archive has been flushed.
 */
#include "platform/archive/CArchive.h"

#include "platform/base/CodePage.h"
#include "platform/base/Utf16.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// FileName returns a reference, so the case without a file needs a string that outlives the call.
const std::wstring kNoName;

} // namespace

// The minimum of 16 bytes matters: with an empty buffer the loop in Write would never advance, and
// Read would take every file for ended.
CArchive::CArchive(CFile* file, Mode mode, std::size_t bufferSize)
    : m_file(file), m_mode(mode), m_buffer(std::max<std::size_t>(bufferSize, 16))
{
}

CArchive::~CArchive()
{
    // After a successful Close nothing is pending, so the file is not touched here and may already
    // be closed. An exception must not leave a destructor, hence the catch.
    if (m_mode == store && m_pos > 0) {
        try {
            Flush();
        } catch (...) {
            // Close() is the place to learn of a failed write.
        }
    }
}

const std::wstring& CArchive::FileName() const { return m_file ? m_file->GetFilePath() : kNoName; }

void CArchive::Flush()
{
    if (m_mode == store) {
        if (m_pos > 0) {
            const std::size_t n = m_pos;
            // Reset before the write, so that if it throws, the destructor finds nothing pending
            // and does not write the same bytes again.
            m_pos = 0;
            m_file->Write(m_buffer.data(), n);
        }
        m_file->Flush();
    }
}

// Only flushes: the CFile stays open, and closing it is left to its owner.
void CArchive::Close()
{
    Flush();
}

void CArchive::Write(const void* buffer, std::size_t count)
{
    if (m_mode != store)
        ThrowArchiveException(CArchiveException::readOnly, FileName());
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        // A full buffer is emptied only when more bytes arrive, so data that exactly fill it stay
        // pending until the next Write or Flush.
        if (m_pos == m_buffer.size()) {
            const std::size_t n = m_pos;
            m_pos = 0;
            m_file->Write(m_buffer.data(), n);
        }
        const std::size_t n = std::min(count, m_buffer.size() - m_pos);
        std::memcpy(m_buffer.data() + m_pos, bytes, n);
        m_pos += n;
        bytes += n;
        count -= n;
    }
}

void CArchive::FillBuffer()
{
    m_pos = 0;
    m_limit = m_file->Read(m_buffer.data(), m_buffer.size());
}

std::size_t CArchive::Read(void* buffer, std::size_t count)
{
    if (m_mode != load)
        ThrowArchiveException(CArchiveException::writeOnly, FileName());
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // Both positions start at zero, so the first read also fills the buffer. A fill that
        // brings no bytes means the end of the file and ends the loop with a short count.
        if (m_pos == m_limit) {
            FillBuffer();
            if (m_limit == 0)
                break;
        }
        const std::size_t n = std::min(count - done, m_limit - m_pos);
        std::memcpy(bytes + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += n;
    }
    return done;
}

void CArchive::ReadExact(void* buffer, std::size_t count)
{
    if (Read(buffer, count) != count)
        ThrowArchiveException(CArchiveException::endOfFile, FileName());
}

std::uint64_t CArchive::BytesLeft() const
{
    if (m_mode != load)
        return 0;
    const std::uint64_t length = m_file->GetLength();
    const std::uint64_t position = m_file->GetPosition();
    // The file position is already past everything buffered, so the unread part of the buffer is
    // added back. With a 10000-byte file, a 4096-byte buffer and 100 bytes consumed, 5904 + 3996
    // gives 9900. The comparison keeps the unsigned difference from wrapping.
    const std::uint64_t inFile = length > position ? length - position : 0;
    return inFile + (m_limit - m_pos);
}

template <typename T> void CArchive::PutLE(T value)
{
    unsigned char bytes[sizeof(T)];
    // Copying the bytes lets floating-point values pass as their bit patterns, by the same route
    // as integers.
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    Write(bytes, sizeof(T));
}

template <typename T> T CArchive::GetLE()
{
    unsigned char bytes[sizeof(T)];
    ReadExact(bytes, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// The overload chosen decides how many bytes are stored, so changing the type of a streamed
// variable changes the file format.
CArchive& CArchive::operator<<(std::uint8_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::int8_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::uint16_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::int16_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::uint32_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::int32_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::uint64_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(std::int64_t value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(float value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(double value) { PutLE(value); return *this; }
CArchive& CArchive::operator<<(const std::wstring& value) { WriteArchiveString(value); return *this; }

// The target is assigned only after the read has succeeded; when the read throws, it keeps its old
// value.
CArchive& CArchive::operator>>(std::uint8_t& value) { value = GetLE<std::uint8_t>(); return *this; }
CArchive& CArchive::operator>>(std::int8_t& value) { value = GetLE<std::int8_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint16_t& value) { value = GetLE<std::uint16_t>(); return *this; }
CArchive& CArchive::operator>>(std::int16_t& value) { value = GetLE<std::int16_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint32_t& value) { value = GetLE<std::uint32_t>(); return *this; }
CArchive& CArchive::operator>>(std::int32_t& value) { value = GetLE<std::int32_t>(); return *this; }
CArchive& CArchive::operator>>(std::uint64_t& value) { value = GetLE<std::uint64_t>(); return *this; }
CArchive& CArchive::operator>>(std::int64_t& value) { value = GetLE<std::int64_t>(); return *this; }
CArchive& CArchive::operator>>(float& value) { value = GetLE<float>(); return *this; }
CArchive& CArchive::operator>>(double& value) { value = GetLE<double>(); return *this; }
CArchive& CArchive::operator>>(std::wstring& value) { value = ReadArchiveString(); return *this; }

void CArchive::WriteArchiveString(const std::wstring& value)
{
    // The stored length counts 16-bit units of the encoded text, not elements of the wstring, so
    // it has to be taken after encoding.
    const std::string units = qlm::EncodeUtf16LE(value);
    const std::size_t length = units.size() / 2;
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
    // Length 3 is written as 03, and 300 as FF 2C 01. Length 0xFFFE already needs the 32-bit form,
    // because in the 16-bit slot it would be read as the wide-text mark.
    if (length < 0xFF) {
        *this << static_cast<std::uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(length);
    } else {
        *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
              << static_cast<std::uint32_t>(length);
    }
    Write(units.data(), units.size());
}

std::wstring CArchive::ReadArchiveString()
{
    // The length prefix; 0xFFFE in the 16-bit slot is the wide-text mark, and
    // a second length follows it.
    auto readLength = [this](bool& wideMark) -> std::uint32_t {
        wideMark = false;
        std::uint8_t shortLength = 0;
        *this >> shortLength;
        if (shortLength < 0xFF)
            return shortLength;
        std::uint16_t wordLength = 0;
        *this >> wordLength;
        // The mark carries no length, so zero is only a placeholder and the caller reads the
        // prefix again. "ABC" starts FF FE FF 03: the first call finds the mark, the second
        // returns 3.
        if (wordLength == 0xFFFE) {
            wideMark = true;
            return 0;
        }
        if (wordLength < 0xFFFF)
            return wordLength;
        std::uint32_t longLength = 0;
        *this >> longLength;
        return longLength;
    };

    bool wide = false;
    std::uint32_t length = readLength(wide);
    if (wide) {
        bool again = false;
        length = readLength(again);
        // A second mark in place of the length can never come from WriteArchiveString.
        if (again)
            ThrowArchiveException(CArchiveException::badFormat, FileName());
    }
    // Widened to 64 bits first, since doubling a 32-bit length could wrap and slip past the check
    // below.
    const std::uint64_t byteCount = static_cast<std::uint64_t>(length) * (wide ? 2 : 1);
    // Checked before the allocation, so a damaged length cannot request gigabytes.
    if (byteCount > BytesLeft())
        ThrowArchiveException(CArchiveException::endOfFile, FileName());
    std::string bytes(static_cast<std::size_t>(byteCount), '\0');
    ReadExact(bytes.data(), bytes.size());
    return wide ? qlm::DecodeUtf16LE(bytes, false) : qlm::AnsiToWideText(bytes);
}
