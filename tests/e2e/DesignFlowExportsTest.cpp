// Everything a user can export from a calculated design, written under
// test-artifacts/e2e/ through the menu commands and the dialogs they ask,
// each file read back by a reader of its own where this machine has one:
// Python's csv, openpyxl (through the spreadsheet helper's dump script),
// ezdxf's audit, ImageMagick's identify.

#include "DesignFlowFixture.h"

#include "app/CSheetPrinter.h"
#include "bom/CVxParamDlg.h"

#include "support/ProgramOutput.h"
#include "support/TestFolders.h"

#include <chrono>
#include <algorithm>
#include <optional>
#include <thread>

namespace {

using namespace qlm::test;

// Every test here starts from the same calculated, priced and saved run, which SetUp builds anew.
// A test then sends one export command or more through Export or ExportView and checks the files
// that result. Answers to dialogs are queued before the command is sent, because the command asks
// for them while it runs. The spreadsheet exports finish in a helper process, so their tests wait
// for it before looking at the workbook. TearDown fails a test for each message box whose index is
// not in `questions`, so a test that expects a box has to record it there.
constexpr const char* kPython = "/usr/bin/python3";

constexpr UINT kCsvCommand = 32882;
constexpr UINT kSaveSheetCommand = 32976;
constexpr UINT kFacilityCommand = 33067;
constexpr UINT kCpqCommand = 33072;
constexpr UINT kExchangeCommand = 32985;
constexpr UINT kPictureCommand = 32953;
constexpr UINT kDrawingCommand = 33004;

// Waits (at most 30 s) until the spreadsheet helper started last is done.
void WaitForHelper()
{
    // 3000 rounds of 10 ms make the 30 s. Running out of time is not reported here: a caller
    // notices it only by what the helper has not written.
    for (int i = 0; i < 3000 && CSheetPrinter::Program().IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class DesignFlowExports : public DesignFlowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.InitInstance());
        doc = ActiveDesign();
        ASSERT_NE(doc, nullptr);
        view = ViewOf(*doc);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
        // Two steps in one direction and then one across give a single corner, hence the one elbow
        // the tests look for; the start and the closed far end are the two feed units.
        DrawClosedRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)});
        ASSERT_TRUE(Calculate(*view).empty());
        // State 2 is a calculation without remarks; with remarks it would be 1.
        ASSERT_EQ(doc->GetCurrentRun()->m_nState, 2);
        // The refresh brings in the designations and prices from the article table. It has to
        // follow the calculation, which makes the parts, and the CSV test relies on it for the
        // elbow's 239.00.
        Command(*doc, CPavinDoc::kRefreshArticlesCommand);
        host.PumpMessages();
        ASSERT_TRUE(doc->OnSaveDocument(qlm::FromUtf8((E2eArtifacts() / "design.run").string())));
    }
    void TearDown() override
    {
        // A test can end early through a failed ASSERT or a skip, so the helper is waited for here
        // too, before the fixture is taken down.
        WaitForHelper();
        const std::vector<CMessageBoxRequest>& boxes = host.Prompts().MessageBoxes();
        // Boxes are matched by their position in the host's list: with three boxes and `questions`
        // holding 0 and 2, box 1 is the failure. Clearing the prompts in the middle of a test
        // would shift these positions. Boxes raised during SetUp count as well.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (std::find(questions.begin(), questions.end(), i) == questions.end())
                ADD_FAILURE() << "message: " << qlm::ToUtf8(boxes[i].text);
    }
    // Exports the view with a name outside the design's naming pattern:
    // the question names the file, and OK saves it.
    std::filesystem::path ExportView(UINT command, const char* name)
    {
        // The count before the export is also the index the new box will get. If the export raises
        // no box or more than one, nothing is recorded, and TearDown reports the boxes too.
        const std::size_t before = host.Prompts().MessageBoxes().size();
        host.Prompts().AnswerMessageBox(IDOK);
        const std::filesystem::path path = Export(command, name);
        EXPECT_EQ(host.Prompts().MessageBoxes().size(), before + 1);
        if (host.Prompts().MessageBoxes().size() == before + 1) {
            questions.push_back(before);
            const std::wstring& asked = host.Prompts().MessageBoxes().back().text;
            EXPECT_NE(asked.find(qlm::FromUtf8(path.string())), std::wstring::npos) << qlm::ToUtf8(asked);
        }
        return path;
    }
    // Runs the document's command with the file dialog answered by `name`
    // under the artifacts folder (removed first); the file's path.
    std::filesystem::path Export(UINT command, const char* name)
    {
        const std::filesystem::path path = E2eArtifacts() / name;
        // With the file of an earlier test run gone, finding it afterwards proves that this export
        // wrote it.
        std::filesystem::remove(path);
        host.Prompts().AnswerFileDialog(qlm::FromUtf8(path.string()));
        Command(*doc, command);
        host.PumpMessages();
        return path;
    }
    // What Python prints for the script run on the file; empty (with a
    // failure) when it did not run.
    static std::string Python(const std::string& script, const std::filesystem::path& path)
    {
        // After -c and the script, the path reaches the script as sys.argv[1].
        const std::optional<std::string> out = ProgramOutput({kPython, "-c", script, path.string()});
        if (!out) {
            ADD_FAILURE() << "python failed on " << path;
            return {};
        }
        return *out;
    }
    std::filesystem::path DataFile(const char* name) const
    {
        return std::filesystem::path(qlm::ToUtf8(home.DataDir())) / name;
    }

    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;
    // The message boxes a test asks for and checks itself.
    std::vector<std::size_t> questions;
};

// The script splits at semicolons first; a first row of fewer than two cells means that was the
// wrong separator, and the file is read again with commas.
TEST_F(DesignFlowExports, TheBillOfMaterialsCsvIsUtf16WithARowPerPart)
{
    const std::filesystem::path csv = Export(kCsvCommand, "bom.csv");
    ASSERT_TRUE(std::filesystem::exists(csv));
    // The file's existence is checked before the skip, so that much is tested without Python too.
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << "no Python";
    // The rows as Python's csv reads them after decoding UTF-16 (the byte
    // order mark says little-endian): the row count, then the rows with the
    // elbow's reference.
    const std::string out = Python(R"(
import codecs, csv, io, sys
data = open(sys.argv[1], 'rb').read()
assert data.startswith(codecs.BOM_UTF16_LE), 'no UTF-16LE byte order mark'
rows = list(csv.reader(io.StringIO(data.decode('utf-16'), newline=''), delimiter=';'))
if len(rows[0]) < 2:
    rows = list(csv.reader(io.StringIO(data.decode('utf-16'), newline='')))
print(len(rows))
for row in rows:
    if any('JTA2500LP4A1' in cell for cell in row):
        print('|'.join(cell.strip() for cell in row))
)",
                                   csv);
    EXPECT_NE(out.find("JTA2500LP4A1"), std::string::npos) << out;
    EXPECT_NE(out.find("Right-angled elbow left 250 A"), std::string::npos) << out;
    EXPECT_NE(out.find("239.00"), std::string::npos) << out;
}

TEST_F(DesignFlowExports, TheSavedWorkbookIsMadeFromTheValuesFile)
{
    // This command asks for two files. The template's answer is queued here, ahead of the
    // workbook's name that Export adds.
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(qlm::test::ShareDir() + "/MODELS/QLM_model.xlsx"));
    const std::filesystem::path workbook = Export(kSaveSheetCommand, "design.xlsx");
    WaitForHelper();
    const std::filesystem::path values = DataFile("XlExport.txt");
    ASSERT_TRUE(std::filesystem::exists(values));
    // The copy stays with the artifacts. Without overwrite_existing, copy_file would throw when an
    // earlier run had left one.
    std::filesystem::copy_file(values, E2eArtifacts() / "XlExport.txt",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(std::filesystem::exists(workbook)) << "the helper wrote the workbook";
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "no openpyxl";
    const std::optional<std::string> dump = DumpWorkbook(workbook.string());
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    EXPECT_NE(dump->find("JTA2500LP4A1"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("Right-angled elbow left 250 A"), std::string::npos) << *dump;
    // Shows that the template chosen in the first dialog reached the workbook.
    EXPECT_NE(dump->find("property\tTemplate\tQLM_model.xlsx"), std::string::npos) << *dump;
}

TEST_F(DesignFlowExports, TheCpqFileListsQuantitiesAndProducts)
{
    const std::filesystem::path cpq = Export(kCpqCommand, "quote.CPQ.csv");
    ASSERT_TRUE(std::filesystem::exists(cpq));
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << "no Python";
    const std::string out = Python(R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', newline='')))
assert rows[0] == ['Qty', 'Products', 'TechnicalText'], rows[0]
for row in rows[1:]:
    assert len(row) == 3 and int(row[0]) > 0, row
    print(row[0], row[1])
)",
                                   cpq);
    // The script prints quantity, blank, product, so one search checks both: one elbow, and below
    // two feed units.
    EXPECT_NE(out.find("1 JTA2500LP4A1"), std::string::npos) << out;
    EXPECT_NE(out.find("2 JTA2500AL4"), std::string::npos) << out;
}

TEST_F(DesignFlowExports, TheFacilityExportWritesItsValuesAndWorkbook)
{
    // The project's customer and building, every field but the country
    // filled in before OK can be pressed.
    bool completed = false;
    // Registered before the export, because the dialog opens and closes while the command is still
    // running.
    host.OnModal(CVxParamDlg::IDD, [&completed](CDialog& dialog) {
        const std::pair<int, const wchar_t*> fields[] = {{CVxParamDlg::IDC_CUSTOMER, L"Ardent"},
                                                         {CVxParamDlg::IDC_BUILDING, L"Hall 3"},
                                                         {CVxParamDlg::IDC_ADDRESS, L"4 rue des Forges"},
                                                         {CVxParamDlg::IDC_ZIP, L"69007"},
                                                         {CVxParamDlg::IDC_CITY, L"Lyon"}};
        for (const auto& [id, text] : fields)
            CHeadlessUser::TypeDlgItem(dialog, id, text);
        CHeadlessUser::SelectItem(*dialog.GetDlgItem(CVxParamDlg::IDC_TYPE), 1);
        // Read before the click closes the dialog. It stays false both when OK is disabled and
        // when the dialog never appears.
        completed = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    const std::filesystem::path workbook = Export(kFacilityCommand, "facility.xlsx");
    EXPECT_TRUE(completed);
    WaitForHelper();
    const std::filesystem::path values = DataFile("XlExport.txt");
    ASSERT_TRUE(std::filesystem::exists(values));
    // The values file has the same name as in the workbook test, so the copy gets another one and
    // neither replaces the other.
    std::filesystem::copy_file(values, E2eArtifacts() / "facility.txt",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(std::filesystem::exists(workbook));
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "no openpyxl";
    const std::optional<std::string> dump = DumpWorkbook(workbook.string());
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    EXPECT_NE(dump->find("Ardent"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("JTA2500LP4A1"), std::string::npos) << *dump;
}

TEST_F(DesignFlowExports, TheExchangeFileHoldsTheRunsDevices)
{
    const std::filesystem::path exchange = Export(kExchangeCommand, "exchange.P3D");
    ASSERT_TRUE(std::filesystem::exists(exchange));
    const std::string bytes = FileBytes(exchange);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos) << "CR LF line ends";
    // The header's device count is the number of device records.
    std::size_t records = 0;
    // The leading line feed ties the match to the start of a line, so the header's "nbdev:" is not
    // counted as a record.
    for (std::size_t at = bytes.find("\ndev:"); at != std::string::npos; at = bytes.find("\ndev:", at + 1))
        ++records;
    EXPECT_EQ(records, 6u);
    // The count is written with five digits, 6 as 00006.
    EXPECT_NE(bytes.find("nbdev:00006\r\n"), std::string::npos);
    // The line ends right after the reference: here it lacks the trailing blanks that pad it in
    // the bill's grid.
    EXPECT_NE(bytes.find("$JTA2500LP4A1\r\n"), std::string::npos);
}

TEST_F(DesignFlowExports, ThePictureAndTheDrawingAreReadByTheirOwnReaders)
{
    const std::filesystem::path picture = ExportView(kPictureCommand, "view.bmp");
    ASSERT_TRUE(std::filesystem::exists(picture));
    // A plain condition and not a skip, which would end the test before the drawing is exported.
    if (std::filesystem::exists("/usr/bin/identify")) {
        const std::optional<std::string> format =
            ProgramOutput({"/usr/bin/identify", "-format", "%m %w %h", picture.string()});
        ASSERT_TRUE(format) << "ImageMagick reads the picture";
        // Only the first three letters count, so a format name such as BMP3 passes too.
        EXPECT_EQ(format->substr(0, 3), "BMP") << *format;
    }

    const std::filesystem::path drawing = ExportView(kDrawingCommand, "drawing.dxf");
    ASSERT_TRUE(std::filesystem::exists(drawing));
    if (!PythonHas("ezdxf"))
        GTEST_SKIP() << "no ezdxf";
    const std::string out = Python(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print('errors', len(auditor.errors))
print('entities', len(doc.modelspace()))
)",
                                   drawing);
    EXPECT_NE(out.find("errors 0\n"), std::string::npos) << out;
    // The blank before the 0 and the line end after it make this match a count of exactly zero;
    // "entities 10" does not match.
    EXPECT_EQ(out.find("entities 0\n"), std::string::npos) << out;
}

} // namespace
