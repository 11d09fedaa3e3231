#pragma once
// The "THERMAL" property of a JT run: a mode (0 none, 1, 2) and, for mode 2,
// three numbers, stored as "mode/a/b/c".

#include <array>
#include <string>
#include <string_view>

namespace qlm::props {

struct ThermalSetting {
    int mode = 0;
    std::array<int, 3> values{};

    // The mode is the number before the first '/' (0 outside 0..2); the
    // numbers follow the next three '/' signs (0 for a missing or
    // unreadable part).
    static ThermalSetting Parse(std::wstring_view text);
    // "" for mode 0 (the property is removed), else "%d/%d/%d/%d".
    std::wstring Text() const;
};

} // namespace qlm::props
