#pragma once
// The twelve busway ranges of the linear pricing form, by range index: the
// range code of three characters (second the range letter, third the
// variant). The configuration loader switches the APOD variant on for the
// rest of the process, which writes entries 4 and 10 in lower case ("Jsa",
// "Jsc"); the APOD mode is exactly "entry 4 has a lower-case s".

#include <array>
#include <string>

inline constexpr int kLinearRangeCount = 12;

// Range indexes the rules name.
enum LinearRange : int {
    kRangeJTA = 0,
    kRangeJTC = 1,
    kRangeJVA = 2,
    kRangeJVC = 3,
    kRangeJSA = 4,
    kRangeJHF = 5,
    kRangeJNA = 6,
    kRangeJBA = 7,
    kRangeJBB = 8,
    kRangeJDP = 9,
    kRangeJSC = 10,
    kRangeJBX = 11,
};

// The process-wide range table.
extern std::array<std::wstring, kLinearRangeCount> g_aLinearRanges;

// The code of a range index; empty outside 0 to 11.
std::wstring LinearRangeCode(int range);
// The range letter (second character) and variant (third); blank outside.
wchar_t LinearRangeLetter(int range);
wchar_t LinearRangeVariant(int range);
// Entries 4 and 10 in the APOD spelling, or back in the standard one.
void SetLinearApodRanges(bool apod);
bool IsLinearApodMode();
