// The tap-off selection's rows from "REF_COFF.DBF": which records a range
// takes and how they become rows (kinds and variants, language texts,
// ratings, sizes, the preselected row, the cap of 200), a table that cannot
// be opened or lacks a field, and the sample catalogue's JS units; then the
// dialog's rules: variant labels, the unit buttons the matching rows take,
// a button's text and tip, and the kind mask of a choice.
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfContext.h"
#include "properties/CTapOffRowReader.h"
#include "properties/TapOffDlgRules.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using qlm::test::RecordingContext;
using qlm::test::TempDir;
using qlm::test::WriteTable;

// Checks the path from table record to dialog button in two halves. CTapOffRowReader gets single
// records through Take or a whole table through Load, and either way appends the accepted ones to
// one list, to which the preselected index refers. The functions in tapoff then turn finished rows
// into labels, button places, texts, tips and masks without a dialog, so those tests fill rows by
// hand. Tables written here list their values in the order of these fields.
const std::vector<std::string> kFields = {"PROD:C:4",  "PARAM:C:3", "FCT:C:3",   "POS:C:3",
                                          "CAL:C:6",   "POL:C:10",  "IP1:C:4",   "IP2:C:4",
                                          "REF1:C:80", "REF2:C:80", "TYP1:C:20", "TYP2:C:20"};

// Stands in for the language texts and returns an empty string for an unknown id, which is how the
// tests reach the reader's fallbacks. The colons and the %1 and %2 marks matter to the button
// texts of kind 6.
std::wstring Texts(int id)
{
    static const std::map<int, std::wstring> texts = {
        {31001, L"Four poles"}, {32426, L"Type %1: rating"}, {32428, L"Icc %1 kA: up to %2 kA: x"},
        {30266, L"Made to order"}, {30267, L"From stock"}};
    const auto it = texts.find(id);
    return it == texts.end() ? std::wstring() : it->second;
}

// The defaults make a record that is accepted as it stands: three non-zero sizes, a rating, poles
// and an IP. A case then fails or passes only through the values it changes.
CTapOffRecord Record(std::wstring prod, std::wstring param, std::wstring pos, std::wstring ref,
                     std::wstring ref2 = L"270/210/214")
{
    CTapOffRecord r;
    r.m_strProd = std::move(prod);
    r.m_strParam = std::move(param);
    r.m_strPos = std::move(pos);
    r.m_strRef1 = std::move(ref);
    r.m_strRef2 = std::move(ref2);
    r.m_strCal = L"63";
    r.m_strPol = L"3P+N+PE";
    r.m_strIP1 = L"IP55";
    return r;
}

TEST(TapOffRows, RecordsAreTakenForTheRangeAndTheDesign)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* catalog;
        CTapOffRecord record;
        bool taken;
        int kind, variant;
    };
    // PARAM has to be empty or contain a 3, so "23" passes and "12" does not. On JS the kind digit
    // 4 is split, 4.1 giving kind 4 and 4.2 kind 5, both with variant 0, and higher digits move up
    // by one: 5.1 is kind 6 and 8.2 is kind 9. JT does not split it, so 4.2 stays kind 4, variant
    // 2.
    const Case cases[] = {
        {L"PARAM 3", L"JSA", Record(L"JS", L"3", L"1.1", L"A"), true, 1, 1},
        {L"PARAM 23", L"JSA", Record(L"JS", L"23", L"1.1", L"A"), true, 1, 1},
        {L"PARAM empty", L"JSA", Record(L"JS", L"", L"1.1", L"A"), true, 1, 1},
        {L"PARAM 12", L"JSA", Record(L"JS", L"12", L"1.1", L"A"), false, 0, 0},
        {L"another product", L"JSA", Record(L"JT", L"3", L"1.1", L"A"), false, 0, 0},
        {L"letter case of the product", L"Jsa", Record(L"JS", L"3", L"1.1", L"A"), false, 0, 0},
        {L"Js", L"Jsa", Record(L"Js", L"3", L"1.1", L"A"), true, 1, 1},
        {L"4.2 on JS", L"JSA", Record(L"JS", L"3", L"4.2", L"A"), true, 5, 0},
        {L"4.1 on JS", L"JSA", Record(L"JS", L"3", L"4.1", L"A"), true, 4, 0},
        {L"5.1 on JS", L"JSA", Record(L"JS", L"3", L"5.1", L"A"), true, 6, 1},
        {L"8.2 on JS", L"JSA", Record(L"JS", L"3", L"8.2", L"A"), true, 9, 2},
        {L"4.2 on JT", L"JTA", Record(L"JT", L"3", L"4.2", L"A"), true, 4, 2},
        {L"any variant", L"JSA", Record(L"JS", L"3", L"2.?", L"A"), true, 2, CTapOffRow::kAnyVariant},
        {L"short POS", L"JSA", Record(L"JS", L"3", L"11", L"A"), false, 0, 0},
        {L"non-digit kind", L"JSA", Record(L"JS", L"3", L"X.1", L"A"), false, 0, 0},
        {L"JSC without kind digit 6", L"JSC", Record(L"JS", L"3", L"6.1", L"A"), false, 0, 0},
        {L"JSA with kind digit 6", L"JSA", Record(L"JS", L"3", L"6.1", L"A"), true, 7, 1},
        {L"no reference", L"JSA", Record(L"JS", L"3", L"1.1", L""), false, 0, 0},
        {L"a zero size", L"JSA", Record(L"JS", L"3", L"1.1", L"A", L"270/210/0"), false, 0, 0},
        {L"two sizes", L"JSA", Record(L"JS", L"3", L"1.1", L"A", L"270/210"), false, 0, 0},
        {L"no sizes", L"JSA", Record(L"JS", L"3", L"1.1", L"A", L""), false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new reader for each case, because accepted rows pile up in the list and row 0 would
        // otherwise belong to an earlier case.
        CTapOffRowReader reader(c.catalog, L"", Texts);
        EXPECT_EQ(reader.Take(c.record), c.taken) << c.name;
        // A refused record has no row to look at, and an empty list after a wrong refusal would
        // make the index below invalid.
        if (!c.taken || reader.Rows().empty())
            continue;
        EXPECT_EQ(reader.Rows()[0].m_nKind, c.kind) << c.name;
        EXPECT_EQ(reader.Rows()[0].m_nVariant, c.variant) << c.name;
    }
}

TEST(TapOffRows, TextsRatingsAndSizesAreReadAsShown)
{
    struct Case {
        const wchar_t* field;
        const wchar_t* value;
        const wchar_t* shown;
    };
    // A dash becomes "..." only between two numbers, so "-63" is kept. An "MSG" id without a text
    // is treated differently by field: the poles show the raw "MSG29999", while the type becomes
    // empty. Other type text is kept on this kind 1 record, except for "XMSG".
    const Case cases[] = {
        {L"CAL", L"16-63", L"16...63"},   {L"CAL", L"-63", L"-63"},       {L"CAL", L"400", L"400"},
        {L"POL", L"MSG31001", L"Four poles"}, {L"POL", L"MSG29999", L"MSG29999"}, {L"POL", L"?", L"?"},
        {L"TYP", L"MSG31001", L"Four poles"}, {L"TYP", L"XMSG", L""},          {L"TYP", L"MSG33000", L""},
        {L"TYP", L"/Refs=A=2|B", L"/Refs=A=2|B"},
    };
    for (const Case& c : cases) {
        CTapOffRecord record = Record(L"JS", L"3", L"1.1", L"R");
        // All branches are members of the record, so this is a reference into it and the
        // assignment changes the record itself. The selection further down has to pair the same
        // field names with the row's members.
        std::wstring& field = std::wstring(c.field) == L"CAL" ? record.m_strCal
                              : std::wstring(c.field) == L"POL" ? record.m_strPol
                                                                : record.m_strTyp1;
        field = c.value;
        CTapOffRowReader reader(L"JSA", L"", Texts);
        ASSERT_TRUE(reader.Take(record)) << c.value;
        const CTapOffRow& row = reader.Rows()[0];
        const std::wstring& shown = std::wstring(c.field) == L"CAL"   ? row.m_strRating
                                    : std::wstring(c.field) == L"POL" ? row.m_strPoles
                                                                      : row.m_strType;
        EXPECT_EQ(shown, c.shown) << c.field << " " << c.value;
    }
    // A bolt-on unit (kind 2) of the JS ranges shows no plain type text.
    CTapOffRecord bolted = Record(L"JS", L"3", L"2.1", L"B");
    bolted.m_strTyp1 = L"plain";
    CTapOffRowReader reader(L"JSA", L"", Texts);
    ASSERT_TRUE(reader.Take(bolted));
    EXPECT_EQ(reader.Rows()[0].m_strType, L"");
    // The first three sizes have to be non-zero, but later ones are read leniently: -35 is kept,
    // "x" counts as 0, 9 is the sixth and 77 is dropped. The row has index 1 because the same
    // reader already holds the bolt-on unit.
    CTapOffRecord sized = Record(L"JS", L"3", L"1.1", L"C", L"270/210/214/-35/x/9/77");
    ASSERT_TRUE(reader.Take(sized));
    EXPECT_EQ(reader.Rows()[1].m_nDims, (std::array<int, 6>{270, 210, 214, -35, 0, 9}));
}

TEST(TapOffRows, TheLastRowMatchingTheCurrentReferenceIsPreselected)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* current;
        std::vector<std::wstring> refs;
        const wchar_t* pos;
        int preselected;
        const wchar_t* keptRef;
    };
    // "XYZG" matches "XYZ(G)", and "XYZ" matches both rows, so the later one at index 1 wins. On
    // JHF with variant 2 the last character of the stored reference becomes "?", so "JHB0630SE7"
    // fits "JHB0630SE?" but "JHB0630SD7" does not. With variant 1 the reference is stored
    // unchanged.
    const Case cases[] = {
        {L"JSA", L"XYZG", {L"XYZ", L"XYZ(G)"}, L"1.1", 1, L"XYZ(G)"},
        {L"JSA", L"XYZ", {L"XYZ", L"XYZ(G)"}, L"1.1", 1, L"XYZ(G)"},
        {L"JSA", L"ABC", {L"ABC", L"DEF", L"ABC"}, L"1.1", 2, L"ABC"},
        {L"JSA", L"QQQ", {L"ABC"}, L"1.1", -1, L"ABC"},
        {L"JHF", L"JHB0630SE7", {L"JHB0630SE1"}, L"1.2", 0, L"JHB0630SE?"},
        {L"JHF", L"JHB0630SD7", {L"JHB0630SE1"}, L"1.2", -1, L"JHB0630SE?"},
        {L"JHF", L"JHB0630SE1", {L"JHB0630SE1"}, L"1.1", 0, L"JHB0630SE1"},
    };
    for (const Case& c : cases) {
        CTapOffRowReader reader(c.catalog, c.current, Texts);
        // The order of the references is part of the case, since a later match replaces an earlier
        // one. The product has to fit the catalogue, JH for JHF, or no row would be there to
        // check.
        for (const std::wstring& ref : c.refs)
            reader.Take(Record(c.catalog == std::wstring(L"JHF") ? L"JH" : L"JS", L"3", c.pos, ref));
        EXPECT_EQ(reader.Preselected(), c.preselected) << c.current;
        EXPECT_EQ(reader.Rows().back().m_strRef, c.keptRef) << c.current;
    }
}

class TapOffTable : public ::testing::Test {
protected:
    // Only names the file. It exists once a test has written it, so the missing table is tested by
    // loading first.
    std::wstring Path() const { return dir.File(L"REF_COFF.DBF"); }
    TempDir dir;
    RecordingContext engine;
};

TEST_F(TapOffTable, ReadingStopsAt200Rows)
{
    std::vector<std::vector<std::string>> rows;
    // The references run from R0 to R204, so the number in a reference is also its record's
    // position and the last row kept tells exactly where reading stopped.
    for (int i = 0; i < 205; ++i)
        rows.push_back({"JS", "3", "1", "1.1", "63", "3P", "IP55", "", "R" + std::to_string(i), "270/210/214", "", ""});
    ASSERT_TRUE(WriteTable(Path(), kFields, rows));
    // R204 lies beyond the cap but would match if it were read, so a preselection of -1 shows that
    // reading ended and not merely that storing did.
    CTapOffRowReader reader(L"JSA", L"R204", Texts);
    ASSERT_TRUE(reader.Load(engine.Context(), Path()));
    ASSERT_EQ(reader.Rows().size(), 200u);
    EXPECT_EQ(reader.Rows().back().m_strRef, L"R199");
    EXPECT_EQ(reader.Preselected(), -1) << "the record after the cap is never read";
}

TEST_F(TapOffTable, AMissingTableOrFieldIsReportedAndGivesNoRows)
{
    CTapOffRowReader reader(L"JSA", L"", Texts);
    EXPECT_FALSE(reader.Load(engine.Context(), Path()));
    EXPECT_FALSE(engine.Codes().empty()) << "the engine reports the open failure";
    // Without clearing, the codes of the failed open would satisfy the later check even if the
    // missing field went unreported.
    engine.ClearCodes();

    std::vector<std::string> fields = kFields;
    // Index 9 is REF2 in kFields, counted from 0. The row written below has eleven values to
    // match, with its REF2 value left out too.
    fields.erase(fields.begin() + 9); // no REF2
    ASSERT_TRUE(WriteTable(Path(), fields, {{"JS", "3", "1", "1.1", "63", "3P", "IP55", "", "R1", "", ""}}));
    EXPECT_FALSE(reader.Load(engine.Context(), Path()));
    EXPECT_TRUE(reader.Rows().empty());
    EXPECT_FALSE(engine.Codes().empty()) << "the engine reports the missing field";
    // A load that fails after opening the table still has to close it, or the context would keep
    // an open table for the rest of its life.
    EXPECT_EQ(engine.Context().OpenTableCount(), 0u);
}

TEST(TapOffSample, TheSampleCatalogueOffersItsJsUnits)
{
    RecordingContext engine;
    CTapOffRowReader reader(L"JSA", L"", Texts);
    ASSERT_TRUE(reader.Load(engine.Context(), qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/REF_COFF.DBF")));
    // The map points into the reader's own list, so the reader must not take more records while it
    // is used. If a reference occurs twice, the later row is the one found.
    std::map<std::wstring, const CTapOffRow*> byRef;
    for (const CTapOffRow& row : reader.Rows())
        byRef[row.m_strRef] = &row;
    EXPECT_EQ(byRef.count(L"JSDROPPED"), 0u) << "PARAM 12 is no design record";
    EXPECT_EQ(byRef.count(L"JSBADDIM"), 0u) << "REF2 270/210/0";
    EXPECT_EQ(byRef.count(L"JSB63A55"), 0u) << "pricing records are left out";
    struct Case {
        const wchar_t* ref;
        int kind, variant;
        const wchar_t* rating;
    };
    // The same rules as for hand-made records, now on stored ones: the split of kind digit 4 into
    // kinds 4 and 5 with variant 0, the any-variant mark, and "-63" kept beside "16...63".
    const Case cases[] = {
        {L"JSB63KIT42", 5, 0, L"63"},     {L"JSB63KIT41", 4, 0, L"63"}, {L"JSFEED1", 6, 1, L"100"},
        {L"JSB63CB3", 1, 1, L"16...63"},  {L"JSB63ANY", 1, CTapOffRow::kAnyVariant, L"-63"},
        {L"JSSPEC4", 7, 1, L"63"},
    };
    for (const Case& c : cases) {
        // Has to be an ASSERT: operator[] on a missing reference would insert a null pointer, and
        // the next lines would dereference it.
        ASSERT_EQ(byRef.count(c.ref), 1u) << c.ref;
        EXPECT_EQ(byRef[c.ref]->m_nKind, c.kind) << c.ref;
        EXPECT_EQ(byRef[c.ref]->m_nVariant, c.variant) << c.ref;
        EXPECT_EQ(byRef[c.ref]->m_strRating, c.rating) << c.ref;
    }
    EXPECT_EQ(byRef[L"JSB250SM428"]->m_nDims, (std::array<int, 6>{356, 200, 180, 309, 0, 0}));
    ASSERT_EQ(reader.Rows().size(), 200u) << "the cap";
    EXPECT_EQ(byRef.count(L"JSCAP215"), 0u) << "records after the 200th are not read";
    EXPECT_TRUE(engine.Codes().empty());
}

// --- The dialog's rules ---

TEST(TapOffDlgRules, VariantLabelsFollowKindAndRange)
{
    struct Case {
        int variant, kind, range, id;
    };
    // The same variant is named differently by kind and range: variant 1 of kind 1 is 31056 on
    // range 0 but 31116 on range 4. Variant 0 can have a real label too, 31119 for kind 5 on range
    // 2. The result is -1 where a combination has no label, as for variant 8.
    const Case cases[] = {
        {0, 1, 0, tapoff::kEmptyLabel}, {0, 5, 2, 31119}, {1, 1, 0, 31056}, {1, 1, 4, 31116}, {1, 8, 0, -1},
        {1, 2, 3, 31160},               {2, 6, 2, 31116}, {3, 7, 0, 32436}, {4, 1, 0, 31142}, {4, 3, 0, 31156},
        {4, 4, 3, 31169},               {5, 6, 2, 31148}, {6, 9, 0, 31144}, {7, 6, 2, 32421}, {7, 1, 0, 31157},
        {7, 2, 0, -1},                  {8, 1, 0, -1},    {63, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tapoff::VariantLabelId(c.variant, c.kind, c.range), c.id)
            << "v" << c.variant << " k" << c.kind << " r" << c.range;
    // KindTextId takes the range first and then the kind, whereas VariantLabelId ends with the
    // range. Here 0, not -1, means that there is no text.
    EXPECT_EQ(tapoff::KindTextId(3, 3), 0) << "OZ offers kinds 1 and 2 only";
    EXPECT_EQ(tapoff::KindTextId(2, 6), 31145);
}

TEST(TapOffDlgRules, MatchingRowsTakeTheUnitButtons)
{
    // The rows only supply variants. Kind and IP are not looked at here, as the matching indices
    // are given ready-made.
    std::vector<CTapOffRow> rows(12);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].m_nVariant = 1;
    rows[6].m_nVariant = CTapOffRow::kAnyVariant;
    const std::vector<int> four = {0, 1, 2, 3};
    // Row 6 is left out since it is the any-variant row, which has a fixed place in the kind 7
    // layout. Eleven indices remain, one more than there are buttons.
    const std::vector<int> many = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11};
    struct Case {
        const char* name;
        // A reference, so the vector has to outlive the table. The unnamed one in the last case
        // does, because brace initialisation of the aggregate extends its life to that of the
        // array.
        const std::vector<int>& matching;
        int kind, range;
        std::array<int, 10> buttons;
    };
    // The results are row indices by button, with -1 for a hidden one. In the kind 7 layout of
    // range 0 the fourth row skips to index 5, while range 2 fills without gaps. With eleven
    // matches row 11 gets no button, and kind 6 stops after four. In the last case row 6 goes to
    // index 4, and rows 2 and 3 behind it get none.
    const Case cases[] = {
        {"kind 7 layout", four, 7, 0, {0, 1, 2, -1, -1, 3, -1, -1, -1, -1}},
        {"kind 7 elsewhere", four, 7, 2, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1}},
        {"ten at most", many, 1, 0, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}},
        {"four for kind 6", many, 6, 0, {0, 1, 2, 3, -1, -1, -1, -1, -1, -1}},
        {"any variant on t5", std::vector<int>{0, 1, 6, 2, 3}, 7, 0, {0, 1, -1, -1, 6, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tapoff::ButtonRows(rows, c.matching, c.kind, c.range), c.buttons) << c.name;
}

TEST(TapOffDlgRules, ButtonTextsShowRatingReferenceAndNotes)
{
    // One row is changed step by step, so values set earlier still hold later: the rating
    // "16...63" is in use until the end, even where a text leaves it out.
    CTapOffRow row;
    row.m_strRating = L"16...63";
    row.m_strRef = L"JSB063FU1";
    EXPECT_EQ(tapoff::ButtonText(row, 0, 1, 0, Texts), L"16...63 A  -  JSB063FU1  ");
    row.m_strRef = L"JSB250SM428";
    EXPECT_EQ(tapoff::ButtonText(row, 0, 1, 0, Texts), L"16...63 A  -  JSB250SM428  (+ 28 Zarn7)");
    row.m_strRef = L"OZSM000E42EB1E";
    EXPECT_EQ(tapoff::ButtonText(row, 3, 1, 0, Texts), L"16...63 A  -  OZSM000E42EB1E     (From stock)");
    row.m_strRef = L"OZSM000E42EB3E";
    EXPECT_EQ(tapoff::ButtonText(row, 3, 1, 0, Texts), L"16...63 A  -  OZSM000E42EB3E     (Made to order)");
    row.m_strRef = L"R";
    row.m_strType = L"special";
    // The number after the kind is the button's index. For kind 7 on range 0, index 4 shows the
    // type in place of the rating, while index 3 in the next check shows the rating with "A".
    EXPECT_EQ(tapoff::ButtonText(row, 0, 7, 4, Texts), L"special  -  R  ");
    EXPECT_EQ(tapoff::ButtonText(row, 0, 7, 3, Texts), L"16...63 A  -  R  ");
    struct Case {
        const wchar_t* type;
        const wchar_t* shown;
    };
    // Kind 6 builds its text from the type alone, so "none" leaves nothing before the dash. The
    // colons split text 32428 into pieces: "ICC25>50" shows the first and third, whereas a missing
    // or negative second number shows the first and second, with 0 for %2.
    const Case highCurrent[] = {
        {L"TYP2 ICC25>50", L"Type 2 rating, Icc 25 kA x  -  R  "},
        {L"TYP3", L"Type 3 rating  -  R  "},
        {L"ICC10", L"Icc 10 kA up to 0 kA  -  R  "},
        {L"ICC10>-4", L"Icc 10 kA up to 0 kA  -  R  "},
        {L"none", L"  -  R  "},
    };
    for (const Case& c : highCurrent) {
        row.m_strType = c.type;
        EXPECT_EQ(tapoff::ButtonText(row, 0, 6, 0, Texts), c.shown) << c.type;
    }
    // Eighty characters are more than a tip holds, so the text is cut to 75. Range and kind decide
    // whether there is a tip at all: kind 7 on range 0 and kind 2 on range 1 have one, kind 2 on
    // range 2 and kind 1 on range 0 do not.
    row.m_strType = std::wstring(80, L'x');
    EXPECT_EQ(tapoff::ButtonTip(row, 0, 7).size(), 75u);
    EXPECT_EQ(tapoff::ButtonTip(row, 1, 2).size(), 75u);
    EXPECT_EQ(tapoff::ButtonTip(row, 2, 2), L"");
    EXPECT_EQ(tapoff::ButtonTip(row, 0, 1), L"");
}

TEST(TapOffDlgRules, TheKindMaskFollowsTheRange)
{
    struct Case {
        int range, kind, variant;
        const wchar_t* rating;
        int given, mask;
    };
    // On range 0 a rating of 400 drops the lowest bit, giving 2 instead of 3. Kind 6 adds 0x1000
    // there but not on range 1, and kind 7 gives 0x4000 plus 3. On range 2 the variant matters as
    // well: kind 5 gives 4 with variant 1 and 8 with variant 0.
    const Case cases[] = {
        {0, 1, 1, L"16...63", 0, 3},  {0, 1, 1, L"400", 0, 2},    {1, 2, 1, L"250", 0, 3},
        {2, 1, 1, L"63", 0, 4},        {2, 3, 2, L"63", 0, 8},     {2, 5, 1, L"63", 0, 4},
        {2, 5, 0, L"63", 0, 8},        {2, 6, 1, L"63", 0, 16},    {3, 1, 1, L"16", 0, 64},
        {4, 1, 2, L"63", 0, 32},       {4, 3, 2, L"63", 0, 16},    {5, 1, 1, L"16", 0, 128},
        {0, 6, 1, L"630", 0, 0x1002},  {0, 7, 1, L"63", 0, 0x4003}, {0, 7, 1, L"63", 3, 0x4003},
        {1, 6, 1, L"630", 0, 2},
    };
    for (const Case& c : cases) {
        CTapOffRow row;
        row.m_nKind = c.kind;
        row.m_nVariant = c.variant;
        row.m_strRating = c.rating;
        // The row may already carry a mask when the rule is applied. The case with 3 given checks
        // that this leads to the same 0x4003 as starting from 0.
        row.m_nKindMask = c.given;
        EXPECT_EQ(tapoff::KindMask(row, c.range), c.mask) << "r" << c.range << " k" << c.kind << " v" << c.variant;
    }
}

} // namespace
