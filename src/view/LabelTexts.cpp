/*
 * Composes the automatic label texts from document and run properties, range tables and
 * string-table words. Absent properties become empty strings in Prop and RunProp, so a line keeps
 * its caption and its cells. RangeAndRating supplies the heading shared by RunInformation and
 * BusbarSection, and the range's drawing traits settle their special cases. Lengths go through the
 * document's unit system, either copied per call by Length or held in two copies by CLengthFormat.
 */
#include "view/LabelTexts.h"

#include "services/CDimUnitEntry.h"
#include "document/CDesignApp.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"

#include <cwctype>

namespace label_texts {
namespace {

// String-table texts of the automatic labels.
constexpr unsigned kCreated = 2541;
constexpr unsigned kModified = 2542;
constexpr unsigned kName = 2558;
constexpr unsigned kRange = 2561;
constexpr unsigned kNeutral = 2564;
constexpr unsigned kUnit = 2640;
constexpr unsigned kProject = 2680;
constexpr unsigned kDrawingNumber = 2681;
constexpr unsigned kAuthor = 2691;
constexpr unsigned kSupports = 30198;
constexpr unsigned kSupportsUnit = 30199;
constexpr unsigned kTotalWeight = 61455;

std::wstring T(unsigned id) { return AfxLoadString(id); }

std::wstring Prop(const CPavinDoc& doc, std::wstring_view key)
{
    const std::wstring* value = doc.GetDocProp(key);
    return value ? *value : std::wstring();
}

std::wstring RunProp(const CRun& run, std::wstring_view key)
{
    const std::wstring* value = run.GetProp(key);
    return value ? *value : std::wstring();
}

// Converts one character at a time by the current C locale, so the length of the text does not
// change.
std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// The drawing traits of the run's catalogue code read in capitals, as the
// labels write it.
CRangeDrawTraits TraitsOf(const CRun& run) { return DrawTraitsOf(Upper(RunProp(run, L"Catalog"))); }

// The label of the table row whose identifier is `id`; none when no row has
// it.
const std::wstring* RowLabel(const std::vector<std::pair<std::wstring, std::wstring>>& rows, const std::wstring& id)
{
    for (const auto& row : rows)
        if (row.first == id)
            return &row.second;
    return nullptr;
}

// The language labels of the unit systems: that of the document's, and
// those of all the others run together.
void UnitLabels(const CPavinDoc& doc, std::wstring& own, std::wstring& others)
{
    const CDesignApp* app = CDesignApp::Get();
    if (!app)
        return;
    for (const CDimUnitEntry& entry : app->GetUnitEntries()) {
        // The test for an empty identifier is needed because such a text would count as 0 and
        // could match a unit system numbered 0. Entries without an identifier therefore go to the
        // others.
        if (qlm::ParseIntOrZero(entry.m_strIdd) == doc.GetUnitSystemId() && !entry.m_strIdd.empty())
            own = entry.m_strLabel;
        else
            others += entry.m_strLabel;
    }
}

} // namespace

std::wstring Length(const CPavinDoc& doc, double value, bool symbol)
{
    // Works on a copy, so that setting the symbol flag leaves the document's own unit system as it
    // was.
    CDimension units = doc.GetUnitSystem();
    units.m_bShowSymbol = symbol;
    return units.Format(value);
}

// The units are fixed at construction: an object kept across a change of the document's unit
// system goes on writing the old units.
CLengthFormat::CLengthFormat(const CPavinDoc& doc)
    : m_withSymbol(doc.GetUnitSystem()), m_withoutSymbol(doc.GetUnitSystem())
{
    m_withSymbol.m_bShowSymbol = true;
    m_withoutSymbol.m_bShowSymbol = false;
}

std::wstring CLengthFormat::operator()(double value, bool symbol) const
{
    return (symbol ? m_withSymbol : m_withoutSymbol).Format(value);
}

std::wstring TitleBlock(const CPavinDoc& doc)
{
    std::wstring unit, otherUnits;
    UnitLabels(doc, unit, otherUnits);
    // The sample lines carry wide digits and the labels of all the other units, to reserve width.
    // Exactly two lines must come before the real content, because the drawing leaves them out.
    std::wstring text = T(kDrawingNumber) + L" 9999\n";
    text += T(kCreated) + L" 99/99/9999\t" + T(kModified) + L" 99/99/9999\t" + T(kUnit) + L": " + otherUnits + L"\n";
    text += T(kProject) + L": " + Prop(doc, L"Name") + L"\n";
    text += T(kDrawingNumber) + L" " + Prop(doc, L"NumAff") + L"\t" + T(kAuthor) + L" " + Prop(doc, L"Creator") + L"\n";
    text += T(kCreated) + L" " + Prop(doc, L"CreationDate") + L"\t" + T(kModified) + L" " +
            Prop(doc, L"ModificationDate") + L"\t" + T(kUnit) + L": " + unit;
    const std::wstring comment = Prop(doc, L"Comment");
    // An empty comment adds no line feed, so the block does not end in a blank line.
    if (!comment.empty())
        text += L"\n" + comment;
    return text;
}

std::wstring RangeAndRating(const CRun& run)
{
    const std::wstring calibre = RunProp(run, L"Calibre");
    // The raw property stands until a table row with that identifier is found, so a run without
    // tables still shows a rating.
    std::wstring rating = calibre;
    if (const CRangeTables* tables = run.GetRangeTables())
        if (const std::wstring* label = RowLabel(tables->m_arrRatings, calibre)) {
            const std::size_t slash = label->find(L'/');
            // A label "AB/250 A" gives "250 A", and one without a slash is used whole. Only the
            // first slash counts, so "AB/1/2" gives "1/2".
            rating = slash == std::wstring::npos ? *label : label->substr(slash + 1);
        }
    return Upper(RunProp(run, L"Catalog")) + L" - " + rating;
}

std::wstring RunInformation(const CRun& run, bool showSupports)
{
    std::wstring text = T(kName) + L"\t" + RunProp(run, L"Name") + L"\n";
    text += T(kRange) + L"\t" + RangeAndRating(run) + L"\n";
    const std::wstring neutral = RunProp(run, L"Neutral");
    std::wstring neutralLabel = neutral;
    const CRangeTables* tables = run.GetRangeTables();
    const CRangeDrawTraits traits = TraitsOf(run);
    // The neutral is named by the first source that knows it: its table row, then the one extra
    // value the range's traits describe, and failing both the property's own text.
    if (const std::wstring* label = tables ? RowLabel(tables->m_arrNeutrals, neutral) : nullptr)
        neutralLabel = *label;
    else if (traits.unlistedNeutral != 0 && qlm::ParseIntOrZero(neutral) == traits.unlistedNeutral)
        neutralLabel = traits.unlistedNeutralLabel;
    text += T(kNeutral) + L"\t" + neutralLabel;
    if (!showSupports)
        return text;
    const std::wstring supports = RunProp(run, L"SUPP");
    // The search starts at the second character, so a leading slash does not count as the
    // separator. For "6/45" the part after the slash gives the line "45 kg".
    const std::size_t slash = supports.size() > 1 ? supports.find(L'/', 1) : std::wstring::npos;
    if (slash != std::wstring::npos)
        text += L"\n" + T(kTotalWeight) + L":\t" +
                qlm::FormatText(L"%d kg", qlm::ParseIntOrZero(std::wstring_view(supports).substr(slash + 1)));
    const int count = qlm::ParseIntOrZero(supports);
    // The weight line above does not depend on this count; a count of 0 drops only the supports
    // line and its icon tag.
    if (count > 0)
        text += L"\n" + T(kSupports) + L":\t" + qlm::FormatText(L"%d  ", count) + T(kSupportsUnit) + L"\n\t<ICO1 >";
    return text;
}

std::wstring BusbarSection(const CRun& run, const CPavinDoc& doc)
{
    const CRangeDrawTraits traits = TraitsOf(run);
    const CHousingRow housing = run.GetHousing(L"");
    std::wstring width = Length(doc, housing.m_nWidth, true);
    // A threshold of 0 turns the split off. A width of 300 with a gap of 20 gives two halves of
    // (300 - 20) / 2 = 140, written half / gap / half with the unit symbol on the halves only.
    if (traits.splitHousingWidth > 0 && housing.m_nWidth >= traits.splitHousingWidth) {
        const int gap = traits.splitHousingGap;
        const std::wstring half = Length(doc, (housing.m_nWidth - gap) / 2, true);
        width = half + L" / " + Length(doc, gap, false) + L" / " + half;
    }
    return RangeAndRating(run) + L"\n  " + width + L"\nh=" + Length(doc, housing.m_nHeight, true);
}

std::wstring EquipmentNote(const int (&d)[6], int sideValue)
{
    // With the dimensions 100, 80, 60, 200, 10, 15 the text gives A = 200 + 50 = 250, B = 40 - 10
    // = 30 and C = 15, or C = 60 - 15 = 45 for side 1. The halves are integer divisions, so an odd
    // dimension loses its half unit, and the numbers are written without the document's unit
    // system.
    const int c = sideValue == 1 ? d[2] - d[5] : d[5];
    return qlm::FormatText(L"A = %d\nB = %d\nC = %d", d[3] + d[0] / 2, d[1] / 2 - d[4], c);
}

} // namespace label_texts
