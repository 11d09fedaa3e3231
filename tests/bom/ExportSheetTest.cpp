// The values file of the spreadsheet helper: the golden file of one run,
// every file checked against the grammar, the named-value lines, sheet
// titles, comments, the project tab, the switches of the item-mark column,
// deferred JS rows and values that would break a line.

#include "ExportFixture.h"
#include "ValuesFileGrammar.h"

#include "bom/ExportTexts.h"
#include "runs/CRangeTables.h"

#include "platform/base/Utf16.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace qlm::test;

// Exports runs of a test document as the text a spreadsheet helper reads, and checks that text
// whole, line by line or as bytes on disk. A test fills runs through AddRun and Put, sets
// properties that change the layout, and then calls SheetLines, which exports, checks the grammar
// and cuts the text into lines. The tests find their place by the separators: "-,-,-" ends the
// document's values and "-,-" ends one sheet's values. Everything after a separator is read by its
// offset from it, so an added line in the format shifts these offsets. The rating table and the
// grammar checker are tested without a document.
struct ExportSheetFixture : ExportFixture {
    // The lines of the values file of all runs (or the current run).
    std::vector<std::wstring> SheetLines(int allRuns)
    {
        // The argument 1 exports a sheet for each run, and 0 exports what the current tab shows.
        const std::wstring text = Export().WriteBomSheet(allRuns);
        // EXPECT rather than ASSERT lets the caller's own line checks still run on a text that
        // breaks the grammar, so one failing run reports both.
        EXPECT_EQ(CheckValuesFile(text), L"");
        return Lines(text);
    }
    static bool Has(const std::vector<std::wstring>& lines, const std::wstring& line)
    {
        // Whole lines are compared, so a search for "-,-" does not stop at "-,-,-".
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static std::size_t IndexOf(const std::vector<std::wstring>& lines, const std::wstring& line)
    {
        // The first match counts: with several runs, "-,-" leads to the first run's table. A line
        // that does not occur gives lines.size(), which is not a valid index; the ASSERT_LT checks
        // in the tests build on that.
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
};

TEST_F(ExportSheetFixture, OneRunGivesTheGoldenFile)
{
    // The document's properties reach the file under other names: NumAff becomes FolderNo, Name
    // becomes Title and Client becomes Name. The two-line comment fills Comment1 and Comment2, and
    // the unused Comment3 holds one space instead of being empty. Quotes inside a value are
    // doubled.
    doc.SetDocProp(L"NumAff", L"P-17");
    doc.SetDocProp(L"Name", L"Hall 3");
    doc.SetDocProp(L"Comment", L"a\r\nb");
    doc.SetDocProp(L"Client", L"Ada \"AL\" Lovelace");
    app.m_settings[{L"User", L"Name"}] = L"Bob";
    // The catalog is given in lower case on purpose: the sheet title must still read JTA and work
    // Calibre 16 out to 1600 A. The Neutral value 9 adds no option to that title.
    CExportRun& run = AddRun(L"A", L"jta");
    run.SetProp(L"Calibre", L"16");
    run.SetProp(L"Neutral", L"9");
    run.SetProp(L"Comment", L"first\nsecond");
    run.SetProp(L"SUPP", L"4");
    // The reference is split at its space: JTA25E goes to column c0 and L=2500 to the dimensions
    // column c21. The value of kind 3 ends in column c3.
    Put(run, L"JTA25E L=2500", 3, {{3, L"12.50"}});
    // This row has no price, which must give an empty field between two commas, not a zero. The
    // line break in the designation becomes a space, because a raw one would cut the row in two.
    Put(run, L"JTA25F", 1, {{CBOMGrid::kindDesignation, L"End \"cover\"\nred"}});
    // The totals are worked out after both rows are in. They come to 12.50 and not 37.50: the
    // price of the first row is already a row total, so the quantity 3 does not multiply it, and
    // the second row adds nothing.
    doc.ComputeTotals(false);

    // Document values have three fields (name, format, value) and sheet values two. After "-,-"
    // the table gives its size, here 2 rows by 7 columns, then one line each of column codes,
    // captions, alignments and formats, then the rows and a closing line of flags. Each of these
    // lines has seven fields, and the item mark appears twice, as c20 and c23.
    const std::wstring golden = L"\"FolderNo\",\"@\",\"P-17\"\r\n"
                                L"\"FollowedBy\",\"@\",\"\"\r\n"
                                L"\"UserName\",\"@\",\"Bob\"\r\n"
                                L"\"UserDept\",\"@\",\"\"\r\n"
                                L"\"UserPhone\",\"@\",\"\"\r\n"
                                L"\"UserFax\",\"@\",\"\"\r\n"
                                L"\"UserMail\",\"@\",\"\"\r\n"
                                L"\"CreationDate\",\"@\",\"\"\r\n"
                                L"\"Title\",\"@\",\"Hall 3\"\r\n"
                                L"\"Comment1\",\"@\",\"a\"\r\n"
                                L"\"Comment2\",\"@\",\"b\"\r\n"
                                L"\"Comment3\",\"@\",\" \"\r\n"
                                L"\"Modification\",\"@\",\"\"\r\n"
                                L"\"Unit\",\"@\",\"\"\r\n"
                                L"\"Name\",\"@\",\"Ada \"\"AL\"\" Lovelace\"\r\n"
                                L"\"Company\",\"@\",\"\"\r\n"
                                L"\"Address\",\"@\",\"\"\r\n"
                                L"\"ZipCode\",\"@\",\"\"\r\n"
                                L"\"City\",\"@\",\"\"\r\n"
                                L"\"Phone\",\"@\",\"\"\r\n"
                                L"\"Fax\",\"@\",\"\"\r\n"
                                L"\"QuoteIssueDate\",\"@\",\"\"\r\n"
                                L"\"OrderDate\",\"@\",\"\"\r\n"
                                L"\"Delivery\",\"@\",\"\"\r\n"
                                L"\"DeliveryDate\",\"@\",\"\"\r\n"
                                L"\"PriceList\",\"@\",\"\"\r\n"
                                L"\"PriceListMoney\",\"@\",\"\"\r\n"
                                L"\"ProductLine\",\"@\",\"\"\r\n"
                                L"\"TotalPrice\",\"\",12.50\r\n"
                                L"\"Discount\",\"\",1.000\r\n"
                                L"\"SellingRate\",\"\",1.000\r\n"
                                L"\"TotalLabourTime\",\"\",0\r\n"
                                L"\"Compil\",\"\",#FALSE#\r\n"
                                L"\"Packaging\",\"\",#FALSE#\r\n"
                                L"\"TotalWeight\",\"\",0.00\r\n"
                                L"-,-,-\r\n"
                                L"1\r\n"
                                L"\"A\"\r\n"
                                L"\"Line\",\"A - JTA 1600 A\"\r\n"
                                L"\"LineTotal\",12.50\r\n"
                                L"\"Remark\",\"first\"\r\n"
                                L"\"Remark1\",\"first\"\r\n"
                                L"\"Remark2\",\"second\"\r\n"
                                L"\"Remark3\",\" \"\r\n"
                                L"\"Remark4\",\" \"\r\n"
                                L"\"flgs\",5\r\n"
                                L"\"Rising\",#FALSE#\r\n"
                                L"\"Length\",0\r\n"
                                L"\"Elbow\",0\r\n"
                                L"\"Tapoff\",0\r\n"
                                L"\"LineWeight\",\r\n"
                                L"\"Support\",4\r\n"
                                L"-,-\r\n"
                                L"2,7\r\n"
                                L"c20,c23,c0,c21,c1,c3,c14\r\n"
                                L"\"Item\",\"Item\",\"Reference\",\"Dimensions\",\"Qty\",\"Total price\",\"Designation\"\r\n"
                                L"l,l,l,l,l,l,l\r\n"
                                L"\"@\",\"@\",\"@\",\"@\",\"0\",\" # ##0.00 \",\"@\"\r\n"
                                L"\"A.1\",\"A.1\",\"JTA25E\",\"L=2500\",3,12.50,\"\"\r\n"
                                L"\"A.2\",\"A.2\",\"JTA25F\",\"\",1,,\"End \"\"cover\"\" red\"\r\n"
                                L"#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#\r\n";
    // The grammar is checked before the comparison, so a failure shows whether the text is
    // malformed or merely differs from the golden one.
    const std::wstring text = Export().WriteBomSheet(1);
    EXPECT_EQ(CheckValuesFile(text), L"");
    EXPECT_EQ(text, golden);
}

} // namespace

namespace {

// The two functions turn the same two-digit code into ampere texts by different rules, which the
// table pins down. JTA appends two zeros and keeps a leading one (04 gives 0400), while JSA drops
// it (04 gives 40). JSA 31 is 315 on the sheet but 310 for the facility, and JHF 20 is 20 against
// 200. A change to one function must therefore not be carried over to the other unchecked.
TEST(ExportRatings, SheetTitlesAndFacilityLinesWorkTheRatingOut)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* sheet;
        const wchar_t* facility;
    };
    const Case cases[] = {
        {L"jta", L"16", L"1600", L"1600"}, {L"JHF", L"20", L"20", L"200"},   {L"JHF", L"14", L"1000", L"140"},
        {L"JSA", L"99", L"1000", L"1000"}, {L"JTA", L"25", L"2500", L"2500"}, {L"JSA", L"25", L"250", L"250"},
        {L"JSA", L"12", L"125", L"125"},   {L"JSA", L"31", L"315", L"310"},   {L"JRA", L"13", L"1350", L"1350"},
        {L"JSA", L"04", L"40", L"40"},     {L"JNA", L"06", L"63", L"63"},     {L"JTA", L"04", L"0400", L"0400"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SheetRating(c.catalog, c.calibre), c.sheet) << c.catalog << " " << c.calibre;
        EXPECT_EQ(FacilityRating(c.catalog, c.calibre), c.facility) << c.catalog << " " << c.calibre;
    }
}

TEST_F(ExportSheetFixture, TheSheetTitleNamesTheNeutralOption)
{
    // Run B sets neither Calibre nor Neutral, so 2500 A and option 4 come from what the test range
    // supplies. The option's name is looked up in the range tables, where 4 reads "4 bars".
    CExportRun& run = AddRun(L"B");
    auto tables = std::make_shared<CRangeTables>();
    tables->m_arrNeutrals = {{L"3", L"3 bars"}, {L"4", L"4 bars"}};
    run.SetRangeTables(tables);
    // This run is given no tables of its own, and its title still ends in 3P+N.
    CExportRun& jhf = AddRun(L"C", L"JHF");
    jhf.SetProp(L"Calibre", L"20");
    const std::vector<std::wstring> lines = SheetLines(1);
    EXPECT_TRUE(Has(lines, L"\"Line\",\"B - JTA 2500 A - 4 bars\""));
    EXPECT_TRUE(Has(lines, L"\"Line\",\"C - JHF 20 A - 3P+N\""));
    // The line after the document's values counts the sheets, one for each of the two runs.
    EXPECT_EQ(lines[IndexOf(lines, L"-,-,-") + 1], L"2");
}

TEST_F(ExportSheetFixture, TheProjectTabGivesOneProjectSheetWithoutSwitches)
{
    CExportRun& run = AddRun(L"A");
    Put(run, L"JTA25E", 2);
    // The project grid is filled by hand, separately from the run's own bill, and the export must
    // read this one once the project tab is shown.
    AddColumns(views.bom.m_project);
    views.bom.m_project.AddReference(L"JTA25E", 2);
    ShowProjectTab(run);
    const std::vector<std::wstring> lines = SheetLines(0);
    EXPECT_TRUE(Has(lines, L"\"Compil\",\"\",#TRUE#"));
    EXPECT_TRUE(Has(lines, L"\"Packaging\",\"\",#FALSE#"));
    // The sheet's name and title are both "Project", although run A is the current run.
    const std::size_t sheet = IndexOf(lines, L"-,-,-") + 1;
    ASSERT_LT(sheet + 2, lines.size());
    EXPECT_EQ(lines[sheet], L"1");
    EXPECT_EQ(lines[sheet + 1], L"\"Project\"");
    EXPECT_EQ(lines[sheet + 2], L"\"Line\",\"Project\"");
    const std::size_t table = IndexOf(lines, L"-,-") + 1;
    EXPECT_EQ(lines[table], L"1,6");
    EXPECT_EQ(lines[table + 1], L"c20,c0,c21,c1,c3,c14") << "no item mark repeated, no group";

    // Both the application's packaging switch and the totals state with details are set before the
    // second export, which then reports Packaging as true.
    app.m_bPackaging = true;
    views.bom.m_nTotalsState = CBomViewLink::kTotalsWithDetails;
    EXPECT_TRUE(Has(SheetLines(0), L"\"Packaging\",\"\",#TRUE#"));
}

TEST_F(ExportSheetFixture, DeferredJsRowsComeOnceBeforeTheFlags)
{
    // Rows are put as S.1 to S.4 but must come out as S.2, S.4, S.1, S.3: the AM and FM pieces are
    // held back until the other rows are written, then follow in their own order. Each row keeps
    // the mark it got in the grid, so marks no longer rise down the sheet.
    CExportRun& run = AddRun(L"S", L"JSA");
    Put(run, L"JSA25AM L=400", 1);
    Put(run, L"JSA25E3", 4);
    Put(run, L"JSA25FM", 1);
    Put(run, L"JSA25B1", 2);
    const std::vector<std::wstring> lines = SheetLines(1);
    const std::size_t table = IndexOf(lines, L"-,-") + 1;
    ASSERT_EQ(lines[table], L"4,6");
    // Five lines precede the first row: size, codes, captions, alignments and formats.
    const std::size_t first = table + 5;
    ASSERT_LT(first + 4, lines.size());
    EXPECT_EQ(lines[first].substr(0, 24), L"\"S.2\",\"JSA25E3\",\"\",4,,\"\"");
    EXPECT_EQ(lines[first + 1].substr(0, 15), L"\"S.4\",\"JSA25B1\"");
    EXPECT_EQ(lines[first + 2].substr(0, 30), L"\"S.1\",\"JSA25AM\",\"L=400\",1,,\"\"");
    EXPECT_TRUE(lines[first + 3].starts_with(L"\"S.3\",\"")) << "the grid indents an end piece";
    // The reference is searched for within the line because the indent stands in front of it
    // inside the quotes.
    EXPECT_NE(lines[first + 3].find(L"JSA25FM\",\"\",1,"), std::wstring::npos);
    EXPECT_TRUE(lines[first + 4].starts_with(L"#FALSE#"));
    // Four rows and the flags line end the file, so a held-back row written twice would make it
    // longer and fail here.
    EXPECT_EQ(first + 5, lines.size());
}

TEST_F(ExportSheetFixture, GroupedJtLinesGetTheMarkAgainAndAGroupNumber)
{
    CExportRun& run = AddRun(L"G");
    run.SetProp(L"Calibre", L"50");
    // A value other than 0 turns the group column c24 on beside the repeated mark c23, which makes
    // eight columns. The golden run, which leaves INDEXGRP unset, has c23 but no c24.
    run.SetProp(L"INDEXGRP", L"2a");
    const std::wstring group = std::wstring(CBillOfMaterials::kGroupSuffix);
    Put(run, L"JTA50E", 1);
    Put(run, L"JTA50K" + group + L"1a", 1);
    Put(run, L"JTA50L" + group + L"1b", 1);
    Put(run, L"JTA50M" + group + L"2a", 1);
    const std::vector<std::wstring> lines = SheetLines(1);
    const std::size_t table = IndexOf(lines, L"-,-") + 1;
    ASSERT_EQ(lines[table], L"4,8");
    EXPECT_EQ(lines[table + 1], L"c20,c23,c24,c0,c21,c1,c3,c14");
    EXPECT_EQ(lines[table + 2].substr(0, 22), L"\"Item\",\"Item\",\"Group\",");
    EXPECT_EQ(lines[table + 3], L"l,l,c,l,l,l,l,l");
    std::vector<std::wstring> groups;
    // The group is the third field. Its number is padded to two digits and its letter dropped, so
    // 1a and 1b both give 01 and 2a gives 02; a reference without the group suffix leaves the
    // field empty.
    for (std::size_t i = table + 5; i < table + 9; ++i)
        groups.push_back(SplitValuesLine(lines[i])->at(2).text);
    EXPECT_EQ(groups, (std::vector<std::wstring>{L"", L"01", L"01", L"02"}));

    run.SetProp(L"INDEXGRP", L"0");
    // The old index still fits, since only the table's columns change and not the number of lines
    // before it. Without c23 and c24, eight columns become six.
    EXPECT_EQ(SheetLines(1)[table], L"4,6") << "INDEXGRP 0 switches both off";
}

TEST_F(ExportSheetFixture, TheWrittenValuesFileBeginsWithItsByteOrderMark)
{
    CExportRun& run = AddRun(L"A");
    Put(run, L"JTA25E L=2500", 3);
    const std::wstring path = dir.File(L"XlExport.txt");
    ASSERT_TRUE(Export().ExportBom(1, path));
    // A path given by the caller must be used as it is, without asking for a file name.
    EXPECT_TRUE(host.Prompts().FileDialogs().empty());
    const std::string bytes = dir.ReadBytes(L"XlExport.txt");
    // FromUtf16Bytes skips two bytes without looking at them, so the mark is checked here first.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(CheckValuesFile(FromUtf16Bytes(bytes)), L"");
    // A copy is kept under the build folder, outside the test's temporary one. It is written in
    // binary mode so that the UTF-16 bytes stay as they are.
    std::filesystem::create_directories(qlm::test::BinaryDir() + "/test-artifacts/bom");
    std::ofstream(qlm::test::BinaryDir() + "/test-artifacts/bom/XlExport.txt", std::ios::binary) << bytes;
}

TEST_F(ExportSheetFixture, PicturesBesideTheDocumentGoIntoTheDocumentAndRunBlocks)
{
    doc.SetPathName(dir.File(L"PROJ.run"), false);
    CExportRun& a = AddRun(L"A");
    Put(a, L"JTA25E L=2500", 1);
    CExportRun& b = AddRun(L"B");
    Put(b, L"JTA25E L=2500", 2);
    // Only the names matter, as the content is no picture. "PROJ.jpg" belongs to the document and
    // the two "PROJ - B" names to run B, while PROJX.jpg merely begins alike and must match
    // nothing.
    for (const wchar_t* name : {L"PROJ - B.jpg", L"PROJ - B - top.bmp", L"PROJ.jpg", L"PROJX.jpg"})
        std::ofstream(std::filesystem::path(dir.File(name))) << "x";
    const std::vector<std::wstring> lines = SheetLines(1);
    const std::size_t end = IndexOf(lines, L"-,-,-");
    ASSERT_LT(end, lines.size());
    EXPECT_EQ(lines[end - 1], L"\"IMG1\",\"@\",\"" + dir.File(L"PROJ.jpg") + L"\"") << "the document's own picture";
    EXPECT_EQ(lines[end - 2].substr(0, 13), L"\"TotalWeight\"");
    // Run B's sheet lists its two pictures before its table; run A none.
    const std::size_t sheetB = IndexOf(lines, L"\"B\"");
    ASSERT_LT(sheetB, lines.size());
    // The search starts at run B's name, because IndexOf would find the "-,-" of run A's sheet.
    const std::size_t headerEnd = std::find(lines.begin() + static_cast<std::ptrdiff_t>(sheetB), lines.end(), L"-,-") -
                                  lines.begin();
    // Pictures are numbered in name order, not in the order they were made: the space after "PROJ
    // - B" sorts before the dot.
    EXPECT_EQ(lines[headerEnd - 2], L"\"IMG1\",\"" + dir.File(L"PROJ - B - top.bmp") + L"\"");
    EXPECT_EQ(lines[headerEnd - 1], L"\"IMG2\",\"" + dir.File(L"PROJ - B.jpg") + L"\"");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::wstring& l) { return l.starts_with(L"\"IMG"); }),
              3);
}

TEST(ValuesFileGrammar, TheCheckerRefusesBrokenFiles)
{
    // The smallest complete file: one document value, one sheet, and a table of one row by two
    // columns.
    const std::wstring good = L"\"A\",\"@\",\"x\"\r\n-,-,-\r\n1\r\n\"S\"\r\n\"Line\",\"t\"\r\n-,-\r\n1,2\r\n"
                              L"c0,c1\r\n\"R\",\"Q\"\r\nl,r\r\n\"@\",\"0\"\r\n\"X\",1\r\n#FALSE#,#FALSE#\r\n";
    EXPECT_EQ(CheckValuesFile(good), L"");
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
    };
    // Each case breaks one rule: a row count that is too high, a cell too many, a missing second
    // sheet, a quoted field left open by a doubled quote, an unknown column code, a flag too few,
    // and an unquoted sheet name.
    const Case broken[] = {{L"1,2\r\n", L"2,2\r\n"},         {L"\"X\",1", L"\"X\",1,2"},  {L"-,-,-\r\n1", L"-,-,-\r\n2"},
                           {L"\"X\",1", L"\"X\"\",1"},       {L"c0,c1", L"c0,x1"},      {L"#FALSE#,#FALSE#", L"#FALSE#"},
                           {L"\"S\"", L"S"}};
    for (const Case& c : broken) {
        std::wstring text = good;
        // The first match is replaced. A pattern that is not in the good text makes replace throw,
        // so a stale case cannot pass unnoticed.
        text.replace(text.find(c.from), std::wstring(c.from).size(), c.to);
        EXPECT_NE(CheckValuesFile(text), L"") << qlm::ToUtf8(c.from);
    }
}

} // namespace
