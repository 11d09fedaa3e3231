// The reference window's spreadsheet export: the values file per line and
// compiled (golden files, read back by an independent reader), the table
// columns, weights, counts and texts of the blocks, and the window's flow:
// the launch check first, template and workbook chosen, the helper's
// arguments, nothing deleted, and the failures (busy helper, no helper, a
// values file that cannot be written, a helper that does not start). The
// real helper makes a workbook from the values file.

#include "RefWndFixture.h"

#include "app/CSheetPrinter.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefSheetValues.h"
#include "support/ProgramOutput.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace qlm::test {
namespace {

// The path is fixed, so PATH is not searched. Where it does not exist, the read-back is skipped
// while the golden comparison still runs.
constexpr const char* kPython = "/usr/bin/python3";
const std::string kReader = qlm::test::TestSourceDir() + "/pricing/reference/read_ref_values.py";

// Reads in binary mode, so line ends are compared byte for byte with the golden files. A file that
// cannot be opened gives an empty string instead of an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The folder lies in the build tree, outside the test's temporary folder, so the exported files
// can be looked at after a run. Creating it again is harmless when it exists.
std::filesystem::path Artifacts()
{
    const std::filesystem::path folder = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference";
    std::filesystem::create_directories(folder);
    return folder;
}

// A reference window whose helper is a recording stand-in, or whose launch
// check asks a given helper.
class CRecordingRefWnd : public CRefWnd {
public:
    // Borrowed, not owned. While it is null the launch check passes; a test that sets it must keep
    // the printer alive for as long as the window exports.
    CSheetPrinter* printer = nullptr;
    // Arguments of the last start in call order: template, values file, mode as text, output. It
    // stays empty until the helper is started, which is how the failure tests show that the export
    // stopped early.
    std::vector<std::wstring> started;
    std::vector<bool> checks;
    // What the start call answers: 1 stands for a started helper, and 0 makes the window report
    // the failure.
    int result = 1;

protected:
    // The request is recorded before the printer is asked, so a refused launch leaves its trace in
    // checks as well.
    bool HelperCanStart(bool printing) override
    {
        checks.push_back(printing);
        return printer ? printer->CanStart(printing) : true;
    }
    // Nothing runs here. The parameter called workbook receives the template path; the workbook to
    // be made comes in output, which is empty for a printout.
    int StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                         const std::wstring& output) override
    {
        started = {workbook, values, std::to_wstring(mode), output};
        return result;
    }
};

class RefSheetTest : public RefWndFixture {
protected:
    RefSheetTest()
    {
        // The settings are written before a window exists. The name comes back from the values
        // file as the project's UserName.
        app.WriteSetting(L"User", L"Name", L"J. Smith");
        app.WriteSetting(L"User", L"Email", L"js@example.com");
    }
    // Two JNA lines of the sample catalogue in the distribution family.
    CRefWnd& Filled(bool recording = true)
    {
        // The plain pointer is taken before the unique_ptr is moved into OwnSelf, because made is
        // null afterwards and the fixture still needs the frame.
        auto made = std::make_unique<CChoosingFrame>();
        frame = made.get();
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
        // The factory has to be in place before Reference() is called, or the window would be of
        // the ordinary class and the cast in Recording() would throw.
        if (recording)
            frame->m_makeRefWnd = [] { return std::make_unique<CRecordingRefWnd>(); };
        CRefWnd& wnd = Reference();
        wnd.Props().SetProp(L"NumAff", L"1042");
        wnd.Props().SetProp(L"Creator", L"A. Jones");
        wnd.Props().SetProp(L"CreationDate", L"2026-03-01");
        wnd.Props().SetProp(L"Name", L"Tower block");
        // Two lines on purpose: the export splits the comment into numbered values, so the reader
        // finds "second line" as Comment2 and a single blank as Comment3.
        wnd.Props().SetProp(L"Comment", L"First line\r\nsecond line");
        wnd.Props().SetProp(L"Client", L"Acme \"North\"");
        CRefDlg& form = wnd.Form();
        // Texts of their own, so that the golden files do not follow the
        // language file.
        form.Model().m_text = [](unsigned id) {
            static const std::map<unsigned, std::wstring> texts = {
                {31005, L"Project"},     {32059, L"Distribution"}, {31446, L"Reference"},  {61451, L"Designation"},
                {31533, L"Unit price"},  {31456, L"Quantity"},     {31538, L"Amount"},     {31519, L"Labour"},
                {32012, L"Feeds"},       {32018, L"Lengths"},      {32032, L"Fixings"},    {31065, L"Total"}};
            const auto found = texts.find(id);
            // An id outside the table becomes T and its number, for example T32060, so an
            // unexpected text can be recognised in the values file by its id.
            return found != texts.end() ? found->second : L"T" + std::to_wstring(id);
        };
        CRefLine line;
        line.m_nFamily = 2;
        line.m_nKind = kRefKindJNA;
        line.m_nRating = 160;
        line.m_nConductors = 1;
        line.m_nArrangement = 0;
        line.m_nLength = 18;
        // For this kind, counter 0 is the feeds, 3 the lengths, 9 the fixings, and 20 and 23 two
        // of the elbow counters. The weight and the Elbow value expected further down follow from
        // these numbers.
        line.m_aCounters[0] = 1;
        line.m_aCounters[3] = 6;
        line.m_aCounters[9] = 7;
        line.m_aCounters[20] = 2;
        line.m_aCounters[23] = 1;
        // The semicolon, ampersand and quotes test the quoting twice: the reader must return them
        // unchanged from the values file, and the workbook's XML must hold them as entities.
        line.m_strLabel = L"Hall; north & \"east\"";
        line.m_strRemark = L"Riser side\r\nfloor 2";
        form.Model().AppendLine(line);
        // The same object is changed and appended again, so the second line keeps 1 feed and 7
        // fixings but has 2 lengths, no elbows and no remark.
        line.m_strLabel = L"Store";
        line.m_strRemark.clear();
        line.m_aCounters[3] = 2;
        line.m_aCounters[20] = 0;
        line.m_aCounters[23] = 0;
        form.Model().AppendLine(line);
        // The lines are computed before the tree is built, and a node can be selected once the
        // tree exists. The family node chosen here is what the per-line test exports as two
        // blocks, Hall and Store.
        EXPECT_TRUE(form.ComputeLines(-1, 0));
        form.BuildTree(true);
        EXPECT_TRUE(form.SelectNode(CRefFormModel::FamilyNode(2)));
        return wnd;
    }
    // Calls Filled(), which makes a new frame and window, so a test calls it once and keeps the
    // reference. The cast throws if the window is not the recording one.
    CRecordingRefWnd& Recording() { return dynamic_cast<CRecordingRefWnd&>(Filled()); }
    std::filesystem::path Values() const { return dir.Path() / "XlExport.txt"; }
    // Runs the independent reader on the values file.
    std::string ReadBack(const std::filesystem::path& path)
    {
        // An empty result tells the caller to skip. A reader that fails also ends up empty, but by
        // then the expectation below has recorded a failure.
        if (!std::filesystem::exists(kPython))
            return {};
        const std::optional<std::string> read = ProgramOutput({kPython, kReader, path.string()});
        EXPECT_TRUE(read);
        return read.value_or("");
    }
};

TEST_F(RefSheetTest, ThePerLineValuesFileMatchesItsGoldenFile)
{
    CRecordingRefWnd& wnd = Recording();
    // A comma differs from the point, so the check after the export can tell whether the separator
    // was restored.
    wnd.Form().Model().m_chDecimal = L',';
    const std::wstring workbook = dir.File(L"Quote.xlsx");
    dir.WriteBytes(L"Quote.xlsx", "old workbook");
    // The scripted answers are used in order: the first goes to the template dialog, the second to
    // the workbook dialog. Swapping them would swap the first and last helper arguments.
    host.Prompts().AnswerFileDialog(dir.File(L"Template.xlsx"));
    host.Prompts().AnswerFileDialog(workbook);
    wnd.ExportSheet(true, false);

    const std::string bytes = ReadFile(Values());
    // The copy is made before the comparison, so the new file is at hand to be compared with the
    // golden one when they differ.
    std::filesystem::copy_file(Values(), Artifacts() / "XlExport-lines.txt",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(bytes, ReadFile(qlm::test::TestSourceDir() + "/pricing/reference/golden/RefXlExportLines.txt"));
    EXPECT_EQ(wnd.Form().Model().m_chDecimal, L',') << "the user's separator is put back";
    // 1 feed (4000 g), 6 lengths (15400 g), 7 fixings (300 g) and 2 elbows
    // (3800 g); the cross is not made at 160 A.
    EXPECT_DOUBLE_EQ(wnd.Form().Model().Line(0).m_dWeight, 106.1);

    // The helper gets the template, the values file, mode 12 and the workbook,
    // which nothing deleted before.
    ASSERT_EQ(wnd.started.size(), 4u);
    EXPECT_EQ(wnd.started[0], dir.File(L"Template.xlsx"));
    EXPECT_EQ(wnd.started[1], dir.File(L"XlExport.txt"));
    EXPECT_EQ(wnd.started[2], L"12");
    EXPECT_EQ(wnd.started[3], workbook);
    EXPECT_EQ(dir.ReadBytes(L"Quote.xlsx"), "old workbook");
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 2u);
    const CFileDialogRequest& templ = host.Prompts().FileDialogs()[0];
    EXPECT_TRUE(templ.open);
    EXPECT_EQ(templ.fileName, AfxLoadString(801));
    EXPECT_EQ(templ.initialDir, dir.Folder() + L"MODELS/");
    // The proposed name is the window's file title with the part from its last dot replaced:
    // "a.b.ref" would give "a.b.xlsx". A title without a dot is kept whole, since substr accepts
    // npos as a length.
    EXPECT_EQ(host.Prompts().FileDialogs()[1].fileName, wnd.FileTitle().substr(0, wnd.FileTitle().rfind(L'.')) + L".xlsx");

    const std::string read = ReadBack(Values());
    if (read.empty())
        GTEST_SKIP() << "python3 is not installed: the independent read-back is skipped";
    EXPECT_EQ(read.find("ERROR"), std::string::npos) << read;
    // Name in the project block comes from the Client property, not from the Name property "Tower
    // block". Elbow is 3 because counters 20 and 23 give 2 + 1: the cross is counted although it
    // adds no weight. The three rows shown are the table's column codes, alignments and flags, six
    // of each.
    for (const char* expected :
         {"project FolderNo=1042\n", "project UserName=J. Smith\n", "project Comment2=second line\n",
          "project Comment3= \n", "project Name=Acme \"North\"\n", "project Compil=#FALSE#\n", "blocks 2\n",
          "block Hall; north & \"east\"\n", "block Store\n", "value Remark2=floor 2\n", "value Elbow=3\n",
          "value Length=18\n", "row c0|c14|c7|c1|c17|c11\n", "row l|l|r|r|r|r\n",
          "row #FALSE#|#FALSE#|#FALSE#|#FALSE#|#TRUE#|#TRUE#\n", "end\n"})
        EXPECT_NE(read.find(expected), std::string::npos) << expected << "\n" << read;
}

TEST_F(RefSheetTest, TheCompiledValuesFileWithPackagingMatchesItsGoldenFile)
{
    CRecordingRefWnd& wnd = Recording();
    wnd.Form().Model().m_bPackaging = true;
    // Replaces the family node that Filled() selected. With the root selected, the compiled export
    // is expected to hold a single block named after the project.
    ASSERT_TRUE(wnd.Form().SelectNode(CRefFormModel::kNodeRoot));
    // One answer is enough: a printout asks for the template but for no workbook, which is why the
    // output argument is empty below.
    host.Prompts().AnswerFileDialog(dir.File(L"Template.xlsx"));
    // The first argument chooses between one block per line (true) and a compiled export (false);
    // the second asks for a printout and is the value the launch check receives.
    wnd.ExportSheet(false, true);
    ASSERT_EQ(wnd.started.size(), 4u);
    EXPECT_EQ(wnd.started[2], L"18");
    EXPECT_EQ(wnd.started[3], L"");
    EXPECT_EQ(wnd.checks, std::vector<bool>{true}) << "a printout asks for the printing tools";

    std::filesystem::copy_file(Values(), Artifacts() / "XlExport-compiled.txt",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ReadFile(Values()), ReadFile(qlm::test::TestSourceDir() + "/pricing/reference/golden/RefXlExportCompiled.txt"));
    const std::string read = ReadBack(Values());
    if (read.empty())
        GTEST_SKIP() << "python3 is not installed: the independent read-back is skipped";
    EXPECT_EQ(read.find("ERROR"), std::string::npos) << read;
    const std::string root = "Project";
    for (const std::string& expected :
         {std::string("project Compil=#TRUE#\n"), std::string("project Packaging=#TRUE#\n"),
          std::string("project TotalLabourTime=0\n"), std::string("blocks 1\n"), "block " + root + "\n",
          "value Line=" + root + "\n", std::string("row c0|c14|c7|c1|c17\n")})
        EXPECT_NE(read.find(expected), std::string::npos) << expected << "\n" << read;
    // Packaging takes the labour out of the block: its line value is absent, and the row of column
    // codes above ends at c17, without the c11 of the per-line table.
    EXPECT_EQ(read.find("LineLabourTime"), std::string::npos) << read;
    // The search finds the row by its reference alone. The rounded quantity is covered by the
    // comparison with the golden file.
    EXPECT_NE(read.find("row JNAX01|"), std::string::npos) << "fixings rounded up to their packs of 10\n" << read;
}

TEST_F(RefSheetTest, SecondReferencesShowColumnOneAndKeepTheWeights)
{
    CRefWnd& wnd = Filled();
    CRefFormModel& model = wnd.Form().Model();
    model.SetSelectedNode(CRefFormModel::FamilyNode(2));
    EXPECT_EQ(RefSheetColumns(model, false), (std::vector<int>{0, 2, 3, 4, 5, 6}));
    // The check for more than zero gives the later equality its meaning; two weights of zero would
    // be equal as well.
    const double weight = wnd.GetTotalWeight(false);
    EXPECT_GT(weight, 0);
    // The parameter has no effect on lines already computed, so they are computed again before the
    // columns and weight are read. Column 1 then appears and column 3 goes, which keeps the table
    // at six columns.
    model.m_params.m_nRefs = 1;
    ASSERT_TRUE(wnd.Form().ComputeLines(-1, 0));
    EXPECT_EQ(RefSheetColumns(model, false), (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_DOUBLE_EQ(wnd.GetTotalWeight(false), weight) << "weights come from the first reference";
    model.m_bPackaging = true;
    // The second argument says whether the export is compiled. Packaging drops column 6 when it is
    // true and changes nothing when it is false.
    EXPECT_EQ(RefSheetColumns(model, true), (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(RefSheetColumns(model, false), (std::vector<int>{0, 1, 2, 4, 5, 6})) << "packaging is for compiled exports";
}

TEST(RefSheetLineTest, ElbowsTapOffsAndLineTexts)
{
    struct Case {
        int kind;
        int elbows;
    };
    // Counters 18 to 23 hold 1, 2, 4, 8, 16, 32; counter 17 holds -5.
    const Case cases[] = {{kRefKindJDP, 0},        {kRefKindJBA, 8 + 16},     {kRefKindJBB, 8 + 16},
                          {kRefKindJNA, 4 + 8 + 32}, {kRefKindJSA, 31},        {kRefKindJsc, 31},
                          {kRefKindJBX, 0},        {kRefKindJsa, 31},         {kRefKindJSC, 31}};
    CRefLine line;
    // Powers of two make each sum tell which counters were added: 4 + 8 + 32 means 20, 21 and 23,
    // and 31 means 18 to 22.
    for (int i = 0; i < 6; ++i)
        line.m_aCounters[static_cast<std::size_t>(18 + i)] = 1 << i;
    // Overwrites the 2 stored by the loop, to show that a negative counter counts as zero.
    line.m_aCounters[19] = -2;
    for (const Case& c : cases) {
        line.m_nKind = c.kind;
        // The table gives the sums before counter 19 was made negative. Where it takes part, 31
        // becomes 29, that is 1 + 4 + 8 + 16; subtracting the -2 as well would give 27. A new case
        // that uses counter 19 with another sum needs its own correction.
        EXPECT_EQ(RefSheetElbows(line), c.elbows - (c.elbows == 31 ? 2 : 0)) << "kind " << c.kind;
    }
    // A slot word holds the quantity in its low 16 bits and the protection above them. The
    // expected 5 is 3 + 2: the 54 is masked off and the negative word is left out, as its low bits
    // alone would add 65535.
    line.m_aSlots[0] = 3 | (54 << 16);
    line.m_aSlots[5] = 2;
    line.m_aSlots[7] = -1;
    line.m_nKind = kRefKindJNA;
    EXPECT_EQ(RefSheetTapOffs(line), 5) << "unit counts without the protection bits";
    line.m_nKind = kRefKindJBX;
    EXPECT_EQ(RefSheetTapOffs(line), 0);

    CRefFormModel model;
    line.m_nFamily = 3;
    line.m_nKind = kRefKindJBA;
    line.m_nRating = 25;
    line.m_strLabel = L"Aisle 4";
    // Codes 2 and 4 name two circuits, so their text is repeated after a slash. Codes 5 and -1
    // have no conductor text, and the line text then ends at the rating, as in "JBA 25 A".
    const std::pair<int, const wchar_t*> conductors[] = {
        {0, L" - L+N+PE"}, {2, L" - L+N+PE/L+N+PE"}, {4, L" - 3L+N+PE/3L+N+PE"}, {5, L""}, {-1, L""}};
    for (const auto& [code, text] : conductors) {
        line.m_nConductors = code;
        EXPECT_EQ(RefSheetLineText(model, line), model.m_text(32060) + L" - Aisle 4 - JBA 25 A" + text) << code;
    }
}

// --- the flow and its failures --------------------------------------------------------------------

TEST_F(RefSheetTest, ACancelledTemplateLeavesTheValuesFileAndStartsNothing)
{
    CRecordingRefWnd& wnd = Recording();
    wnd.ExportSheet(true, false); // no answer scripted: the template choice is cancelled
    // The values file is written before the first dialog opens, so cancelling leaves it in place.
    // The single dialog counted below shows that the workbook was not asked for.
    EXPECT_TRUE(std::filesystem::exists(Values()));
    EXPECT_TRUE(wnd.started.empty());
    EXPECT_EQ(host.Prompts().FileDialogs().size(), 1u);
}

TEST_F(RefSheetTest, ABusyOrMissingHelperWritesNothingAndSaysWhy)
{
    // A helper that works until the test lets it end.
    const std::filesystem::path stop = dir.Path() / "stop";
    // The script polls for the stop file, so the test and not a timer decides how long the printer
    // is busy.
    dir.WriteBytes(L"slow-helper", "#!/bin/sh\nwhile [ ! -e '" + stop.string() + "' ]; do sleep 0.02; done\n");
    // A file just written has no execute permission, and without it the helper could not be
    // started.
    std::filesystem::permissions(dir.Path() / "slow-helper", std::filesystem::perms::owner_all);
    CSheetPrinter busy(dir.File(L"slow-helper"));
    ASSERT_EQ(busy.Start(L"t.xlsx", L"v.txt", L"MacroQuillmar", L"", 12, L"out.xlsx"), 1);
    CSheetPrinter missing(L"");
    const std::pair<CSheetPrinter*, unsigned> cases[] = {{&busy, CSheetPrinter::kBusyMessage},
                                                         {&missing, CSheetPrinter::kMissingMessage}};
    CRecordingRefWnd& wnd = Recording();
    // Known contents, so that a values file written in spite of the refused launch would be
    // noticed.
    dir.WriteBytes(L"XlExport.txt", "old values");
    for (const auto& [printer, message] : cases) {
        SCOPED_TRACE(message);
        wnd.printer = printer;
        host.Prompts().AnswerMessageBox(IDOK);
        // The list of message boxes grows over both cases, so the check is for one more than
        // before and not for a fixed number.
        const std::size_t boxes = host.Prompts().MessageBoxes().size();
        wnd.ExportSheet(true, false);
        ASSERT_EQ(host.Prompts().MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(host.Prompts().MessageBoxes().back().text, AfxLoadString(message));
        EXPECT_EQ(dir.ReadBytes(L"XlExport.txt"), "old values");
        EXPECT_TRUE(host.Prompts().FileDialogs().empty());
        EXPECT_TRUE(wnd.started.empty());
    }
    dir.WriteBytes(L"stop", "");
    // Waits at most 500 x 10 ms, about five seconds, for the process to see the stop file; a
    // helper that hangs fails the expectation below instead of blocking the run.
    for (int i = 0; i < 500 && busy.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(busy.IsRunning());
}

TEST_F(RefSheetTest, AValuesFileThatCannotBeWrittenIsReportedAndStopsTheExport)
{
    CRecordingRefWnd& wnd = Recording();
    // Opening a folder as a file for writing fails whatever the user's rights are, so the test
    // also works when run as an administrator.
    std::filesystem::create_directory(Values()); // a folder in the file's place
    host.Prompts().AnswerMessageBox(IDOK);
    wnd.ExportSheet(true, false);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_NE(host.Prompts().MessageBoxes()[0].text.find(dir.File(L"XlExport.txt")), std::wstring::npos)
        << qlm::ToUtf8(host.Prompts().MessageBoxes()[0].text);
    // The write fails before the template is asked for, so the user does not choose files for an
    // export that cannot go on.
    EXPECT_TRUE(host.Prompts().FileDialogs().empty());
    EXPECT_TRUE(wnd.started.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Values()));
}

TEST_F(RefSheetTest, AHelperThatDoesNotStartIsReported)
{
    CRecordingRefWnd& wnd = Recording();
    // Both dialogs are answered, so the flow reaches the start call and the refusal is the one
    // thing that goes wrong.
    wnd.result = 0;
    dir.WriteBytes(L"Quote.xlsx", "old workbook");
    host.Prompts().AnswerFileDialog(dir.File(L"Template.xlsx"));
    host.Prompts().AnswerFileDialog(dir.File(L"Quote.xlsx"));
    host.Prompts().AnswerMessageBox(IDOK);
    wnd.ExportSheet(true, false);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, AfxLoadString(31172));
    EXPECT_EQ(dir.ReadBytes(L"Quote.xlsx"), "old workbook");
}

// --- the real helper ------------------------------------------------------------------------------

TEST_F(RefSheetTest, TheHelperMakesTheWorkbookFromTheValuesFile)
{
    // The helper beside the "program": the one the build makes.
    app.SetProgramPath(qlm::FromUtf8(qlm::test::BinaryDir() + "/bin/quillmar"));
    // Without the recording factory the window uses its own launch check and start call; the next
    // line makes sure of that.
    CRefWnd& wnd = Filled(false);
    ASSERT_EQ(dynamic_cast<CRecordingRefWnd*>(&wnd), nullptr);
    const std::filesystem::path workbook = dir.Path() / "Quote.xlsx";
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(qlm::test::ShareDir() + "/MODELS/QLM_model.xlsx"));
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(workbook.string()));
    wnd.ExportSheet(true, false);
    // The helper runs beside the test, so the workbook may not exist when ExportSheet returns. The
    // wait ends when the helper does, or after about 30 seconds.
    for (int i = 0; i < 3000 && CSheetPrinter::Program().IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
    ASSERT_TRUE(std::filesystem::exists(workbook)) << "the helper accepted the values file";
    std::filesystem::copy_file(workbook, Artifacts() / "reference.xlsx", std::filesystem::copy_options::overwrite_existing);
    if (!std::filesystem::exists(kPython))
        GTEST_SKIP() << "no Python to read the workbook";
    // The workbook's texts, read with the standard library alone.
    const std::optional<std::string> strings =
        ProgramOutput({kPython, "-c",
                       "import sys, zipfile\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "print(''.join(z.read(n).decode('utf-8') for n in z.namelist() if n.endswith('.xml')))\n",
                       workbook.string()});
    ASSERT_TRUE(strings);
    // This is the raw XML, so the quotes and the ampersand are looked for as entities; the last
    // check of the test finds the same label decoded.
    for (const char* expected : {"Hall; north &amp; &quot;east&quot;", "Store", "JNA160E3", "Tower block", "1042"})
        EXPECT_NE(strings->find(expected), std::string::npos) << expected;
    // Importing the module is the probe: no output value means that Python could not load it, and
    // the cell checks are skipped after the XML checks have run.
    if (!ProgramOutput({kPython, "-c", "import openpyxl"}))
        GTEST_SKIP() << "openpyxl is not installed: the workbook's cells are not read";
    const std::optional<std::string> dump =
        ProgramOutput({kPython, qlm::test::TestSourceDir() + "/sheethelper/dump_workbook.py", workbook.string()});
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    // The tabs on both sides require the reference to fill a field of the dump by itself, so a
    // longer text that contains it does not match.
    EXPECT_NE(dump->find("\tJNA160E3\t"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("Hall; north & \"east\""), std::string::npos) << *dump;
}

} // namespace
} // namespace qlm::test
