#pragma once
// Binary archive over a CFile: little-endian numbers and archive strings.
//
// Archive string, as written: the byte 0xFF, the 16-bit wide-text mark
// 0xFFFE, then the length in UTF-16 code units (one byte when below 255; else
// 0xFF and a 16-bit length when below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit
// length), then the characters as UTF-16LE. When reading, a length without
// the wide-text mark counts 8-bit characters of the ANSI code page.
//
// Reading past the end, or a length longer than the bytes left, throws
// CArchiveException::endOfFile.

#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, Mode mode, std::size_t bufferSize = 4096);
    // Flushes what is still buffered when storing; errors are not reported
    // here: call Close() to see them.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_file; }

    void Flush();
    void Close();

    // Raw bytes. Read returns the count read (less at the end of the file);
    // ReadExact throws endOfFile when fewer bytes are left.
    std::size_t Read(void* buffer, std::size_t count);
    void ReadExact(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);
    // Bytes left to read in the underlying file (load mode).
    std::uint64_t BytesLeft() const;

    CArchive& operator<<(std::uint8_t value);
    CArchive& operator<<(std::int8_t value);
    CArchive& operator<<(std::uint16_t value);
    CArchive& operator<<(std::int16_t value);
    CArchive& operator<<(std::uint32_t value);
    CArchive& operator<<(std::int32_t value);
    CArchive& operator<<(std::uint64_t value);
    CArchive& operator<<(std::int64_t value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const std::wstring& value);

    CArchive& operator>>(std::uint8_t& value);
    CArchive& operator>>(std::int8_t& value);
    CArchive& operator>>(std::uint16_t& value);
    CArchive& operator>>(std::int16_t& value);
    CArchive& operator>>(std::uint32_t& value);
    CArchive& operator>>(std::int32_t& value);
    CArchive& operator>>(std::uint64_t& value);
    CArchive& operator>>(std::int64_t& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(std::wstring& value);

    void WriteArchiveString(const std::wstring& value);
    std::wstring ReadArchiveString();

    // The document being written or read, for records that depend on it.
    CDocument* m_pDocument = nullptr;

private:
    template <typename T> void PutLE(T value);
    template <typename T> T GetLE();
    void FillBuffer();
    const std::wstring& FileName() const;

    CFile* m_file;
    Mode m_mode;
    std::vector<unsigned char> m_buffer;
    std::size_t m_pos = 0;   // next byte in the buffer
    std::size_t m_limit = 0; // valid bytes in the buffer (loading)
};
