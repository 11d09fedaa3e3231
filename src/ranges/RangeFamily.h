#pragma once
// The busway ranges' catalogue codes and families, named once. A family is
// the ranges whose codes share their first two letters: "JTA" and "JTC" are
// both JT, "JNA" and "JNT" both JN. The older JS codes "Jsa" and "Jsc" are a
// family of their own. The registry of ranges knows each range's run class
// and file key; code that only tells ranges apart asks here.

#include <string_view>

namespace range_code {
inline constexpr std::wstring_view kJTA = L"JTA";
inline constexpr std::wstring_view kJTC = L"JTC";
inline constexpr std::wstring_view kJRA = L"JRA";
inline constexpr std::wstring_view kJRC = L"JRC";
inline constexpr std::wstring_view kJNA = L"JNA";
inline constexpr std::wstring_view kJNT = L"JNT";
inline constexpr std::wstring_view kJSA = L"JSA";
inline constexpr std::wstring_view kJSC = L"JSC";
inline constexpr std::wstring_view kJsa = L"Jsa";
inline constexpr std::wstring_view kJsc = L"Jsc";
inline constexpr std::wstring_view kJHF = L"JHF";
inline constexpr std::wstring_view kJVA = L"JVA";
inline constexpr std::wstring_view kJVC = L"JVC";
inline constexpr std::wstring_view kOZC = L"OZC";
} // namespace range_code

enum class RangeFamily { kOther, kJT, kJR, kJS, kJsOld, kJN, kJH, kJV, kOZ };

// The family of a catalogue code, told by its first two letters as written
// (an unknown code of known letters belongs to their family).
constexpr RangeFamily FamilyOf(std::wstring_view code)
{
    struct Letters {
        std::wstring_view two;
        RangeFamily family;
    };
    constexpr Letters kFamilies[] = {
        {L"JT", RangeFamily::kJT}, {L"JR", RangeFamily::kJR}, {L"JS", RangeFamily::kJS},
        {L"Js", RangeFamily::kJsOld}, {L"JN", RangeFamily::kJN}, {L"JH", RangeFamily::kJH},
        {L"JV", RangeFamily::kJV}, {L"OZ", RangeFamily::kOZ},
    };
    const std::wstring_view two = code.substr(0, 2);
    for (const Letters& letters : kFamilies)
        if (two == letters.two)
            return letters.family;
    return RangeFamily::kOther;
}

// JS in either spelling: the JS codes and the older "Jsa" and "Jsc".
constexpr bool IsAnyJS(RangeFamily family) { return family == RangeFamily::kJS || family == RangeFamily::kJsOld; }

// The exports a family's calculated runs offer: the facility values, the
// configure-price-quote file, the CAD exchange file and its BIM form.
struct CFamilyExports {
    bool facility = false;
    bool cpq = false;
    bool exchange = false;
    bool bim = false;
};

constexpr CFamilyExports ExportsOf(RangeFamily family)
{
    switch (family) {
    case RangeFamily::kJT:
        return {.facility = true, .cpq = true, .exchange = true, .bim = true};
    case RangeFamily::kJR:
    case RangeFamily::kJS:
        return {.facility = true, .cpq = true, .exchange = true};
    case RangeFamily::kJN:
        return {.cpq = true};
    case RangeFamily::kOZ:
        return {.cpq = true, .exchange = true, .bim = true};
    case RangeFamily::kJsOld:
    case RangeFamily::kJH:
    case RangeFamily::kJV:
    case RangeFamily::kOther:
        break;
    }
    return {};
}

// The exports offered by the family of a catalogue code.
constexpr CFamilyExports ExportsOfCode(std::wstring_view code) { return ExportsOf(FamilyOf(code)); }
