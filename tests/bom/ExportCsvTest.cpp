// The bill of materials as a CSV file: the golden file of three runs (byte
// order mark, CR LF, one title line, the reference split before its
// parameters, numbers with the user's separator, a cell that needs quoting),
// the current run and the project tab, a document without runs, a cancelled
// dialog, a file that cannot be written; Python's csv module reads it back.

#include "ExportFixture.h"

#include "platform/base/Utf16.h"
#include "support/TestFolders.h"

#include <fstream>

namespace {

using namespace qlm::test;

// Exports three small runs as CSV, either to a file through ExportBom or as text through
// WriteBomCsv. The constructor fills the runs with references and cells that are awkward to split,
// convert or quote, and the tests compare the results with fixed text. An argument of 1 takes all
// runs, while 0 follows the selected tab, so those tests choose a tab first.
struct ExportCsvFixture : ExportFixture {
    ExportCsvFixture()
    {
        CExportRun& a = AddRun(L"A");
        Put(a, L"JTA25E L=2500", 3, {{3, L"12;5"}});
        // This reference has an equals sign but no space before it, so it stays whole. "X Y=1" in
        // the last run is split into X and Y=1.
        Put(a, L"A=B", 1, {{3, L"0.0"}});
        CExportRun& b = AddRun(L"B");
        Put(b, L"JTA25E", 2, {{CBOMGrid::kindDesignation, L"Line one\nsays \"hi\""}});
        CExportRun& c = AddRun(L"C/2");
        Put(c, L"X Y=1", 1, {{3, L"abc.d"}});
    }
};

TEST_F(ExportCsvFixture, ThreeRunsGiveTheGoldenFile)
{
    const std::wstring path = dir.File(L"PROJ.csv");
    host.Prompts().AnswerFileDialog(path);
    CExport exporter = Export();
    // Set before the export, since it shapes the price cells: 12;5 and 0.0 come out as 12,5 and
    // 0,0, while abc.d is no number and keeps its dot.
    exporter.SetDecimalSeparator(L",");
    ASSERT_TRUE(exporter.ExportBom(1, L""));
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    EXPECT_EQ(host.Prompts().FileDialogs()[0].fileName, L"PROJ.csv");
    EXPECT_EQ(host.Prompts().FileDialogs()[0].title, L"Export");

    const std::string bytes = dir.ReadBytes(L"PROJ.csv");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Rows end in CR LF, but the break inside the quoted designation stays a single LF.
    const std::wstring golden = L"Item;Reference;Dimensions;Qty;Total price;Designation\r\n"
                                L"A.1;JTA25E;L=2500;3;12,5;\r\n"
                                L"A.2;A=B;;1;0,0;\r\n"
                                L"B.1;JTA25E;;2;;\"Line one\nsays \"\"hi\"\"\"\r\n"
                                L"C/2.1;X;Y=1;1;abc.d;\r\n";
    EXPECT_EQ(FromUtf16Bytes(bytes), golden);

    std::filesystem::create_directories(qlm::test::BinaryDir() + "/test-artifacts/bom");
    const std::string artifact = qlm::test::BinaryDir() + "/test-artifacts/bom/three-runs.csv";
    std::ofstream(artifact, std::ios::binary) << bytes;
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // Python's utf-16 reader takes the byte order from the mark and drops it, and newline=''
    // leaves the break in the quoted cell alone. Five rows prove that this break did not start a
    // new one.
    const std::string check = "import csv,sys\n"
                              "rows=list(csv.reader(open(sys.argv[1],encoding='utf-16',newline=''),delimiter=';'))\n"
                              "assert len(rows)==5, rows\n"
                              "assert all(len(r)==6 for r in rows), rows\n"
                              "assert rows[1][1:3]==['JTA25E','L=2500'], rows[1]\n"
                              "assert rows[3][5]=='Line one\\nsays \"hi\"', rows[3]";
    EXPECT_TRUE(PythonAccepts(check, artifact));
}

TEST_F(ExportCsvFixture, TheCurrentRunNamesTheFileAfterItsRun)
{
    doc.SetCurrentRun(doc.GetRun(2));
    // Tab 0 comes before the runs' tabs, so the run at index 2 is on tab 3.
    views.bom.SelectTab(3);
    EXPECT_EQ(Export().ProposedName(false), L"PROJ - C_2");
    const std::wstring csv = Export().WriteBomCsv(0);
    EXPECT_EQ(Lines(csv).size(), 2u);
    EXPECT_EQ(Lines(csv)[1], L"C/2.1;X;Y=1;1;abc.d;");
}

TEST_F(ExportCsvFixture, TheProjectTabExportsTheProjectGrid)
{
    ShowProjectTab(*doc.GetRun(0));
    EXPECT_EQ(Export().ProposedName(false), L"PROJ - Project");
    AddColumns(views.bom.m_project);
    views.bom.m_project.AddReference(L"JTA25E", 5);
    const std::vector<std::wstring> lines = Lines(Export().WriteBomCsv(0));
    ASSERT_EQ(lines.size(), 2u);
    // The comparison starts at the first separator, which leaves the item text of a project row
    // open.
    EXPECT_EQ(lines[1].substr(lines[1].find(L';')), L";JTA25E;;5;;");
}

TEST_F(ExportCsvFixture, ACancelledDialogWritesNothing)
{
    host.Prompts().CancelFileDialog();
    EXPECT_FALSE(Export().ExportBom(1, L""));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(ExportCsvFixture, AFileThatCannotBeWrittenIsReported)
{
    // The folder in the path does not exist, and the export must fail with one message instead of
    // creating it.
    host.Prompts().AnswerFileDialog(dir.File(L"missing/PROJ.csv"));
    EXPECT_FALSE(Export().ExportBom(1, L""));
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

// Stands outside the fixture, whose constructor would add runs.
TEST(ExportCsvEmpty, ADocumentWithoutRunsWritesTheFileWithoutRows)
{
    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;
    // The document lives on the stack, so the framework must not delete it when it closes.
    doc.m_bAutoDelete = false;
    TempDir dir;
    host.Prompts().AnswerFileDialog(dir.File(L"empty.csv"));
    EXPECT_TRUE(CExport(&doc).ExportBom(1, L""));
    // The byte order mark is the whole content: unlike the CPQ text, an empty CSV has no title
    // line either.
    EXPECT_EQ(dir.ReadBytes(L"empty.csv"), "\xFF\xFE");
}

} // namespace
