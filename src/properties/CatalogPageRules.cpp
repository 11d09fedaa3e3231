/*
 * Decides which ratings and neutral options a run's catalogue page lists, and works out currents
 * from derating factors. The list functions return indices into the full code list, filtered by
 * range traits, stock state and the present choice; PickNeutral then finds an item within such a
 * result. Ratings and neutrals limit each other through one shared rule, so both lists stay
 * consistent where the range asks for it.
 */
#include "properties/CatalogPageRules.h"

#include "properties/PropWindowRules.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>

namespace qlm::props {

namespace {

// The "STOCK" value of a run ordered from stock.
constexpr int kFromStock = 1;

// Whether a rating carries a neutral option: the double neutral 6 goes with
// ratings 25 and 32, the clean earth 8 with rating 25, the others with all.
bool RatingCarriesNeutral(int rating, int neutral)
{
    if (neutral == 6)
        return rating == 25 || rating == 32;
    if (neutral == 8)
        return rating == 25;
    return true;
}

} // namespace

std::vector<int> ListedRatings(const CodeList& ratings, const CatalogState& state)
{
    const auto traits = RunPageTraitsOf(state.catalog);
    std::vector<int> listed;
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        const int rating = TextToInt(ratings[i].first);
        if (traits.ratingsFollowNeutral && !RatingCarriesNeutral(rating, state.neutral))
            continue;
        // A trait of 0 switches its test off, here and in the tests below.
        if (traits.stockLacksRating != 0 && rating == traits.stockLacksRating && state.stock == kFromStock)
            continue;
        if (traits.unlistedRating != 0 && rating == traits.unlistedRating)
            continue;
        listed.push_back(static_cast<int>(i));
    }
    return listed;
}

std::vector<int> ListedNeutrals(const CodeList& neutrals, const CatalogState& state)
{
    using BoundNeutrals = CRangeRunPageTraits::BoundNeutrals;
    const auto traits = RunPageTraitsOf(state.catalog);
    std::vector<int> listed;
    for (std::size_t i = 0; i < neutrals.size(); ++i) {
        const std::wstring& code = neutrals[i].first;
        const int option = TextToInt(code);
        // Compared as text, since the half neutral is no whole number.
        if (traits.halfNeutralMinRating != 0 && code == L"0.5" && state.rating < traits.halfNeutralMinRating)
            continue;
        // Options 6 and 8 are dropped either for the whole range or only where the present rating
        // doesn't carry them, depending on the trait.
        if ((option == 6 || option == 8) &&
            (traits.boundNeutrals == BoundNeutrals::kNotListed ||
             (traits.boundNeutrals == BoundNeutrals::kWithTheirRatings && !RatingCarriesNeutral(state.rating, option))))
            continue;
        if (traits.stockLacksNeutral != 0 && option == traits.stockLacksNeutral && state.stock == kFromStock)
            continue;
        listed.push_back(static_cast<int>(i));
    }
    return listed;
}

std::vector<int> NeutralsForRating(const CodeList& neutrals, const CatalogState& state)
{
    std::vector<int> listed;
    for (std::size_t i = 0; i < neutrals.size(); ++i) {
        const std::wstring& code = neutrals[i].first;
        // Unlike ListedNeutrals, this one asks neither the range nor the stock state: the half
        // neutral simply needs a rating above 25.
        if (code == L"0.5" && state.rating <= 25)
            continue;
        if (!RatingCarriesNeutral(state.rating, TextToInt(code)))
            continue;
        listed.push_back(static_cast<int>(i));
    }
    return listed;
}

int PickNeutral(const CodeList& neutrals, const std::vector<int>& listed, const std::wstring& stored)
{
    // Returns the position within listed, not the code's index: with listed {0, 2, 3} and a match
    // at code 2 the result is 1. Without a match "4" is tried, then the last item; an empty list
    // gives -1.
    for (std::size_t item = 0; item < listed.size(); ++item)
        if (neutrals[static_cast<std::size_t>(listed[item])].first == stored)
            return static_cast<int>(item);
    for (std::size_t item = 0; item < listed.size(); ++item)
        if (neutrals[static_cast<std::size_t>(listed[item])].first == L"4")
            return static_cast<int>(item);
    return static_cast<int>(listed.size()) - 1;
}

std::vector<CDeratingPair> UsedPairs(const std::vector<CDeratingPair>& pairs)
{
    std::vector<CDeratingPair> used;
    for (const CDeratingPair& pair : pairs) {
        // The first factor of zero or less ends the table, even if usable pairs follow it.
        if (pair.m_fFactor <= 0)
            break;
        used.push_back(pair);
    }
    return used;
}

int PickTemperature(const std::vector<CDeratingPair>& pairs, const std::wstring& temp)
{
    // With no temperature given, 35 is looked for.
    const int wanted = temp.empty() ? 35 : TextToInt(temp);
    int best = -1;
    int distance = 10000;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int d = std::abs(static_cast<int>(pairs[i].m_fTemperature) - wanted);
        // Strictly smaller, so of two equally near temperatures the earlier pair wins. No pairs
        // give -1.
        if (d < distance) {
            distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int RatingAmperes(const std::wstring& code, const std::wstring& label)
{
    const std::wstring shown = ShownRatingLabel(label);
    std::size_t at = 0;
    while (at < shown.size() && shown[at] == L' ')
        ++at;
    int amperes = 0;
    bool digits = false;
    // The limit on amperes stops the number after seven digits at most, well before an int could
    // overflow. A label without leading digits falls back to the code.
    for (; at < shown.size() && shown[at] >= L'0' && shown[at] <= L'9' && amperes < 1000000; ++at) {
        amperes = amperes * 10 + (shown[at] - L'0');
        digits = true;
    }
    return digits ? amperes : qlm::TextToInt(code);
}

std::wstring CurrentText(double factor, int rating)
{
    if (factor <= 0 || rating <= 0)
        return {};
    // Rounded down so as not to overstate the current: 0.9 times 63 is 56.7 and shows "56 A".
    return std::to_wstring(static_cast<int>(std::trunc(factor * rating))) + L" A";
}

int RatingForCurrent(const std::vector<int>& ratingValues, int current, double factor)
{
    if (factor <= 0)
        return -1;
    // The rating needed before derating: 50 A at a factor of 0.8 gives 62.5, cut to 62. A current
    // below 1 counts as 1.
    const int threshold = static_cast<int>(std::trunc(std::max(current, 1) / factor));
    const int count = static_cast<int>(ratingValues.size());
    // Expects ascending ratings. From the top down, the first one below the threshold marks its
    // upper neighbour as the answer: for 62 in {25, 40, 63, 100} that is item 2. If even the
    // largest is too small, it is returned anyway.
    for (int item = count - 1; item >= 0; --item)
        if (ratingValues[static_cast<std::size_t>(item)] < threshold)
            return item == count - 1 ? item : item + 1;
    return 0;
}

// True for whole options 6, 7 and 8 at rating 25 only.
bool ShowsColourOption(int rating, int neutral) { return rating == 25 && neutral > 5 && neutral <= 8; }

} // namespace qlm::props
