/*
 * Looks up a weight per metre for four ranges in constant tables, by rating and a code from 3 to
 * 5. GetWeightPerMetre picks the table from the range, brings some larger codes down into that
 * span, finds the rating's row and returns its kilogram figure times 1000. A range, rating or code
 * without an entry gives 0. Each table must end with a row of rating 0, which is what stops the
 * search.
 */
#include "ranges/LinearWeights.h"

#include <array>
#include <span>

namespace {

struct CWeightRow {
    int rating;
    std::array<int, 3> kilograms; // codes 3, 4 and 5
};

constexpr CWeightRow kJta[] = {{800, {12, 13, 15}},   {1000, {14, 16, 19}}, {1250, {16, 18, 21}}, {1600, {19, 22, 26}},
                               {2000, {22, 26, 31}},  {2500, {25, 30, 36}}, {3200, {31, 37, 46}}, {4000, {38, 45, 56}},
                               {5000, {50, 60, 72}},  {0, {0, 0, 0}}};
constexpr CWeightRow kJtc[] = {{1000, {19, 23, 25}},  {1350, {25, 31, 33}},  {1600, {29, 35, 39}},
                               {2000, {36, 45, 49}},  {2500, {44, 55, 60}},  {3200, {51, 64, 71}},
                               {4000, {66, 84, 92}},  {5000, {82, 104, 114}}, {6300, {102, 128, 142}},
                               {0, {0, 0, 0}}};
constexpr CWeightRow kJra[] = {{800, {21, 22, 22}},    {1000, {26, 29, 35}},    {1250, {30, 34, 40}},
                               {1600, {43, 48, 58}},   {2000, {52, 58, 69}},    {2500, {61, 68, 81}},
                               {3200, {85, 95, 113}},  {4000, {102, 115, 137}}, {5000, {120, 135, 161}},
                               {0, {0, 0, 0}}};
constexpr CWeightRow kJrc[] = {{1000, {30, 31, 34}},    {1350, {36, 41, 49}},    {1600, {43, 48, 59}},
                               {2000, {64, 72, 87}},    {2500, {77, 87, 105}},   {3200, {92, 103, 125}},
                               {4000, {126, 142, 172}}, {5000, {155, 174, 211}}, {6300, {182, 205, 249}},
                               {0, {0, 0, 0}}};

} // namespace

int GetWeightPerMetre(std::wstring_view range, int rating, int code)
{
    std::span<const CWeightRow> table;
    int next = 0;
    if (range == L"JTA" || range == L"JTC") {
        table = range[2] == L'A' ? std::span<const CWeightRow>(kJta) : std::span<const CWeightRow>(kJtc);
        if (code > 5)
            code = code % 2 == 0 ? 4 : 5;
    } else if (range == L"JRA" || range == L"JRC") {
        table = range[2] == L'A' ? std::span<const CWeightRow>(kJra) : std::span<const CWeightRow>(kJrc);
        if (code > 10) {
            // A code above 10 takes its weight from the row after the rating's own, so the rows
            // must stay in rising order: JRA 800 with code 13 reads 26 from the 1000 row and gives
            // 26000.
            code -= 10;
            next = 1;
        }
    } else {
        return 0;
    }
    if (rating <= 0 || code < 3 || code > 5)
        return 0;
    for (std::size_t row = 0; table[row].rating != 0; ++row) {
        if (table[row].rating != rating)
            continue;
        const CWeightRow& found = table[row + static_cast<std::size_t>(next)];
        // The highest rating has no row of figures after it: JRA 5000 with code 13 meets the end
        // row and gives 0.
        if (found.rating == 0)
            return 0;
        return found.kilograms[static_cast<std::size_t>(code - 3)] * 1000;
    }
    return 0;
}
