/*
 * Keeps two lengths at or above their minima while they add up to the total. Correct repairs a
 * stored split, raising the total only when both minima do not fit; the other methods refuse a bad
 * value with the nearest bound and leave the split alone.
 */
#include "properties/CJointRules.h"

#include <algorithm>

// With minima 300 and 400, a split of 100 and 500 becomes 300 and 400, total 700, while 900 and
// 100 becomes 600 and 400 with the total kept.
bool CJointRules::Correct(Split& split, const Minima& minima)
{
    if (split.total >= minima.first + minima.second && split.first >= minima.first && split.second >= minima.second)
        return false;
    if (split.first < minima.first) {
        split.first = minima.first;
        split.second = std::max(minima.second, split.total - minima.first);
    }
    if (split.second < minima.second) {
        split.second = minima.second;
        split.first = std::max(minima.first, split.total - minima.second);
    }
    split.total = std::max(minima.first + minima.second, split.first + split.second);
    return true;
}

CJointRules::Outcome CJointRules::TypeFirst(Split& split, int first, const Minima& minima)
{
    if (first > split.total - minima.second)
        return {false, kFirstTooLarge, split.total - minima.second};
    if (first < minima.first)
        return {false, kFirstTooSmall, minima.first};
    split.first = first;
    split.second = split.total - first;
    return {};
}

CJointRules::Outcome CJointRules::TypeSecond(Split& split, int second, const Minima& minima)
{
    if (second > split.total - minima.first)
        return {false, kSecondTooLarge, split.total - minima.first};
    if (second < minima.second)
        return {false, kSecondTooSmall, minima.second};
    split.second = second;
    split.first = split.total - second;
    return {};
}

CJointRules::Outcome CJointRules::TypeTotal(Split& split, int total, const Minima& minima)
{
    if (total < minima.first + minima.second)
        return {false, kTotalTooSmall, minima.first + minima.second};
    // Keeps the proportion, multiplied in 64 bits against overflow. Going from 600 + 400 to a
    // total of 800 gives 480, but a second minimum of 400 then pulls the first length down to 400.
    const long long scaled = split.total > 0 ? static_cast<long long>(split.first) * total / split.total : 0;
    int first = static_cast<int>(std::clamp<long long>(scaled, minima.first, total));
    const int second = std::max(minima.second, total - first);
    first = total - second;
    split = {first, second, total};
    return {};
}
