#pragma once
// The ".ref" format of pricing by reference: a flat little-endian stream of
// 32-bit integers, doubles and zero-ended strings. A file begins with ten
// header bytes (05 00 and eight zeros) and its version; versions 511 and on
// say whether their strings are UTF-16LE (always so when written) or 8-bit
// text in the ANSI page. The writer writes version 521 with 100 tap-off slots
// per line, or 600 with 200 when a line uses a slot from 100 on. The reader
// accepts versions 400 to 600 and converts what the older ones stored
// differently (fewer properties and coefficient rows, five-field sections,
// the old slot packing, totals over identical installations, moved counters).
//
// Nothing in a file is trusted: a count that is negative or that the bytes
// left cannot hold, a kind or family outside the form's, a string of more
// than 511 characters or a short read ends the read with a
// CArchiveException (the format error); nothing is allocated from a count
// before it is checked.

#include "pricing/reference/CRefProject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CRefFile {
public:
    static constexpr int kMinVersion = 400;
    static constexpr int kMaxVersion = 600;
    static constexpr int kVersion = 521;
    static constexpr int kWideSlotsVersion = 600;
    static constexpr std::size_t kMaxChars = 511;
    static constexpr int kHeaderSize = 10;

    // The version a project is written with.
    static int VersionFor(const CRefProject& project);
    // The whole file of a project.
    static std::string Write(const CRefProject& project);
    // Reads a whole file into project, whose parameters are the starting
    // values; throws CArchiveException on any fault of the data.
    static void Read(std::string_view bytes, CRefProject& project);

    // --- the fields, one at a time -----------------------------------------
    // A writer (WriteInt ..) appends to its buffer; a reader (ReadInt ..)
    // takes from the bytes it was made on and throws on a short read.
    CRefFile() = default;
    explicit CRefFile(std::string_view bytes) : m_in(bytes) {}

    void WriteInt(int value);
    void WriteDouble(double value);
    void WriteString(std::wstring_view text);
    int ReadInt();
    double ReadDouble();
    std::wstring ReadString();

    const std::string& Bytes() const { return m_out; }
    std::size_t Remaining() const { return m_in.size() - m_pos; }
    bool m_bWideStrings = true;

private:
    void WriteLine(const CRefLine& line, int slots);
    void ReadLine(CRefLine& line, int version);
    void ReadSections(CRefLine& line, int version);
    void ReadItems(CRefLine& line, int version);
    // A count read from the file that must fit in what is left, each
    // element taking at least minBytes.
    int ReadCount(std::size_t minBytes);
    std::string_view Take(std::size_t count);

    std::string m_out;
    std::string_view m_in;
    std::size_t m_pos = 0;
};
