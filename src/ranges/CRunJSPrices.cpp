// JS pricing expressions, the JS corrections of split rows and the
// dimension parameters of made-to-measure parts.

#include "ranges/CRunJS.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"

#include <span>

using qlm::ref::IsAt;
using qlm::ref::Overlay;

namespace {

// The rating group of a pricing expression.
std::wstring RatingGroup(const std::wstring& rating)
{
    // Ratings share a price in groups named by their highest member: 16 is priced as "25", 63 as
    // "80". An unlisted rating such as 100 keeps its own text.
    switch (qlm::TextToInt(rating)) {
    case 10:
    case 16:
    case 25: return L"25";
    case 31:
    case 40:
    case 50: return L"50";
    case 63:
    case 80: return L"80";
    default: return rating;
    }
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Replaces every whole number `from` of the text by `to` ("1695" is not
// "695").
void ReplaceNumber(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        if (std::wstring_view(text).substr(i, end - i) == from) {
            text.replace(i, end - i, to);
            // Continues behind the inserted number, so a replacement is never itself examined in
            // the same pass.
            end = i + to.size();
        }
        i = end;
    }
}

struct NumberChange {
    std::wstring_view from;
    std::wstring_view to;
};

// No replacement value in either table is also a value to replace, so the order of entries does
// not matter and both tables can be applied to one leg in turn.
constexpr NumberChange kElbowLegs[] = {{L"695", L"750"}, {L"745", L"750"}, {L"785", L"800"}};
constexpr NumberChange kElbowLeg2[] = {{L"395", L"750"}, {L"445", L"750"}, {L"575", L"800"}};

void ApplyChanges(std::wstring& leg, std::span<const NumberChange> changes)
{
    for (const NumberChange& change : changes)
        ReplaceNumber(leg, change.from, change.to);
}

bool IsStraightCode(std::wstring_view code) { return code == L"ED" || code == L"ET" || code == L"EV" || code == L"TR"; }

} // namespace

std::optional<std::wstring> CRunJS::GetPriceFormula(const std::wstring& reference) const
{
    const CDev* found = nullptr;
    const auto& elements = GetElements();
    // Searched from the back: of several elements with this reference the last one supplies the
    // rating. Without an element, or when its Calibre is empty, the run's Calibre is used.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if ((*it)->m_strRef == reference) {
            found = it->get();
            break;
        }
    std::wstring rating = found ? found->m_strCalibre : std::wstring();
    if (rating.empty()) {
        const std::wstring* calibre = GetProp(L"Calibre");
        rating = calibre ? *calibre : std::wstring();
    }
    const std::wstring group = RatingGroup(rating);

    std::optional<std::wstring> formula = CRun::GetPriceFormula(reference);
    if (!formula)
        return std::nullopt;
    // Appended before the scan below, which therefore sees the lengthened text. Calibre 16 falls
    // into group 25 and adds "51"; Calibre 40 falls into group 50 and adds "52".
    if (found && found->m_nType == CDev::typeStart && found->GetSubtype() == 2)
        *formula += qlm::TextToInt(group) == 25 ? L"51" : L"52";

    std::wstring prefix = qlm::ref::Blank();
    FillRefPrefix(prefix);
    // Catalogue code and rating code only, so references of the run's own range are regrouped just
    // when they carry the run's rating.
    prefix.resize(5);
    std::wstring& text = *formula;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // These two references keep their rating and are left out of both steps below.
        if (IsAt(text, i, L"JSA31AB") || IsAt(text, i, L"JSA10AB"))
            continue;
        // In a run of Calibre 16, "JSA16" turns into "JSA25" here; references starting with "JSB"
        // or "JV0" take the group whatever rating they show.
        if (IsAt(text, i, prefix) || IsAt(text, i, L"JSB") || IsAt(text, i, L"JV0"))
            Overlay(text, i + 3, group);
        // Has to follow the regrouping, because a "JSA16AB" that has just become "JSA25AB" must
        // get its "42" as well.
        if (IsAt(text, i, L"JSA25AB")) {
            Overlay(text, i + 7, L"42 ");
            // When the reference closes the text, the blank written after "42" is dropped again;
            // elsewhere it stays as a separator.
            if (i + 10 == text.size())
                text.erase(i + 9, 1);
        }
    }
    return formula;
}

void CRunJS::CorrectSplitRow(CSplitRow& row) const
{
    const std::wstring& ref = row.m_strPartRef;
    // Positions up to 9 are read below, so shorter references are left alone.
    if (!m_bCapital || ref.size() <= 9)
        return;
    auto at = [&](std::size_t i) { return qlm::ref::At(ref, i); };
    // Element codes starting with D, except DT and DX. A first leg of "695-1500" becomes
    // "750-1500"; the middle leg also goes through its own table, where 395 becomes 750.
    if (at(5) == L'D' && at(6) != L'T' && at(6) != L'X') {
        ApplyChanges(row.m_strLeg[0], kElbowLegs);
        ApplyChanges(row.m_strLeg[2], kElbowLegs);
        ApplyChanges(row.m_strLeg[1], kElbowLegs);
        ApplyChanges(row.m_strLeg[1], kElbowLeg2);
        if (at(6) == L'M')
            ReplaceNumber(row.m_strLeg[2], L"250", L"200");
        if (at(9) == L'M')
            ReplaceNumber(row.m_strLeg[0], L"250", L"200");
    } else if (at(5) == L'E' && at(6) == L'T' && at(8) == L'A') {
        // For instance "JSA40ET4AF" gets the range 400-1500 and a second leg of 400; any other
        // letter at 9 changes only the first leg.
        if (at(9) == L'F') {
            row.m_strLeg[0] = L"400-1500";
            row.m_strLeg[1] = L"400";
        } else {
            row.m_strLeg[0] = L"500-1900";
        }
    }
}

std::wstring CRunJS::GetMadeToMeasureParams(const std::wstring& reference)
{
    std::wstring text = reference;
    std::wstring old;
    // Splits off the reference's own parameters: the cut is at the last blank before the first
    // equals sign, so a tail such as "a=500" moves to old and only the reference stays in text.
    if (const std::size_t equals = text.find(L'='); equals != std::wstring::npos) {
        const std::size_t blank = text.rfind(L' ', equals);
        if (blank != std::wstring::npos && blank > 0) {
            const std::size_t first = text.find_first_not_of(L' ', blank);
            old = first == std::wstring::npos ? std::wstring() : text.substr(first);
            text.erase(blank);
        }
    }
    if (text.size() <= 9 || !(qlm::StartsWith(text, L"JSA") || qlm::StartsWith(text, L"JSC")))
        return {};
    // Turns the current in amperes back into the two-digit rating code of the split rows:
    // "JSA400ET4" becomes "JSA40ET4" by skipping the third digit, and "JSA1000ET4" becomes
    // "JSA99ET4". At most ten characters are kept, and the twelve blanks then fill the key to 22.
    std::wstring key = qlm::ref::Mid(text, 3, 4) == L"1000"
                           ? text.substr(0, 3) + L"99" + std::wstring(qlm::ref::Mid(text, 7, 5))
                           : text.substr(0, 5) + std::wstring(qlm::ref::Mid(text, 6, 5));
    key.append(12, L' ');

    const CSplitRow* row = LookUpSplitRow(key);
    int low[4];
    int high[4];
    // A missing row is read as four empty texts, so no separate exit is needed for it.
    for (std::size_t i = 0; i < 4; ++i)
        ParseRange(row ? std::wstring_view(row->m_strLeg[i]) : std::wstring_view(), low[i], high[i]);
    // A leg is usable only as one definite positive length; a span such as 500 to 1900 leaves the
    // dimension open.
    auto fixed = [&](int i) { return low[i] > 0 && low[i] == high[i]; };
    const std::wstring_view code = qlm::ref::Mid(key, 5, 2);

    std::wstring params;
    if (!fixed(0))
        return {};
    // One leg is enough only for the straight codes, and two only for "DL"; three or four fixed
    // legs do for any code. Legs of 750 and 750 give "a=750,b=750" for "DL" and nothing for
    // another code. A span in any leg that is reached empties the result, so a partial list is
    // never returned.
    if (low[1] <= 0) {
        if (IsStraightCode(code))
            params = qlm::FormatText(L"a=%d", low[0]);
    } else if (fixed(1)) {
        params = qlm::FormatText(L"a=%d,b=%d", low[0], low[1]);
        if (low[2] <= 0) {
            if (code != L"DL")
                params.clear();
        } else if (fixed(2)) {
            params += qlm::FormatText(L",c=%d", low[2]);
            if (low[3] > 0) {
                if (fixed(3))
                    params += qlm::FormatText(L",d=%d", low[3]);
                else
                    params.clear();
            }
        } else {
            params.clear();
        }
    }
    // The reference's own parameters only follow dimensions found in the row, as in "a=3000" plus
    // the old text; without such dimensions they are dropped too and the result is empty.
    if (!params.empty() && !old.empty())
        params += L"," + old;
    return params;
}
