/*
 * Fills the linear form model with what the four families offer, from built-in tables and
 * configuration files in which the built-in values are recorded as defaults. LoadLinearConfig
 * first reads a value per range from the numbered family sections and ranks these into places. It
 * then reads a range section only for families whose range value is not 0, so the first pass has
 * to be complete before the second. The last five entries of an option row are tap-off groups and
 * go through the caller's tapOffFilter. LoadTapOffDefaults checks such groups against the rule
 * table.
 */
#include "pricing/linear/LinearConfigLoader.h"

#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/CPricingConfigFiles.h"

#include <array>
#include <algorithm>
#include <climits>
#include <cwctype>
#include <optional>
#include <string>

bool g_bLinConfigFirstLoad = true;

namespace {

using FamilyRow = std::array<int, 20>;
using OptionRow = std::array<int, 35>;

// Built-in family values of the range codes 0 to 11, by family.
constexpr std::array<std::array<int, 4>, 12> kFamilyRanges = {{
    {3, 5, 4, 0}, {4, 6, 5, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {0, 3, 2, 0}, {0, 0, 6, 0},
    {0, 0, 1, 0}, {0, 0, 0, 3}, {0, 0, 0, 4}, {0, 0, 0, 1}, {0, 4, 3, 0}, {0, 0, 0, 1},
}};

// Built-in values of entries 12 to 19 (arrangements and second-list variants).
constexpr std::array<std::array<int, 8>, 4> kFamilyChoices = {{
    {3, 1, 2, 0, 0, 0, 1, 2},
    {3, 1, 2, 0, 0, 0, 1, 2},
    {4, 1, 2, 3, 0, 0, 1, 2},
    {1, 2, 3, 4, 5, 0, 1, 2},
}};

// The range codes that allow each of entries 12 to 19.
constexpr std::array<std::array<int, 8>, 12> kChoiceAllowed = {{
    {1, 1, 1, 0, 0, 0, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 1}, {1, 1, 1, 0, 0, 0, 1, 1},
    {0, 1, 0, 0, 0, 0, 1, 1}, {1, 1, 0, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 0, 0, 1, 0},
    {1, 1, 1, 1, 1, 0, 1, 1}, {1, 1, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 0, 0, 0, 1, 0},
}};

// The built-in option rows by position: JT 0/3, JT 1, JT 2, JV 0/3, JV 1,
// JV 2, JS 1/3, JS 0/2, JH, JN, JB, JD, JBX.
constexpr std::array<std::array<int, 13>, 35> kOptionRows = {{
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 0 PACK
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 1 TRF
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},      // 2 TBL
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},      // 3 CBL
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},      // 4 CTRL
    {1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0},      // 5 TRANSP
    {0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1},      // 6
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},      // 7
    {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},      // 8
    {0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},      // 9
    {0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},      // 10
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},      // 11
    {0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},      // 12
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},      // 13 CPF
    {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},      // 14
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 15 PACK2
    {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 16 TBL2
    {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 17 CBL2
    {1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},      // 18 CAP
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 19 TRESS
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 20 CLINQ
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 21 CAP2
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 22 TRESS2
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 23 CLINQ2
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 16, 16, 0},   // 24 CHOIXTRAP
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},      // 25 TBLAK
    {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},      // 26 TRF1 / BARR
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 27 PACK1
    {3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 28
    {0, 0, 0, 0, 0, 2, 0, 2, 0, 2, 2, 2, 2},      // 29
    {0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0},      // 30
    {0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0},      // 31
    {0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0},      // 32
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // 33
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0},      // 34
}};

// This position alone keeps a code in its low byte; other positions read from the file hold the
// file value plus one.
constexpr int kChoiceTrap = 24;

// A range section: its name, its codes, its first option row and the
// range code its tap-off positions are filtered with (-1: none).
struct CRangeSection {
    const wchar_t* name;
    int codeA, codeB;
    int tapOffCode;
};
constexpr std::array<CRangeSection, 8> kSections = {{
    {L"JT", kRangeJTA, kRangeJTC, 0}, {L"JV", kRangeJVA, kRangeJVC, 2}, {L"JS", kRangeJSA, kRangeJSC, 4},
    {L"JH", kRangeJHF, -1, 5},        {L"JN", kRangeJNA, -1, 6},        {L"JB", kRangeJBA, kRangeJBB, 7},
    {L"JD", kRangeJDP, -1, -1},       {L"JBX", kRangeJBX, -1, -1},
}};

// Families can share a row: JT and JV put family 3 on the row of family 0, and JS gives families 0
// and 2 row 7, 1 and 3 row 6. If two sharing families are offered, the later one overwrites the
// row.
int SectionRow(std::size_t section, int family)
{
    switch (section) {
    case 0: return family % 3;
    case 1: return 3 + family % 3;
    case 2: return 6 + (family + 1) % 2;
    default: return static_cast<int>(section) + 5; // JH 8, JN 9, JB 10, JD 11, JBX 12
    }
}

// The key of a position in a section; empty when the position has none.
std::wstring PositionKey(int position, std::size_t section, int family)
{
    static constexpr std::array<const wchar_t*, 35> kKeys = {
        L"PACK", L"TRF",    L"TBL",    L"CBL",  L"CTRL",      L"TRANSP", L"",      L"",     L"",
        L"",     L"",       L"",       L"",     L"CPF",       L"",       L"PACK2", L"TBL2", L"CBL2",
        L"CAP",  L"TRESS",  L"CLINQ",  L"CAP2", L"TRESS2",    L"CLINQ2", L"CHOIXTRAP", L"TBLAK", L"TRF1",
        L"PACK1", L"",      L"",       L"",     L"",          L"",       L"",      L""};
    if (position == 2 && section == 3)
        return L"TBLAC";
    if (position == 26 && section != 0)
        return L"BARR";
    // Only JS for family 1 has a key here; elsewhere the position keeps its built-in value and the
    // file cannot change it.
    if (position == 5 && !(section == 2 && family == 1))
        return L"";
    return kKeys[static_cast<std::size_t>(position)];
}

std::wstring UpperCode(int range)
{
    std::wstring code = LinearRangeCode(range);
    for (wchar_t& c : code)
        c = static_cast<wchar_t>(std::towupper(c));
    return code;
}

// Whether a family key read from the ".cfg" is ignored.
bool FamilyKeyIgnored(int k, bool copper, bool apod)
{
    if (!copper && (k == kRangeJTC || k == kRangeJVC || (k == kRangeJSC && !apod)))
        return true;
    if (apod && (k == kRangeJVA || k == kRangeJVC || k == kRangeJHF))
        return true;
    return k == kRangeJDP || k == kRangeJBX;
}

// The places of one group of entries: distinct positive values take the
// places 1, 2, 3 ... in ascending order, equal values share the highest.
void Rank(const FamilyRow& values, FamilyRow& places, std::size_t first, std::size_t last)
{
    // Values 5, 2, 2, 0 get the places 3, 2, 2, 0: a place counts the positive values not above
    // its own, and 0 or a negative value gets no place.
    for (std::size_t t = first; t <= last; ++t) {
        int place = 0;
        if (values[t] > 0)
            for (std::size_t v = first; v <= last; ++v)
                if (values[v] > 0 && values[v] <= values[t])
                    ++place;
        places[t] = place;
    }
}

// The result is never below 1, since an entry of 0 means the option is off: 0 gives 1, 3 gives 4
// and -5 gives 1. INT_MAX is returned as it is, because adding 1 would overflow.
int PlusOne(int value) { return value >= INT_MAX ? INT_MAX : std::max(value + 1, 1); }

// The choice of tap-off units: the ".all" text of the built-in entry.
std::wstring ChoiceTrapDefault(std::size_t section, int builtIn)
{
    // This is the inverse of ApplyChoiceTrap: the file holds a small choice number, the entry a
    // code. JN writes 11 as 1 and JB writes 16 as 1, and ApplyChoiceTrap turns each back into the
    // same code.
    const int low = builtIn & 0xFF;
    if (section == 6) {
        constexpr std::array<int, 6> kCodes = {13, 14, 16, 25, 28, 31};
        for (std::size_t i = 0; i < kCodes.size(); ++i)
            if (kCodes[i] == low)
                return std::to_wstring(i + 1);
        return L"3";
    }
    const int first = section == 4 ? 11 : 16;
    return low == first ? L"1" : L"2";
}

// Puts the code for a choice number into the low byte of entry and leaves the higher bits alone.
// With no value JN keeps its built-in code, while JB falls to 11 and clears the height choice. For
// JB a 7 clears it too, but gives 16 like any value other than 2.
void ApplyChoiceTrap(std::size_t section, std::optional<int> value, int& entry, int& heightChoice)
{
    int low = entry & 0xFF;
    if (section == 4) { // JN
        if (value)
            low = *value == 2 ? 6 : 11;
    } else if (section == 5) { // JB
        if (!value) {
            low = 11;
            heightChoice = 0;
        } else {
            low = *value == 2 ? 11 : 16;
            if (*value == 7)
                heightChoice = 0;
        }
    } else if (section == 6 && value) { // JD
        switch (*value) {
        case 1: low = 13; break;
        case 2: low = 14; break;
        case 4: low = 25; break;
        case 5: low = 28; break;
        case 6: low = 31; break;
        default: low = 16; break;
        }
    }
    entry = (entry & ~0xFF) | low;
}

} // namespace

// Clears the five group values and puts back those a matching rule supports, so a group without a
// rule ends as 0. When all are 0 already, the answer is true without the table; when one is set
// and the table is missing, the groups stay cleared and the result is false.
bool LoadTapOffDefaults(const std::vector<CLinearTapOffRule>* rules, int rangeKind, int family, int* groups)
{
    bool any = false;
    for (int i = 0; i < 5; ++i)
        any = any || groups[i] != 0;
    if (!any)
        return true;
    std::array<int, 5> remembered{};
    for (std::size_t i = 0; i < 5; ++i) {
        remembered[i] = groups[i];
        groups[i] = 0;
    }
    if (!rules)
        return false;
    std::wstring key;
    if (rangeKind == 12)
        key = L"JBL";
    else
        key = std::wstring(L"J") + LinearRangeLetter(rangeKind) + L" ";
    const bool jbKd = rangeKind >= 7 && rangeKind <= 9;
    for (const CLinearTapOffRule& rule : *rules) {
        if (!DbfFieldMatches(rule.m_strProd, key) && !(jbKd && DbfFieldMatches(rule.m_strProd, L"JBKD")))
            continue;
        if (!rule.m_strParam.empty() && rule.m_strParam.find(L'L') == std::wstring::npos)
            continue;
        // m_nFct 1 to 100 gives slots 30 to 129, the ones that hold tap-off units; rules outside
        // that range do not count.
        const int slot = rule.m_nFct + 29;
        if (slot < 30 || slot > 129 || rule.m_strPos.size() < 2)
            continue;
        // The first character of the position is the group, "1" giving index 0 and "5" index 4.
        // Family 3 puts its rules on index 1 whatever the position says, except for range 12.
        int group = rule.m_strPos[0] - L'1';
        if (family == 3 && rangeKind != 12)
            group = 1;
        if (group >= 0 && group <= 4)
            groups[group] = remembered[static_cast<std::size_t>(group)];
    }
    return true;
}

void LoadLinearConfig(CLinearFormModel& model, CPricingConfigFiles& files, const CLinearConfigInput& input)
{
    model.m_bJbaHeightChoice = 1;
    model.m_bApod = input.apod ? 1 : 0;
    if (input.apod)
        SetLinearApodRanges(true);
    // Without a callback the groups keep the values they came with.
    const auto filter = [&input](int code, int family, int* groups) {
        if (input.tapOffFilter)
            input.tapOffFilter(code, family, groups);
    };

    // The family sections.
    std::array<FamilyRow, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const std::wstring section = std::to_wstring(i);
        FamilyRow& row = values[static_cast<std::size_t>(i)];
        for (int k = 0; k < 12; ++k) {
            const int builtIn = kFamilyRanges[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
            // A built-in 0 means the family does not have the range: no key is written or read and
            // the value stays 0.
            if (builtIn == 0)
                continue;
            const std::wstring key = UpperCode(k);
            files.WriteDefault(section, key, builtIn);
            std::optional<int> read = files.Read(section, key);
            if (FamilyKeyIgnored(k, input.copper, input.apod))
                read.reset();
            // A key that is absent or ignored counts as 0, not as the built-in value, and so takes
            // the range away from the family.
            row[static_cast<std::size_t>(k)] = read.value_or(0);
        }
        for (std::size_t m = 0; m < 8; ++m)
            row[12 + m] = kFamilyChoices[static_cast<std::size_t>(i)][m];
    }

    // Ranking.
    for (std::size_t i = 0; i < 4; ++i) {
        FamilyRow& places = model.m_nFamilyOrder[i];
        // The three groups are ranked apart, so each counts from 1: the values 1, 2, 3, 4, 5, 0
        // and 1, 2 of family 3 keep exactly those places.
        Rank(values[i], places, 0, 11);
        Rank(values[i], places, 12, 17);
        Rank(values[i], places, 18, 19);
        // A choice survives only if some range with a place allows it. Places are not closed up
        // afterwards: 3, 1, 2 losing its last entry becomes 3, 1, 0.
        for (std::size_t m = 0; m < 8; ++m) {
            bool allowed = false;
            for (std::size_t j = 0; j < 12 && !allowed; ++j) {
                int flag = kChoiceAllowed[j][m];
                if (m == 0 && i == 1 && (j == kRangeJVA || j == kRangeJVC))
                    flag = 0;
                allowed = places[j] != 0 && flag != 0;
            }
            if (!allowed)
                places[12 + m] = 0;
        }
        const auto anyIn = [&places](std::size_t first, std::size_t last) {
            for (std::size_t t = first; t <= last; ++t)
                if (places[t] != 0)
                    return true;
            return false;
        };
        // A family needs at least one place in each of the three groups. The flags are only
        // cleared here, so a complete family keeps whatever they held before.
        if (!anyIn(0, 11) || !anyIn(12, 17) || !anyIn(18, 19)) {
            model.m_bFamilyShown[i] = 0;
            model.m_bFamilyAvailable[i] = 0;
        }
    }

    // The range sections.
    for (std::size_t r = 0; r < kSections.size(); ++r) {
        const CRangeSection& range = kSections[r];
        for (int i = 0; i < 4; ++i) {
            const FamilyRow& family = values[static_cast<std::size_t>(i)];
            const bool offered = family[static_cast<std::size_t>(range.codeA)] != 0 ||
                                 (range.codeB >= 0 && family[static_cast<std::size_t>(range.codeB)] != 0);
            if (!offered)
                continue;
            const std::wstring section = std::wstring(range.name) + L"-" + std::to_wstring(i);
            const std::size_t row = static_cast<std::size_t>(SectionRow(r, i));
            OptionRow& dest = model.m_nRangeOptions[row];
            for (int p = 0; p < 35; ++p) {
                const int builtIn = kOptionRows[static_cast<std::size_t>(p)][row];
                int& entry = dest[static_cast<std::size_t>(p)];
                // An entry starts at its built-in value and keeps it when the position has no key.
                // A built-in 0 gets no key, so the file cannot switch such an option on.
                entry = builtIn;
                const std::wstring key = builtIn == 0 ? std::wstring() : PositionKey(p, r, i);
                if (key.empty())
                    continue;
                const bool choiceTrap = p == kChoiceTrap;
                // The file holds one less than the entry: a built-in 2 is written as 1, and
                // PlusOne makes it 2 again when read.
                files.WriteDefault(section, key, choiceTrap ? ChoiceTrapDefault(r, builtIn) : std::to_wstring(builtIn - 1));
                const std::optional<int> read = files.Read(section, key);
                // For an ordinary key, a missing value leaves the built-in one, except for CPF and
                // TRANSP, where it switches the option off.
                if (choiceTrap)
                    ApplyChoiceTrap(r, read, entry, model.m_bJbaHeightChoice);
                else if (read)
                    entry = PlusOne(*read);
                else if (key == L"CPF" || key == L"TRANSP")
                    entry = 0;
            }
            // Entries 30 to 34 are the five tap-off groups; the filter gets them in place, so it
            // has to run after the loop has filled the row.
            if (range.tapOffCode >= 0)
                filter(range.tapOffCode, i, &dest[30]);
            if (r == 5) {
                model.m_nJblTapOffs.fill(0);
                // The height choice travels as the fifth group, so that the filter for range 12
                // can change it along with the JBL groups, which are taken from indexes 1 to 3.
                // ApplyChoiceTrap has to settle the choice first, in the loop above.
                int groups[5] = {0, 0, 0, 0, model.m_bJbaHeightChoice};
                filter(12, i, groups);
                for (std::size_t k = 0; k < 3; ++k)
                    model.m_nJblTapOffs[k] = groups[k + 1];
                model.m_bJbaHeightChoice = groups[4];
            }
        }
    }
    // Called once, after the last default has been written and the last key read.
    files.Finish();
}
