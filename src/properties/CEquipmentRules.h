#pragma once
// The rules of the upstream equipment dialog apart from its controls: the
// "CAP8" text of a cover's five dimensions, the limits of typed values, the
// offsets of a pack feed unit as the dialog shows them, and the presets a
// housing row gives.

#include <array>
#include <string>

struct CHousingRow;

class CEquipmentRules {
public:
    using Dims = std::array<int, 6>;

    // "d1/d0/d2/d4/d3" into d0 to d5: missing parts and junk count 0, extra
    // parts are ignored, d5 stays 0.
    static Dims ParseCap8(const std::wstring& text);
    static std::wstring FormatCap8(const Dims& d);
    // The limits of typed values; `pack` lets the offsets run from 0 up.
    static Dims Clamp(const Dims& d, bool pack);
    // A pack unit's box offsets as the dialog shows them and back again;
    // `side1` when the arrangement (code bits 26-27) is 1.
    static Dims ToShown(const Dims& box, bool side1);
    static Dims FromShown(const Dims& shown, bool side1);
    // The six values of a housing row: a JUNCTIONLE above 100000 carries
    // d5 in its hundred-thousands.
    static Dims FromHousing(const CHousingRow& row);
    // The housing key of preset j (1 "b", 2 "m", 3 as typed) of a title.
    static std::wstring PresetKey(const std::wstring& title, int j);
};
