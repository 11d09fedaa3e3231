// The exports of a calculated design on the toolkit, each through its menu
// command and the dialogs it asks, as a user picks them: the values file
// with the spreadsheet helper's workbook, the CPQ file, the facility export
// and the exchange file. Every file goes under test-artifacts/e2e/ and is
// checked for its format and a line or value that must be in it (Python's
// csv and openpyxl read them where this machine has them); each step leaves
// a picture of the screen beside them.

#include "ui/support/DesignFlowWindowFixture.h"

#include "app/CSheetPrinter.h"
#include "bom/CVxParamDlg.h"

#include "support/ProgramOutput.h"
#include "support/TestFolders.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace qlm::test;

constexpr const char* kPython = "/usr/bin/python3";

constexpr UINT kSaveSheetCommand = 32976;
constexpr UINT kFacilityCommand = 33067;
constexpr UINT kCpqCommand = 33072;
constexpr UINT kExchangeCommand = 32985;
constexpr UINT kPictureCommand = 32953;

class DesignFlowExportsWindow : public DesignFlowWindow {
protected:
    // A design with a JT run drawn by clicks and calculated without
    // remarks, the article data of its parts looked up.
    void SetUp() override
    {
        CPavinView* view = nullptr;
        doc = NewDesign(view);
        ASSERT_NE(doc, nullptr) << "File New made a design";
        ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
        ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JTA", L"2500 A"));
        ASSERT_NO_FATAL_FAILURE(
            ExtendRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)}));
        ASSERT_NO_FATAL_FAILURE(CloseRun(*doc, *view, C3DPoint(2500, 0, 0)));
        std::vector<std::wstring> remarks;
        ASSERT_NO_FATAL_FAILURE(Calculate(*doc, remarks));
        ASSERT_TRUE(remarks.empty()) << qlm::ToUtf8(remarks.front());
        Command(CPavinDoc::kRefreshArticlesCommand);
    }
    void TearDown() override
    {
        PumpUntil([] { return !CSheetPrinter::Program().IsRunning(); }, 60s);
        EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
    }

    // Runs a menu command with the file dialog answered by `name` under the
    // artifacts folder (removed first); the file's path.
    std::filesystem::path Export(UINT command, const std::string& name)
    {
        const std::filesystem::path path = Artifacts() / name;
        std::filesystem::remove(path);
        dialogs.AnswerFile(path);
        Command(command);
        EXPECT_TRUE(dialogs.Done()) << name << ": the program asked less than expected";
        return path;
    }
    // Waits, with a generous bound, until the spreadsheet helper started by
    // an export has written the workbook and ended.
    bool HelperWrote(const std::filesystem::path& workbook)
    {
        return PumpUntil(
            [&] { return !CSheetPrinter::Program().IsRunning() && std::filesystem::exists(workbook); }, 60s);
    }
    // The values file the last export to the helper wrote (UTF-16LE with its
    // mark), kept beside the other files under `name`; its text.
    std::wstring KeepValues(const std::string& name)
    {
        const std::filesystem::path values = std::filesystem::path(qlm::ToUtf8(home.DataDir())) / "XlExport.txt";
        EXPECT_TRUE(std::filesystem::exists(values)) << "the values file";
        const std::filesystem::path kept = Artifacts() / name;
        if (std::filesystem::exists(values))
            std::filesystem::copy_file(values, kept, std::filesystem::copy_options::overwrite_existing);
        const std::string bytes = FileBytes(kept);
        EXPECT_TRUE(qlm::HasUtf16Bom(bytes)) << name;
        return qlm::DecodeUtf16LE(bytes);
    }

    CPavinDoc* doc = nullptr;
};

// How many colours the picture holds, as ImageMagick counts them (0 when it
// cannot read the file).
int ColourCount(const std::filesystem::path& picture)
{
    const std::optional<std::string> count = ProgramOutput({"/usr/bin/identify", "-format", "%k", picture.string()});
    return count && !count->empty() ? std::atoi(count->c_str()) : 0;
}

TEST_F(DesignFlowExportsWindow, ThePictureShowsTheDrawingAsBmpAndJpeg)
{
    if (!std::filesystem::exists("/usr/bin/identify"))
        GTEST_SKIP() << "no ImageMagick";
    for (const char* name : {"view.bmp", "view.jpg"}) {
        SCOPED_TRACE(name);
        // A name outside the design's naming pattern is asked about once.
        dialogs.AnswerBox(IDOK);
        const std::filesystem::path picture = Export(kPictureCommand, name);
        ASSERT_TRUE(std::filesystem::exists(picture));
        EXPECT_GT(ColourCount(picture), 1) << "the picture is not one colour";
    }
    Screenshot("08-picture.png");
}

TEST_F(DesignFlowExportsWindow, TheValuesFileAndTheWorkbookHoldTheParts)
{
    // The command asks for the model workbook first, then for the new one.
    dialogs.AnswerFile(std::filesystem::path(qlm::test::ShareDir()) / "MODELS" / "QLM_model.xlsx");
    const std::filesystem::path workbook = Export(kSaveSheetCommand, "design.xlsx");
    ASSERT_TRUE(HelperWrote(workbook)) << "the helper wrote the workbook";
    EXPECT_NE(KeepValues("XlExport.txt").find(L"JTA2500LP4A1"), std::wstring::npos) << "the values name the elbow";
    Screenshot("08-workbook.png");
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "no openpyxl";
    const std::optional<std::string> dump = DumpWorkbook(workbook.string());
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    EXPECT_NE(dump->find("JTA2500LP4A1"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("property\tTemplate\tQLM_model.xlsx"), std::string::npos) << *dump;
}

TEST_F(DesignFlowExportsWindow, TheCpqFileListsQuantitiesAndProducts)
{
    const std::filesystem::path cpq = Export(kCpqCommand, "quote.CPQ.csv");
    ASSERT_TRUE(std::filesystem::exists(cpq));
    Screenshot("08-cpq.png");
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << "no Python";
    const std::optional<std::string> out = ProgramOutput({kPython, "-c", R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding='utf-8', newline='')))
assert rows[0] == ['Qty', 'Products', 'TechnicalText'], rows[0]
for row in rows[1:]:
    assert len(row) == 3 and int(row[0]) > 0, row
    print(row[0], row[1])
)",
                                                          cpq.string()});
    ASSERT_TRUE(out) << "Python's csv reads the file as the CPQ columns";
    EXPECT_NE(out->find("1 JTA2500LP4A1"), std::string::npos) << *out;
    EXPECT_NE(out->find("2 JTA2500AL4"), std::string::npos) << *out;
}

TEST_F(DesignFlowExportsWindow, TheFacilityExportAsksForTheProjectAndWritesItsValuesAndWorkbook)
{
    // The project's customer and building typed into the dialog, its type
    // chosen; OK is enabled only when every field but the country is filled.
    bool completed = false;
    host.OnNextModal([&](CDialog& dialog) {
        const std::pair<int, const wchar_t*> fields[] = {{CVxParamDlg::IDC_CUSTOMER, L"Ardent"},
                                                         {CVxParamDlg::IDC_BUILDING, L"Hall 3"},
                                                         {CVxParamDlg::IDC_ADDRESS, L"4 rue des Forges"},
                                                         {CVxParamDlg::IDC_ZIP, L"69007"},
                                                         {CVxParamDlg::IDC_CITY, L"Lyon"}};
        for (const auto& [id, text] : fields) {
            wxWindow* edit = CWxWindowPeer::WindowOf(dialog.GetDlgItem(id));
            ASSERT_NE(edit, nullptr);
            edit->SetFocus();
            input.Text(wxString(text).utf8_str());
            PumpUntil([&] { return dialog.GetDlgItemText(id) == text; }, 5s);
        }
        auto* type = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CVxParamDlg::IDC_TYPE));
        ASSERT_NE(type, nullptr);
        ASSERT_GT(type->GetCount(), 1);
        ASSERT_TRUE(Choose(*type, type->GetLBText(1)));
        completed = PumpUntil([&] { return dialog.GetDlgItem(IDOK)->IsWindowEnabled(); }, 5s);
        Screenshot("08-facility-dialog.png");
        Click(*dialog.GetDlgItem(IDOK), CPoint(8, 8));
        if (!PumpUntil([&] { return !dialog.IsWindowVisible(); }, 5s))
            dialog.EndDialog(IDCANCEL);
    });
    const std::filesystem::path workbook = Export(kFacilityCommand, "facility.xlsx");
    host.OnNextModal(nullptr);
    EXPECT_TRUE(completed) << "the filled dialog enables OK";
    ASSERT_TRUE(HelperWrote(workbook)) << "the helper wrote the workbook";
    EXPECT_NE(KeepValues("facility.txt").find(L"\"Ardent\""), std::wstring::npos) << "the values name the customer";
    Screenshot("08-facility.png");
    if (!PythonHas("openpyxl"))
        GTEST_SKIP() << "no openpyxl";
    const std::optional<std::string> dump = DumpWorkbook(workbook.string());
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    EXPECT_NE(dump->find("Ardent"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("JTA2500LP4A1"), std::string::npos) << *dump;
}

TEST_F(DesignFlowExportsWindow, TheExchangeFileHoldsTheRunsDevices)
{
    const std::filesystem::path exchange = Export(kExchangeCommand, "exchange.P3D");
    ASSERT_TRUE(std::filesystem::exists(exchange));
    Screenshot("08-exchange.png");
    const std::string bytes = FileBytes(exchange);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos) << "CR LF line ends";
    // The header's device count is the number of device records.
    std::size_t records = 0;
    for (std::size_t at = bytes.find("\ndev:"); at != std::string::npos; at = bytes.find("\ndev:", at + 1))
        ++records;
    EXPECT_GT(records, 0u);
    char count[32];
    std::snprintf(count, sizeof count, "nbdev:%05zu\r\n", records);
    EXPECT_NE(bytes.find(count), std::string::npos) << "the header counts " << records << " devices";
    EXPECT_NE(bytes.find("$JTA2500LP4A1\r\n"), std::string::npos);
}

} // namespace
