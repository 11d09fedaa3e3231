#pragma once
// The rules of the run catalogue page that need no window: which ratings
// and neutral options a run's lists show, the temperature a stored "TEMP"
// picks, the current a rating carries, and the rating a typed current asks
// for. Codes compare by their integer value where numbers are compared.

#include "runs/CRangeTables.h"

#include <string>
#include <vector>

namespace qlm::props {

using CodeList = std::vector<std::pair<std::wstring, std::wstring>>;

// What the filters read of the run.
struct CatalogState {
    std::wstring catalog; // "Catalog"
    int rating = 0;       // the integer value of "Calibre"
    int neutral = 0;      // the integer value of "Neutral"
    int stock = 0;        // the integer value of "STOCK"
};

// The indexes of the ratings the list shows when the page loads.
std::vector<int> ListedRatings(const CodeList& ratings, const CatalogState& state);
// The indexes of the neutral options the list shows when the page loads.
std::vector<int> ListedNeutrals(const CodeList& neutrals, const CatalogState& state);
// The neutral options listed after a run's rating changed to state.rating,
// for the ranges whose neutrals follow their rating: the half neutral above
// 25, the double neutral 6 with 25 and 32, the clean earth 8 with 25.
std::vector<int> NeutralsForRating(const CodeList& neutrals, const CatalogState& state);
// The option picked after a rating change: the one equal to the stored
// code, else the first "4", else the last; -1 for an empty list.
int PickNeutral(const CodeList& neutrals, const std::vector<int>& listed, const std::wstring& stored);

// The derating pairs in use: up to the first whose factor is 0 or less.
std::vector<CDeratingPair> UsedPairs(const std::vector<CDeratingPair>& pairs);
// The pair whose temperature is nearest to "TEMP" (35 when empty), the
// first of equals; -1 without pairs.
int PickTemperature(const std::vector<CDeratingPair>& pairs, const std::wstring& temp);
// The current a rating carries, in amperes: the number its shown label
// begins with ("2500 A", "JT32/3200 A"), else the integer value of its code.
int RatingAmperes(const std::wstring& code, const std::wstring& label);
// "%d A" of trunc(factor x rating) when both are above 0, else "".
std::wstring CurrentText(double factor, int rating);
// The item to select for a typed current: scanning the listed rating
// values from the last, the item after the first one below
// trunc(max(current, 1) / factor) (that item itself when it is the last,
// item 0 when none is below); -1 when the factor is not above 0.
int RatingForCurrent(const std::vector<int>& ratingValues, int current, double factor);
// Whether the housing colour option row shows, on a range that has it.
bool ShowsColourOption(int rating, int neutral);

} // namespace qlm::props
