#pragma once
// Texts the exports derive from a run's settings: the rating in amperes of
// a sheet title and of a facility line name, the facility conductor text and
// a reference's stem.

#include <string>
#include <string_view>

// The rating of a sheet title from the run's catalogue code and "Calibre"
// (a size by its table, "99" as "100", "5" after 12, 13 and 31, "0" after
// any other, "0" once more where the calibre counts hundreds, "040" and
// "060" as 40 and 63).
std::wstring SheetRating(std::wstring_view catalog, std::wstring_view calibre);
// The rating of a facility line name ("5" after 12 and 13 only).
std::wstring FacilityRating(std::wstring_view catalog, std::wstring_view calibre);
// The conductors of a run's "Neutral" value for the facility export; other
// values pass through.
std::wstring ConductorText(std::wstring_view neutral, std::wstring_view catalog);
// The first k + 1 characters, k the highest of the indexes 6 and 5 that
// holds a digit, else 4.
std::wstring ReferenceStem(std::wstring_view reference);
