/*
 * Decides what the tap-off selection dialog shows and what mask a chosen row carries, from the
 * range kind, the kind and the catalogue rows. Two constant tables give the message numbers of
 * kind buttons and variant items. ButtonRows spreads the matching rows over the unit buttons, and
 * ButtonText, WideButton and ButtonTip then describe a single button, so they must agree with it
 * on the special layout of kind 7 in range JS. The functions keep no state; language texts come in
 * through the caller's TextSource.
 */
#include "properties/TapOffDlgRules.h"

#include "services/CLanguageUi.h"
#include "platform/base/NumberText.h"
#include "properties/CTapOffRowReader.h"

#include <algorithm>
#include <climits>

namespace tapoff {

namespace {

// Indexed by range kind, then by kind less one; 0 marks a kind without a button. Range kind 2 with
// kind 6 gives 31145.
constexpr int kKindTexts[6][8] = {
    {32024, 32025, 32026, 32052, 32053, 32422, 32432, 32433},
    {32025, 32258, 32261, 32026, 0, 0, 0, 0},
    {32024, 32025, 32026, 32053, 32421, 31145, 0, 0},
    {31158, 31159, 0, 0, 0, 0, 0, 0},
    {31114, 31115, 32026, 0, 0, 0, 0, 0},
    {32066, 32067, 32068, 32069, 32422, 0, 0, 0},
};

// Makes a set as a bit mask, so Bits({0, 2, 5}) is 1 + 4 + 32 = 37. Values must stay within 0 to
// 31, the width of the shift.
constexpr unsigned Bits(std::initializer_list<int> values)
{
    unsigned bits = 0;
    for (int v : values)
        bits |= 1u << v;
    return bits;
}
constexpr unsigned kAny = ~0u;

// One entry of the variant labels: for the variant, the kinds and the
// range kinds it names, its message. Later entries override earlier ones.
struct CLabelEntry {
    int variant;
    unsigned kinds;
    unsigned ranges;
    int id;
};

// Order matters: the catch-all row of a variant must stand before its special rows. Variant 4 with
// kind 3 in range kind 0 first takes 31142 and then 31156, which stays. Variants 1, 2, 3 and 7
// have no catch-all, so a combination not listed for them keeps kUnknownLabel.
constexpr CLabelEntry kLabels[] = {
    {0, kAny, kAny, kEmptyLabel},
    {0, Bits({5}), Bits({2}), 31119},
    {1, Bits({1}), Bits({0, 2, 5}), 31056},   {1, Bits({1}), Bits({4}), 31116},
    {1, Bits({2}), Bits({1}), 32259},         {1, Bits({2}), Bits({4}), 31118},
    {1, Bits({2}), Bits({5}), 32076},         {1, Bits({3}), Bits({0}), 31153},
    {1, Bits({3}), Bits({2, 4}), 31054},      {1, Bits({3}), Bits({1}), 32262},
    {1, Bits({4}), Bits({5}), 32055},         {1, Bits({5}), Bits({2}), 31118},
    {1, Bits({5}), Bits({5}), 32423},         {1, Bits({6}), Bits({0}), 32423},
    {1, Bits({6}), Bits({2}), 31054},         {1, Bits({7}), Bits({0}), 32434},
    {1, Bits({1, 2}), Bits({3}), 31160},      {1, Bits({3, 4}), Bits({3}), 31166},
    {2, Bits({1}), Bits({0, 2, 5}), 31057},   {2, Bits({1}), Bits({4}), 31117},
    {2, Bits({2}), Bits({1}), 32260},         {2, Bits({2}), Bits({4}), 31119},
    {2, Bits({2}), Bits({5}), 32077},         {2, Bits({3}), Bits({0}), 31154},
    {2, Bits({3}), Bits({2, 4}), 31055},      {2, Bits({3}), Bits({1}), 32263},
    {2, Bits({4}), Bits({5}), 32056},         {2, Bits({5}), Bits({2}), 31119},
    {2, Bits({5}), Bits({5}), 32424},         {2, Bits({6}), Bits({0}), 32424},
    {2, Bits({6}), Bits({2}), 31116},         {2, Bits({7}), Bits({0}), 32435},
    {2, Bits({1, 2}), Bits({3}), 31161},      {2, Bits({3, 4}), Bits({3}), 31167},
    {3, Bits({1}), Bits({0, 2, 5}), 31058},   {3, Bits({3}), Bits({0}), 31155},
    {3, Bits({3}), Bits({2, 4}), 31095},      {3, Bits({3}), Bits({1}), 32264},
    {3, Bits({4}), Bits({5}), 32057},         {3, Bits({6}), Bits({2}), 31146},
    {3, Bits({7}), Bits({0}), 32436},         {3, Bits({1, 2}), Bits({3}), 31162},
    {3, Bits({3, 4}), Bits({3}), 31168},
    {4, kAny, kAny, 31142},                   {4, Bits({3}), Bits({0}), 31156},
    {4, Bits({6}), Bits({2}), 31147},         {4, Bits({1, 2}), Bits({3}), 31163},
    {4, Bits({3, 4}), Bits({3}), 31169},
    {5, kAny, kAny, 31143},                   {5, Bits({6}), Bits({2}), 31148},
    {5, Bits({3, 4}), Bits({3}), 31170},
    {6, kAny, kAny, 31144},                   {6, Bits({6}), Bits({2}), 31152},
    {6, Bits({3, 4}), Bits({3}), 31171},
    {7, Bits({6}), Bits({2}), 32421},         {7, Bits({1}), Bits({0}), 31157},
};

// The one layout in which button 4 is set apart for the row that fits any variant.
bool Kind7Layout(int rangeKind, int kind) { return rangeKind == CTapOffRowReader::rangeJS && kind == 7; }

// The integer after a marker in text, when the marker is followed by one.
bool NumberAfter(const std::wstring& text, std::wstring_view marker, std::size_t from, int& number,
                 std::size_t* end = nullptr)
{
    // Only the first marker at or after from is tried; if no number follows it the result is
    // false, and number and end stay untouched.
    const std::size_t at = text.find(marker, from);
    if (at == std::wstring::npos)
        return false;
    std::size_t used = 0;
    const long value = qlm::ParseLongPrefix(std::wstring_view(text).substr(at + marker.size()), &used);
    if (used == 0)
        return false;
    number = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
    // The parser counts from behind the marker, so the marker's own position and length are added
    // to give an index into text.
    if (end)
        *end = at + marker.size() + used;
    return true;
}

// Puts numbers into a message: "%1", "%2", and for texts written with
// "%d" placeholders those in order.
std::wstring WithNumbers(std::wstring text, std::initializer_list<int> numbers)
{
    // The list must hold one or two numbers: an empty one would be read past its end, and a third
    // would reach only the "%d" loop.
    if (numbers.size() == 1)
        CLanguageUi::FormatMessageD(text, *numbers.begin());
    else
        CLanguageUi::FormatMessageDD(text, *numbers.begin(), *(numbers.begin() + 1));
    // Each pass replaces the first "%d" still left, so the numbers fill the placeholders in order
    // and surplus numbers are dropped.
    for (int number : numbers) {
        const std::size_t at = text.find(L"%d");
        if (at == std::wstring::npos)
            break;
        text.replace(at, 2, qlm::FormatInt(number));
    }
    return text;
}

void RemoveColons(std::wstring& text) { std::erase(text, L':'); }

// Builds the button text from markers in the row's type. "TYP2 ICC50>30" gives n = 2, c = 50 and m
// = 30; a marker that is absent or has no number leaves its part out, and without both parts the
// result is empty.
std::wstring HighCurrentText(const std::wstring& type, const TextSource& texts)
{
    std::wstring result;
    int n = 0;
    if (NumberAfter(type, L"TYP", 0, n)) {
        result = WithNumbers(texts(32426), {n});
        RemoveColons(result);
    }
    int c = 0;
    std::size_t end = 0;
    if (NumberAfter(type, L"ICC", 0, c, &end)) {
        int m = 0;
        // The search starts behind the ICC number, so a ">" standing earlier in the type is not
        // taken for the second value.
        if (!NumberAfter(type, L">", end, m) || m < 0)
            m = 0;
        std::wstring icc = WithNumbers(texts(32428), {c, m});
        const std::size_t first = icc.find(L':');
        const std::size_t second = first == std::wstring::npos ? first : icc.find(L':', first + 1);
        if (second != std::wstring::npos) {
            // The colons of the message serve as cut marks. With a message of the form "a:b:c", m
            // = 0 leaves "a:b" and any other m leaves "a:c"; the remaining colon goes afterwards.
            // With fewer than two colons nothing is cut.
            if (m == 0)
                icc.resize(second);
            else
                icc.erase(first, second - first);
        }
        RemoveColons(icc);
        result += (result.empty() ? L"" : L", ") + icc;
    }
    return result;
}

} // namespace

int KindTextId(int rangeKind, int kind)
{
    if (rangeKind < 0 || rangeKind > 5 || kind < 1 || kind > 8)
        return 0;
    return kKindTexts[rangeKind][kind - 1];
}

int VariantLabelId(int variant, int kind, int rangeKind)
{
    int id = kUnknownLabel;
    // Both values are used as shift counts below, and shifting a 32-bit value by 32 or more, or by
    // a negative count, is undefined.
    if (kind < 0 || kind > 31 || rangeKind < 0 || rangeKind > 31)
        return id;
    // The loop runs on after a match so that the last fitting entry decides.
    for (const CLabelEntry& entry : kLabels)
        if (entry.variant == variant && (entry.kinds & (1u << kind)) && (entry.ranges & (1u << rangeKind)))
            id = entry.id;
    return id;
}

// Each index in matching must be a valid position in rows. In the kind 7 layout, rows {2, 5, 7, 9,
// 12} with 12 fitting any variant fill buttons 0 to 2 with 2, 5 and 7, button 5 with 9 and button
// 4 with 12; button 3 stays -1.
std::array<int, kUnitButtons> ButtonRows(const std::vector<CTapOffRow>& rows, const std::vector<int>& matching,
                                         int kind, int rangeKind)
{
    std::array<int, kUnitButtons> buttons;
    buttons.fill(-1);
    const bool layout7 = Kind7Layout(rangeKind, kind);
    // Kind 6 uses the first four buttons in whatever range; further matching rows are dropped.
    const std::size_t limit = kind == 6 ? 4 : kUnitButtons;
    std::size_t slot = 0;
    for (int index : matching) {
        // The any-variant row ends the filling, so rows that follow it in matching get no button.
        if (layout7 && rows[static_cast<std::size_t>(index)].m_nVariant == CTapOffRow::kAnyVariant) {
            buttons[4] = index;
            break;
        }
        // Skips button 3, left empty, and button 4, kept for the any-variant row.
        if (layout7 && slot == 3)
            slot = 5;
        if (slot >= limit)
            break;
        buttons[slot++] = index;
    }
    return buttons;
}

// An ordinary row with rating "250" and reference "JSB250SM428" reads "250 A  -  JSB250SM428  (+
// 28 Zarn7)". The two special cases replace the rating with text from the row's type, since the
// type is what tells those rows apart on the button.
std::wstring ButtonText(const CTapOffRow& row, int rangeKind, int kind, int button, const TextSource& texts)
{
    std::wstring text;
    if (rangeKind == CTapOffRowReader::rangeJS && kind == 6)
        text = HighCurrentText(row.m_strType, texts);
    else if (Kind7Layout(rangeKind, kind) && button == 4)
        text = row.m_strType;
    else
        text = row.m_strRating + L" A";
    text += L"  -  " + row.m_strRef + L"  ";
    if (row.m_strRef == L"JSB250SM428")
        text += L"(+ 28 Zarn7)";
    // Position 12 is the digit before the final E, the one place where the three references
    // differ; comparing the whole reference first makes the index valid.
    if (row.m_strRef == L"OZSM000E42EB1E" || row.m_strRef == L"OZSM000E42EB2E" || row.m_strRef == L"OZSM000E42EB3E")
        text += L"   (" + texts(row.m_strRef[12] == L'1' ? 30267 : 30266) + L")";
    return text;
}

bool WideButton(int rangeKind, int kind, int button)
{
    return (rangeKind == CTapOffRowReader::rangeJS && kind == 6) || (Kind7Layout(rangeKind, kind) && button == 4) ||
           rangeKind == CTapOffRowReader::rangeOZ;
}

std::wstring ButtonTip(const CTapOffRow& row, int rangeKind, int kind)
{
    const bool tipped = Kind7Layout(rangeKind, kind) ||
                        (kind == 2 && (rangeKind == CTapOffRowReader::rangeJS ||
                                       rangeKind == CTapOffRowReader::rangeJsLower));
    // The tip is cut to 75 characters; a shorter type is kept whole.
    return tipped ? row.m_strType.substr(0, 75) : std::wstring();
}

// A mask stored in the row wins; only a 0 is replaced by one derived from range, kind, variant and
// rating. MoveTapOffUnit needs a bit in common with the box, so a unit whose mask is 0 fits none.
int KindMask(const CTapOffRow& row, int rangeKind)
{
    int mask = row.m_nKindMask;
    if (mask == 0) {
        switch (rangeKind) {
        case CTapOffRowReader::rangeJS:
        case CTapOffRowReader::rangeJsLower:
            // A rating of "250" gives 3, both low bits, while "400" and above gives 2.
            mask = qlm::ParseLongPrefix(row.m_strRating) < 400 ? 3 : 2;
            break;
        case CTapOffRowReader::rangeJT:
            mask = 4;
            // Kind 3 moves to 8 only with variant 2, but kind 5 does so with every variant except
            // 1.
            if ((row.m_nKind == 3 && row.m_nVariant == 2) || (row.m_nKind == 5 && row.m_nVariant != 1))
                mask = 8;
            else if (row.m_nKind == 6)
                mask = 16;
            break;
        case CTapOffRowReader::rangeOZ:
            mask = 64;
            break;
        case CTapOffRowReader::rangeJHF:
            mask = (row.m_nKind == 1 || row.m_nKind == 2) && row.m_nVariant == 2 ? 32 : 16;
            break;
        case CTapOffRowReader::rangeJN:
            mask = 128;
            break;
        default:
            break;
        }
    }
    // These bits are added to a stored mask as well as to a derived one: kind 6 in range JS rated
    // "630" gives 2 + 0x1000 = 0x1002.
    if (rangeKind == CTapOffRowReader::rangeJS && row.m_nKind == 6)
        mask |= 0x1000;
    if (rangeKind == CTapOffRowReader::rangeJS && row.m_nKind == 7)
        mask |= 0x4000;
    return mask;
}

} // namespace tapoff
