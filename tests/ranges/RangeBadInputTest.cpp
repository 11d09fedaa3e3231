// Damaged catalogues: a missing table or field, texts too long or not
// numbers, a LIB number without a text, a composite label cut short, too
// many derating rows, a SUBID that is no number. Each range table loads
// what it can, the engine reports what fails, and nothing reads past a text
// or a list.

#include "document/RunFileKeys.h"
#include "platform/base/Utf16.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/DbfCodes.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CRunJT.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"

#include "CsvSource.h"
#include "RangeTestApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace qlm::test;

// A copy of the sample catalogue in a temporary folder whose tables a test
// replaces.
class DamagedCatalogue : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the folder exists. The copy expects
    // plain files in the sample folder; an entry that cannot be copied throws and fails the test
    // before it starts.
    DamagedCatalogue()
    {
        for (const auto& entry : std::filesystem::directory_iterator(qlm::ToFsPath(kSampleDbf)))
            std::filesystem::copy_file(entry.path(), m_dir.Path() / entry.path().filename());
    }

    std::wstring Table(const wchar_t* name) const { return m_dir.File(name); }
    void Remove(const wchar_t* name) const { std::filesystem::remove(m_dir.Path() / name); }
    // The application is made at the first call, on the temporary folder. A test therefore damages
    // its tables first, then calls App(), and creates its runs last.
    CRangeTestApp& App()
    {
        if (!m_app)
            m_app = std::make_unique<CRangeTestApp>(m_dir.Folder());
        return *m_app;
    }
    // Looks through the codes reported so far, so it says something about a table only after a run
    // that loads it has been created.
    bool Reported(int code)
    {
        const auto& codes = App().Reports();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    // The order matters at the end of a test: members are destroyed from the last to the first, so
    // the application goes before the folder it reads from, and the host goes last.
    CHeadlessHost m_host;
    TempDir m_dir;
    std::unique_ptr<CRangeTestApp> m_app;
};

TEST_F(DamagedCatalogue, AMissingTableLeavesItsListsEmptyAndTheOthersAreRead)
{
    // Two tables are taken away because they fail in different ways: without the first the ratings
    // and derating lists stay empty, without the second the element kinds fall back to default
    // rows.
    Remove(L"JT_CALIB.dbf");
    Remove(L"JT_DEVIC.dbf");
    App();
    auto run = CreateRunForCatalog(L"JTA", nullptr);
    const CRangeTables& t = *run->GetRangeTables();
    EXPECT_TRUE(Reported(qlm::dbf::kErrOpen));
    EXPECT_TRUE(t.m_arrRatings.empty());
    EXPECT_TRUE(t.m_arrDerating.empty());
    // The number of split rows is compared with the sample's source text, which shows that this
    // table is read in full although others could not be opened.
    EXPECT_EQ(t.m_arrSplitRows.size(), CCsvSource("JT_SPLIT.dbf").Rows().size());
    EXPECT_EQ(t.m_arrHousings.size(), 11u); // six ratings of JTA and five presets
    // Every element kind has its default row.
    ASSERT_EQ(t.m_arrDevTypes.size(), App().m_devices.size());
    // The default rows follow the application's device list one to one and in its order. Each has
    // subtype "0", the device's own label and a pattern of 22 blanks. The sizes are asserted equal
    // first, so the index stays inside both lists.
    for (std::size_t i = 0; i < t.m_arrDevTypes.size(); ++i) {
        EXPECT_EQ(t.m_arrDevTypes[i].m_strId, App().m_devices[i].m_strId);
        EXPECT_EQ(t.m_arrDevTypes[i].m_strSubId, L"0");
        EXPECT_EQ(t.m_arrDevTypes[i].m_strLabel, App().m_devices[i].m_strLabel);
        EXPECT_EQ(t.m_arrDevTypes[i].m_strPartRef, std::wstring(22, L' '));
    }
}

TEST_F(DamagedCatalogue, AMissingFieldReadsEmptyAndALongPatternIsCut)
{
    // The pattern field is 30 wide, more than the 22 characters a reference holds, and the table
    // has two leg fields where a row has at least six.
    ASSERT_TRUE(WriteTable(Table(L"JT_SPLIT.dbf"), {"PARTREF:C:30", "LEG1:C:20", "LEG2:C:20"},
                           {{"JT???ET?40ABCDEFGHIJKLMNOP", "4000", "abc"}}));
    App();
    auto run = CreateRunForCatalog(L"JTA", nullptr);
    EXPECT_TRUE(Reported(qlm::dbf::kErrFieldName));
    const auto& rows = run->GetRangeTables()->m_arrSplitRows;
    ASSERT_EQ(rows.size(), 1u);
    // The first 22 characters remain: the ten up to "40", then A to L. M to P are dropped.
    EXPECT_EQ(rows[0].m_strPartRef, L"JT???ET?40ABCDEFGHIJKL");
    EXPECT_EQ(rows[0].m_strLeg[0], L"4000");
    // Legs are stored as text, so "abc" is kept as it stands; a leg without a field in the table
    // is empty.
    EXPECT_EQ(rows[0].m_strLeg[1], L"abc");
    EXPECT_EQ(rows[0].m_strLeg[5], L"");
}

TEST_F(DamagedCatalogue, JunctionLengthsThatAreNoNumbersStoreWhatTheirTextBeginsWith)
{
    // The first three rows try the text before the slash: nothing there gives 0, letters give 0,
    // and "120/abc" still gives 120 because the part behind the slash does not spoil the number in
    // front. All four rows are kept, so a bad value costs its own field and not the row, as the
    // width "x" read as 0 shows too.
    ASSERT_TRUE(WriteTable(Table(L"JT_HOUSI.dbf"),
                           {"CALIBRE:C:6", "WIDTH:N:6:0", "HEIGHT:N:6:0", "EDGEWIDTH:N:6:0", "EDGEDEEP:N:6:0",
                            "JUNCTIONLE:C:10", "RUN:C:8"},
                           {{"10", "135", "74", "20", "10", "/80", "JTA"},
                            {"16", "135", "124", "20", "10", "abc", "JTA"},
                            {"25", "135", "164", "20", "10", "120/abc", "JTA"},
                            {"32", "x", "244", "20", "10", "1/99999", "JTA"}}));
    App();
    auto run = CreateRunForCatalog(L"JTA", nullptr);
    const auto& rows = run->GetRangeTables()->m_arrHousings;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].m_nJunctionLength, 0);
    EXPECT_EQ(rows[1].m_nJunctionLength, 0);
    EXPECT_EQ(rows[2].m_nJunctionLength, 120);
    EXPECT_EQ(rows[3].m_nJunctionLength, 2147483647) << "kept within 32 bits";
    EXPECT_EQ(rows[3].m_nWidth, 0);
}

TEST_F(DamagedCatalogue, OptionTextsThatAreMissingOrCutShortGiveWhatExists)
{
    // The number 09999 has no text in the language table, so the option stays in the list with an
    // empty label instead of being left out.
    ASSERT_TRUE(WriteTable(Table(L"JT_L_OPT.dbf"), {"OPTION:C:10", "ID:C:6", "LIB:C:60", "LANG:C:1"},
                           {{"IP", "A0", "09999", "1"}, {"NEUTRAL", "4", "3P + N", ""}}));
    // In the first label 01251 is replaced by its text, the dashes and the lone 0 are copied as
    // they are, and the 0125 at the end is looked up with the four characters it has. The second
    // label is shorter than a full number from the start.
    ASSERT_TRUE(WriteTable(Table(L"JN_L_OPT.dbf"), {"OPTION:C:10", "ID:C:6", "LIB:C:60", "LANG:C:1"},
                           {{"NEUTRAL", "1", "01251 - 0 -0125", "1"}, {"NEUTRAL", "2", "012", "1"}}));
    App();
    auto jt = CreateRunForCatalog(L"JTA", nullptr);
    ASSERT_EQ(jt->GetRangeTables()->m_arrIpOptions.size(), 1u);
    EXPECT_EQ(jt->GetRangeTables()->m_arrIpOptions[0].second, L"");
    auto jn = CreateRunForCatalog(L"JNA", nullptr);
    const auto& neutrals = jn->GetRangeTables()->m_arrNeutrals;
    ASSERT_EQ(neutrals.size(), 2u);
    // "0" is no text number; the last number has only four characters left.
    EXPECT_EQ(neutrals[0].second, L"Two lighting circuits - 0 -" + App().GetLanguageText(L"0125"));
    EXPECT_EQ(neutrals[1].second, App().GetLanguageText(L"012"));
}

TEST_F(DamagedCatalogue, DeratingKeepsThirtyPairsAndAnOddSubIdIsKept)
{
    std::vector<std::vector<std::string>> rows{{"25", "2500 A", "JTA"}};
    // Temperatures 10 to 44 make 35 pairs, five more than the list takes. The first thirty are
    // kept, so the last one is 10 + 29 = 39.
    for (int t = 10; t < 45; ++t)
        rows.push_back({std::to_string(t), "0.5", "C?"});
    ASSERT_TRUE(WriteTable(Table(L"JT_CALIB.dbf"), {"ID:C:6", "LIB:C:60", "RUN:C:8"}, rows));
    // Both rows belong to element kind 0, one with a subtype that is no number and one with the
    // number 108, so that the two cases can be told apart by what is left.
    ASSERT_TRUE(WriteTable(Table(L"JT_DEVIC.dbf"), {"ID:C:3", "SUBID:C:5", "LIB:C:60", "PARTREF:C:22"},
                           {{"0", "abc", "Odd end piece", "JT???EK?"}, {"0", "108", "Feed box", "JT???EH?"}}));
    App();
    auto run = CreateRunForCatalog(L"JTC", nullptr);
    const CRangeTables& t = *run->GetRangeTables();
    ASSERT_EQ(t.m_arrDerating.size(), 30u);
    EXPECT_DOUBLE_EQ(t.m_arrDerating.back().m_fTemperature, 39);
    // "abc" reads as subtype 0 and is not dropped; 108 is.
    ASSERT_FALSE(t.m_arrDevTypes.empty());
    EXPECT_EQ(t.m_arrDevTypes[0].m_strSubId, L"abc");
    // The text of the subtype is kept while its number reads as 0, which is why the label asked
    // for subtype 0 is the one of this row.
    EXPECT_EQ(t.m_arrDevTypes[0].SubId(), 0);
    EXPECT_EQ(run->GetDeviceLabel(CDev::typeStart, 0), L"Odd end piece");
    // A count of one proves two things: the row with 108 is gone, and no default row was added
    // beside "abc", which already stands for subtype 0.
    EXPECT_EQ(std::count_if(t.m_arrDevTypes.begin(), t.m_arrDevTypes.end(),
                            [](const CDevTypeRow& r) { return r.m_strId == L"0"; }),
              1);
}

} // namespace
