/*
 * Keeps the whole contents in a string that comes in through the constructor, Attach or Write and
 * goes out through Read, Bytes or Detach.
 */
#pragma once
// A file held in memory.

#include "platform/archive/CFile.h"

#include <string>

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool Open(const std::wstring& path, unsigned flags, CFileException* error = nullptr) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t Seek(std::int64_t offset, SeekPosition from) override;
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return m_bytes.size(); }
    void Flush() override {}
    // Nothing is held open, so closing keeps the bytes and the position, and the contents can
    // still be taken afterwards.
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

    // Refers to the live buffer: a later Write, Attach or Detach changes what the caller sees.
    const std::string& Bytes() const { return m_bytes; }
    std::string Detach();
    void Attach(std::string bytes);

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};
