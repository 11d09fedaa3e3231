// The spreadsheet helper program on the golden values files: the workbook
// it saves (read back by python3-openpyxl), damaged files refused without a
// workbook, printing through LibreOffice and the print command, and its
// start by the program with the password on its standard input.
#include "SheetFixtures.h"
#include "app/CSheetPrinter.h"
#include "sheethelper/CWorkbookWriter.h"

#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using qlm::sheets::CWorkbookWriter;
using qlm::test::ReadWorkbook;
using qlm::test::RunHelper;

namespace {

// Each test gets a folder of its own and keeps its values files, workbooks and tools in it, so
// that Files() can show exactly what a run of the helper left behind.
struct SheetHelper : testing::Test {
    qlm::test::TempDir dir;

    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }

    // Writes the fixture under its own name and returns the full path, ready to be passed as an
    // argument. The file then also appears in Files().
    std::string Values(const std::string& fixture) const
    {
        dir.WriteBytes(qlm::FromUtf8(fixture), qlm::test::ValuesFixture(fixture));
        return Path(fixture);
    }

    // A folder with stand-ins for LibreOffice and the print command that
    // note their arguments in the test folder.
    std::string PrintingTools() const
    {
        const std::filesystem::path bin = dir.Path() / "bin";
        std::filesystem::create_directory(bin);
        const std::string log = Path("tools.log");
        // Takes the word after --outdir as the folder and the last argument as the workbook, and
        // writes a tiny PDF as LibreOffice would. With "--outdir /t /d/Hall B.xlsx" it makes
        // "/t/Hall B.pdf".
        dir.WriteBytes(L"bin/soffice", "#!/bin/sh\n"
                                       "printf 'soffice %s\\n' \"$*\" >> '" + log + "'\n"
                                       "out=; prev=; last=\n"
                                       "for a in \"$@\"; do\n"
                                       "  [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a\n"
                                       "done\n"
                                       "name=${last##*/}; printf '%%PDF' > \"$out/${name%.*}.pdf\"\n");
        // Notes the first line of the file it is given as well as its name. The log thus shows
        // that the PDF was still there when the print command ran, and not just that the command
        // was called.
        dir.WriteBytes(L"bin/lp", "#!/bin/sh\n"
                                  "read -r content < \"$1\"\n"
                                  "printf 'lp %s %s\\n' \"$*\" \"$content\" >> '" + log + "'\n");
        // The files are written as plain data and could not be started without the execute
        // permission.
        for (const char* tool : {"soffice", "lp"})
            ::chmod((bin / tool).c_str(), 0755);
        return bin.string();
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // A folder is listed in no particular order, so the names are sorted to be comparable.
        // Capital letters come before small ones: "Hall B.xlsx" stands before "bom-values.txt".
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A macro and not a function, because GTEST_SKIP() returns from the function it stands in: it has
// to leave the test itself.
#define SKIP_WITHOUT_OPENPYXL()                                                                                   \
    if (!qlm::test::CanReadWorkbooks())                                                                           \
    GTEST_SKIP() << "python3-openpyxl is not installed"

} // namespace

TEST(WorkbookWriter, NumberFormatsAndSheetNames)
{
    // A blank between the digit signs is the thousands separator and becomes the comma of a
    // workbook's format code, while blanks around the format are dropped: " # ##0.00 " gives
    // "#,##0.00".
    const struct {
        const wchar_t* format;
        const wchar_t* code;
    } formats[] = {
        {L"0", L"0"},
        {L" # ##0.00## ", L"#,##0.00##"},
        {L" # ##0.00 ", L"#,##0.00"},
        {L" # ##0.000 ", L"#,##0.000"},
        {L"@", L"@"},
        {L"", L""},
    };
    for (const auto& f : formats)
        EXPECT_EQ(CWorkbookWriter::NumberFormat(f.format), f.code) << qlm::ToUtf8(f.format);

    // SheetName() adds each name it gives to this set, so the order of the calls below matters.
    std::set<std::wstring> used;
    EXPECT_EQ(CWorkbookWriter::SheetName(L"Run 1", used), L"Run 1");
    EXPECT_EQ(CWorkbookWriter::SheetName(L"RUN 1", used), L"RUN 1 (2)") << "names differ in more than case";
    // Each character that a sheet name may not hold becomes one underscore, so neighbours such as
    // ?[ give two.
    EXPECT_EQ(CWorkbookWriter::SheetName(L"a/b:c*d?[e]\\f", used), L"a_b_c_d__e__f");
    EXPECT_EQ(CWorkbookWriter::SheetName(L"'quoted'", used), L"quoted");
    EXPECT_EQ(CWorkbookWriter::SheetName(L"", used), L"Sheet");
    // Excel keeps the name History for itself, so it gets a number although no sheet has used it
    // yet.
    EXPECT_EQ(CWorkbookWriter::SheetName(L"History", used), L"History (2)");
    const std::wstring longName(40, L'x');
    EXPECT_EQ(CWorkbookWriter::SheetName(longName, used), std::wstring(31, L'x'));
    // A sheet name has room for 31 characters. The second name is cut further, to 27, so that the
    // four characters of " (2)" still fit.
    EXPECT_EQ(CWorkbookWriter::SheetName(longName, used), std::wstring(27, L'x') + L" (2)");
}

TEST_F(SheetHelper, SavesTheGoldenBillOfMaterials)
{
    SKIP_WITHOUT_OPENPYXL();
    const std::string out = Path("Hall B.xlsx");
    // The arguments are the template, the values file, the macro's name, the mode and the workbook
    // to write. Mode 12 saves, 18 prints and 22 does both. The test makes no template at this
    // path; its file name comes back as the Template property below.
    const auto run = RunHelper({"/data/MODELS/QLM_model.xlsx", Values("bom-values.txt"), "MacroQuillmar", "12", out});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const auto book = ReadWorkbook(out);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheets, (std::vector<std::string>{"Project information", "Run 1", "Project"}));
    EXPECT_EQ(book->properties.at("Template"), "QLM_model.xlsx");
    EXPECT_EQ(book->title, "Hall B, level 2");

    // A cell with the type NoneType is present for its format but has no value. Numbers without a
    // fraction come back from Python as int, others as float.
    const struct {
        const char* cell;
        const char* type;
        const char* value;
        const char* format;
        const char* align;
    } cells[] = {
        {"Project information!A4", "str", "Title", "General", "None"},
        {"Project information!B4", "str", "Hall B, level 2", "General", "left"},
        {"Project information!B9", "float", "12345.5", "General", "left"},
        {"Project information!B13", "bool", "False", "General", "left"},
        {"Run 1!A1", "str", "Run 1 - JTA 1600 A - 3L+N+PE", "General", "None"},
        {"Run 1!A2", "str", "LineTotal", "General", "None"},
        {"Run 1!B2", "int", "8000", "General", "left"},
        {"Run 1!B9", "bool", "False", "General", "left"},
        {"Run 1!B10", "float", "12.5", "General", "left"},
        // The repeat of the item mark is left out: the reference follows
        // the item.
        {"Run 1!B16", "str", "Reference", "General", "left"},
        {"Run 1!F16", "str", "Total price", "General", "right"},
        {"Run 1!A17", "str", "A.1", "@", "center"},
        {"Run 1!B17", "str", "JTA25E", "@", "left"},
        {"Run 1!C17", "str", "L=2500", "@", "left"},
        {"Run 1!D17", "str", "Straight length, 2.5 m", "@", "left"},
        {"Run 1!E17", "int", "4", "0", "right"},
        {"Run 1!F17", "int", "3200", "#,##0.00", "right"},
        {"Run 1!D18", "str", "Elbow \"horizontal\"", "@", "left"},
        {"Run 1!C18", "NoneType", "None", "@", "left"},
        {"Run 1!F19", "float", "2999.5", "#,##0.00", "right"},
        {"Run 1!F20", "str", "=SUM(F17:F19)", "#,##0.00", "right"},
        {"Project!A1", "str", "Project", "General", "None"},
        {"Project!C5", "str", "Total weight", "General", "right"},
        {"Project!C6", "float", "85.25", "#,##0.00##", "right"},
        {"Project!C7", "str", "=SUM(C6:C6)", "#,##0.00##", "right"},
    };
    for (const auto& c : cells) {
        const auto found = book->cells.find(c.cell);
        // A missing cell ends the test here, before its iterator is used; the checks after it go
        // on, so one run reports every difference in a cell.
        ASSERT_NE(found, book->cells.end()) << c.cell;
        EXPECT_EQ(found->second.type, c.type) << c.cell;
        EXPECT_EQ(found->second.value, c.value) << c.cell;
        EXPECT_EQ(found->second.format, c.format) << c.cell;
        EXPECT_EQ(found->second.align, c.align) << c.cell;
    }
    // A reader that does not calculate shows this stored result. F17 and F19 hold 3200 and 2999.5,
    // so the remaining 1800.5 comes from F18.
    EXPECT_EQ(book->cells.at("Run 1!F20").cached, "8000") << "the total is stored with its formula";
    EXPECT_TRUE(book->cells.at("Run 1!F20").bold);
    EXPECT_TRUE(book->cells.at("Run 1!B16").bold) << "titles";
    EXPECT_FALSE(book->cells.at("Run 1!B17").bold);
    // The values file has the item mark twice, so a filled seventh column would mean that the
    // repeat was not dropped and the columns had moved.
    EXPECT_EQ(book->cells.count("Run 1!G16"), 0u) << "six columns";
    EXPECT_TRUE(book->cells.at("Run 1!A1").bold) << "the sheet's title";
    EXPECT_EQ(book->cells.count("Run 1!A15"), 0u) << "a blank line between the values and the table";
    // The total in row 20 is the last row of the sheet.
    EXPECT_EQ(book->cells.count("Run 1!A21"), 0u);
    // The values file is still there as well: the helper reads its input without deleting it.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Hall B.xlsx", "bom-values.txt"})) << "no temporary file left";
}

// The file the bill-of-materials export writes for one run (its golden
// file): quotes doubled inside texts, an empty weight, an empty price.
TEST_F(SheetHelper, SavesTheExportersGoldenFileOfOneRun)
{
    SKIP_WITHOUT_OPENPYXL();
    const std::string out = Path("Hall 3.xlsx");
    const auto run =
        RunHelper({"/data/MODELS/QLM_model.xlsx", Values("one-run-values.txt"), "MacroQuillmar", "12", out});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const auto book = ReadWorkbook(out);
    ASSERT_TRUE(book);
    // With a single run there is no sheet that sums up the project, unlike in the test above.
    EXPECT_EQ(book->sheets, (std::vector<std::string>{"Project information", "A"}));
    EXPECT_EQ(book->cells.at("Project information!B15").value, "Ada \"AL\" Lovelace");
    EXPECT_EQ(book->cells.at("A!A1").value, "A - JTA 1600 A");
    EXPECT_EQ(book->cells.at("A!A13").value, "LineWeight");
    // The label keeps its row although its value is empty. The cell must exist all the same, as
    // at() throws for an address that is not in the map.
    EXPECT_EQ(book->cells.at("A!B13").type, "NoneType");
    // The item mark once, then the reference.
    EXPECT_EQ(book->cells.at("A!A16").value, "Item");
    EXPECT_EQ(book->cells.at("A!B16").value, "Reference");
    EXPECT_EQ(book->cells.at("A!C17").value, "L=2500");
    EXPECT_EQ(book->cells.at("A!F18").value, "End \"cover\" red");
    EXPECT_EQ(book->cells.at("A!E18").type, "NoneType") << "an empty price stays empty";
    EXPECT_EQ(book->cells.at("A!E19").value, "=SUM(E17:E18)");
    // The sum passes over the empty price in E18, so the 12.5 comes from E17 alone.
    EXPECT_EQ(book->cells.at("A!E19").cached, "12.5");
    EXPECT_EQ(book->cells.at("A!E19").format, "#,##0.00");
}

// What the linear pricing export writes: its titles and designations padded
// with blanks, its quantities as texts with their unit.
TEST_F(SheetHelper, TextsGoInTrimmedAndQuantitiesAsNumbersWithTheirUnit)
{
    SKIP_WITHOUT_OPENPYXL();
    const std::string out = Path("Tower block.xlsx");
    const auto run =
        RunHelper({"/data/MODELS/QLM_model.xlsx", Values("linear-values.txt"), "MacroQuillmar", "12", out});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const auto book = ReadWorkbook(out);
    ASSERT_TRUE(book);
    // "50 m" is stored as the number 50, and its unit moves into the number format as General" m".
    // The sheet still shows "50 m" but can calculate with the cell. A quantity without a unit
    // keeps the plain General format.
    const struct {
        const char* cell;
        const char* type;
        const char* value;
        const char* format;
    } cells[] = {
        {"Feeder A!A9", "str", "Designation", "General"},
        {"Feeder A!B9", "str", "Quantity", "General"},
        {"Feeder A!A10", "str", "Straight lengths", "@"},
        {"Feeder A!A11", "str", "- Straight length 1600 A", "@"},
        {"Feeder A!B11", "int", "50", "General\" m\""},
        {"Feeder A!B12", "int", "1", "General"},
        {"Feeder A!B13", "float", "12.5", "General\" m\""},
        {"Feeder A!C11", "float", "9600.5", "#,##0.00"},
        {"Project information!B3", "str", "First line", "General"},
    };
    for (const auto& c : cells) {
        const auto found = book->cells.find(c.cell);
        ASSERT_NE(found, book->cells.end()) << c.cell;
        EXPECT_EQ(found->second.type, c.type) << c.cell;
        EXPECT_EQ(found->second.value, c.value) << c.cell;
        EXPECT_EQ(found->second.format, c.format) << c.cell;
    }
    EXPECT_EQ(book->cells.at("Feeder A!B10").type, "NoneType") << "a heading row has no quantity";
    EXPECT_EQ(book->cells.at("Project information!B4").type, "NoneType") << "a blank comment line is empty";
}

TEST(WorkbookWriter, QuantityTexts)
{
    // A quantity is a number, then at most a unit made of letters. "50 m2" is refused for the
    // digit in the unit, "4 "x"" for the quotes and "m 50" because the number does not come first.
    const struct {
        const wchar_t* text;
        bool quantity;
        double number;
        const wchar_t* unit;
    } cases[] = {
        {L"50 m", true, 50, L"m"},       {L" 12.5 m  ", true, 12.5, L"m"}, {L"3", true, 3, L""},
        {L"2 pcs", true, 2, L"pcs"},      {L"m 50", false, 0, L""},         {L"50 m2", false, 0, L""},
        {L"A.1", false, 0, L""},          {L"", false, 0, L""},             {L"4 \"x\"", false, 0, L""},
    };
    for (const auto& c : cases) {
        // Both are set anew for each case, so a value left from the case before cannot make a
        // check pass.
        double number = 0;
        std::wstring unit;
        EXPECT_EQ(CWorkbookWriter::ReadQuantity(c.text, number, unit), c.quantity) << qlm::ToUtf8(c.text);
        // For a text that is no quantity only the answer counts; the two outputs are not looked
        // at.
        if (!c.quantity)
            continue;
        EXPECT_EQ(number, c.number) << qlm::ToUtf8(c.text);
        EXPECT_EQ(unit, c.unit) << qlm::ToUtf8(c.text);
    }
    // Only the blanks at the ends go; the one after the dash stays, and a text of blanks becomes
    // empty.
    EXPECT_EQ(CWorkbookWriter::Trimmed(L" - Designation     "), L"- Designation");
    EXPECT_EQ(CWorkbookWriter::Trimmed(L"   "), L"");
}

TEST_F(SheetHelper, FacilityTableStartsAtTheTopWithoutTotals)
{
    SKIP_WITHOUT_OPENPYXL();
    const std::string out = Path("Hall B - VX.xlsx");
    const auto run = RunHelper({"/data/VX_model.xlsx", Values("facility-values.txt"), "MacroQuillmar", "12", out});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const auto book = ReadWorkbook(out);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheets, std::vector<std::string>{"Export VX"}) << "no document values, no sheet for them";
    EXPECT_EQ(book->properties.at("Template"), "VX_model.xlsx");
    // Without document values there is no title and no block of values above the table, so its
    // column titles are already in row 1.
    EXPECT_EQ(book->cells.at("Export VX!A1").value, "Customer name");
    EXPECT_EQ(book->cells.at("Export VX!A2").value, "Arborescence");
    EXPECT_EQ(book->cells.at("Export VX!P3").value, "apply_template");
    // The commas inside the address do not split it over several columns.
    EXPECT_EQ(book->cells.at("Export VX!J5").value, "1 rue des Lilas, 69000 Lyon");
    EXPECT_EQ(book->cells.at("Export VX!J5").format, "@");
    // Row 5 is the last row of data, so a line of totals would have to stand in row 6.
    EXPECT_EQ(book->cells.count("Export VX!A6"), 0u) << "no column is totalled";
}

TEST_F(SheetHelper, DamagedValuesWriteNoWorkbookAndKeepTheOldOne)
{
    const std::string out = Path("Hall B.xlsx");
    // The text need not be a real workbook, as only its bytes are compared afterwards.
    dir.WriteBytes(L"Hall B.xlsx", "the old workbook");
    std::string values = qlm::test::ValuesFixture("bom-values.txt");
    // UTF-16LE uses two bytes for each of these characters, so an even number of bytes cuts
    // between characters: the encoding stays valid, and the table is what is incomplete.
    values.resize(values.size() - 40); // the table cut short
    dir.WriteBytes(L"XlExport.txt", values);
    // Saving and printing with saving both end with 2, the code for unreadable values, and not
    // with the 4 of a failed print.
    for (const char* mode : {"12", "22"}) {
        const auto run = RunHelper({"/m/QLM_model.xlsx", Path("XlExport.txt"), "MacroQuillmar", mode, out});
        EXPECT_EQ(run.exitCode, 2) << mode;
        // The message gives the line where reading failed; the reason after the colon is not
        // compared.
        EXPECT_NE(run.messages.find("is damaged, no workbook written: line 55: "), std::string::npos) << run.messages;
        EXPECT_EQ(dir.ReadBytes(L"Hall B.xlsx"), "the old workbook");
        EXPECT_EQ(Files(), (std::vector<std::string>{"Hall B.xlsx", "XlExport.txt"}));
    }
    // Plain text without the UTF-16 byte-order mark is refused for its encoding, before its lines
    // are looked at as values.
    dir.WriteBytes(L"XlExport.txt", "FolderNo=1\r\n");
    const auto plain = RunHelper({"/m/QLM_model.xlsx", Path("XlExport.txt"), "MacroQuillmar", "12", out});
    EXPECT_EQ(plain.exitCode, 2);
    EXPECT_NE(plain.messages.find("not UTF-16LE"), std::string::npos) << plain.messages;
    const auto missing = RunHelper({"/m/QLM_model.xlsx", Path("none.txt"), "MacroQuillmar", "12", out});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(dir.ReadBytes(L"Hall B.xlsx"), "the old workbook");
}

TEST_F(SheetHelper, AGoodWorkbookReplacesTheOldOne)
{
    const std::string out = Path("Hall B.xlsx");
    dir.WriteBytes(L"Hall B.xlsx", "the old workbook");
    ::chmod(out.c_str(), 0640);
    const auto run = RunHelper({"/m/QLM_model.xlsx", Values("bom-values.txt"), "MacroQuillmar", "12", out});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    // A workbook is a ZIP archive, and these start with "PK". The check needs no Python, so this
    // test also runs where openpyxl is missing.
    EXPECT_EQ(dir.ReadBytes(L"Hall B.xlsx").substr(0, 2), "PK");
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // The mask leaves the nine permission bits and drops the file type that st_mode also holds.
    // The 0640 set before the run must carry over to the workbook that takes the old one's place.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the old workbook's permissions stay";
}

TEST_F(SheetHelper, PrintingNeedsLibreOfficeAndAPrintCommand)
{
    // An empty folder as PATH hides LibreOffice and the print commands, even on a machine that has
    // them.
    const std::filesystem::path empty = dir.Path() / "empty";
    std::filesystem::create_directory(empty);
    const std::string values = Values("bom-values.txt");
    // Printing alone needs no workbook name, but its place in the arguments is filled with an
    // empty text.
    const auto print = RunHelper({"/m/QLM_model.xlsx", values, "MacroQuillmar", "18", ""}, empty.string());
    EXPECT_EQ(print.exitCode, 4);
    EXPECT_NE(print.messages.find("printing needs LibreOffice (soffice) and a print command (lp or lpr)"),
              std::string::npos)
        << print.messages;

    // Print and save: the workbook is saved all the same.
    const auto both =
        RunHelper({"/m/QLM_model.xlsx", values, "MacroQuillmar", "22", Path("Hall B.xlsx")}, empty.string());
    // The exit code reports the failed print although the workbook is there; the message says that
    // it was saved.
    EXPECT_EQ(both.exitCode, 4);
    EXPECT_NE(both.messages.find("is saved but not printed"), std::string::npos) << both.messages;
    EXPECT_EQ(dir.ReadBytes(L"Hall B.xlsx").substr(0, 2), "PK");
}

TEST_F(SheetHelper, PrintsThroughLibreOfficeAndThePrintCommand)
{
    const std::string tools = PrintingTools();
    const std::string values = Values("bom-values.txt");
    const auto print = RunHelper({"/m/QLM_model.xlsx", values, "MacroQuillmar", "18", ""}, tools);
    ASSERT_EQ(print.exitCode, 0) << print.messages;
    const auto both = RunHelper({"/m/QLM_model.xlsx", values, "MacroQuillmar", "22", Path("Hall B.xlsx")}, tools);
    ASSERT_EQ(both.exitCode, 0) << both.messages;
    EXPECT_EQ(dir.ReadBytes(L"Hall B.xlsx").substr(0, 2), "PK");

    const std::string log = dir.ReadBytes(L"tools.log");
    // The folder for the PDF has a name the test cannot know, so the log is compared in pieces
    // around it. The first run converts a workbook called Quillmar.xlsx, the second the saved one;
    // the line feeds show that the path is the last argument.
    const std::vector<std::string> expected{
        "--headless --convert-to pdf --outdir ", "/Quillmar.xlsx\n", "lp /", "/Quillmar.pdf %PDF\n",
        "--headless --convert-to pdf --outdir ", " " + Path("Hall B.xlsx") + "\n", "lp /", "/Hall B.pdf %PDF\n"};
    std::size_t at = 0;
    for (const std::string& part : expected) {
        // The search goes on behind the piece found before, so the pieces must appear in this
        // order: each conversion before its print.
        const std::size_t found = log.find(part, at);
        ASSERT_NE(found, std::string::npos) << "\"" << part << "\" in\n" << log;
        at = found + part.size();
    }
    // LibreOffice locks its profile while it runs. With a separate one, the conversion does not
    // depend on an instance the user has open.
    EXPECT_NE(log.find("-env:UserInstallation=file:///"), std::string::npos) << "a profile of its own";
    // Neither the workbook made just for printing nor a PDF stays in this folder.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Hall B.xlsx", "bin", "bom-values.txt", "tools.log"}));
}

TEST_F(SheetHelper, CommandLine)
{
    const std::string values = Values("bom-values.txt");
    const std::string out = Path("out.xlsx");
    // The values file named first, as some callers do: it is the one that
    // starts as UTF-16LE text.
    dir.WriteBytes(L"QLM_model.xlsx", "PK template");
    // The exit code 0 shows that the two files were told apart by their first bytes, not by their
    // place: the template starts with "PK", the values file with its byte-order mark.
    const auto swapped = RunHelper({values, Path("QLM_model.xlsx"), "MacroQuillmar", "12", out});
    EXPECT_EQ(swapped.exitCode, 0) << swapped.messages;
    EXPECT_TRUE(std::filesystem::exists(out));

    // Code 1 stands for arguments that cannot be used: an unknown mode, saving with an empty name,
    // no name at all, and no macro and mode.
    EXPECT_EQ(RunHelper({"/m/t.xlsx", values, "MacroQuillmar", "13", out}).exitCode, 1);
    EXPECT_EQ(RunHelper({"/m/t.xlsx", values, "MacroQuillmar", "12", ""}).exitCode, 1);
    EXPECT_EQ(RunHelper({"/m/t.xlsx", values, "MacroQuillmar", "12"}).exitCode, 1);
    EXPECT_EQ(RunHelper({"/m/t.xlsx", values}).exitCode, 1);
    // The folder missing/ does not exist. The new workbook is first written as a file beside its
    // target, so this fails with 3 before anything is put in place.
    const auto unwritable = RunHelper({"/m/t.xlsx", values, "MacroQuillmar", "12", Path("missing/out.xlsx")});
    EXPECT_EQ(unwritable.exitCode, 3);
    EXPECT_NE(unwritable.messages.find("no file can be written beside"), std::string::npos) << unwritable.messages;
}

TEST_F(SheetHelper, WritesTemplates)
{
    SKIP_WITHOUT_OPENPYXL();
    const std::string out = Path("VX_model.xlsx");
    // This form takes just the path and a text, and makes a workbook with one sheet that holds the
    // text in A1.
    ASSERT_EQ(RunHelper({"--template", out, "Facility-management export"}).exitCode, 0);
    const auto book = ReadWorkbook(out);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheets, std::vector<std::string>{"Template"});
    EXPECT_EQ(book->cells.at("Template!A1").value, "Facility-management export");
    // The build made the shipped ones.
    for (const char* name : {"QLM_model.xlsx", "VX_model.xlsx"})
        EXPECT_TRUE(std::filesystem::exists(qlm::test::ShareDir() + "/MODELS/" + name)) << name;
}

TEST_F(SheetHelper, StartedByTheProgramWithThePasswordOnItsInput)
{
    CSheetPrinter printer(qlm::FromUtf8(qlm::test::BinaryDir() + "/bin/quillmar-sheets"));
    // A result of 0 means that nothing stands in the way of starting the helper.
    EXPECT_EQ(printer.WhyNotStart(), 0u);
    const std::string out = Path("Hall B.xlsx");
    // Start() returns 1 once the helper is under way and does not wait for the workbook. The mode
    // is passed as a number here, where the command line has it as text.
    ASSERT_EQ(printer.Start(L"/m/QLM_model.xlsx", qlm::FromUtf8(Values("bom-values.txt")), L"MacroQuillmar",
                            L"abcde", 12, qlm::FromUtf8(out)),
              1);
    // Asks up to 1000 times at 10 milliseconds each, so a helper that hangs fails the test after
    // about ten seconds instead of blocking it; a quick one ends the loop early.
    for (int i = 0; i < 1000 && printer.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The workbook is complete only when the helper has ended, so the test stops here if it is
    // still running.
    ASSERT_FALSE(printer.IsRunning());
    EXPECT_EQ(dir.ReadBytes(L"Hall B.xlsx").substr(0, 2), "PK");
}
