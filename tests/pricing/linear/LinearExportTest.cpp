// The linear spreadsheet export: the values file of the lines under the
// selected node (a golden file for the 100 m JTA line of the small tables,
// read back by an independent reader for its encoding and line forms), the
// table columns of the two variants, the comment and remark lines, lengths,
// texts that cannot break their line, the weights, and the window's flow:
// template and workbook chosen, the helper's arguments, nothing deleted and
// a helper that cannot start reported.

#include "LinearFormFixture.h"
#include "LinearTablesFixture.h"

#include "bom/SheetValueLines.h"
#include "platform/base/Utf16.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/linear/CLinearExportWriter.h"
#include "pricing/linear/CLinearFormModel.h"

#include "SampleFormulas.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks the text CLinearExportWriter returns and the steps CLinearWnd::ExportSheet takes around
// it. The writer tests append lines to a model, compute prices and weights from small tables
// written by the fixture, and look for whole lines in the result. One of them also saves the text
// and lets a Python child process parse the bytes. The window tests swap the helper start for a
// recorder, queue the dialog answers in the order they will be asked, and then inspect the
// recorded arguments and the files in the temporary folder.
extern char** environ;

namespace {

// Splits at CR LF only, so a bare line feed stays inside its line and shows up in a comparison.
// Text after the last CR LF is dropped: "a\r\nb" gives just "a", which means back() is the last
// properly ended line.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Compares whole lines, so a search for "Length",12 is not satisfied by a line reading
// "Length",12.50.
bool Has(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Binary mode keeps the CR LF pairs of a golden file as they are. A file that cannot be opened
// reads as an empty string, which then fails the comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns the child's exit code, or -1 when the pipe or the start fails or a signal ends the
// child. Standard output is appended to what the string already holds; standard error is not
// captured.
int RunProgram(const std::vector<std::string>& args, std::string& output)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe and drops its copy of the read end, which
    // only the parent uses.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The close that follows gives up the parent's own write end. While that stays open, the read
    // loop below never sees end of file and hangs.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char buffer[4096];
    // The pipe is drained before the wait: a child that filled it would block on writing and never
    // exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // Tested only now so that both pipe ends are closed on this path too. Without a started child
    // there is nothing to wait for.
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An independent reader of the values file: the byte-order mark, UTF-16LE,
// every line ended by CR LF, each named value in one of the line forms
// ("N","@","V" / "N","V" / "N",V / "N","",V); prints name=value per named
// value of the project block, "ERROR ..." on the first fault.
const char* kPythonReader = R"PY(
import re, sys
data = open(sys.argv[1], 'rb').read()
if data[:2] != b'\xff\xfe': print('ERROR bom'); sys.exit(0)
text = data[2:].decode('utf-16-le')
if not text.endswith('\r\n'): print('ERROR last line'); sys.exit(0)
lines = text[:-2].split('\r\n')
if any('\r' in l or '\n' in l for l in lines): print('ERROR bare line break'); sys.exit(0)
q = r'"((?:[^"]|"")*)"'
forms = [re.compile('^' + q + ',"@",' + q + '$'), re.compile('^' + q + ',"",([^",]*)$'),
         re.compile('^' + q + ',' + q + '$'), re.compile('^' + q + ',([^",]*)$')]
for line in lines:
    if line == '-,-,-': break
    for form in forms:
        m = form.match(line)
        if m:
            print(m.group(1).replace('""', '"') + '=' + m.group(2).replace('""', '"')); break
    else:
        print('ERROR ' + line); sys.exit(0)
print('lines ' + str(len(lines)))
)PY";

// --- the writer over the small tables ------------------------------------------------------------

class LinearExportTest : public ::testing::Test {
protected:
    LinearExportTest()
    {
        t.Form("JTA", "5", "", "ELEM/3", "ELEM/3", "ELEM/3");
        t.Ref("JTA", "ELEM", "1600", "3LNPE", "JTA1600E3");
        t.Article("JTA1600E3", "30000", "30", "45000");
        t.coef.push_back({"JTA", "1600", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
        EXPECT_TRUE(t.Write());
        tables = t.Tables();
    }
    // Range and rating match the one reference row the constructor writes. The length goes into
    // slot 5 in centimetres, after the fill with -1 that would otherwise wipe it: 1250 is exported
    // as 12.50. Returns what AppendLine returns.
    int AddLine(int family, const std::wstring& label, int cm, const std::wstring& remark = L"")
    {
        CLinearLine line;
        line.m_strLabel = label;
        line.m_strRemark = remark;
        line.m_nFamily = family;
        line.m_nRange = kRangeJTA;
        line.m_nRating = 1600;
        line.m_nConductors = 13;
        line.m_nIP = 55;
        line.m_aSlots.fill(-1);
        line.m_aSlots[5] = cm;
        return model.AppendLine(line);
    }
    // Computes all lines (-1), selects the node, then takes the weights and hands the total to the
    // writer. The order matters because the writer only formats a model that already holds its
    // prices and weights.
    std::wstring Write(int node, bool shortVariant)
    {
        EXPECT_TRUE(model.ComputeLines(-1, *tables));
        model.SetSelectedNode(node);
        const double weight = model.ComputeWeights(tables.get());
        return CLinearExportWriter(model, node, shortVariant).Write(project, weight);
    }

    // Declared before the tables made from it, so it is destroyed after them.
    LinearTablesFixture t;
    std::unique_ptr<CLinearTables> tables;
    CLinearFormModel model;
    CLinearExportProject project;
};

TEST_F(LinearExportTest, TheHundredMetreJtaLineMatchesItsGoldenFile)
{
    AddLine(0, L"Feeder A", 10000, L"Riser side\r\nfloor 2");
    project.numAff = L"1042";
    project.creator = L"J. Smith";
    project.name = L"Tower block";
    project.comment = L"First line\nsecond line";
    project.client = L"Acme";
    const std::wstring text = Write(CLinearFormModel::kNodeRoot, false);
    const std::string golden = ReadFile(qlm::test::TestSourceDir() + "/pricing/linear/golden/XlExport.txt");
    EXPECT_EQ(qlm::ToUtf8(text), golden);
    const auto lines = Lines(text);
    // These single lines are stated here as well as in the golden file, so replacing that file
    // cannot quietly change them.
    EXPECT_TRUE(Has(lines, L"\"TotalPrice\",\"\",11000"));
    EXPECT_TRUE(Has(lines, L"c14,c1,c3,c17"));
    EXPECT_TRUE(Has(lines, L"\"TotalWeight\",\"\",1500.00")) << "1 500 000 g";
    EXPECT_TRUE(Has(lines, L"\"LineWeight\",1500.00"));
    EXPECT_EQ(model.Line(0).m_dWeight, 1500.0);
    EXPECT_TRUE(Has(lines, L"\"Comment2\",\"@\",\"second line\"")) << "a bare line feed keeps the character before it";
    EXPECT_TRUE(Has(lines, L"\"Comment3\",\"@\",\" \""));

    // Written through the window's file path and read back independently.
    qlm::test::TempDir out;
    SaveUtf16File(out.File(L"XlExport.txt"), text);
    std::string read;
    // A trivial script probes for the interpreter. A failed start gives -1 and a shell-style
    // failure a non-zero code, and either one skips the rest.
    if (RunProgram({"python3", "-c", "import sys"}, read) != 0)
        GTEST_SKIP() << "python3 is not installed: the independent read-back is skipped";
    // RunProgram appends, so the probe's output must go first.
    read.clear();
    // The reader exits with 0 even after printing a fault, so the code alone proves little and the
    // search for ERROR below is needed.
    ASSERT_EQ(RunProgram({"python3", "-c", kPythonReader, qlm::ToUtf8(out.File(L"XlExport.txt"))}, read), 0);
    EXPECT_EQ(read.find("ERROR"), std::string::npos) << read;
    // The closing line feed pins the end of the value; without it 110000 would match as well.
    EXPECT_NE(read.find("TotalPrice=11000\n"), std::string::npos) << read;
    EXPECT_NE(read.find("Title=Tower block\n"), std::string::npos) << read;
    EXPECT_NE(read.find("FolderNo=1042\n"), std::string::npos) << read;
}

TEST_F(LinearExportTest, TableColumnsOfTheTwoVariants)
{
    AddLine(0, L"Feeder A", 10000);
    // Picks the line after the first "-,-" line. Its last field is the number of exported columns,
    // which the checks below read.
    auto tableOf = [](const std::vector<std::wstring>& lines) {
        const auto dash = std::find(lines.begin(), lines.end(), L"-,-");
        return dash + 1 < lines.end() ? *(dash + 1) : std::wstring();
    };
    const auto full = Lines(Write(CLinearFormModel::kNodeRoot, false));
    EXPECT_TRUE(tableOf(full).ends_with(L",4")) << "columns 0 to 3; 4 never";
    const auto shortLines = Lines(Write(CLinearFormModel::kNodeRoot, true));
    EXPECT_TRUE(tableOf(shortLines).ends_with(L",2"));
    // The last line carries one flag per exported column: two for the short variant, four for the
    // full one.
    EXPECT_EQ(shortLines.back(), L"#FALSE#,#FALSE#");
    EXPECT_EQ(full.back(), L"#FALSE#,#FALSE#,#TRUE#,#TRUE#");
    // Column 4 stays out even when a later one is shown, so switching on column 5 raises the count
    // from 4 to 5, not to 6.
    model.m_bShowColumn[5] = 1;
    const auto five = Lines(Write(CLinearFormModel::kNodeRoot, false));
    EXPECT_TRUE(tableOf(five).ends_with(L",5")) << "columns 0, 1, 2, 3 and 5";
    EXPECT_EQ(CLinearExportWriter::ExportColumns(model.m_bShowColumn, false), (std::vector<int>{0, 1, 2, 3, 5}));
}

TEST_F(LinearExportTest, LinesFollowTheFamiliesAndTextsStayOnTheirLine)
{
    // Family 2 is appended before family 0, so the order found below cannot come from insertion.
    // The label's quotes must come out doubled and its line feed as a blank.
    AddLine(2, L"Distribution \"east\"\nwing", 1250, L"Only one line");
    AddLine(0, L"Transport", 1200);
    const auto lines = Lines(Write(CLinearFormModel::kNodeRoot, false));
    const auto transport = std::find(lines.begin(), lines.end(), L"\"Transport\"");
    const auto east = std::find(lines.begin(), lines.end(), L"\"Distribution \"\"east\"\" wing\"");
    ASSERT_NE(transport, lines.end());
    ASSERT_NE(east, lines.end());
    EXPECT_LT(transport, east) << "the transport family comes first";
    EXPECT_TRUE(Has(lines, L"\"Length\",12"));
    EXPECT_TRUE(Has(lines, L"\"Length\",12.50"));
    EXPECT_TRUE(Has(lines, L"\"Remark\",\"Only one line\""));
    // The remark appears once whole and once split into numbered lines, where an absent second
    // line is written as a single blank.
    EXPECT_TRUE(Has(lines, L"\"Remark1\",\"Only one line\""));
    EXPECT_TRUE(Has(lines, L"\"Remark2\",\" \""));
    EXPECT_TRUE(Has(lines, L"\"Rising\",#FALSE#"));
    EXPECT_TRUE(Has(lines, L"2"));
    // A family node exports its own lines only.
    const auto family = Lines(Write(CLinearFormModel::FamilyNode(2), false));
    EXPECT_FALSE(Has(family, L"\"Transport\""));
    EXPECT_TRUE(Has(family, L"1"));
}

TEST(LinearExportTexts, LineTextsCountsAndWorkbookNames)
{
    CLinearLine line;
    line.m_strLabel = L"Feeder A";
    line.m_nFamily = 3;
    line.m_nRange = kRangeJBA;
    line.m_nRating = 25;
    line.m_nConductors = 14;
    EXPECT_EQ(CLinearExportWriter::LineText(line),
              AfxLoadString(31123) + L" - Feeder A - JBA 25 A - L+N+PE/L+N+PE");
    line.m_nConductors = 11;
    EXPECT_EQ(CLinearExportWriter::LineText(line), AfxLoadString(31123) + L" - Feeder A - JBA 25 A");
    line.m_aSlots.fill(-1);
    line.m_aSlots[7] = 2;
    line.m_aSlots[8] = 1;
    // The count sits in the low ten bits, with another value packed above it. 3 | (55 << 10) is
    // 56323 and counts as 3; with 0 and 1000 from the next two filled slots the sum is 1003. Slots
    // at -1 add nothing.
    line.m_aSlots[30] = 3 | (55 << 10);
    line.m_aSlots[31] = 0;
    line.m_aSlots[40] = 1000 | (54 << 10);
    EXPECT_EQ(CLinearExportWriter::ElbowCount(line), 3);
    EXPECT_EQ(CLinearExportWriter::TapOffCount(line), 1003);
    // Slot 9 times slot 10 is added to slot 5: 1000 + 3 * 275 = 1825 cm, shown as 18.25.
    line.m_aSlots[5] = 1000;
    line.m_aSlots[9] = 3;
    line.m_aSlots[10] = 275;
    EXPECT_EQ(CLinearExportWriter::LengthText(line), L"18.25");
    // The name is cut at its first dot, not its last.
    EXPECT_EQ(CLinearWnd::ProposedWorkbookName(L"tower.block.lin"), L"tower.xlsx");
}

} // namespace

// --- the window's flow ----------------------------------------------------------------------------

namespace {

// A linear window whose helper is a recording stand-in.
class CRecordingLinearWnd : public CLinearWnd {
public:
    // Holds workbook, values file, mode and output of the latest start only; empty means that no
    // start was asked for.
    std::vector<std::wstring> started;
    // Handed back by StartSheetHelper; the tests use 0 for a helper that could not start.
    int result = 1;
    bool busy = false;

protected:
    bool HelperCanStart(bool) override { return !busy; }
    int StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                         const std::wstring& output) override
    {
        started = {workbook, values, std::to_wstring(mode), output};
        return result;
    }
};

class CRecordingFrame : public CLinearTestFrame {
protected:
    std::unique_ptr<CPricingWnd> NewLinearWnd() override { return std::make_unique<CRecordingLinearWnd>(); }
};

class LinearExportWindowTest : public LinearFormFixture {
protected:
    // Builds the frame itself instead of calling Window(), which would create a plain one. Once
    // frame is set, Window() just returns wnd, so Model() and Form() work on the recording window.
    // The tree is rebuilt after the line is appended and before the root is selected.
    CRecordingLinearWnd& Recording()
    {
        auto made = std::make_unique<CRecordingFrame>();
        frame = made.get();
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
        frame->OnFileNew();
        wnd = dynamic_cast<CLinearWnd*>(frame->m_pLinearWnd);
        EXPECT_NE(wnd, nullptr);
        CLinearLine line;
        line.m_strLabel = L"Feeder A";
        line.m_nFamily = 0;
        line.m_nRange = kRangeJTA;
        line.m_nRating = 1600;
        line.m_nConductors = 13;
        line.m_nIP = 55;
        line.m_aSlots.fill(-1);
        line.m_aSlots[5] = 10000;
        Model().AppendLine(line);
        Form().BuildTree(true);
        EXPECT_TRUE(Form().SelectNode(CLinearFormModel::kNodeRoot));
        return *static_cast<CRecordingLinearWnd*>(wnd);
    }
    std::wstring Values() const { return dir.File(L"XlExport.txt"); }
};

TEST_F(LinearExportWindowTest, SaveAsStartsTheHelperOnTheChosenWorkbookWithoutDeletingIt)
{
    CRecordingLinearWnd& window = Recording();
    const std::wstring workbook = dir.File(L"Quote.xlsx");
    dir.WriteBytes(L"Quote.xlsx", "old workbook");
    // Answers are queued in the order of the questions: the template first, then the workbook to
    // save as.
    host.Prompts().AnswerFileDialog(dir.File(L"Template.xlsx"));
    host.Prompts().AnswerFileDialog(workbook);
    window.ExportSheet(true, false);
    ASSERT_EQ(window.started.size(), 4u);
    EXPECT_EQ(window.started[0], dir.File(L"Template.xlsx"));
    EXPECT_EQ(window.started[1], Values());
    EXPECT_EQ(window.started[2], L"12");
    EXPECT_EQ(window.started[3], workbook);
    EXPECT_EQ(dir.ReadBytes(L"Quote.xlsx"), "old workbook") << "the helper replaces it; nothing deletes it first";
    const std::string bytes = dir.ReadBytes(L"XlExport.txt");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
    // Printing: mode 18, no output path.
    host.Prompts().AnswerFileDialog(dir.File(L"Template.xlsx"));
    // Only one dialog answer is queued, since printing asks for the template but not for a target.
    window.ExportSheet(false, true);
    EXPECT_EQ(window.started[2], L"18");
    EXPECT_EQ(window.started[3], L"");
}

TEST_F(LinearExportWindowTest, AHelperThatCannotStartIsReportedAndABusyOneWritesNothing)
{
    CRecordingLinearWnd& window = Recording();
    dir.WriteBytes(L"Quote.xlsx", "old workbook");
    window.result = 0;
    host.Prompts().AnswerFileDialog(dir.File(L"Template.xlsx"));
    host.Prompts().AnswerFileDialog(dir.File(L"Quote.xlsx"));
    host.Prompts().AnswerMessageBox(IDOK);
    // Taken before the export so that boxes shown during set-up do not count.
    const std::size_t boxes = host.Prompts().MessageBoxes().size();
    window.ExportSheet(true, false);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(host.Prompts().MessageBoxes().back().text, AfxLoadString(31172));
    EXPECT_EQ(dir.ReadBytes(L"Quote.xlsx"), "old workbook");
    // Busy: no values file, no dialog, no start.
    std::filesystem::remove(dir.Path() / "XlExport.txt");
    window.busy = true;
    // Forgets the earlier failed start, which was recorded too and would hide the result of the
    // busy case.
    window.started.clear();
    window.ExportSheet(false, false);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "XlExport.txt"));
    EXPECT_TRUE(window.started.empty());
}

} // namespace
