/*
 * Maps a range kind and tap-off group to message numbers in two steps: GroupCaption finds the
 * group's caption and sub-list, and SubListItems gives the unit kinds of that sub-list.
 * GetElementCaptionId joins them, after settling which of the two APOD-dependent ranges applies.
 */
#include "pricing/linear/TapOffCaptions.h"

#include "pricing/linear/LinearRanges.h"

#include <array>
#include <utility>

namespace {

// The caption and sub-list of a group of a range kind.
std::pair<int, int> GroupCaption(int r, int g)
{
    const bool jt = r == 0 || r == 1 || r == 4;
    switch (g) {
    case 1:
        if (jt) return {32024, 1};
        if (r == 2 || r == 3) return {31053, 4};
        if (r == 5) return {31114, 5};
        if (r == 6) return {32066, 1};
        if (r >= 7 && r <= 9) return {32028, 7};
        if (r == 10) return {32025, 2};
        if (r == 12) return {32269, 0};
        break;
    case 2:
        if (jt) return {32025, 2};
        if (r == 5) return {31115, 6};
        if (r == 6) return {32067, 2};
        if (r == 10) return {32258, 8};
        if (r == 12) return {32270, 0};
        break;
    case 3:
        if (jt) return {32026, 30};
        if (r == 5) return {32026, 3};
        if (r == 6) return {32068, 3};
        if (r == 10) return {32261, 9};
        break;
    // Group 5 does not depend on the range kind.
    case 5:
        return {32422, 10};
    default:
        break;
    }
    return {0, 0};
}

// The unit kinds of a sub-list, from item 1.
std::pair<const int*, std::size_t> SubListItems(int subList)
{
    // The tables are static because the caller receives a pointer into them.
    static constexpr std::array<int, 2> k0 = {32271, 32272};
    static constexpr std::array<int, 7> k1 = {31056, 31057, 31058, 31142, 31143, 31144, 31157};
    static constexpr std::array<int, 1> k2 = {32025};
    static constexpr std::array<int, 3> k3 = {31054, 31055, 31095};
    static constexpr std::array<int, 3> k4 = {31039, 31040, 31096};
    static constexpr std::array<int, 2> k5 = {31116, 31117};
    static constexpr std::array<int, 2> k6 = {31118, 31119};
    static constexpr std::array<int, 4> k7 = {31128, 31129, 31130, 31133};
    static constexpr std::array<int, 2> k8 = {32259, 32260};
    static constexpr std::array<int, 3> k9 = {32262, 32263, 32264};
    static constexpr std::array<int, 2> k10 = {32423, 32424};
    static constexpr std::array<int, 4> k30 = {31153, 31154, 31155, 31156};
    switch (subList) {
    case 0: return {k0.data(), k0.size()};
    case 1: return {k1.data(), k1.size()};
    case 2: return {k2.data(), k2.size()};
    case 3: return {k3.data(), k3.size()};
    case 4: return {k4.data(), k4.size()};
    case 5: return {k5.data(), k5.size()};
    case 6: return {k6.data(), k6.size()};
    case 7: return {k7.data(), k7.size()};
    case 8: return {k8.data(), k8.size()};
    case 9: return {k9.data(), k9.size()};
    case 10: return {k10.data(), k10.size()};
    case 30: return {k30.data(), k30.size()};
    default: return {nullptr, 0};
    }
}

} // namespace

int GetElementCaptionId(int rangeKind, int group, int& item)
{
    int r = rangeKind;
    // Kinds 4 and 10 are interchangeable here: both read as 10 in APOD mode and as 4 otherwise,
    // whichever the caller passed.
    if (r == kRangeJSA || r == kRangeJSC)
        r = IsLinearApodMode() ? kRangeJSC : kRangeJSA;
    const auto [caption, subList] = GroupCaption(r, group);
    // The variable passed as item is overwritten with the sub-list number, so it must be set to 0
    // again before another heading is asked for.
    if (item == 0) {
        item = subList;
        // Range 7, group 1 gives caption 32028 with title 31131 above it. A group without a
        // caption still gets title 32268, so test the low 16 bits, not the whole result, for 0.
        const int title = subList == 7 ? 31131 : subList != 0 ? 31008 : 32268;
        return caption | (title << 16);
    }
    const auto [items, count] = SubListItems(subList);
    // Items count from 1: range 0, group 3 uses sub-list 30, where item 2 is 31154.
    if (item >= 1 && static_cast<std::size_t>(item) <= count)
        return items[item - 1];
    return caption;
}
