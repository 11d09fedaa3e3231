#pragma once
// Old and damaged ".lin" files put together in tests, field by field: the
// projects of the golden files, and a byte builder for the fixtures of
// older versions.

#include "pricing/linear/CLinearFileCodec.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace lintest {

class CBytes {
public:
    CBytes& Int(int value)
    {
        const auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    CBytes& Double(double value)
    {
        std::uint64_t u = 0;
        std::memcpy(&u, &value, sizeof u);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    // 8-bit text (cp1252 for these ASCII tests) and its zero byte.
    CBytes& Ansi(const std::string& text)
    {
        m_bytes += text;
        m_bytes.push_back('\0');
        return *this;
    }
    CBytes& Utf16(const std::u16string& text)
    {
        for (char16_t c : text) {
            m_bytes.push_back(static_cast<char>(c & 0xFF));
            m_bytes.push_back(static_cast<char>(c >> 8));
        }
        m_bytes.append(2, '\0');
        return *this;
    }
    CBytes& Raw(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    const std::string& Str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The header of a file before its version.
inline std::string Header() { return std::string("\x05\x00", 2) + std::string(11, '\0'); }

// The one-line and three-line projects of the golden files.
CLinearProject OneLineProject(std::wstring& priceListName);
CLinearProject ThreeLineProject(std::wstring& priceListName);

} // namespace lintest
