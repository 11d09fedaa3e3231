#pragma once
// Little-endian numbers inside byte strings, as dBASE and CDX headers hold
// them. Callers check the offsets against the size first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qlm::dbf {

inline std::uint32_t Get16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

inline std::uint32_t Get32(std::string_view b, std::size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

inline void Put16(std::string& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// ASCII names (fields, tags) compared regardless of letter case.
inline bool SameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace qlm::dbf
