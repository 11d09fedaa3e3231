/*
 * Works out which header choices a line of the form may take, and writes the confirmed ones back
 * into it. The option rows of the form model drive everything: a non-zero entry offers a code, and
 * its value is the place in the list. A typed rating goes through ParseRating and SmallestRatings
 * to FillRanges, which lists the ranges that have the nearest rating. Fill must settle arrangement
 * and variant first, because both decide which ranges pass. FillRanges and SpinRating share the
 * shifted rating as state between calls. Confirm then resets or keeps the slots, depending on the
 * range the line had before.
 */
#include "pricing/linear/CLinearLineHeader.h"

#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearOptionTables.h"
#include "pricing/linear/LinearRanges.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cwctype>

namespace {

// Stands for "nothing found" in the minimum searches, so an offered rating has to lie below it to
// be picked.
constexpr int kNoRating = 10000;
constexpr std::array<unsigned, 4> kHeaderFamilyTexts = {31001, 31002, 31003, 31123};

// Fill uses this to pick the lines whose stored 1200 or 3000 A is shown as 1250 or 3200 A.
bool IsJtRange(int code) { return code == kRangeJTA || code == kRangeJTC; }

// The range pairs that share one option row.
bool SharesOptionRow(int a, int b)
{
    // The order of the two codes does not matter: they are sorted first, so each pair is tested
    // once. This relies on the first constant of each pair being the lower one.
    if (a == b)
        return true;
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    return (lo == kRangeJTA && hi == kRangeJTC) || (lo == kRangeJVA && hi == kRangeJVC) ||
           (lo == kRangeJBA && hi == kRangeJBB);
}

std::wstring TrimRight(std::wstring text)
{
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

} // namespace

// --- the combo rules ------------------------------------------------------------------

int CLinearComboList::Add(const std::wstring& text, int data)
{
    // Only the text decides whether an item exists. When it does, the item keeps its old data and
    // the new data is dropped, so two codes with the same text end up as one item.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].text == text)
            return static_cast<int>(i);
    items.push_back({text, data});
    return static_cast<int>(items.size()) - 1;
}

int CLinearComboList::FindData(int data) const
{
    // Runs from the end, so of several items with the same data the last one wins.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
        if (items[static_cast<std::size_t>(i)].data == data)
            return i;
    return -1;
}

int CLinearComboList::SelectedData(int fallback) const
{
    // A selection of -1 or one beyond the list gives the fallback. With the default of -1,
    // RangeAllows then refuses every range.
    if (selection < 0 || selection >= static_cast<int>(items.size()))
        return fallback;
    return items[static_cast<std::size_t>(selection)].data;
}

std::wstring CLinearComboList::SelectedText() const
{
    if (selection < 0 || selection >= static_cast<int>(items.size()))
        return {};
    return items[static_cast<std::size_t>(selection)].text;
}

// --- texts ------------------------------------------------------------------------------

std::wstring CLinearLineHeader::ArrangementText(int code, int family)
{
    static constexpr std::array<const wchar_t*, 6> kOthers = {L"3L+PE",     L"3L+N+PE",  L"3L+N+PER",
                                                              L"3L+N/2+PE", L"3L+2N+PE", L"3L+2N+PER"};
    static constexpr std::array<const wchar_t*, 6> kLighting = {L"2", L"4", L"2+2", L"4+2", L"4+4", L"3L+2N+PER"};
    // The code is the table index plus 12, and this check keeps the index within 0 to 5. Code 14,
    // for example, reads entry 2: "2+2" in family 3 and "3L+N+PER" in the others.
    if (code < 12 || code > 17)
        return {};
    return (family == 3 ? kLighting : kOthers)[static_cast<std::size_t>(code - 12)];
}

std::wstring CLinearLineHeader::VariantText(int variant, int family)
{
    // Any variant other than 19 gets the text of 18.
    if (family == 3)
        return variant == 19 ? L"2" : L"1";
    return AfxLoadString(variant == 19 ? 31109 : 31110);
}

std::wstring CLinearLineHeader::RangeItemText(int range, int rating)
{
    // Confirm reads the rating back from the last six characters of this text, so the ending " A"
    // and the four-digit limit on ratings belong together. "1250 A" is exactly six characters.
    return TrimRight(LinearRangeCode(range)) + L"  " + std::to_wstring(rating) + L" A";
}

int CLinearLineHeader::ParseRating(const std::wstring& text)
{
    // Leading blanks and tabs are skipped, then one sign is taken. Reading stops at the first
    // character that is not a digit, so "  25 A" gives 25 and "A" gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    long long value = 0;
    // The value is capped after each digit, so a long run of digits stops at INT_MAX instead of
    // overflowing, and its negative still fits an int.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - L'0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

// Looked up on each call, so the result follows a change of the model's current line.
CLinearLine& CLinearLineHeader::Line() { return m_model.Line(m_model.m_nCurLine); }
const CLinearLine& CLinearLineHeader::Line() const { return m_model.Line(m_model.m_nCurLine); }

std::wstring CLinearLineHeader::Title() const
{
    const CLinearLine& line = Line();
    std::wstring title = L"     ";
    // A family outside 0 to 3 adds no text, which leaves the title with the blanks, the dash and
    // the label.
    if (line.m_nFamily >= 0 && line.m_nFamily < 4)
        title += AfxLoadString(kHeaderFamilyTexts[static_cast<std::size_t>(line.m_nFamily)]);
    title += L" - ";
    title += line.m_strLabel.empty() ? AfxLoadString(31010) : line.m_strLabel;
    return title;
}

// --- the lists -----------------------------------------------------------------------------

bool CLinearLineHeader::RangeOffered(int code)
{
    // In this row, entries by range code hold the place in the range list. Entries 12 to 17 hold
    // the places of the arrangements, and 18 and 19 those of the variants. 0 means not offered.
    const int* row = m_model.GetOptionRow(0, 0);
    if (row[code] == 0)
        return false;
    // JVA and JVC stay available to a line that already has that range, and are not offered to
    // others.
    return (code != kRangeJVA && code != kRangeJVC) || code == Line().m_nRange;
}

bool CLinearLineHeader::RangeAllows(int code, int c, int v)
{
    if (c < 12 || c > 17 || v < 18 || v > 19)
        return false;
    // One row per range code. Columns 0 to 5 stand for arrangements 12 to 17 and columns 6 and 7
    // for variants 18 and 19, so both indexes subtract 12. Both entries must be non-zero.
    const int* table = m_model.GetOptionRow(3, Line().m_nFamily);
    const int* row = table + code * kArrangementCount;
    return row[c - 12] != 0 && row[v - 12] != 0;
}

std::vector<int> CLinearLineHeader::Ratings(int code, int c)
{
    const int* all = m_model.GetOptionRow(2, 0);
    std::vector<int> ratings;
    for (int k = 0; k < kRatingsPerRange; ++k) {
        // Each range has a fixed block of kRatingsPerRange entries; a 0 ends a shorter list early.
        const int r = all[code * kRatingsPerRange + k];
        if (r == 0)
            break;
        // JHF with arrangement 15 (3L+N/2+PE) starts at 2200 A, so its lower ratings are passed
        // over without ending the list.
        if (code == kRangeJHF && c == 15 && r < 2200)
            continue;
        ratings.push_back(r);
    }
    return ratings;
}

std::vector<int> CLinearLineHeader::SmallestRatings(int a, int c, int v)
{
    std::vector<int> smallest(kLinearRangeCount, 0);
    for (int code = 0; code < kLinearRangeCount; ++code) {
        if (!RangeOffered(code) || !RangeAllows(code, c, v))
            continue;
        // Takes the first rating that is large enough, which is the smallest one only while the
        // table lists the ratings of a range in rising order.
        for (int r : Ratings(code, c))
            if (r >= a) {
                smallest[static_cast<std::size_t>(code)] = r;
                break;
            }
    }
    return smallest;
}

CLinearRangeFill CLinearLineHeader::FillRanges(const std::wstring& typedRating, int c, int v)
{
    CLinearRangeFill fill;
    // An empty or non-numeric text gives 0, which lists no ranges at all.
    const int a = ParseRating(typedRating);
    if (a != 0) {
        const std::vector<int> smallest = SmallestRatings(a, c, v);
        // b is the lowest of the per-range candidates, and only ranges that have exactly b are
        // listed. If 900 is typed and the candidates are 1000 for one range and 1250 for another,
        // b is 1000 and the second range is listed only if it also has 1000.
        int b = kNoRating;
        for (int r : smallest)
            if (r > 0)
                b = std::min(b, r);
        const int* order = m_model.GetOptionRow(0, 0);
        // The places are copied out before Ratings calls GetOptionRow again, so the loop below
        // does not depend on the earlier pointer.
        std::array<int, kLinearRangeCount> places{};
        for (int code = 0; code < kLinearRangeCount; ++code)
            places[static_cast<std::size_t>(code)] = order[code];
        // Going place by place puts the items in the row's order; ranges with the same place
        // follow in code order.
        for (int place = 1; place <= 12; ++place)
            for (int code = 0; code < kLinearRangeCount; ++code) {
                if (places[static_cast<std::size_t>(code)] != place || smallest[static_cast<std::size_t>(code)] == 0)
                    continue;
                const std::vector<int> ratings = Ratings(code, c);
                if (std::find(ratings.begin(), ratings.end(), b) != ratings.end())
                    fill.ranges.items.push_back({RangeItemText(code, b), code});
            }
    }
    fill.ranges.selection = fill.ranges.items.empty() ? -1 : 0;
    if (fill.ranges.items.empty())
        return fill;
    // The shift applies only when the first listed range is a JB one. Another first range drops
    // the remembered shift, while an empty list returned earlier and left it as it was.
    if (fill.ranges.items[0].text.rfind(L"JB", 0) != 0) {
        m_nShiftedRating = 0;
        return fill;
    }
    // With arrangement 16 the field shows 23 for 24 or 25, and 38 for 39 or 40, and the shown
    // number is remembered. The listed ranges still carry the real rating. After a change to
    // another arrangement, a remembered 23 becomes 25 again, and 38 becomes 40.
    if (c == 16) {
        m_nShiftedRating = 0;
        if (a == 24 || a == 25)
            fill.shownRating = 23;
        else if (a == 39 || a == 40)
            fill.shownRating = 38;
        if (fill.shownRating)
            m_nShiftedRating = *fill.shownRating;
    } else if (m_nShiftedRating != 0 && a == m_nShiftedRating) {
        fill.shownRating = m_nShiftedRating + 2;
        m_nShiftedRating = 0;
    }
    return fill;
}

std::optional<int> CLinearLineHeader::SpinRating(const std::wstring& typedRating, int c, int v, int delta)
{
    int f = ParseRating(typedRating);
    // Starts from the real rating behind a shifted one: with 23 remembered and shown, the search
    // runs from 25.
    if (m_nShiftedRating != 0 && f == m_nShiftedRating)
        f += 2;
    int above = kNoRating;
    int below = 0;
    for (int code = 0; code < kLinearRangeCount; ++code) {
        if (!RangeOffered(code) || !RangeAllows(code, c, v))
            continue;
        // Searches all ranges together, not just the selected one. With 800, 1000 and 1250 offered
        // and 900 typed, above becomes 1000 and below 800; with 1000 typed they become 1250 and
        // 800.
        for (int r : Ratings(code, c)) {
            if (r > f)
                above = std::min(above, r);
            if (r < f)
                below = std::max(below, r);
        }
    }
    if (delta < 0 && above < kNoRating)
        return above;
    if (delta > 0 && below > 0)
        return below;
    return std::nullopt;
}

CLinearComboList CLinearLineHeader::LightingConductors(int v)
{
    CLinearComboList list;
    const int* row = m_model.GetOptionRow(0, 0);
    for (int place = 1; place <= 6; ++place)
        for (int code = 12; code <= 17; ++code) {
            if (row[code] != place)
                continue;
            // Variant 19 leaves out arrangements 12 and 13, the other variant leaves out 14 to 16,
            // and 17 stays in both. Fill applies the same split through the line's IP 54.
            if (v == 19 ? (code == 12 || code == 13) : (code >= 14 && code <= 16))
                continue;
            list.Add(ArrangementText(code, 3), code);
        }
    list.selection = list.items.empty() ? -1 : 0;
    return list;
}

CLinearRangeRemark CLinearLineHeader::RangeRemark(const std::wstring& rangeText) const
{
    // Only the first three characters count, so the rating in the item text plays no part.
    const std::wstring code = rangeText.substr(0, 3);
    CLinearRangeRemark remark;
    if (code == L"JTA" || code == L"JTC" || code == L"JNA" || code == L"JSA" || code == L"JSC")
        remark.message = 31140;
    else if (code == L"JBX")
        remark.message = 32282;
    else if (code == L"JBA" || code == L"JBB")
        remark.lighting = std::any_of(m_model.m_nJblTapOffs.begin(), m_model.m_nJblTapOffs.end(),
                                      [](int n) { return n > 0; });
    return remark;
}

// --- the header of a line -----------------------------------------------------------------------

CLinearHeaderView CLinearLineHeader::Fill(int mode)
{
    CLinearHeaderView view;
    view.title = Title();
    CLinearLine& line = Line();
    const int family = line.m_nFamily;
    // A private copy, because entries are set to 0 below to hide arrangements and the model's row
    // must stay as it is.
    std::array<int, 20> row{};
    const int* order = m_model.GetOptionRow(0, 0);
    std::copy(order, order + 20, row.begin());
    if (family == 3 && mode == 0) {
        if (line.m_nIP == 54)
            row[12] = row[13] = 0;
        else
            row[14] = row[15] = row[16] = 0;
    }
    const bool labelled = !line.m_strLabel.empty();
    // Conductor arrangements, then the second list.
    for (int place = 1; place <= 6; ++place)
        for (int code = 12; code <= 17; ++code)
            if (row[static_cast<std::size_t>(code)] == place)
                view.conductors.Add(ArrangementText(code, family), code);
    // A read-only view must show the stored arrangement even if it is no longer offered. Add
    // returns the existing item when the text is already there.
    if (mode != 0 && line.m_nConductors >= 12 && line.m_nConductors <= 17)
        view.conductors.Add(ArrangementText(line.m_nConductors, family), line.m_nConductors);
    for (int place = 1; place <= 2; ++place)
        for (int variant = 18; variant <= 19; ++variant)
            if (row[static_cast<std::size_t>(variant)] == place)
                view.variants.Add(VariantText(variant, family), variant);
    const int variant = line.m_nOption ? 19 : 18;
    if (mode != 0)
        view.variants.Add(VariantText(variant, family), variant);
    if (labelled) {
        view.conductors.selection = view.conductors.FindData(line.m_nConductors);
        if (view.conductors.selection < 0) {
            view.conductors.selection = view.conductors.Add(L"???", -1);
            view.result = 0;
        }
        view.variants.selection = view.variants.FindData(variant);
        if (view.variants.selection < 0) {
            view.variants.selection = view.variants.Add(L"???", -1);
            view.result = 0;
        }
    } else {
        view.conductors.selection = view.conductors.items.empty() ? -1 : 0;
        view.variants.selection = view.variants.items.empty() ? -1 : 0;
    }
    // The rating, and the ranges it lists.
    int rating = line.m_nRating;
    // Only editing changes these JT ratings, and only in the view. The line keeps its stored
    // rating until Confirm.
    if (mode == 0 && IsJtRange(line.m_nRange)) {
        if (rating == 1200)
            rating = 1250;
        else if (rating == 3000)
            rating = 3200;
    }
    view.rating = rating < 1 ? std::wstring() : std::to_wstring(rating);
    CLinearRangeFill fill = FillRanges(view.rating, view.conductors.SelectedData(), view.variants.SelectedData());
    if (fill.shownRating)
        view.rating = std::to_wstring(*fill.shownRating);
    m_nShiftedRating = 0;
    view.ranges = std::move(fill.ranges);
    if (labelled) {
        // Built with the adjusted rating, since the listed items carry that one. A stored 1200 A
        // on JTA is therefore searched for as 1250 A when editing.
        const std::wstring text = RangeItemText(line.m_nRange, rating);
        int index = -1;
        for (std::size_t i = 0; i < view.ranges.items.size(); ++i)
            if (view.ranges.items[i].text == text)
                index = static_cast<int>(i);
        if (index < 0) {
            index = mode == 0 ? view.ranges.Add(L"???", -1) : view.ranges.Add(text, line.m_nRange);
            view.result = 0;
        }
        view.ranges.selection = index;
    } else {
        view.ranges.selection = view.ranges.items.empty() ? -1 : 0;
    }
    const bool jbl = std::any_of(m_model.m_nJblTapOffs.begin(), m_model.m_nJblTapOffs.end(),
                                 [](int n) { return n > 0; });
    // Item 0 is preselected when the line has lighting units, or when a new line meets a form that
    // already counts JBL tap-offs.
    view.lightingSelection = line.Slot(CLinearLine::kSlotLightingUnits) > 0 || (!labelled && jbl) ? 0 : 1;
    return view;
}

// --- storing the header -------------------------------------------------------------------------------

void CLinearLineHeader::Confirm(const std::wstring& rangeText, int rangeCode, int conductors, int variant,
                                bool lightingItem0)
{
    CLinearLine& line = Line();
    auto& slots = line.m_aSlots;
    // Kept before the line is overwritten: the old range decides whether the slots survive, the
    // old rating and IP which defaults are restored.
    const int oldRange = line.m_nRange;
    const int oldRating = line.m_nRating;
    const int oldIP = line.m_nIP;
    const std::wstring tail = rangeText.size() > 6 ? rangeText.substr(rangeText.size() - 6) : rangeText;
    line.m_nRating = ParseRating(tail);
    const int k = rangeCode;
    int lighting = -1;
    if (k == kRangeJBA || k == kRangeJBB) {
        lighting = lightingItem0 ? 1 : 0;
        // Going from lighting to no lighting, or back, makes the entered tap-offs meaningless, so
        // slots 30 to 129 are cleared. Slot 125 lies among them and must be written after the
        // fill.
        if ((lighting != 0) != (slots[CLinearLine::kSlotLightingUnits] > 0))
            std::fill(slots.begin() + CLinearLine::kSlotFirstTapOff, slots.end(), -1);
        slots[CLinearLine::kSlotLightingUnits] = lighting;
    }
    line.m_nRange = k;
    const bool keep = oldRange >= 0 && SharesOptionRow(k, oldRange);
    if (!keep) {
        const int* row = m_model.GetOptionRow(1, 0);
        // The row stores each default plus one, so 0 becomes -1 (the slot does not apply) and 1
        // becomes 0.
        for (int i = 0; i < CLinearLine::kSlotFirstTapOff; ++i)
            slots[static_cast<std::size_t>(i)] = row[i] - 1;
        slots[CLinearLine::kSlotPacked] = 0;
        const int e = row[CLinearLine::kSlotChoice];
        if (e != 0) {
            // Slot 24 packs two values, each stored plus one, so the bytes are lowered separately
            // and a 0 byte stays 0. 0x0302 becomes 0x0201, where a plain subtraction would give
            // 0x0301. When e is 0, the -1 from the loop remains.
            int low = e & 0xFF;
            int high = (e >> 8) & 0xFF;
            if (low)
                --low;
            if (high)
                --high;
            slots[CLinearLine::kSlotChoice] = (e & ~0xFFFF) | (high << 8) | low;
        }
        std::fill(slots.begin() + CLinearLine::kSlotFirstTapOff, slots.end(), -1);
        // Written again because the fill above also covered this slot; for ranges other than JBA
        // and JBB it is -1.
        slots[CLinearLine::kSlotLightingUnits] = lighting;
    } else {
        // Within a shared row the entered quantities survive, except for slots that do not apply
        // at the new rating: slot 3 for JHF above 3400 A, and five slots for JTC above 4000 A.
        if (k == kRangeJHF && line.m_nRating > 3400)
            slots[3] = -1;
        if (k == kRangeJTC && line.m_nRating > 4000)
            for (int s : {0, 4, 27, 15, 25})
                slots[static_cast<std::size_t>(s)] = -1;
        // Only a change to or from 25 A counts. The low byte, the choice code, returns to the
        // row's default, while the step in the second byte is kept.
        if (k == kRangeJBA && (oldRating == 25) != (line.m_nRating == 25)) {
            const int* row = m_model.GetOptionRow(1, 0);
            int& s24 = slots[CLinearLine::kSlotChoice];
            s24 = (s24 & ~0xFF) | (((row[CLinearLine::kSlotChoice] & 0xFF) - 1) & 0xFF);
        }
    }
    line.m_nConductors = conductors;
    line.m_nOption = variant == 19 ? 1 : 0;
    // The variant gives 54 or 52, then some ranges impose their own degree: 55 for JTA, JTC and
    // JNA, 55 for JSA and JSC unless m_bApod is set, and 31 for JHF.
    int ip = variant == 19 ? 54 : 52;
    if (k == kRangeJTA || k == kRangeJTC || k == kRangeJNA)
        ip = 55;
    else if ((k == kRangeJSA || k == kRangeJSC) && !m_model.m_bApod)
        ip = 55;
    else if (k == kRangeJHF)
        ip = 31;
    line.m_nIP = ip;
    // An IP54 length entered for the old degree does not carry over, so the slot returns to its
    // default even when the other slots were kept.
    if (ip != oldIP) {
        const int* row = m_model.GetOptionRow(1, 0);
        slots[CLinearLine::kSlotLengthIP54] = row[CLinearLine::kSlotLengthIP54] - 1;
    }
}
