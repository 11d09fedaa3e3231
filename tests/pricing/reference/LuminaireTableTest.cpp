// The luminaire table REF_LUM: the list of luminaires offered, the reading
// of one group (its order, its photometric tables and their limits, the
// texts with their message numbers), the picture path that never leaves
// the catalogue folder, and the sample table as built.

#include "pricing/reference/CLuminaireTable.h"

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

using Records = std::vector<CLuminaireRecord>;

// Turns a message number into a visible marker, so a text shows exactly which numbers were looked
// up: 32345 comes out as "<32345>".
std::wstring Message(unsigned id)
{
    return L"<" + std::to_wstring(id) + L">";
}

// The head of a group: LUM, REF, FLUX, CLASSE, DIST.
Records Head(const wchar_t* name = L"Batten")
{
    // The order of these five records matters: the tests of refusal drop the last one, cut the
    // list after the third or exchange indexes 2 and 3, which are FLUX and CLASSE.
    return {{L"LUM", L"JBA", name},
            {L"REF", L"", L"JBLUM158"},
            {L"FLUX", L"5200", L""},
            {L"CLASSE", L"65.5", L"D"},
            {L"DIST", L"1.25", L""}};
}

// Takes the first list by value and extends that copy, so one named list such as the tables can be
// appended to several heads.
Records Concat(Records a, const Records& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds a list in the form of the table's own fields, with a slash between numbers and none in
// front: Numbers(100, 30) gives "100/101/" and so on up to 129.
std::wstring Numbers(int from, int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += (i ? L"/" : L"") + std::to_wstring(from + i);
    return text;
}

} // namespace

TEST(LuminaireTableTest, TheListOffersNamedLuminairesOutsideJbx)
{
    // Two LUM records must drop out, one for the JBX product and one for its empty name. Record
    // numbers count from 1 over all records, hence 5 for the last one.
    const CLuminaireTable table({{L"LUM", L"JBA", L"First"},
                                 {L"REF", L"", L"X"},
                                 {L"LUM", L"JBX", L"Hidden"},
                                 {L"LUM", L"JBB", L""},
                                 {L"LUM", L"JBB", L"Second"}});
    const std::vector<CLuminaireEntry> entries = table.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_strName, L"First");
    EXPECT_EQ(entries[0].m_nRecord, 1);
    EXPECT_EQ(entries[1].m_strName, L"Second");
    EXPECT_EQ(entries[1].m_nRecord, 5);
}

TEST(LuminaireTableTest, AGroupFillsTheLuminaire)
{
    // The second LUM record ends the group, so the TUBE after it must not replace "T8". The
    // unknown XYZ record is passed over and the BMP behind it is still read.
    const CLuminaireTable table(Concat(Head(), {{L"J", L"0.25", L"751/731/711"},
                                                {L"K", L"0.6", L"33/27/24"},
                                                {L"K", L"1.25", L"53/46"},
                                                {L"MSG", L"", L"Batten MSG32345 and MSG3234x or MSG29999, MSG32345."},
                                                {L"TUBE", L"", L"T8"},
                                                {L"PUISSANCE", L"", L"64 W"},
                                                {L"BALLAST", L"", L"Electronic"},
                                                {L"XYZ", L"", L"left out"},
                                                {L"BMP", L"", L"LUM158"},
                                                {L"LUM", L"JBA", L"Next"},
                                                {L"TUBE", L"", L"not this one"}}));
    CLuminaire luminaire;
    ASSERT_TRUE(table.ReadGroup(1, L"Batten", Message, luminaire));
    EXPECT_EQ(luminaire.m_strName, L"Batten");
    EXPECT_EQ(luminaire.m_strReference, L"JBLUM158");
    EXPECT_EQ(luminaire.m_nFlux, 5200);
    // Decimals are kept as whole thousandths: 65.5 becomes 65500 and the DIST value 1.25 becomes
    // 1250, while the flux stays a plain number.
    EXPECT_EQ(luminaire.m_nEfficiency, 65500);
    EXPECT_EQ(luminaire.m_strClass, L"D");
    EXPECT_EQ(luminaire.m_nSpacingRatio, 1250);
    // Row 0 comes from the J record and the following rows from its K records. Column 0 holds the
    // record's own value in thousandths, the codes start at column 1, and -1 marks a cell that was
    // not filled.
    const CLuminaire::Table& t = luminaire.m_tables[0];
    EXPECT_EQ(t[0][0], 250);
    EXPECT_EQ(t[0][1], 751);
    EXPECT_EQ(t[0][3], 711);
    EXPECT_EQ(t[0][4], -1);
    EXPECT_EQ(t[1][0], 600);
    EXPECT_EQ(t[1][2], 27);
    EXPECT_EQ(t[2][0], 1250);
    EXPECT_EQ(t[2][2], 46);
    EXPECT_EQ(t[2][3], -1);
    EXPECT_EQ(t[3][0], -1);
    EXPECT_EQ(luminaire.m_tables[1][0][0], -1);
    // Both MSG32345 are replaced, also the one directly before a full stop. MSG3234x, with four
    // digits, and MSG29999 stay as written.
    EXPECT_EQ(luminaire.m_strDescription, L"Batten <32345> and MSG3234x or MSG29999, <32345>.");
    EXPECT_EQ(luminaire.m_strTube, L"T8");
    EXPECT_EQ(luminaire.m_strPower, L"64 W");
    EXPECT_EQ(luminaire.m_strBallast, L"Electronic");
    EXPECT_EQ(luminaire.m_strPicture, L"LUM158");
}

TEST(LuminaireTableTest, TheTablesKeepToTheirLimits)
{
    Records records = Head();
    records.push_back({L"K", L"9", L"1/2"}); // before any table: left out
    records.push_back({L"J", L"0", Numbers(100, 30)});
    // Row k starts its codes at k, so a cell tells which record filled it: row 20, column 20 must
    // hold 20 + 19 = 39.
    for (int k = 1; k <= 21; ++k)
        records.push_back({L"K", std::to_wstring(k), Numbers(k, 30)});
    // These add four tables to the first, one more than the luminaire can hold. The fifth must
    // leave the fourth alone.
    for (int j = 2; j <= 5; ++j) {
        records.push_back({L"J", std::to_wstring(j), L"999"});
        records.push_back({L"K", L"7", std::to_wstring(j * 10)});
    }
    const CLuminaireTable table(records);
    CLuminaire luminaire;
    ASSERT_TRUE(table.ReadGroup(1, L"Batten", Message, luminaire));
    const CLuminaire::Table& first = luminaire.m_tables[0];
    EXPECT_EQ(first[0][0], 0);
    EXPECT_EQ(first[0][20], 119); // 20 of the 30 codes
    EXPECT_EQ(first[1][0], 1000);
    EXPECT_EQ(first[20][0], 20000); // the twentieth row; the 21st is left out
    EXPECT_EQ(first[20][20], 39);
    // Table t was written with j = t + 1, so the last one kept holds 4000 and 40; 5000 and 50
    // would mean that the surplus table had overwritten it.
    for (int t = 1; t < 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(luminaire.m_tables[static_cast<std::size_t>(t)][0][0], (t + 1) * 1000);
        EXPECT_EQ(luminaire.m_tables[static_cast<std::size_t>(t)][1][1], (t + 1) * 10);
    }
}

TEST(LuminaireTableTest, AGroupOutOfOrderIsRefused)
{
    const Records tables = {{L"J", L"0", L"751"}, {L"K", L"1", L"40"}};
    struct Case {
        const char* name;
        Records records;
        long record;
        std::wstring expected;
    };
    Records noDist = Head();
    noDist.pop_back();
    Records cut = Head();
    // Leaves LUM, REF and FLUX, so the records end in the middle of the head.
    cut.resize(3);
    Records swapped = Head();
    std::swap(swapped[2], swapped[3]);
    // The first four cases and the last break the order of the records. The others keep a valid
    // group and ask for it wrongly, by another name or by a record number that is not its LUM
    // record.
    const Case cases[] = {
        {"no DIST record", Concat(noDist, tables), 1, L"Batten"},
        {"FLUX and CLASSE exchanged", Concat(swapped, tables), 1, L"Batten"},
        {"MSG before the tables", Concat(Concat(Head(), {{L"MSG", L"", L"text"}}), tables), 1, L"Batten"},
        {"no table", Concat(Head(), {{L"TUBE", L"", L"T8"}}), 1, L"Batten"},
        {"another name", Concat(Head(), tables), 1, L"Other"},
        {"not a LUM record", Concat(Head(), tables), 2, L"Batten"},
        {"past the end", Concat(Head(), tables), 99, L"Batten"},
        {"record 0", Concat(Head(), tables), 0, L"Batten"},
        {"cut short", cut, 1, L"Batten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLuminaire luminaire;
        EXPECT_FALSE(CLuminaireTable(c.records).ReadGroup(c.record, c.expected, Message, luminaire));
    }
}

TEST(LuminaireTableTest, DecimalsAndListsReadAsTheTableWritesThem)
{
    EXPECT_EQ(CLuminaireTable::Thousandths(L"0.6"), 600);
    // Rounding goes to the nearest thousandth, 1234.5 giving 1235. A value too large for an int
    // stops at the largest int instead of wrapping.
    EXPECT_EQ(CLuminaireTable::Thousandths(L"1.2345"), 1235);
    EXPECT_EQ(CLuminaireTable::Thousandths(L""), 0);
    EXPECT_EQ(CLuminaireTable::Thousandths(L"1e12"), 2147483647);
    std::array<int, CLuminaire::kColumns> row;
    // The fill makes untouched cells visible. "12/x/ 7/" has four parts: the unreadable one and
    // the empty one after the last slash both read as 0, and column 5 keeps its -1.
    row.fill(-1);
    CLuminaireTable::ReadList(L"12/x/ 7/", row);
    EXPECT_EQ(row[1], 12);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 7);
    EXPECT_EQ(row[4], 0);
    EXPECT_EQ(row[5], -1);
}

TEST(LuminaireTableTest, ThePictureIsAPlainNameInTheCatalogueFolder)
{
    const qlm::test::TempDir dir;
    dir.WriteBytes(L"Lum158.bmp", "BM");
    const std::wstring folder = dir.Folder();
    struct Case {
        const wchar_t* name;
        bool found;
    };
    // Either case of the name finds the file, but a separator, a drive prefix or ".." is refused
    // even where the rest names the existing picture.
    const Case cases[] = {
        {L"LUM158", true},     {L"lum158", true},         {L"", false},         {L"../Lum158", false},
        {L"sub/Lum158", false}, {L"sub\\Lum158", false}, {L"C:Lum158", false}, {L"Missing", false},
        {L"..", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::wcslen(c.name)));
        const std::wstring path = CLuminaireTable::PicturePath(folder, c.name);
        EXPECT_EQ(!path.empty(), c.found);
        if (c.found) {
            // The 11 characters are "/Lum158.bmp", spelled as on disk, even when the name was
            // asked for in another case.
            EXPECT_EQ(path.substr(path.size() - 11), L"/Lum158.bmp");
        }
    }
}

TEST(LuminaireTableTest, TheSampleTableHoldsTwoJbaLuminaires)
{
    qlm::CDbfContext context;
    const std::wstring folder = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
    const std::optional<CLuminaireTable> table = CLuminaireTable::Load(context, folder);
    ASSERT_TRUE(table.has_value());
    const std::vector<CLuminaireEntry> entries = table->Entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const CLuminaireEntry& entry : entries) {
        SCOPED_TRACE(testing::Message() << entry.m_nRecord);
        CLuminaire luminaire;
        // The record number and name from the list go straight back into the reading, which
        // refuses a group if the two do not belong together.
        ASSERT_TRUE(table->ReadGroup(entry.m_nRecord, entry.m_strName, Message, luminaire));
        EXPECT_GT(luminaire.m_nFlux, 0);
        // A filled cell here means that the first table has at least one K row with a code.
        EXPECT_NE(luminaire.m_tables[0][1][1], -1);
        EXPECT_FALSE(CLuminaireTable::PicturePath(folder, luminaire.m_strPicture).empty());
    }
}
