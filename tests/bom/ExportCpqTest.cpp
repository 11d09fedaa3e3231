// The CPQ file: its title line, the product split from its parameters, the
// "IND:" mark and the technical text, the made-to-measure text, the ranges
// it covers, special quantities, long lines and the file's encoding.

#include "ExportFixture.h"

#include "platform/base/Utf16.h"
#include "support/TestFolders.h"

#include <fstream>

namespace {

using namespace qlm::test;

// Checks the CPQ text and file built from runs of the fixture's document. Most tests call
// WriteCpq(1), which returns the text for all runs without a dialog; the encoding test goes
// through ExportCpq(0), which takes the selected tab and writes to the queued file name.
struct ExportCpqFixture : ExportFixture {};

TEST_F(ExportCpqFixture, RowsGiveQuantityProductAndTechnicalText)
{
    CExportRun& run = AddRun(L"A");
    Put(run, L"JTA25E L=2500", 3);
    Put(run, L"JTA25F", 3);
    Put(run, L"JTA25R", 1);
    // The made-to-measure text is trimmed, put in capitals, its spaces turned into underscores and
    // its comma into a space, so " l = 1200, h 300 " becomes "L_=_1200 _H_300".
    run.m_madeToMeasure[L"JTA25R"] = L" l = 1200, h 300 ";
    // A product with quotes is wrapped in quotes and its own are doubled.
    Put(run, L"JTA25Q \"x\"", 2);
    const std::vector<std::wstring> lines = Lines(Export().WriteCpq(1));
    const std::vector<std::wstring> expected{
        L"Qty,Products,TechnicalText", L"3,JTA25E,IND:A.1 / L=2500", L"3,JTA25F,IND:A.2",
        L"1,JTA25R,IND:A.3 / L_=_1200 _H_300", L"2,\"JTA25Q \"\"x\"\"\",IND:A.4"};
    EXPECT_EQ(lines, expected);
}

TEST_F(ExportCpqFixture, OnlyTheBuswayRangesAreExportedForAllRuns)
{
    CExportRun& other = AddRun(L"K", L"KBA");
    Put(other, L"KBA25E", 1);
    // A run of another range gives no row, but the title line is still written.
    EXPECT_EQ(Export().WriteCpq(1), L"Qty,Products,TechnicalText\r\n");
    CExportRun& jn = AddRun(L"N", L"JNA");
    Put(jn, L"JNA40E3", 2);
    EXPECT_EQ(Lines(Export().WriteCpq(1)).size(), 2u);
}

TEST_F(ExportCpqFixture, TheFileIsUtf8WithoutAByteOrderMark)
{
    CExportRun& run = AddRun(L"A/1");
    // The accented designation must not turn up in the file, which has no field for it. The second
    // reference brings the non-ASCII letter into the product field.
    Put(run, L"JTA25E L=2500", 3, {{CBOMGrid::kindDesignation, L"\u00e9l\u00e9ment"}});
    Put(run, L"JTA\u00c925", 1);
    doc.SetCurrentRun(&run);
    views.bom.SelectTab(1);
    host.Prompts().AnswerFileDialog(dir.File(L"PROJ.CPQ.csv"));
    Export().ExportCpq(0);
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    // The slash of the run's name becomes an underscore in the file name, while the IND text keeps
    // A/1.
    EXPECT_EQ(host.Prompts().FileDialogs()[0].fileName, L"PROJ - A_1.CPQ.csv");
    const std::string bytes = dir.ReadBytes(L"PROJ.CPQ.csv");
    // The literal is broken after \x89 because a hex escape takes in every hex digit that follows,
    // and would swallow the 25.
    EXPECT_EQ(bytes, "Qty,Products,TechnicalText\r\n3,JTA25E,IND:A/1.1 / L=2500\r\n1,JTA\xC3\x89" "25,IND:A/1.2\r\n");

    std::filesystem::create_directories(qlm::test::BinaryDir() + "/test-artifacts/bom");
    const std::string artifact = qlm::test::BinaryDir() + "/test-artifacts/bom/PROJ.CPQ.csv";
    std::ofstream(artifact, std::ios::binary) << bytes;
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    const std::string check = "import csv,sys\n"
                              "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline='')))\n"
                              "assert all(len(r)==3 for r in rows), rows";
    EXPECT_TRUE(PythonAccepts(check, artifact));
}

TEST_F(ExportCpqFixture, LongLinesAreWrittenWhole)
{
    CExportRun& run = AddRun(L"A");
    // The parameter is far longer than a usual line, so a length limit anywhere on the way would
    // cut the row.
    const std::wstring reference = L"JTA25E L=" + std::wstring(5000, L'9');
    Put(run, reference, 1);
    const std::vector<std::wstring> lines = Lines(Export().WriteCpq(1));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"1,JTA25E,IND:A.1 / L=" + std::wstring(5000, L'9'));
}

} // namespace
