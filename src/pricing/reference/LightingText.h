#pragma once
// The texts of the lighting wizard without its window: numbers typed into
// its fields and written back into them, the preset lists read from the
// language texts, the project comment cut into the export's three lines,
// the tap-off rule that matches a luminaire, the run length a layout gives
// and the bounded choice lists of the result page.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A field's text as the wizard reads it: blanks trimmed at both ends, then
// only digits, "." and the form's decimal separator, at least one digit.
// Kind 'f': metres (or any decimal) times 1000, rounded ("2,5" gives 2500
// with "," as separator); kind 'd': the integer at the start. Nothing for
// any other text (it counts as empty). The value is 64-bit: a typed
// "1000000000" metres is refused by the caller's range, not wrapped.
std::optional<std::int64_t> ParseLightingField(std::wstring_view text, wchar_t separator, char kind);

// A value written into a field: kind 'd' as "%d"; kind 'f' as "%g" of the
// value / 1000 with "." replaced by the separator, and with at least two
// decimals when asked (2.5 gives "2.50", 3 gives "3.00").
std::wstring FormatLightingField(std::int64_t value, char kind, wchar_t separator, bool twoDecimals);

// A bound of the range prompt: "%g" of bound / 1000 with the separator for
// kind 'f', "%d" for kind 'd'.
std::wstring FormatLightingBound(std::int64_t bound, char kind, wchar_t separator);

struct CLightingPreset {
    std::wstring m_strLabel;
    int m_nValue = 0;
};

// A preset text "label/value/label/value...": one entry per label with the
// integer after its "/", kept only when the value lies in minimum..maximum.
std::vector<CLightingPreset> ParseLightingPresets(std::wstring_view text, int minimum, int maximum);

// The first three lines of the project comment for "Comment1" to
// "Comment3": each line without its line feed (and without the carriage
// return before it, when there is one), " " for an empty line and for the
// lines the comment does not have.
std::array<std::wstring, 3> SplitLightingComment(std::wstring_view comment);

// A tap-off rule of REF_COFF as the lighting wizard reads it.
struct CLightingTapOffRow {
    std::wstring m_strRef1;
    std::wstring m_strRef2;
    int m_nFct = 0;
};

// The tap-off code of a luminaire from the rules its query selected, in
// table order: the first rule whose REF1, cut before its first "+" (not at
// the first position), equals the reference gives FCT - 1 with bit 16; or
// whose REF2 cut the same way equals it, FCT - 1 with bit 17. 0 for none.
int LightingTapOffCode(const std::vector<CLightingTapOffRow>& rows, std::wstring_view reference);

// The length of one run (mm) over a room dimension D (mm) with the spacing
// of the luminaires s_l: the smaller of D - s_l + 1200 and D - 1000.
int LightingRunLength(int dimension, int lightSpacing);

// The whole numbers offered around a count n: max(n / 2, 1) to 2 n, held
// to at most kLightingListMax entries around n for a huge count; empty for
// n below 1.
inline constexpr int kLightingListMax = 200;
std::pair<int, int> LightingListRange(int count);

// The filter of REF_COFF for a luminaire's reference: REF1 or REF2 equal to
// it in dBASE's comparison (a field that begins with the reference
// matches), the reference put in as a literal whatever quotes it holds.
std::string LightingTapOffQuery(std::wstring_view reference);
