/*
 * Builds the result table of the current line and answers for one cell at a time, with its text
 * and its number. Rows turns the line's slots into an ordered list of caption and slot pairs, and
 * GetResultCell looks a row up in that list, takes the slot's value for the column and formats it.
 * Total rows have negative numbers and bypass the list. In the slots, a negative number means not
 * offered and 0 means offered but unused, and many of the row conditions rest on that difference.
 * Tap-off slots pack several fields into one integer, which TapOffCaption and CaptionText both
 * unpack and must read alike.
 */
#include "pricing/linear/CLinearResultCells.h"

#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/linear/TapOffCaptions.h"

#include <algorithm>
#include <cstdio>

namespace {

using Row = CLinearResultRow;

// These slots hold hundredths of a metre; GetResultCell writes them with a unit instead of as a
// plain count.
bool IsLength(int slot) { return slot == 5 || slot == 6 || slot == 10 || slot == 14; }
bool IsTapOff(int slot) { return slot >= CLinearLine::kSlotFirstTapOff && slot < kLinearSlots; }

bool IsLightingVariant(const CLinearLine& line)
{
    return line.m_nFamily == 3 && line.Slot(CLinearLine::kSlotLightingUnits) > 0;
}

std::wstring ReplaceFirst(std::wstring text, const std::wstring& what, const std::wstring& with)
{
    // A text without the mark comes back unchanged.
    const std::size_t at = text.find(what);
    if (at != std::wstring::npos)
        text.replace(at, what.size(), with);
    return text;
}

// The part before a "(" (or ",") found after the first character.
std::wstring CutAt(std::wstring text, wchar_t mark)
{
    // A mark in first place does not count, and an empty text is returned as it is, because a
    // search that starts past the end finds nothing.
    const std::size_t at = text.find(mark, 1);
    if (at != std::wstring::npos)
        text.resize(at);
    return text;
}

std::wstring Format(const wchar_t* format, long long a)
{
    // The argument is a long long, so each format passed in must hold exactly one "%lld".
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, a);
    return buffer;
}

} // namespace

std::wstring CLinearResultCells::GroupedNumber(long long value, bool raw)
{
    // Later groups are padded to three digits, so 1050 gives "1 050" and 1234567 gives "1 234
    // 567". Raw output leaves out the spaces.
    wchar_t buffer[64];
    if (raw || value < 1000)
        std::swprintf(buffer, 64, L"%lld", value);
    else if (value < 1000000)
        std::swprintf(buffer, 64, L"%lld %03lld", value / 1000, value % 1000);
    else
        std::swprintf(buffer, 64, L"%lld %03lld %03lld", value / 1000000, value / 1000 % 1000, value % 1000);
    return buffer;
}

std::wstring CLinearResultCells::Hundredths(long long value, wchar_t decimal, bool whole)
{
    // 1205 gives "12.05" with a point as separator, and 300 gives "3" when whole is set, "3.00"
    // otherwise. The value must be 0 or more, because the remainder of a negative number carries
    // its own sign.
    wchar_t buffer[64];
    if (whole && value % 100 == 0)
        std::swprintf(buffer, 64, L"%lld", value / 100);
    else
        std::swprintf(buffer, 64, L"%lld%lc%02lld", value / 100, static_cast<wint_t>(decimal), value % 100);
    return buffer;
}

int CLinearResultCells::TapOffCaption(const CLinearLine& line, int value, bool apod)
{
    const bool lighting = IsLightingVariant(line);
    const int k = line.m_nRange;
    // Bits 29 and 30 hold the group and bits 27 and 28 the kind, both counted from 0 in the slot
    // and from 1 here: stored 1 and 2 become group 2, kind 3.
    int group = ((value >> 29) & 3) + 1;
    int kind = ((value >> 27) & 3) + 1;
    if (!lighting && (k == kRangeJSA || k == kRangeJSC) && apod && (group == 2 || group == 3))
        kind = 0;
    // Kinds 3 and 4 of group 4 share one caption, looked up as group 5. They are the values with
    // bit 28 set, the same case CaptionText tests to add the current.
    if (group == 4 && kind > 2) {
        group = 5;
        kind = 0;
    }
    int item = kind;
    return GetElementCaptionId(lighting ? 12 : k, group, item) & 0xFFFF;
}

std::vector<CLinearResultRow> CLinearResultCells::Rows(const CLinearLine& line, const CLinearParams& params, bool apod)
{
    std::vector<Row> rows;
    auto S = [&line](int n) { return line.Slot(n); };
    auto add = [&rows](int caption, int slot) { rows.push_back({caption, slot}); };
    const int k = line.m_nRange;
    const int f = line.m_nFamily;
    const bool jt = k == kRangeJTA || k == kRangeJTC;
    // Upstream connection.
    if (S(0) >= 0 || S(1) >= 0 || S(2) >= 0 || S(3) >= 0 || S(27) >= 0 || (jt && S(26) >= 0)) {
        add(31066, Row::kHeading);
        // The heading needs one offered slot; when none of them is used, a single empty row stands
        // below it, which GetResultCell shows as "0".
        if (S(0) < 1 && S(1) < 1 && S(2) < 1 && S(25) < 1 && S(3) < 1 && S(4) < 1 && S(27) < 1 && S(26) < 1)
            add(0, Row::kEmpty);
    }
    if (S(0) > 0) {
        add(31067, 0);
        if (S(4) > 0)
            add(31036, 4);
    }
    if (S(1) > 0)
        add(31020, 1);
    if (S(26) > 0 && jt)
        add(31020, 26);
    if (S(27) > 0) {
        add(31069, 27);
        add(31036, 4);
    }
    if (S(2) > 0)
        add(31023, 2);
    // Slot 25 belongs to the upstream end only while slot 15 is not offered; otherwise it is
    // listed downstream, beside slot 15 or 17.
    if (S(25) > 0 && S(15) < 0)
        add(31023, 25);
    // Slots 18, 19 and 20 accompany one of these connections and are left out when none is used.
    if (S(1) > 0 || S(2) > 0 || S(25) > 0 || S(26) > 0) {
        if (S(18) > 0)
            add(31047, 18);
        if (S(19) > 0)
            add(31048, 19);
        if (S(26) > 0 && k == kRangeJHF)
            add(31122, 26);
        if (S(20) > 0)
            add(31049, 20);
    }
    if (S(3) > 0) {
        // The caption of slot 3 depends on what is offered beside it: slot 27 first, then slot 4
        // without slot 0, then the general one.
        add(S(27) >= 0 ? 31063 : (S(4) >= 0 && S(0) < 0 ? 31102 : 31031), 3);
        if (S(27) >= 0)
            add(31036, 4);
    }
    // Slot 4 gets a row of its own only when neither slot 0 nor slot 27 is offered, since the rows
    // of those two already bring it along.
    if (S(4) > 0 && S(0) < 0 && S(27) < 0)
        add(31103, 4);
    // Lengths and floors.
    if (std::any_of(line.m_aSlots.begin() + 5, line.m_aSlots.begin() + 11, [](int v) { return v >= 0; }))
        add(31024, Row::kHeading);
    // For family 0 a length of 0 is still listed; the other families need a positive one.
    if (S(5) > 0 || (S(5) == 0 && f == 0))
        add(f == 0 ? 31025 : f == 1 ? 31032 : 31042, 5);
    if (S(6) >= 0)
        add(k == kRangeJVA || k == kRangeJVC ? 31064 : k == kRangeJBX ? 31135 : 31041, 6);
    if (S(11) > 0 && (S(5) > 0 || S(6) > 0))
        add(31075, 11);
    if (S(9) >= 0)
        add(31070, 9);
    if (S(12) > 0 && S(9) > 0)
        add(31088, 12);
    if (S(7) > 0)
        add(31071, 7);
    if (S(8) > 0)
        add(31072, 8);
    // A zero is listed only while slot 9 is in use.
    if (S(13) > 0 || (S(13) == 0 && S(9) > 0))
        add(31108, 13);
    if (S(14) >= 1) {
        add((k == kRangeJSA || k == kRangeJSC) && !apod ? 32411 : 31014, Row::kHeading);
        add(31043, 14);
    }
    // (A slot 28 not offered, -1, counts nothing.)
    if (jt && S(28) > 0 && (S(28) & 0x3FF) != 0)
        add(30056, 28);
    // Slot 28 packs two counts, bits 0 to 9 and bits 10 to 19: a value of 3074 holds 2 and 3 and
    // gives both rows.
    if (jt && S(28) > 0 && ((S(28) >> 10) & 0x3FF) != 0)
        add(30057, 29);
    // Downstream connection.
    if (S(15) >= 0 || S(16) >= 0 || S(17) >= 0) {
        add(31068, Row::kHeading);
        if (S(15) < 1 && S(16) < 1 && S(17) < 1)
            add(0, Row::kEmpty);
    }
    if (S(15) >= 1) {
        add(31069, 15);
        add(31036, 25);
    }
    if (S(16) > 0) {
        add(31023, 16);
        if (S(21) > 0)
            add(31047, 21);
        if (S(22) > 0)
            add(31048, 22);
        if (S(23) > 0)
            add(31049, 23);
    }
    if (S(17) > 0) {
        add(S(15) >= 0 ? 31063 : 31031, 17);
        if (S(15) >= 0)
            add(31036, 25);
    }
    // Tap-off units.
    if (f >= 1 && k != kRangeJBX) {
        const bool lighting = IsLightingVariant(line);
        add(f == 3 ? (lighting ? 32268 : 31131) : 31008, Row::kHeading);
        for (int l = CLinearLine::kSlotFirstTapOff; l < kLinearSlots; ++l) {
            // The lighting units slot is what makes the line a lighting variant, so it is not
            // repeated as a unit.
            if (S(l) <= 0 || (lighting && l == CLinearLine::kSlotLightingUnits))
                continue;
            add(TapOffCaption(line, S(l), apod), l);
        }
    }
    if (S(21) >= 1 && k == kRangeJDP) {
        add(31051, Row::kHeading);
        add(31037, 21);
    }
    // A services percentage of 0 removes both rows, so the row count changes with that parameter
    // as well as with the line.
    if (params.m_dServices > 0) {
        add(31073, Row::kHeading);
        add(31074, Row::kServices);
    }
    return rows;
}

std::wstring CLinearResultCells::CaptionText(const CLinearLine& line, const CLinearResultRow& row) const
{
    std::wstring text = row.caption > 0 ? AfxLoadString(static_cast<UINT>(row.caption)) : std::wstring();
    // The cut has to come before the additions below, which bring commas of their own.
    text = CutAt(CutAt(text, L'('), L',');
    const int l = row.slot;
    // This caption quotes the length in slot 10: 250 is written "2.50" and 300 "3". A slot not
    // offered is raised to 0 first.
    if (l == 9)
        return ReplaceFirst(text, L"%1", Hundredths(std::max(line.Slot(10), 0), m_chDecimal, true));
    if (!IsTapOff(l))
        return text;
    const int v = line.Slot(l);
    // Eleven bits from bit 16 hold the rating in amperes; lighting lines write the same field
    // after a "T".
    int r = (v >> 16) & 0x7FF;
    const int group = (v >> 29) & 3;
    if (IsLightingVariant(line)) {
        if (r != 0)
            text += L" - " + Format(L"T%lld", r);
        return Format(L"IP%lld - ", group != 0 ? 55 : 20) + text;
    }
    if (line.m_nFamily == 3) {
        if (r != 0)
            text += L" - " + AfxLoadString(32024);
        return text;
    }
    if (group == 3 && (v & (1 << 28)) != 0) {
        // The message is shared with the reference side, which writes its
        // numbers with "%d": every mark takes the current.
        std::wstring current = AfxLoadString(32428);
        // Neither "6" nor "25" contains a mark, so searching again from the start comes to an end.
        for (const wchar_t* mark : {L"%1", L"%d"})
            for (std::size_t at; (at = current.find(mark)) != std::wstring::npos;)
                current.replace(at, 2, r < 63 ? L"6" : L"25");
        // The part before the first colon is dropped and then every colon; a text without one is
        // kept whole.
        const std::size_t colon = current.find(L':');
        if (colon != std::wstring::npos)
            current.erase(0, colon);
        current.erase(std::remove(current.begin(), current.end(), L':'), current.end());
        text += L", " + current;
        // The current is already in the text, so clearing the rating stops the ampere suffix below
        // from being added.
        r = 0;
    }
    const int k = line.m_nRange;
    // For these ranges the position among the slots can decide the caption: slot 46 is position 17
    // and takes 31149. The new text replaces everything built so far and is not cut at "(" or ",".
    if ((k == kRangeJSA || k == kRangeJSC) && group == 0) {
        const int p = l - 29;
        if (p == 17 || p == 18) {
            text = AfxLoadString(31149);
        } else if (p >= 19 && p <= 24) {
            text = AfxLoadString(31150);
        } else if (p >= 41 && p <= 48) {
            text = AfxLoadString(31151);
        } else if (((v >> 27) & 3) == 3) {
            text = AfxLoadString(31149);
            // This caption is also used for positions 17 and 18, where "NF" stays; here each
            // occurrence is removed.
            for (std::size_t at = text.find(L"NF"); at != std::wstring::npos; at = text.find(L"NF"))
                text.erase(at, 2);
        }
    }
    if (r > 0)
        text += Format(L",%lld A", r);
    // The unit's protection is named only when it is lower than the line's: 41 on a line of 54
    // adds ",IP41", while 54 on the same line adds nothing.
    const int ip = (v >> 10) & 0x3F;
    if (ip != 0 && ip < line.m_nIP)
        text += Format(L",IP%lld", ip);
    return text;
}

long long CLinearResultCells::NodeTotal(int column) const
{
    long long sum = 0;
    // Rows of the node are asked for by number from 1 until the model returns a negative index.
    for (int n = 1;; ++n) {
        const int index = m_model.FindNodeRow(n, m_nSelectedNode);
        if (index < 0)
            break;
        const CLinearLine& line = m_model.Line(index);
        // A multiplier of 0 or one not offered counts as 1, the same rule GetResultCell uses for
        // the current line.
        sum += line.Total(column) * std::max(1, line.Slot(CLinearLine::kSlotMultiplier));
    }
    return sum;
}

long long CLinearResultCells::GetResultCell(int row, int column, std::wstring& text, bool raw) const
{
    // The line index is checked before Rows is called, because the row list is built from that
    // line.
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur > CLinearFormModel::kMaxLines) {
        text.clear();
        return kNoCell;
    }
    return GetResultCell(row, column, text, raw, Rows(m_model.Line(cur), m_model.m_params, m_model.m_bApod != 0));
}

long long CLinearResultCells::GetResultCell(int row, int column, std::wstring& text, bool raw,
                                            const std::vector<Row>& rows) const
{
    text.clear();
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur > CLinearFormModel::kMaxLines || column < 0 || column > 7)
        return kNoCell;
    const CLinearLine& line = m_model.Line(cur);
    // The count is answered ahead of the range check on row, but the column must still be 0 to 7.
    if (row == kRowCount)
        return static_cast<long long>(rows.size());
    if (row == 0) {
        const int title = kColumnTitles[static_cast<std::size_t>(column)];
        if (title != 0)
            text = AfxLoadString(static_cast<UINT>(title));
        return kTitle;
    }
    // Row 0 holds the titles, 1 to the list size the listed rows, and -1 to -3 the totals.
    if (row < -3 || row > static_cast<int>(rows.size()))
        return kNoCell;
    const long long n = std::max(1, line.Slot(CLinearLine::kSlotMultiplier));
    // For a total the slot is a mere placeholder, so the code below tests total before it trusts
    // the slot.
    Row item{row == -3 ? 31132 : 31065, 0};
    if (row > 0)
        item = rows[static_cast<std::size_t>(row - 1)];
    const bool total = row < 0;
    if (column == 0) {
        text = total ? CutAt(CutAt(AfxLoadString(static_cast<UINT>(item.caption)), L'('), L',') : CaptionText(line, item);
        return item.slot == Row::kHeading && !total ? kTitle : kNoValue;
    }
    if (!total && item.slot == Row::kHeading)
        return kNoValue;
    long long value = 0;
    // Row -2 sums the selected node, with multipliers already applied line by line; -1 and -3 both
    // give the current line times its multiplier and differ in caption.
    if (row == -2)
        value = NodeTotal(column);
    else if (total)
        value = line.Total(column) * n;
    else if (item.slot == Row::kServices)
        value = static_cast<long long>(line.Surcharge(column)) * n;
    else if (item.slot >= 0)
        value = static_cast<long long>(line.Value(column, item.slot)) * n;
    switch (column) {
    case 1:
        if (total) {
            std::wstring caption = CutAt(CutAt(AfxLoadString(static_cast<UINT>(item.caption)), L'('), L',');
            // Row -3 puts the multiplier into its caption, while the other two name what the total
            // covers.
            if (row == -3) {
                text = ReplaceFirst(caption, L"%1", std::to_wstring(n));
            } else {
                UINT what = 31011;
                const int node = m_nSelectedNode;
                if (row == -2 && node == CLinearFormModel::kNodeRoot)
                    what = 31005;
                else if (row == -2 && CLinearFormModel::IsFamilyNode(node))
                    what = std::array<UINT, 4>{31001, 31002, 31003, 31123}[static_cast<std::size_t>(
                        std::clamp(-node - 1000, 0, 3))];
                text = caption + L" " + AfxLoadString(what);
            }
            return kNoValue;
        }
        if (item.slot == Row::kEmpty) {
            text = L"0";
            return kNoValue;
        }
        if (item.slot == Row::kServices)
            return kNoValue;
        // The multiplier is already in the value: a length of 250 on a line counted twice is 500
        // and shows "5 m", counted once "2.50 m" with a point as separator.
        if (IsLength(item.slot))
            text = (value % 100 == 0 ? Format(L"%lld", value / 100) : Hundredths(value, m_chDecimal, false)) + L" m";
        else
            text = Format(L"%lld", value);
        return value;
    case 2:
    case 3:
        if ((column == 2 && item.slot == Row::kServices) || item.slot == Row::kEmpty)
            return kNoValue;
        // A negative value leaves the text empty but is still returned, so the caller can tell it
        // from a zero. The later columns do the same.
        if (value >= 0)
            text = GroupedNumber(value, raw);
        return value;
    case 4:
        // This column is filled in the total rows alone.
        if (!total)
            return kNoValue;
        if (value >= 0)
            text = Hundredths(value, m_chDecimal, false);
        return value;
    default:
        // Columns 5 to 7 end here, since column 0 returned earlier and the range check stops
        // anything above 7.
        if (item.slot == Row::kServices || item.slot == Row::kEmpty)
            return kNoValue;
        if (value >= 0)
            text = Hundredths(value, m_chDecimal, false);
        return value;
    }
}
