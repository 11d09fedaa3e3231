/*
 * Reads, writes and seeks over one byte string and one position that all operations share, so a
 * read after a write goes on where the write ended unless Seek moves the position first.
 */
#include "platform/archive/CMemFile.h"

#include <algorithm>
#include <cstring>

bool CMemFile::Open(const std::wstring&, unsigned, CFileException*) { return true; }

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    // Seek may have put the position past the end; without this return the subtraction below would
    // wrap round.
    if (m_position >= m_bytes.size())
        return 0;
    const std::size_t n = std::min(count, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    // Grows only as far as needed: with 10 bytes and position 8, writing 5 gives 13. A gap left by
    // a seek past the end is filled with zeros.
    if (m_position + count > m_bytes.size())
        m_bytes.resize(m_position + count);
    std::memcpy(m_bytes.data() + m_position, buffer, count);
    m_position += count;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, SeekPosition from)
{
    const std::int64_t base = from == begin ? 0 : (from == current ? static_cast<std::int64_t>(m_position)
                                                                    : static_cast<std::int64_t>(m_bytes.size()));
    const std::int64_t target = base + offset;
    if (target < 0)
        ThrowFileException(CFileException::badPath, m_strFileName);
    // A target past the end is accepted as it is; the data grows only at a later Write.
    m_position = static_cast<std::size_t>(target);
    return m_position;
}

std::string CMemFile::Detach()
{
    std::string out = std::move(m_bytes);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    m_bytes.clear();
    m_position = 0;
    return out;
}

void CMemFile::Attach(std::string bytes)
{
    m_bytes = std::move(bytes);
    m_position = 0;
}
