/*
 * Decides which extra-material categories a line offers and which entries each category holds.
 * RefExtraCategoriesFor gathers category numbers by kind, adjusts them for the special modes and
 * then builds the list in one fixed order; such a number is what RefMaterialEntries takes to
 * return its table. Mode 1 bypasses the kinds in both functions and looks at the variant alone.
 * The last two functions are plain calculations on their arguments: the prefix of an entry's text
 * and a quantity that follows from another one.
 */
#include "pricing/reference/RefExtraMaterial.h"

#include "platform/base/TextFormat.h"
#include "pricing/reference/RefProducts.h"

#include <algorithm>

namespace {

// Indexed by category number, not by place in the list; the kinds can override a name through
// renamed.
constexpr unsigned kNames[7] = {32083, 32084, 32085, 32086, 32087, 32112, 32400};
// The order in which categories are listed: 6 comes right after 2, ahead of 3, 4 and 5.
constexpr int kOrder[7] = {0, 1, 2, 6, 3, 4, 5};
constexpr int kHeading = -1;

// These four kinds share the entries of categories 0, 2, 4 and 6; categories 1 and 5 tell them
// apart.
bool IsS(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsc || kind == kRefKindJsa || kind == kRefKindJSC;
}

} // namespace

CRefExtraCategories RefExtraCategoriesFor(const CRefExtraLine& line, int mode)
{
    CRefExtraCategories out;
    std::vector<int> offered;
    std::vector<std::pair<int, unsigned>> renamed;
    const int k = line.m_nKind;
    const bool e55 = line.m_nE55 == 1;
    // Variant 2 gets categories 2 and 3, variants from 10 up also get 4, and the others get 2
    // alone. The default entry keeps its initial value.
    if (mode == 1) {
        out.list.push_back({2, 32212});
        if (line.m_nVariant == 2 || line.m_nVariant >= 10)
            out.list.push_back({3, 32215});
        if (line.m_nVariant >= 10)
            out.list.push_back({4, 32216});
        return out;
    }
    // A place in the finished list, not a category number, so it has to be reconsidered whenever
    // the offered set changes.
    int defaultEntry = 1;
    switch (k) {
    case kRefKindJDP:
        offered = e55 ? std::vector<int>{5} : line.m_nVariant >= 2 ? std::vector<int>{0, 1, 5} : std::vector<int>{1, 5};
        renamed.push_back({0, 32201});
        // Category 5 is the default either way: it stands at place 1 of {1, 5} and at place 2 of
        // {0, 1, 5}.
        defaultEntry = line.m_nVariant < 2 ? 1 : 2;
        break;
    case kRefKindJBA:
    case kRefKindJBB:
        offered = e55 ? std::vector<int>{6} : std::vector<int>{0, 1, 2, 6, 4, 5};
        defaultEntry = 3;
        break;
    case kRefKindJNA:
        offered = e55 ? std::vector<int>{2, 6} : std::vector<int>{1, 2, 6, 5};
        break;
    case kRefKindJSA:
        if (e55)
            offered = line.m_bSpecialAccessory ? std::vector<int>{1, 2, 6} : std::vector<int>{2, 6};
        else
            offered = {0, 2, 6, 4, 5};
        // Category 1 is appended last but listed after 0, as kOrder sets the final order. That
        // moves category 2 from place 1 to place 2, which the default below follows.
        if (line.m_bSpecialAccessory) {
            if (!e55)
                offered.push_back(1);
            renamed.push_back({1, 32416});
        }
        defaultEntry = line.m_bSpecialAccessory ? 2 : 1;
        break;
    case kRefKindJSC:
        offered = e55 ? std::vector<int>{2, 6} : std::vector<int>{0, 2, 6, 5};
        break;
    case kRefKindJsc:
        offered = e55 ? std::vector<int>{2} : std::vector<int>{0, 2, 4};
        break;
    case kRefKindJsa:
        offered = e55 ? std::vector<int>{2} : std::vector<int>{0, 2, 4, 5};
        break;
    case kRefKindJBX:
        offered = {5};
        defaultEntry = 0;
        break;
    default:
        break;
    }
    if (e55)
        defaultEntry = 0;
    const bool jbaJbb = k == kRefKindJBA || k == kRefKindJBB;
    auto remove = [&offered](int category) { offered.erase(std::remove(offered.begin(), offered.end(), category), offered.end()); };
    // Special mode 1 on JBA, or 2 on JBA and JBB, drops categories 1 to 4 and makes sure 0 is
    // there; mode 2 also ensures 5. Category 6 survives, so JBA in mode 2 lists 0, 6, 5 whether or
    // not e55 is set.
    if ((line.m_nSpecialMode == 1 && k == kRefKindJBA) || (line.m_nSpecialMode == 2 && jbaJbb)) {
        for (int c : {1, 2, 3, 4})
            remove(c);
        if (std::find(offered.begin(), offered.end(), 0) == offered.end())
            offered.push_back(0);
        if (line.m_nSpecialMode == 2 && std::find(offered.begin(), offered.end(), 5) == offered.end())
            offered.push_back(5);
        renamed.clear();
        defaultEntry = 0;
    }
    if (line.m_nSpecialMode == 2 && (k == kRefKindJSA || k == kRefKindJSC) && !e55)
        remove(5);
    remove(3);
    // Walking kOrder makes the list independent of the order in which categories were gathered.
    for (int category : kOrder) {
        if (std::find(offered.begin(), offered.end(), category) == offered.end())
            continue;
        unsigned name = kNames[category];
        for (const auto& [c, message] : renamed)
            if (c == category)
                name = message;
        out.list.push_back({category, name});
    }
    // An empty list is handled apart because its upper bound would be -1, below the lower bound,
    // which std::clamp does not allow.
    out.defaultEntry = out.list.empty() ? 0 : std::clamp(defaultEntry, 0, static_cast<int>(out.list.size()) - 1);
    return out;
}

// Entries are returned for some pairs that RefExtraCategoriesFor does not offer, such as category
// 6 for jsc, so the category should come from that list.
std::vector<CRefMaterialEntry> RefMaterialEntries(const CRefExtraLine& line, int mode, int category)
{
    const int k = line.m_nKind;
    const bool jbaJbb = k == kRefKindJBA || k == kRefKindJBB;
    const int special = line.m_nSpecialMode;
    using E = std::vector<CRefMaterialEntry>;
    if (mode == 1) {
        switch (category) {
        case 2: return E{{0, 31022, 0, 0}, {1, 32212, kHeading, 0}, {2, 1, 24, 1}, {3, 3, 25, 1}, {4, 5, 26, 1}};
        case 3: {
            E e{{0, 31022, 0, line.m_nVariant < 10 ? 2 : 1}};
            // The extra entries of variants 10 and 11 push the heading to number 3 and the six
            // labels to 4 to 9; for other variants the heading is 1 and the labels are 2 to 7.
            int next = 1;
            if (line.m_nVariant == 10) {
                e.push_back({1, 32213, 28, 0});
                next = 3;
            } else if (line.m_nVariant == 11) {
                e.push_back({1, 32214, 29, 0});
                e.push_back({2, 32213, 28, 2});
                next = 3;
            }
            e.push_back({next, 32215, kHeading, 0});
            const int labels[6] = {2, 3, 4, 5, 7, 9};
            for (int i = 0; i < 6 && next + 1 + i <= 9; ++i)
                e.push_back({next + 1 + i, labels[i], 30 + i, 1});
            return e;
        }
        case 4: return E{{0, 31022, 0, 3}, {1, 32216, kHeading, 0}, {2, 1, 36, 1}};
        default: return {};
        }
    }
    switch (category) {
    case 0:
        // The special-mode tests must stay ahead of the plain kind tests, which would match the
        // same lines and return the ordinary table.
        if (k == kRefKindJBA && special == 1)
            return E{{0, 31033, 0, 0}, {1, 32088, 16, 10}};
        if (jbaJbb && special == 2)
            return E{{0, 31036, 0, 0}, {1, 32096, 16, 10}, {3, 32097, 17, 10}};
        if (k == kRefKindJBA)
            return E{{0, 264, 0, 0}, {1, 32088, 16, 0}};
        if (k == kRefKindJBB)
            return E{{0, 31027, 0, 0}, {1, 32088, 16, 0}, {2, 32232, 25, 2}};
        if (IsS(k))
            return E{{0, 31014, 0, 0}, {1, 32100, 16, 0}, {2, 32101, 17, 2}};
        if (k == kRefKindJDP)
            return E{{0, line.m_nVariant == 10 ? 31023 : 31061, 0, 0},
                     {1, 32219, 23, 0},
                     {2, 32218, 22, 0},
                     {4, 32217, 21, 0},
                     line.m_nVariant == 10 ? CRefMaterialEntry{6, 32214, 29, 0} : CRefMaterialEntry{6, 32213, 28, 0}};
        return {};
    case 1:
        if (jbaJbb)
            return E{{0, 31007, 0, 0}, {1, 32089, kHeading, 0}, {2, 32090, 17, 1}, {3, 32091, 18, 1},
                     {4, 32092, 19, 1}, {6, 32094, 20, 0}};
        if (k == kRefKindJNA)
            return E{{0, 31013, 0, 0}, {1, 32089, kHeading, 0}, {2, 32091, 16, 1}, {3, 32092, 17, 1},
                     {4, 32093, 18, 1}, {5, 32090, 19, 1}, {7, 32098, 26, 0}, {8, 32098, kHeading, 0}};
        if (k == kRefKindJDP)
            return E{{0, 31024, 0, 0}, {1, 32089, kHeading, 0}, {2, 32090, 16, 1}, {3, 32091, 17, 1}, {4, 32092, 18, 1}};
        if (k == kRefKindJSA || k == kRefKindJSC)
            return E{{0, 31064, 0, 0}, {1, 32417, kHeading, 0}, {2, 32013, 40, 1}, {3, 32014, 41, 1},
                     {5, 32418, kHeading, 0}, {6, 0, 33, 1}, {7, 0, 34, 1}, {8, 0, 35, 1}};
        return {};
    case 2:
        if (jbaJbb)
            return E{{0, k == kRefKindJBA ? 31008 : 31028, 0, 0}, {1, 32095, kHeading, 0}, {2, 32096, 21, 1}, {3, 32097, 22, 1}};
        if (k == kRefKindJNA)
            return E{{0, 31011, 31017, 0}, {1, 32109, 20, 10}, {3, 32110, 21, 0}, {5, 32289, 23, 0}};
        if (IsS(k))
            return E{{0, k == kRefKindJSC ? 31066 : 31015, 31018, 0}, {1, 32104, 18, 10}, {3, 32102, 19, 0},
                     {4, 32103, 20, 0}, {6, 32106, 21, 0}};
        return {};
    case 4:
        if (jbaJbb)
            return E{{0, 31010, 0, 0}, {1, 32099, 24, 0}};
        // Tested before the general case below, which also accepts special mode 2.
        if (IsS(k) && special == 2)
            return E{{0, 31034, 0, 0}, {1, 32108, 24, 0}, {3, 32107, 25, 0}};
        if (IsS(k))
            return E{{0, 31016, 0, 0}, {1, 32178, 23, 0}};
        return {};
    case 5:
        if (k == kRefKindJSA || k == kRefKindJSC)
            return E{{0, k == kRefKindJSC ? 31067 : 31021, 0, 0}, {1, 32293, kHeading, 0}, {2, 32294, 26, 1},
                     {3, 32295, 27, 1}, {5, 32290, 43, 0}, {7, 32415, 39, 0}, {9, 32105, 22, 0}};
        if (k == kRefKindJsa)
            return E{{0, 31042, 0, 0}, {1, 32105, 22, 0}};
        if (k == kRefKindJNA)
            return E{{0, 31053, 0, 0}, {1, 32290, 43, 0}};
        if (k == kRefKindJDP)
            return E{{0, 31025, 0, 0}, {1, 32220, 19, 10}, {3, 32221, 20, 10}, {5, 32290, 43, 0}};
        // Again the special mode comes first; other modes fall through to the ordinary JBA and JBB
        // entries.
        if (jbaJbb && special == 2)
            return E{{0, 31037, 0, 0}, {1, 32098, 18, 10}, {3, 32099, 19, 10}};
        if (jbaJbb)
            return E{{0, 31038, 0, 0}, {1, 32166, 26, 0}, {3, 32290, 43, 0}};
        if (k == kRefKindJBX)
            return E{{0, 31054, 0, 0}, {1, 32279, 16, -1}, {2, 32280, 17, -1}, {3, 32281, 18, -1}};
        return {};
    case 6:
        if (jbaJbb)
            return E{{0, 31052, 0, 0}, {1, 32408, 39, 10}, {2, 32070, kHeading, 14}, {3, 32409, 40, 10},
                     {5, 32111, 23, 10}, {6, 32070, kHeading, 13}};
        if (k == kRefKindJNA)
            return E{{0, 31051, 0, 0}, {1, 32403, 37, 10}, {2, 32404, kHeading, 13}, {4, 32405, 38, 10},
                     {6, 32410, 22, 0}, {7, 32070, kHeading, 3}};
        // The rating picks the text of the last entry: 400 still gets 32406, 500 gets 32407.
        if (IsS(k))
            return E{{0, 31050, 0, 0}, {1, 32402, 37, 10}, {2, 32404, kHeading, 13},
                     {4, line.m_nRating > 400 ? 32407 : 32406, 38, 10}};
        return {};
    default:
        return {};
    }
}

std::wstring RefMaterialPrefix(int style, int number)
{
    // Only the last digit counts: style 10 is numbered like 0 (number 3 gives " 3-  "), 13 behaves
    // like 3 and has no prefix. The remainder of -1 is -1, so it has none either.
    switch (style % 10) {
    case 0: return qlm::FormatText(L"%2d-  ", number);
    case 1: return L"          - ";
    case 2: return L"      ";
    default: return {};
    }
}

// Zero and negative values of v are handed back unchanged.
int RefFollowUpQuantity(int v, int fixQuantity, int length, int spacing)
{
    if (v <= 0)
        return v;
    // Integer division cuts the result. With v = 10, a fixQuantity of 2 and a length of 20 give 60
    // / 20 = 3; without a fixQuantity, a spacing of 150 gives 3000 / 150 + 1 = 21. A zero divisor
    // gives 0.
    long long result = 0;
    if (fixQuantity != 0)
        result = length != 0 ? static_cast<long long>(v) * fixQuantity * 3 / length : 0;
    else
        result = spacing != 0 ? static_cast<long long>(v) * 300 / spacing + 1 : 0;
    // Bounded while still 64-bit, so a large result becomes 9999 instead of being cut by the
    // narrowing.
    return static_cast<int>(std::clamp(result, 0LL, 9999LL));
}
