// The line page's rules that need no window: the group selections an edit
// starts with, the first values of a new line, what accepting the header
// changes, the group counts written into the counters on validation, and
// the length typed into the header.

#include "pricing/reference/CRefFormModel.h"

#include <algorithm>

namespace {

// The keys under which CommitGroupCounts asks for the count of each group.
constexpr int kFeedEdit = 1164;
constexpr int kSecondFeedEdit = 1165;
constexpr int kStraightEdit = 1169;
constexpr int kFillerEdit = 1170;
constexpr int kFixingEdit = 1171;
constexpr int kSpareEdit = 1172;
constexpr int kLumFixEdit = 1173;

// Wider than the JSA and JSC tests in this file, which leave out kRefKindJsa: options 30 and 31
// are not offered to that kind.
bool IsSSeriesLine(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC;
}

// Tries the candidates in order: one replaces the selection only when its
// value is strictly larger than the selection's.
void Prefer(int& selection, std::initializer_list<int> candidates, const int* values, int size)
{
    // An option outside the array counts as 0, and the strict comparison leaves a tie with the
    // earlier choice.
    auto value = [&](int option) { return option >= 0 && option < size ? values[option] : 0; };
    for (int candidate : candidates)
        if (value(candidate) > value(selection))
            selection = candidate;
}

} // namespace

void CRefFormModel::DeriveSelections(bool newLine)
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return;
    CRefConfig::OptionRow f{};
    std::copy_n(GetParamBlock(1), CRefConfig::kOptions, f.begin());
    auto& n = line.m_aCounters;
    const bool jdp = kind == kRefKindJDP;
    const bool jsaJsc = kind == kRefKindJSA || kind == kRefKindJSC;
    // The option row proposes a selection and the counters then correct it. If the row picks 4
    // while counter 3 holds 2 and counter 4 holds 0, the result is 3; with all counters at 0, the
    // row's choice stands.
    auto both = [&](int& selection, std::initializer_list<int> byRow, std::initializer_list<int> byCounter) {
        Prefer(selection, byRow, f.data(), CRefConfig::kOptions);
        Prefer(selection, byCounter, n.data(), CRefLine::kCounters);
    };

    m_nFeedSel = 0;
    Prefer(m_nFeedSel, {1}, f.data(), CRefConfig::kOptions);
    if (!jdp)
        Prefer(m_nFeedSel, {29}, f.data(), CRefConfig::kOptions);
    if (jsaJsc)
        Prefer(m_nFeedSel, {30, 31}, f.data(), CRefConfig::kOptions);
    Prefer(m_nFeedSel, {0, 1}, n.data(), CRefLine::kCounters);
    if (!jdp)
        Prefer(m_nFeedSel, {29, 28}, n.data(), CRefLine::kCounters);
    if (jsaJsc)
        Prefer(m_nFeedSel, {30, 31}, n.data(), CRefLine::kCounters);

    if (!jdp) {
        m_nStraightSel = 3;
        both(m_nStraightSel, {4, 5}, {3, 4, 5});
        m_nFillerSel = 6;
        both(m_nFillerSel, {7}, {6, 7});
        // The filler counter is set but the straight one is not, so the straight selection is
        // paired with the filler: 6 goes with 4, and 7 with 3.
        if (IsSSeriesLine(kind) && n[static_cast<std::size_t>(m_nStraightSel)] == 0 &&
            n[static_cast<std::size_t>(m_nFillerSel)] != 0)
            m_nStraightSel = m_nFillerSel == 6 ? 4 : 3;
        // The negative value is a mark that CommitGroupCounts respects: it leaves counter 8 alone
        // while it is below 0.
        if (newLine && (kind == kRefKindJBA || kind == kRefKindJBB) && f[8] == 1)
            n[8] = -1;
    } else {
        // For JDP lines, options 6 to 8 belong to the straight group, so the filler selection is a
        // fixed value here.
        m_nStraightSel = 3;
        both(m_nStraightSel, {4, 5, 6, 7, 8}, {3, 4, 5, 6, 7, 8});
        m_nFillerSel = 2;
    }
    m_nFixingSel = 9;
    both(m_nFixingSel, {10, 11, 12, 44}, {9, 10, 11, 12, 44});
    // CommitGroupCounts stores 0 in counter 44 for JDP lines, even when option 44 is selected. On
    // an existing line, four zeros in counters 9 to 12 are therefore the sign that it was chosen.
    if (jdp && !newLine && f[44] != 0 && std::all_of(n.begin() + 9, n.begin() + 13, [](int c) { return c == 0; }))
        m_nFixingSel = 44;
    m_nLumFixSel = 13;
    both(m_nLumFixSel, {14, 15}, {13, 14, 15});

    // Keeps just the bits that the option row also has: 3 with an option of 1 becomes 1.
    n[42] &= f[42];
    // Rebuilt last, so that the group counts take in the changes made to counters 8 and 42 above.
    m_groupCounts.clear();
    for (int option = 0; option <= 44; ++option)
        SetGroupCount(option, n[static_cast<std::size_t>(option)]);
}

void CRefFormModel::StartNewLine()
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return;
    const int* f = GetParamBlock(1);
    // A tie between options 45 and 46 gives variant 1; a line that already has a number keeps its
    // variant.
    if (kind != kRefKindJDP && line.m_nNumber == 0)
        line.m_nVariant = f[45] < f[46] ? 2 : 1;
    if (kind == kRefKindJDP)
        line.m_nSpacing = 50;
    // Reads the fixing selection, so DeriveSelections has to run before this method. The default
    // spacing of 300 comes down to 200, while a smaller one stays.
    if (kind == kRefKindJNA && m_nFixingSel == 10)
        line.m_nSpacing = std::min(line.m_nSpacing, 200);
    if (IsSSeriesLine(kind))
        line.m_aCounters[8] = f[8] > 3 ? 1 : 0;
}

// Returns whether filling the quantities gave a warning. The selections are derived anew first,
// and the rules below then correct them for the accepted rating, conductors and arrangement.
bool CRefFormModel::CommitHeader(int previousRating)
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return false;
    DeriveSelections(false);
    CRefConfig::OptionRow s{};
    std::copy_n(GetParamBlock(1), CRefConfig::kOptions, s.begin());
    if (kind == kRefKindJBA && m_nSpecialMode != 2) {
        if (line.m_nRating != 25 || line.m_nArrangement != 0) {
            m_nFillerSel = 7;
        } else {
            // The straight selection is settled first because the filler choice on the next line
            // depends on it: straight 5 forces filler 7.
            if (s[3] >= s[4] && s[3] >= s[5])
                m_nStraightSel = 3;
            m_nFillerSel = s[6] != 0 && m_nStraightSel != 5 ? 6 : 7;
            if (s[0] >= s[1])
                m_nFeedSel = 0;
        }
    }
    if (IsSSeriesLine(kind)) {
        // Option values 0 and 7 impose counter 8; any other value leaves it as it was.
        if (s[8] == 0)
            line.m_aCounters[8] = 0;
        else if (s[8] == 7)
            line.m_aCounters[8] = 1;
        // Applies only when the rating has just become 100, so a later commit at the same rating
        // does not switch feed 0 to 29 here.
        if (line.m_nRating == 100 && previousRating != 100 && m_nFeedSel == 0 && s[0] < s[29])
            m_nFeedSel = 29;
        if (line.m_nRating > 400 && (m_nFeedSel == 30 || m_nFeedSel == 31))
            m_nFeedSel = 0;
    }
    if (m_nSpecialMode == 2 && (kind == kRefKindJBA || kind == kRefKindJBB) && line.m_nConductors <= 1 &&
        m_nFeedSel == 1 && s[0] >= s[1])
        m_nFeedSel = 0;
    // The second fill runs even if the first has warned, because |= does not short-circuit as ||
    // would.
    bool warn = FillQuantities(0);
    if (m_nSpecialMode == 2)
        warn |= FillQuantities(5);
    return warn;
}

void CRefFormModel::CommitGroupCounts()
{
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return;
    const int* f = GetParamBlock(1);
    auto& n = line.m_aCounters;
    // The selected option takes the group's count and the others are zeroed. With feed 29 and a
    // count of 2, counters 0, 1 and 28 become 0 and counter 29 becomes 2.
    auto spread = [&](std::initializer_list<int> options, int selection, int edit) {
        for (int option : options)
            n[static_cast<std::size_t>(option)] = option == selection ? GroupCount(edit) : 0;
    };
    const bool jdp = kind == kRefKindJDP;
    spread({0, 1}, m_nFeedSel, kFeedEdit);
    if (!jdp)
        spread({28, 29}, m_nFeedSel, kFeedEdit);
    if (kind == kRefKindJSA || kind == kRefKindJSC)
        spread({30, 31}, m_nFeedSel, kFeedEdit);
    if (f[2] != 0)
        n[2] = GroupCount(kSecondFeedEdit);
    spread({3, 4, 5}, m_nStraightSel, kStraightEdit);
    spread({9, 10, 11, 12}, m_nFixingSel, kFixingEdit);
    // For JDP lines the count of option 44 is dropped; DeriveSelections finds that choice again
    // from the zeros in counters 9 to 12.
    n[44] = m_nFixingSel == 44 && !jdp ? GroupCount(kFixingEdit) : 0;
    if (!jdp) {
        spread({6, 7}, m_nFillerSel, kFillerEdit);
        spread({13, 14, 15}, m_nLumFixSel, kLumFixEdit);
        if ((kind == kRefKindJBA || kind == kRefKindJBB) && n[8] >= 0)
            n[8] = f[8] != 0 ? GroupCount(kSpareEdit) : 0;
    } else {
        spread({6, 7, 8}, m_nStraightSel, kStraightEdit);
    }
}

// Reduces typed text to what a length may hold and derives the values that depend on it. Only with
// jbx are a separator and decimals accepted, and only then are the decimals code and the number
// computed.
CRefFormModel::LengthInput CRefFormModel::FilterLength(const std::wstring& text, int caret, bool jbx)
{
    LengthInput input;
    input.caret = caret;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool keep = (c >= L'0' && c <= L'9') || (jbx && (c == L',' || c == L'.'));
        if (keep)
            input.text += c;
        else if (static_cast<int>(i) < caret)
            --input.caret;
    }
    const std::size_t separator = input.text.find_first_of(L",.");
    const std::wstring whole = input.text.substr(0, separator);
    long long value = 0;
    for (wchar_t c : whole) {
        value = value * 10 + (c - L'0');
        // Stopping here keeps a long run of digits from overflowing. The returned length is capped
        // at 9999, but the text keeps its digits.
        if (value > 9999)
            break;
    }
    const bool tooLong = value > 9999;
    input.length = static_cast<int>(std::min<long long>(value, 9999));
    if (!jbx)
        return input;
    int centimetres = 0;
    if (separator != std::wstring::npos && !tooLong) {
        std::wstring digits;
        for (std::size_t i = separator + 1; i < input.text.size() && digits.size() < 2; ++i)
            if (input.text[i] >= L'0' && input.text[i] <= L'9')
                digits += input.text[i];
        if (!digits.empty() && std::stoi(digits) != 0) {
            // The leading 1 preserves a zero in front: "05" gives code 105 and 5 centimetres,
            // while "5" gives code 15 and 50 centimetres. Decimals that are all zero leave the
            // code unset.
            input.decimalsCode = std::stoi(L"1" + digits);
            centimetres = digits.size() == 1 ? 10 * std::stoi(digits) : std::stoi(digits);
        }
    }
    // Whole steps of 153 centimetres, two for each: 12,5 gives 1250 / 153 = 8 and so 16. Below 153
    // centimetres the number is 0.
    input.number = 2 * ((input.length * 100 + centimetres) / 153);
    return input;
}
