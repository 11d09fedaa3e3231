#pragma once
// The names a resource script may use for numbers: the style, flag and key
// names of the resource formats, and the script's own #define lines.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class CRcSymbols {
public:
    CRcSymbols();

    std::optional<std::int64_t> Find(std::wstring_view name) const;
    // False when the name is already defined.
    bool Define(const std::wstring& name, std::int64_t value);

private:
    std::map<std::wstring, std::int64_t, std::less<>> m_values;
};
