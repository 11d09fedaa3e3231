#pragma once
// Hand-built record bytes for byte-exact archive tests.

#include "support/ArchiveBytes.h"

#include <cstdint>
#include <string>

namespace qlm::test {

inline std::string Le16(int v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string Le32(std::int64_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// A short archive string as written: 0xFF, the mark 0xFFFE, a one-byte
// length, then the ASCII characters as UTF-16LE.
inline std::string ShortString(const std::string& ascii)
{
    std::string out = "\xFF\xFE\xFF";
    out.push_back(static_cast<char>(ascii.size()));
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

} // namespace qlm::test
