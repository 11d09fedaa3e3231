// The design document's export commands: when the menu offers them, and
// what each asks and writes (CSV, the spreadsheet flows, CPQ).

#include "ExportFixture.h"
#include "ValuesFileGrammar.h"

#include "bom/CBomExportCommands.h"
#include "platform/core/CCmdUI.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/Messages.h"
#include "view/CDesignCommandStates.h"
#include "support/TestFolders.h"

namespace {

using namespace qlm::test;

// Sends menu commands by id through two handler classes and checks what they allow, ask for and
// write. Enabled runs the update pass through CDesignCommandStates and Command runs the command
// through CBomExportCommands; both reach the fixture's document by a callback. Answers to file
// dialogs are queued on the host before Command, because the dialogs open and close inside that
// call. The tests then read the files left in the fixture's folder and the record of what was
// asked.
struct ExportCommands : ExportFixture {
    // The answer is read from the CCmdUI after the update message has passed through the handler.
    // An id that the handler does not claim fails the expectation, since its flag would then say
    // nothing about the command.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(CDesignCommandStates([this] { return &doc; }).OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, false))
            << id;
        return ui.m_bEnabled;
    }
    void Command(unsigned id)
    {
        EXPECT_TRUE(CBomExportCommands([this] { return &doc; }).OnCmdMsg(id, CN_COMMAND, nullptr, false)) << id;
    }
};

TEST_F(ExportCommands, FacilityAndCpqNeedACleanlyCalculatedRunOfTheirRanges)
{
    struct Case {
        const char* name;
        const wchar_t* catalog; // empty: no run
        // In this table state 2 lets a run through if its range fits, while state 1 turns off both
        // the facility and the CPQ commands even for JT.
        int state;
        bool facility;
        bool cpqAll;
        bool cpqCurrent;
    };
    const Case cases[] = {
        {"no run", L"", 0, false, false, false},
        {"JT calculated", L"JTA", 2, true, true, true},
        {"JT with remarks", L"JTA", 1, false, false, false},
        {"JS calculated", L"JSA", 2, true, true, true},
        {"JN calculated", L"JNA", 2, false, true, true},
        {"other range", L"KBA", 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document outlives each case, so the run of the case before has to go first;
        // otherwise a command that looks at every run would judge that one too.
        while (doc.GetRunCount() > 0)
            doc.RemoveRun(doc.GetRun(0));
        views.bom.m_tabs.resize(1);
        // An empty catalog leaves the document with neither a run nor a current run, which is what
        // the first case needs.
        if (*c.catalog) {
            CExportRun& run = AddRun(L"A", c.catalog);
            run.m_nState = c.state;
            doc.SetCurrentRun(&run);
        }
        EXPECT_EQ(Enabled(33067), c.facility);
        EXPECT_EQ(Enabled(33069), c.facility);
        EXPECT_EQ(Enabled(33072), c.cpqAll);
        EXPECT_EQ(Enabled(33073), c.cpqCurrent);
        // The CSV export of all runs stays on in every case, even without a run or with remarks.
        // The one for the shown grid depends on a window, so it stays off whatever the state.
        EXPECT_TRUE(Enabled(32882));
        EXPECT_FALSE(Enabled(32881)) << "the run's grid has no window here";
    }
}

// The run itself would pass, as the command for all runs shows. With the project tab in front, the
// current CPQ follows the project grid instead and is refused.
TEST_F(ExportCommands, TheProjectTabAllowsTheCurrentCpqOnlyWhenItsGridIsShown)
{
    CExportRun& run = AddRun(L"A");
    ShowProjectTab(run);
    EXPECT_FALSE(Enabled(33073)) << "the project grid has no window";
    EXPECT_TRUE(Enabled(33072));
}

TEST_F(ExportCommands, TheCsvCommandsAskForTheFileAndWriteIt)
{
    CExportRun& run = AddRun(L"A");
    Put(run, L"JTA25E", 1);
    host.Prompts().AnswerFileDialog(dir.File(L"all.csv"));
    Command(32882);
    // Two lines are the title line and the row of the one reference.
    EXPECT_EQ(Lines(FromUtf16Bytes(dir.ReadBytes(L"all.csv"))).size(), 2u);
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    const CFileDialogRequest& asked = host.Prompts().FileDialogs()[0];
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.initialDir, L"");
}

TEST_F(ExportCommands, ThePrintedWorkbookWritesTheValuesThenAsksForTheTemplate)
{
    CExportRun& run = AddRun(L"A");
    Put(run, L"JTA25E", 1);
    app.m_strings[61998] = L"Template";
    host.Prompts().CancelFileDialog();
    // Asked before the command runs, because the outcome depends on the machine: 0 means that
    // nothing stands in the way of printing, and the other results lead to the refusal branch.
    const bool canPrint = CSheetPrinter::Program().WhyNotStart(true) == 0;
    Command(32974);
    if (!canPrint) {
        // Without LibreOffice or a print command nothing is written, and the
        // user is told why.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "XlExport.txt"));
        EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);
        EXPECT_TRUE(host.Prompts().FileDialogs().empty());
        return;
    }
    // The template dialog was cancelled, yet the values file is there: it is written before the
    // question and does not depend on the answer.
    const std::wstring values = FromUtf16Bytes(dir.ReadBytes(L"XlExport.txt"));
    EXPECT_EQ(CheckValuesFile(values), L"");
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    const CFileDialogRequest& asked = host.Prompts().FileDialogs()[0];
    EXPECT_TRUE(asked.open);
    EXPECT_TRUE(asked.flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(asked.title, L"Template");
    EXPECT_EQ(asked.initialDir, dir.Folder() + L"MODELS/");
}

TEST_F(ExportCommands, TheSavedWorkbookAsksForTheTemplateThenForTheWorkbook)
{
    CExportRun& run = AddRun(L"A");
    Put(run, L"JTA25E", 1);
    // Answers are used in the order they are queued: the first goes to the template, the cancel to
    // the workbook to be saved.
    host.Prompts().AnswerFileDialog(dir.File(L"model.xlsx"));
    host.Prompts().CancelFileDialog();
    Command(32976);
    EXPECT_EQ(CheckValuesFile(FromUtf16Bytes(dir.ReadBytes(L"XlExport.txt"))), L"");
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 2u);
    EXPECT_EQ(host.Prompts().FileDialogs()[0].initialDir, dir.Folder() + L"MODELS/");
    const CFileDialogRequest& asked = host.Prompts().FileDialogs()[1];
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.fileName, L"PROJ.xlsx");
    EXPECT_TRUE(asked.flags & OFN_OVERWRITEPROMPT);
}

} // namespace

namespace {

TEST_F(ExportCommands, TheSavedWorkbookIsMadeByTheHelperFromTheValuesFile)
{
    CExportRun& a = AddRun(L"A");
    Put(a, L"JTA25E L=2500", 3, {{3, L"12.50"}});
    CExportRun& b = AddRun(L"B");
    // The designation holds quotes and a line break to try the values file's quoting. The quotes
    // survive into the workbook and the break becomes a space, giving End "cover" red.
    Put(b, L"JTA25F", 2, {{CBOMGrid::kindDesignation, L"End \"cover\"\nred"}});
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(qlm::test::ShareDir() + "/MODELS/QLM_model.xlsx"));
    host.Prompts().AnswerFileDialog(dir.File(L"PROJ.xlsx"));
    Command(32976);
    // The workbook is made by a separate helper, so looking for it before the helper has ended
    // could miss it.
    WaitForHelper();
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "PROJ.xlsx"));
    std::filesystem::create_directories(qlm::test::BinaryDir() + "/test-artifacts/bom");
    std::filesystem::copy_file(dir.Path() / "PROJ.xlsx", qlm::test::BinaryDir() + "/test-artifacts/bom/bom.xlsx",
                               std::filesystem::copy_options::overwrite_existing);
    // The skip comes after the checks that need no Python, so these count on every machine.
    if (!HasPython())
        GTEST_SKIP() << "no Python to read the workbook";
    const std::optional<std::string> dump =
        ProgramOutput({kPython, qlm::test::TestSourceDir() + "/sheethelper/dump_workbook.py", qlm::ToUtf8(dir.File(L"PROJ.xlsx"))});
    ASSERT_TRUE(dump) << "openpyxl reads the workbook";
    EXPECT_NE(dump->find("\tA\tB"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("A - JTA 2500 A"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("L=2500"), std::string::npos) << *dump;
    EXPECT_NE(dump->find("End \"cover\" red"), std::string::npos) << *dump;
}

} // namespace
