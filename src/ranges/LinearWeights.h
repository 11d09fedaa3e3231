#pragma once
// The built-in weights per metre of the JT and JR ranges, by rating and
// conductor code (3, 4 or 5), for the catalogue formulas' "[PdsML]".

#include <string_view>

// Grams per metre; 0 when the tables have no entry. For JTA and JTC a code
// above 5 becomes 4 when even and 5 when odd; for JRA and JRC a code above
// 10 loses 10 and reads the row after the rating's row.
int GetWeightPerMetre(std::wstring_view range, int rating, int code);
