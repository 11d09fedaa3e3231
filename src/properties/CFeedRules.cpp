/*
 * Holds the choices the feed page offers, worked out from plain values without touching a control
 * or an element. Sides and PackMode classify the element first, and their results steer which
 * arrangements, powers and rotations are possible. In the power and breaker lists, item data 0
 * marks the standard choice, which the page stores as an empty property. A breaker row carries its
 * code inside its text, so the function that writes the row and the one that reads it must agree
 * on the mark.
 */
#include "properties/CFeedRules.h"

#include "platform/base/TextFormat.h"
#include "ranges/JTBreakerFamilies.h"

#include <array>

namespace {

constexpr unsigned kFeedDown = 30038;
constexpr unsigned kFeedSide = 30039;
constexpr unsigned kFeedEnd = 30040;
constexpr unsigned kRulePackSwitchboard = 30076;
constexpr unsigned kPackTwoSided = 30212;

std::wstring RuleBefore(const std::wstring& text, wchar_t mark)
{
    const std::size_t at = text.find(mark);
    return at == std::wstring::npos ? text : text.substr(0, at);
}

// Gives an empty string when the mark is missing, whereas RuleBefore gives the whole text.
std::wstring RuleAfter(const std::wstring& text, wchar_t mark)
{
    const std::size_t at = text.find(mark);
    return at == std::wstring::npos ? std::wstring() : text.substr(at + 1);
}

struct Power {
    int kva;
    int rating;
};
// Pairs each power with the rating that makes it the standard. The order matters: Powers uses the
// position plus 1 as stored data and leaves off the last entry outside pack mode 2.
constexpr std::array<Power, 8> kPowers{{
    {630, 10}, {800, 12}, {1000, 16}, {1250, 20}, {1600, 25}, {2000, 32}, {2500, 40}, {3150, 50},
}};

// The sizes of the breaker models by family (the third family's sizes are
// its current in hundreds of amperes).
constexpr std::array<int, 8> kFirstSizes{10, 12, 16, 20, 25, 32, 40, 50};
constexpr std::array<int, 5> kSecondSizes{16, 20, 25, 32, 40};
constexpr std::array<int, 5> kThirdSizes{6, 8, 10, 12, 16};
// The third family's first model carries a letter after its size.
constexpr wchar_t kThirdFirstLetter = L'H';

std::wstring ThirdCurrent(int size)
{
    switch (size) {
    case 6:
        return L"630";
    case 8:
        return L"800";
    case 10:
        return L"1000";
    case 12:
        return L"1250";
    default:
        return L"1600";
    }
}

} // namespace

// Ports other than 2 and 3 leave all sides free and give 7. Ports 2 and 3 mirror each other: port
// 2 with a neighbour there gives 1, without one 2; port 3 with a neighbour gives 2, without one 1.
int CFeedRules::Sides(int entryPort, bool neighbourAt2, bool neighbourAt3)
{
    int side = 2;
    if (entryPort == 2)
        side = neighbourAt2 ? 0 : 1;
    else if (entryPort == 3)
        side = neighbourAt3 ? 1 : 0;
    int sides = 0;
    if (side == 0 || side == 2)
        sides |= 1;
    if (side == 1 || side == 2)
        sides |= 2;
    if (side == 2)
        sides |= 4;
    return sides;
}

int CFeedRules::PackMode(const CRangeElementPageTraits& traits, int subtype)
{
    if (!traits.feedPacks)
        return 0;
    if (subtype == 20)
        return 2;
    return subtype == 4 ? 1 : 0;
}

std::vector<CFeedRules::Item> CFeedRules::Arrangements(int kind, int sides, int packMode, bool typeZero,
                                                      bool entryPort23,
                                                      const std::function<std::wstring(unsigned)>& text)
{
    std::vector<Item> items;
    // One row for a transformer and none for a switchboard, whatever the sides. The text has the
    // form "label:a/b", and the entry port decides between the two parts after the colon.
    if (packMode == 2) {
        if (kind == kTransformer) {
            const std::wstring all = RuleAfter(text(kPackTwoSided), L':');
            items.push_back({entryPort23 ? RuleAfter(all, L'/') : RuleBefore(all, L'/'), 0});
        }
        return items;
    }
    const bool switchboard = kind == kSwitchboard;
    if (kind != kNone && (sides & 1) != 0) {
        if (packMode != 0 && switchboard) {
            const std::wstring pack = text(kRulePackSwitchboard);
            items.push_back({RuleBefore(pack, L'/'), 0});
            // The second row stores 3 and not 1, because 1 is the side arrangement that may follow
            // it in the same list.
            items.push_back({RuleAfter(pack, L'/'), 3});
        } else {
            items.push_back({text(kFeedDown), 0});
        }
    }
    if (switchboard && (sides & 2) != 0)
        items.push_back({text(kFeedSide), 1});
    // Offered only when all sides are free, on a start element that is not a pack unit.
    if (switchboard && packMode == 0 && (sides & 4) != 0 && typeZero)
        items.push_back({text(kFeedEnd), 2});
    return items;
}

// Calibres missing from the table are first moved to a listed rating: 13 becomes 12, so 800 KVA is
// the standard. Calibre 63 becomes 50 in pack mode 2 but 40 otherwise, since the 3150 KVA row is
// then left out.
std::vector<CFeedRules::Item> CFeedRules::Powers(int calibre, int packMode)
{
    int rating = calibre;
    if (calibre == 8)
        rating = 10;
    else if (calibre == 13)
        rating = 12;
    else if (calibre == 63 || calibre == 50)
        rating = packMode == 2 ? 50 : 40;
    std::vector<Item> items;
    const std::size_t count = packMode == 2 ? kPowers.size() : kPowers.size() - 1;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back({qlm::FormatText(L"%d KVA", kPowers[i].kva),
                         kPowers[i].rating == rating ? 0 : static_cast<int>(i) + 1});
    return items;
}

// A pending 2 resets the rotation, a pending 1 turns it, and anything else keeps it. Packs turn by
// two steps, so 0 and 2 alternate. Arrangement 2 passes over rotation 2 and runs 0, 1, 3, 0.
int CFeedRules::Rotation(int current, int pending, bool pack, int arrangement)
{
    if (pending == 2)
        return 0;
    if (pending != 1)
        return current & 3;
    if (pack)
        return (current + 2) & 3;
    if (arrangement == 2 && current == 1)
        return 3;
    return (current + 1) & 3;
}

std::vector<CFeedRules::Breaker> CFeedRules::Breakers(bool second, int arrangement, const std::wstring& standard,
                                                      bool fixed)
{
    const std::wstring suffix = fixed ? L"_F" : L"_D";
    std::vector<Breaker> models;
    auto add = [&](int family, int size, bool last, bool first) {
        // The second kind loses the largest size of every family in arrangement 0, so the first
        // family ends at 40 instead of 50.
        if (second && arrangement == 0 && last)
            return;
        // The first kind gets no third family and no size 16 of the second, which leaves 8 + 4 =
        // 12 models.
        if (!second && (family == 3 || (family == 2 && first)))
            return;
        std::wstring code = std::wstring(kJTBreakerFamilies[static_cast<std::size_t>(family - 1)].m_code) +
                            qlm::FormatText(L"%02d", size);
        std::wstring label = family == 3 ? std::wstring(kJTBreakerFamilies[2].m_code) + ThirdCurrent(size)
                                         : std::wstring(kJTBreakerFamilies[static_cast<std::size_t>(family - 1)].m_label) +
                                               qlm::FormatText(L"%02d", size);
        if (family == 3 && first) {
            code += kThirdFirstLetter;
            label += kThirdFirstLetter;
        }
        // Compared without the suffix, so a model counts as the standard in either mounting.
        const int data = code.substr(0, 4) == standard.substr(0, 4) ? 0 : 1;
        models.push_back({label, code + suffix, data});
    };
    for (std::size_t i = 0; i < kFirstSizes.size(); ++i)
        add(1, kFirstSizes[i], i + 1 == kFirstSizes.size(), i == 0);
    for (std::size_t i = 0; i < kSecondSizes.size(); ++i)
        add(2, kSecondSizes[i], i + 1 == kSecondSizes.size(), i == 0);
    for (std::size_t i = 0; i < kThirdSizes.size(); ++i)
        add(3, kThirdSizes[i], i + 1 == kThirdSizes.size(), i == 0);
    return models;
}

// The code travels in the row text behind a ">", after 63 spaces. BreakerCode cuts at the first
// ">", so a label must not contain one.
std::wstring CFeedRules::BreakerText(const Breaker& breaker)
{
    return breaker.label + std::wstring(63, L' ') + L">" + breaker.code;
}

std::wstring CFeedRules::BreakerCode(const std::wstring& text) { return RuleAfter(text, L'>'); }
