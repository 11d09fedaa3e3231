#pragma once
// The option tables that the linear form hands to its line page: the
// choices of the current line's family or range (overwritten by every call
// that fills them), the ratings of each range and the conductor
// arrangements each range allows. Process-wide, like the one form; the
// APOD rating change made for the ratings lasts for the process.

#include <array>

inline constexpr int kLineChoiceCount = 35;
inline constexpr int kRatingsPerRange = 10;
inline constexpr int kArrangementCount = 8; // arrangements 12 to 17, second-list variants 18 and 19

extern std::array<int, kLineChoiceCount> g_aLineChoices;
// One row per range index, each ending at its first 0.
extern std::array<std::array<int, kRatingsPerRange>, 12> g_aRangeRatings;
// One row per range index: arrangements 12 to 17, then variants 18 and 19.
extern std::array<std::array<int, kArrangementCount>, 12> g_aArrangements;
