/*
 * Checks the part-number link without running its tool. The first tests call its static helpers on
 * plain text: parsing an answer, reading prices, cutting a folder from a path and splitting
 * fields. The fixture then points an application at the shared article tables, and each look-up
 * there reads the settings, looks up a list of references and takes the resulting lines one by one
 * until NextLine gives null.
 */
#include "bom/CPartNumLink.h"

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/headless/CHeadlessHost.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qlm::test;

TEST(PartNumLinkAnswer, OnlyDollarLinesOfFiveFieldsAreKeptWhateverTheLineEnds)
{
    // The kept line has tabs in place of its semicolons. The second line of each long answer lacks
    // the dollar, and the third has only four fields, so both are dropped.
    const std::vector<std::wstring> expected{L"$1\tJTA25E\t4\tx\ty"};
    for (const char* bytes : {"$1;JTA25E;4;x;y\r\nJTA25E;4;x;y;z\r\n$2;JTA25E;4;x\r\n\r\n",
                              "$1;JTA25E;4;x;y\nJTA25E;4;x;y;z\n$2;JTA25E;4;x\n\n",
                              "\n\n$1;JTA25E;4;x;y\n\n\nJTA25E;4;x;y;z\r\r$2;JTA25E;4;x", "$1;JTA25E;4;x;y"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(CPartNumLink::ParseAnswer(bytes), expected);
    }
    // The length 6 is needed because a plain literal would end at the zero byte. Four semicolons
    // make five fields, even if four are empty, so the line is kept.
    EXPECT_TRUE(CPartNumLink::ParseAnswer(std::string("$\0;;;;", 6)).size() == 1);
    EXPECT_TRUE(CPartNumLink::ParseAnswer("").empty());
}

TEST(PartNumLinkAnswer, PricesFoldersAndFields)
{
    // Prices become hundredths, with a comma or a point as separator: "7,25" gives 725, and
    // decimals after the second are lost.
    const std::pair<const wchar_t*, long long> prices[] = {
        {L"7,25", 725}, {L"7", 700}, {L"", 0}, {L"12.5", 1250}, {L"41250", 4125000}, {L"3.14159", 314}};
    for (const auto& [text, value] : prices)
        EXPECT_EQ(CPartNumLink::PriceOf(text), value) << qlm::ToUtf8(text);
    // The separator before the file name is dropped, except where the folder is a root: "C:\"
    // keeps it.
    const std::pair<const wchar_t*, const wchar_t*> folders[] = {
        {L"PARTNUM.EXE", L""}, {L"\\PARTNUM.EXE", L"\\"}, {L"C:\\PARTNUM.EXE", L"C:\\"},
        {L"C:\\Tools\\pn\\PARTNUM.EXE", L"C:\\Tools\\pn"}, {L"/opt/pn/partnum", L"/opt/pn"}};
    for (const auto& [program, folder] : folders)
        EXPECT_EQ(CPartNumLink::ToolFolder(program), folder) << qlm::ToUtf8(program);
    // A run of tabs separates only once and a tab at the end adds no field, but a single blank is
    // a field of its own.
    EXPECT_EQ(CPartNumLink::SplitFields(L"a\t\t\tb\t \t"), (std::vector<std::wstring>{L"a", L"b", L" "}));
    CPartNumLink link;
    EXPECT_EQ(link.NextLine(), nullptr);
}

struct PartNumLookUp : testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    RecordingContext engine;

    PartNumLookUp()
    {
        // Tables are opened through the recording context, so a test can ask afterwards for its
        // codes and for tables left open.
        app.m_pDbfContext = &engine.Context();
        app.m_strArticleDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
        app.m_settings[{L"Database", L"CurrentCat"}] = L"2";
    }
    // Takes the list by reference because LookUpArticles rewrites it in place, which the caller
    // checks. Each line ends with a tab, which SplitFields drops.
    std::vector<std::vector<std::wstring>> Lines(std::vector<std::wstring>& references)
    {
        CPartNumLink link;
        link.ReadSettings();
        EXPECT_EQ(link.LookUpArticles(references), 1);
        std::vector<std::vector<std::wstring>> lines;
        while (const std::wstring* line = link.NextLine()) {
            EXPECT_EQ(line->back(), L'\t');
            lines.push_back(CPartNumLink::SplitFields(*line));
        }
        return lines;
    }
};

TEST_F(PartNumLookUp, ReferencesAreFoundDirectlyOrThroughTheirVariantsInReverseOrder)
{
    std::vector<std::wstring> references{L"jta25ed11_01", L"NO-SUCH-PART", L"JTA25ESPK01", L"JTA25EK01"};
    const auto lines = Lines(references);
    // Four references give three lines: NO-SUCH-PART is passed over without failing the look-up.
    ASSERT_EQ(lines.size(), 3u);
    // The last reference first: a direct hit with the tariff's discount
    // (PRIX_1 75 %: 10000 - 7500) and the price of list 2 in hundredths of
    // its stored text.
    const std::vector<std::wstring> kit{L"JTA25EK01", L"1", L"Fixing kit 250 A", L"232000", L"1", L"1", L"2500", L"0",
                                        L"0", L"15", L"0", L"0", L"0", L"0", L"0", L"0", L"300", L"JT25-K01"};
    EXPECT_EQ(lines[0], kit);
    // Found once its "SP" is gone: the special remark and no price.
    EXPECT_EQ(lines[1][0], L"JTA25ESPK01");
    EXPECT_EQ(lines[1][2].substr(0, 17), L"Fixing kit 250 A "); // then the special remark
    EXPECT_EQ(lines[1][3], L"0");
    // Found without its "_01", under the name asked for, upper-cased in the list.
    EXPECT_EQ(lines[2][0], L"JTA25ED11_01");
    EXPECT_EQ(lines[2][2], L"Straight length 3 m 250 A");
    EXPECT_EQ(references[0], L"JTA25ED11_01");
    EXPECT_TRUE(engine.Codes().empty());
    EXPECT_EQ(engine.Context().OpenTableCount(), 0u);
}

TEST_F(PartNumLookUp, AMissingTableAnswersZero)
{
    app.m_strArticleDir = qlm::FromUtf8(qlm::test::ShareDir() + "/NO-SUCH-FOLDER/");
    std::vector<std::wstring> references{L"JTA25EK01"};
    CPartNumLink link;
    link.ReadSettings();
    EXPECT_EQ(link.LookUpArticles(references), 0);
    EXPECT_EQ(link.NextLine(), nullptr);
}

} // namespace
