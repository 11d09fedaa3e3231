/*
 * Fills a table set from a range's catalogue tables, with one loader for each kind of table.
 * LoadRangeTables runs the loaders in turn; a loader opens its own reader on the spec's table code
 * plus a suffix, binds fields to columns, and has the reader call a lambda that appends the
 * current row to `tables`. The spec supplies the filters and the rules by which ranges differ. No
 * loader uses a list that another has filled. Labels are looked up while the rows are read, so the
 * finished set holds plain texts.
 */
#include "ranges/RangeTableLoader.h"

#include "services/CDbfField.h"
#include "services/CDeviceEntry.h"
#include "services/DbfText.h"
#include "services/TextUtilities.h"
#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"
#include "platform/core/FrameworkText.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableReader.h"
#include "runs/CRangeTables.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <limits>
#include <optional>

namespace {

// The same 22 as qlm::ref::kLength, to which jt::Key cuts or pads a reference to make its
// split-table key; the two widths have to stay equal.
constexpr int kRefWidth = 22;
constexpr std::size_t kMaxDeratingPairs = 30;

std::wstring LoaderText(CDbfField& field, int width = 0) { return FieldText(field, width); }

// A whole number when the text is nothing but one; nothing otherwise.
std::optional<long> WholeNumber(const std::wstring& text)
{
    std::size_t used = 0;
    const long value = qlm::ParseLongPrefix(text, &used);
    // `used` must cover the whole text: "14" gives 14, "14A" gives nothing. The test for an empty
    // read stands first because front() needs a character, and the digit test turns away a leading
    // sign or blank.
    if (used == 0 || used != text.size() || !std::iswdigit(text.front()))
        return std::nullopt;
    return value;
}

std::int32_t ClampToInt32(long long value)
{
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

void LoadSplitRows(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    // The fields are built on the reader's table, so the reader is declared first and destroyed
    // last.
    CRangeTableReader reader(app, spec.tableCode + L"_SPLITENGINE");
    CDbfField partRef(reader.Table(), "PARTREF");
    CDbfField legs[6] = {{reader.Table(), "LEG1"}, {reader.Table(), "LEG2"}, {reader.Table(), "LEG3"},
                         {reader.Table(), "LEG4"}, {reader.Table(), "LEG5"}, {reader.Table(), "LEG6"}};
    reader.Visit(spec.splitFilter, "", [&] {
        CSplitRow row;
        row.m_strPartRef = LoaderText(partRef, kRefWidth);
        for (std::size_t i = 0; i < row.m_strLeg.size(); ++i)
            row.m_strLeg[i] = LoaderText(legs[i]);
        tables.m_arrSplitRows.push_back(std::move(row));
    });
}

void LoadRatings(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    CRangeTableReader reader(app, spec.tableCode + L"_CALIBRE");
    CDbfField id(reader.Table(), "ID"), lib(reader.Table(), "LIB");
    // Set before any row is read, so it is true even when the table yields no rating.
    tables.m_bHasRatings = true;
    reader.Visit(spec.ratingFilter, "ID", [&] { tables.m_arrRatings.emplace_back(LoaderText(id), LoaderText(lib)); });
    // Without a derating filter the range has no pairs, and only the ratings are taken from this
    // table.
    if (spec.deratingFilter.empty())
        return;
    // At most 30 pairs; further rows are ignored.
    reader.Visit(spec.deratingFilter, "ID", [&] {
        // LIB gives the first number of the pair and ID the second, the reverse of the rating
        // entries above.
        if (tables.m_arrDerating.size() < kMaxDeratingPairs)
            tables.m_arrDerating.push_back({StrToDouble(LoaderText(lib)), StrToDouble(LoaderText(id))});
    });
}

std::wstring OptionLabel(CDesignApp* app, const CRangeLoadSpec& spec, const std::wstring& lib,
                         const std::wstring& lang)
{
    // Only LANG "1" rows go through the language texts; other rows carry their label in LIB
    // itself.
    if (lang != L"1")
        return lib;
    if (spec.labelRule == CRangeLoadSpec::LabelRule::Composite)
        return CompositeLabel(app, lib);
    // With no application this label is empty, whereas CompositeLabel still keeps the characters
    // outside its numbers.
    return app ? app->GetLanguageText(lib) : std::wstring();
}

void LoadOptions(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    tables.m_bHasNeutrals = true;
    for (const CRangeLoadSpec::COptionTable& table : spec.optionTables) {
        CRangeTableReader reader(app, spec.tableCode + table.suffix);
        CDbfField id(reader.Table(), "ID"), lib(reader.Table(), "LIB"), lang(reader.Table(), "LANG");
        for (const CRangeLoadSpec::COptionPass& pass : table.passes) {
            const bool second = pass.list == CRangeLoadSpec::OptionList::Second;
            // The flag says that the spec has a pass for the second list, not that any row was
            // found for it.
            if (second)
                tables.m_bHasIpOptions = true;
            auto& list = second ? tables.m_arrIpOptions : tables.m_arrNeutrals;
            reader.Visit(pass.filter, pass.sort, [&] {
                std::wstring key = LoaderText(id);
                // The blank is put in before the skip test below, so a spec that blanks empty IDs
                // has to name such an ID as " " to skip it. An empty `skippedSecondId` skips
                // nothing.
                if (key.empty() && spec.blankEmptyOptionId)
                    key = L" ";
                if (second && !spec.skippedSecondId.empty() && key == spec.skippedSecondId)
                    return;
                const std::wstring text = LoaderText(lib);
                list.emplace_back(std::move(key), OptionLabel(app, spec, text, LoaderText(lang)));
            });
        }
    }
}

void LoadHousings(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    CRangeTableReader reader(app, spec.tableCode + L"_HOUSING");
    CDbfField calibre(reader.Table(), "CALIBRE"), width(reader.Table(), "WIDTH"), height(reader.Table(), "HEIGHT"),
        edgeWidth(reader.Table(), "EDGEWIDTH"), edgeDeep(reader.Table(), "EDGEDEEP"),
        junction(reader.Table(), "JUNCTIONLE");
    reader.Visit(spec.housingFilter, "", [&] {
        CHousingRow row;
        row.m_strCalibre = LoaderText(calibre);
        row.m_nWidth = FieldInt(width);
        row.m_nHeight = FieldInt(height);
        row.m_nEdgeWidth = FieldInt(edgeWidth);
        row.m_nEdgeDeep = FieldInt(edgeDeep);
        row.m_nJunctionLength = FieldInt(junction);
        if (spec.twoLengthJunction) {
            // "120/80": the first length in the low five digits, the second above.
            const std::wstring text = LoaderText(junction);
            // The search starts at the second character, so a slash in first place is not taken as
            // a separator and the plain field value stands.
            const std::size_t slash = text.find(L'/', 1);
            if (slash != std::wstring::npos) {
                const long second = qlm::ParseLongPrefix(std::wstring_view(text).substr(slash + 1));
                // For "120/80", a first length of 120 gives 120 + 80 * 100000 = 8000120. The sum
                // is formed in 64 bits and then clamped, because a second length of 21475 is
                // already past the 32-bit limit.
                row.m_nJunctionLength = ClampToInt32(row.m_nJunctionLength + static_cast<long long>(second) * 100000);
            }
        }
        tables.m_arrHousings.push_back(std::move(row));
    });
}

void LoadDevHousings(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    CRangeTableReader reader(app, spec.tableCode + L"_DEVHOUSING");
    qlm::CDbfTable* table = reader.Table();
    CDbfField partRef(table, "PARTREF");
    CDbfField sizes[9] = {{table, "LENGTH_6"},  {table, "WIDTH_6"},   {table, "HEIGHT_6"},
                          {table, "LENGTH_7"},  {table, "WIDTH_7"},   {table, "HEIGHT_7"},
                          {table, "OFFSET_L7"}, {table, "OFFSET_W7"}, {table, "OFFSET_H7"}};
    reader.VisitAll([&] {
        CDevHousingRow row;
        row.m_strPartRef = LoaderText(partRef, kRefWidth);
        // Entry i here receives column i of `sizes`, so the two lists must be changed together.
        // The pointers lead into the local row, which is why it is moved into the list only after
        // all nine are filled.
        std::int32_t* targets[9] = {&row.m_nLength6,  &row.m_nWidth6,   &row.m_nHeight6,
                                    &row.m_nLength7,  &row.m_nWidth7,   &row.m_nHeight7,
                                    &row.m_nOffsetL7, &row.m_nOffsetW7, &row.m_nOffsetH7};
        for (std::size_t i = 0; i < 9; ++i)
            *targets[i] = FieldInt(sizes[i]);
        tables.m_arrDevHousings.push_back(std::move(row));
    });
}

// A LIB that is a whole number above 0 names a string of the program.
std::wstring DeviceLabel(const std::wstring& lib)
{
    const std::optional<long> number = WholeNumber(lib);
    // "12" loads program string 12, while "0", "-5" and "12A" are kept as the label themselves.
    if (!number || *number <= 0)
        return lib;
    return AfxLoadString(static_cast<UINT>(*number));
}

void LoadDevTypes(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    CRangeTableReader reader(app, spec.tableCode + L"_DEVICES");
    CDbfField subId(reader.Table(), "SUBID"), lib(reader.Table(), "LIB"), partRef(reader.Table(), "PARTREF"),
        id(reader.Table(), "ID");
    if (!app)
        return;
    // The application's device list drives the loop, with one visit per kind: entries come out in
    // that list's order, and a table row whose ID is not in the list is never loaded.
    for (const CDeviceEntry& kind : app->GetDeviceEntries()) {
        const int kindNumber = qlm::ParseIntOrZero(kind.m_strId);
        bool kept = false;
        reader.Visit(spec.deviceFilter(kind.m_strId), "", [&] {
            // The filter compares like dBASE, so "ID = '1'" also passes "14".
            if (LoaderText(id) != kind.m_strId)
                return;
            std::wstring sub = LoaderText(subId);
            // A dropped row does not set `kept`, so a kind whose rows are all dropped still gets
            // the default row below.
            if (spec.dropDevice && spec.dropDevice(kindNumber, qlm::ParseIntOrZero(sub)))
                return;
            tables.m_arrDevTypes.emplace_back(kind.m_strId, std::move(sub), DeviceLabel(LoaderText(lib)),
                                              LoaderText(partRef, kRefWidth));
            kept = true;
        });
        // The default row keeps the kind present in the list, with subtype "0", the kind's own
        // label and an all-blank reference of the usual width.
        if (!kept)
            tables.m_arrDevTypes.emplace_back(kind.m_strId, L"0", kind.m_strLabel, std::wstring(kRefWidth, L' '));
    }
}

void LoadLinearFormulas(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    CRangeTableReader reader(app, spec.tableCode + L"_LINEAR");
    CDbfField id(reader.Table(), "ID"), subId(reader.Table(), "SUBID"), formula(reader.Table(), "FORMULA");
    reader.Visit("", "ID,SUBID", [&] {
        // The third member starts out empty, as no column of the table feeds it.
        tables.m_arrLinearFormulas.push_back({LoaderText(id), LoaderText(subId), std::wstring(), LoaderText(formula)});
    });
}

} // namespace

// The lists are appended to and not cleared, so `tables` should arrive empty: loading twice into
// one set would double its rows, and derating pairs already there count towards the 30.
void LoadRangeTables(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables)
{
    LoadSplitRows(app, spec, tables);
    LoadRatings(app, spec, tables);
    LoadOptions(app, spec, tables);
    LoadHousings(app, spec, tables);
    LoadDevHousings(app, spec, tables);
    LoadDevTypes(app, spec, tables);
    LoadLinearFormulas(app, spec, tables);
}

std::wstring CompositeLabel(CDesignApp* app, std::wstring_view lib)
{
    constexpr std::size_t kNumberWidth = 5;
    std::wstring label;
    std::size_t pos = 0;
    while (pos < lib.size()) {
        std::size_t used = 0;
        const std::wstring_view rest = lib.substr(pos);
        // The digit test keeps signs and blanks as plain characters. In "A00012B" the "A" is
        // copied, "00012" reads as 12 and is looked up, and "B" is copied. A lone "0" reads as 0
        // and is copied too.
        const long number = std::iswdigit(rest.front()) ? qlm::ParseLongPrefix(rest, &used) : 0;
        if (number != 0) {
            // The width does not depend on how many digits were read, so shorter numbers inside a
            // text need leading zeros, or the characters after them are swallowed. At the end,
            // "A12" looks up "12".
            const std::size_t width = std::min(kNumberWidth, rest.size());
            if (app)
                label += app->GetLanguageText(rest.substr(0, width));
            // The number is consumed even without an application; it then adds nothing to the
            // label.
            pos += width;
        } else {
            label += rest.front();
            ++pos;
        }
    }
    return label;
}
