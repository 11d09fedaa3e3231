// Helper programs: run to their end while messages go on, the print helper
// one at a time, and the temporary answer files.
#include "app/CSheetPrinter.h"
#include "app/RunAndWait.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CTmpFile.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace {

const std::wstring kShell = L"/bin/sh";

// Arguments that make the shell run the commands. Values appended after them become the script's
// $0, $1 and so on.
std::vector<std::wstring> Script(const std::wstring& commands)
{
    return {L"-c", commands};
}

// The counter is handed to RunAndWait by each Run call, so a test, or a message handled during the
// wait, can read how many helpers are running.
struct HelperPrograms : testing::Test {
    CHeadlessHost host;
    CWinApp app{L"Test"};
    int running = 0;
    qlm::test::TempDir dir;

    int Run(const std::wstring* program, const std::vector<std::wstring>* args, const std::wstring* folder = nullptr)
    {
        return RunAndWait(running, program, args, folder);
    }
};

TEST_F(HelperPrograms, ExitCodesAndStartFailures)
{
    const auto exit3 = Script(L"exit 3");
    EXPECT_EQ(Run(&kShell, &exit3), 3);
    const std::wstring missing = L"/no/such/helper";
    // A start failure comes back in the same number as an exit code: 2 is ENOENT here, and a
    // helper that itself ends with 2 would look the same.
    EXPECT_EQ(Run(&missing, nullptr), 2) << "the system's code for a missing file";
    const std::vector<std::wstring> alone{kShell, L"-c", L"exit 4"};
    EXPECT_EQ(Run(nullptr, &alone), 4) << "without a program the arguments name it";
    const std::wstring isTrue = L"true";
    EXPECT_EQ(Run(&isTrue, nullptr), 0) << "a program alone, found on PATH";
    EXPECT_NE(Run(nullptr, nullptr), 0);
    // Failed starts have to bring the counter back to 0 just as finished helpers do.
    EXPECT_EQ(running, 0);
}

TEST_F(HelperPrograms, ArgumentsReachTheProgramUnparsedInItsFolder)
{
    const std::wstring folder = dir.Folder();
    // The first command records the working folder. The second repeats its format for each
    // argument, so every argument ends with a bar and its limits can be seen.
    const auto args = Script(L"pwd > out.txt; printf '%s|' \"$@\" >> out.txt");
    std::vector<std::wstring> withArgs = args;
    // The first value becomes $0, which "$@" leaves out, so the output begins with the second one.
    withArgs.insert(withArgs.end(), {L"sh", L"two words", L"$HOME;rm -rf x", L"\"q\""});
    EXPECT_EQ(Run(&kShell, &withArgs, &folder), 0);
    const auto text = qlm::ReadFileBytes(qlm::JoinPath(folder, L"out.txt"));
    ASSERT_TRUE(text.has_value());
    // Symbolic links are resolved because pwd may print the resolved path when the temporary
    // folder is reached through a link.
    const std::string expectedFolder = std::filesystem::canonical(qlm::ToFsPath(folder)).string();
    // The space, the dollar sign, the semicolon and the quotes come through literally, which shows
    // that the arguments were not joined into one command line and parsed again.
    EXPECT_EQ(*text, expectedFolder + "\ntwo words|$HOME;rm -rf x|\"q\"|");
}

TEST_F(HelperPrograms, MessagesGoOnWhileTheHelperRunsAndTheFlagIsSet)
{
    // Records the counter and the wait cursor at the moment its message is handled. The counter
    // starts at -1, so a message that never arrives cannot pass for a valid reading.
    struct Watcher : CWnd {
        HelperPrograms* test = nullptr;
        int seenRunning = -1;
        bool seenWaitCursor = false;
        Watcher()
        {
            MapMessage(WM_USER + 5, [this](WPARAM, LPARAM) {
                seenRunning = test->running;
                seenWaitCursor = test->host.IsWaitCursorShown();
                return 0;
            });
        }
    } watcher;
    watcher.test = this;
    ASSERT_TRUE(watcher.CreateEx(0, L"W", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Posted rather than sent, so the message stays queued until RunAndWait pumps messages and the
    // handler sees the state inside the wait.
    watcher.PostMessage(WM_USER + 5);
    const auto args = Script(L"sleep 0.2; exit 7");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(&kShell, &args), 7);
    // The helper sleeps 200 ms; the lower limit of 150 leaves room for timer tolerance while still
    // showing that the call waited.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(watcher.seenRunning, 1) << "the message ran during the wait";
    EXPECT_TRUE(watcher.seenWaitCursor);
    EXPECT_EQ(running, 0);
    EXPECT_FALSE(host.IsWaitCursorShown());
}

TEST_F(HelperPrograms, AQuitRequestEndsTheWaitAndStaysForTheMessageLoop)
{
    struct Quitter : CWnd {
        Quitter()
        {
            MapMessage(WM_USER + 6, [](WPARAM, LPARAM) {
                AfxPostQuitMessage(5);
                return 0;
            });
        }
    } quitter;
    ASSERT_TRUE(quitter.CreateEx(0, L"W", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The quit request is raised from within the wait, when this queued message is handled.
    quitter.PostMessage(WM_USER + 6);
    const auto args = Script(L"sleep 0.5");
    const auto start = std::chrono::steady_clock::now();
    // -1 marks a wait that was broken off, as no exit code could be collected yet.
    EXPECT_EQ(Run(&kShell, &args), -1);
    // The helper sleeps 500 ms, so returning within 400 shows that the wait did not last until its
    // end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    // The wait must not swallow the request: the outer message loop still has to find it, with its
    // code 5, to end the program.
    EXPECT_TRUE(host.QuitRequested());
    EXPECT_EQ(host.QuitCode(), 5);
    EXPECT_EQ(running, 0);
}

TEST_F(HelperPrograms, OnePrintHelperAtATimeWithThePasswordOnItsInput)
{
    const std::wstring folder = dir.Folder();
    const std::wstring helper = qlm::JoinPath(folder, L"helper.sh");
    dir.WriteBytes(L"helper.sh", "#!/bin/sh\n"
                                 "read pw\n"
                                 "printf '%s|' \"$@\" \"$pw\" >> \"$(dirname \"$0\")/calls.txt\"\n"
                                 "echo >> \"$(dirname \"$0\")/calls.txt\"\n"
                                 "while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.02; done\n");
    ::chmod(qlm::ToUtf8(helper).c_str(), 0700);
    CSheetPrinter printer(helper);
    EXPECT_EQ(printer.Start(L"/m/model.xls", L"/d/XlExport.txt", L"MacroQuillmar", L"abcde", 12, L"/d/out"), 1);
    // The first helper is still waiting for the release file, so this start is refused with 0 and
    // must leave no line in calls.txt.
    EXPECT_EQ(printer.Start(L"/m/other.xls", L"/d/XlGDE.txt", L"MacroQuillmar", L"abcde", 18, L"/d/out"), 0);
    // The file stays in place, so the third start's helper ends without further help.
    dir.WriteBytes(L"release", "");
    // At most 500 rounds of 10 ms, about 5 seconds, so a helper that hangs fails the test instead
    // of blocking it.
    for (int i = 0; i < 500 && printer.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(printer.IsRunning());
    EXPECT_EQ(printer.Start(L"/m/other.xls", L"/d/XlGDE.txt", L"MacroQuillmar", L"abcde", 22, L"/d/out"), 1);
    for (int i = 0; i < 500 && printer.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto calls = qlm::ReadFileBytes(qlm::JoinPath(folder, L"calls.txt"));
    ASSERT_TRUE(calls.has_value());
    // Two lines for three starts: the refused one, with 18, is absent. The password stands last
    // because the script prints what it read from its input after its arguments, and it is not
    // among the arguments themselves.
    EXPECT_EQ(*calls, "/m/model.xls|/d/XlExport.txt|MacroQuillmar|12|/d/out|abcde|\n"
                      "/m/other.xls|/d/XlGDE.txt|MacroQuillmar|22|/d/out|abcde|\n");

    // A helper that does not exist gives 0 too, the same answer as a busy one.
    CSheetPrinter missing(qlm::JoinPath(folder, L"none.sh"));
    EXPECT_EQ(missing.Start(L"a", L"b", L"c", L"d", 12, L"e"), 0);
}

// The spreadsheet helper is the one beside the program, else the installed
// one: a program of that name planted in the current folder never runs.
TEST_F(HelperPrograms, SheetHelperIsLookedForBesideTheProgramNeverInTheCurrentFolder)
{
    namespace fs = std::filesystem;
    const fs::path root = dir.Path();
    for (const char* folder : {"bin", "work", "installed", "other"})
        fs::create_directory(root / folder);
    // Writes a small script with the given permissions and returns its full path. Paths are
    // relative to the test's root folder.
    const auto program = [&](const char* file, fs::perms perms) {
        dir.WriteBytes(qlm::FromUtf8(file), "#!/bin/sh\n");
        fs::permissions(root / file, perms);
        return qlm::FromUtf8((root / file).string());
    };
    const fs::perms runnable = fs::perms::owner_all;
    const std::wstring beside = program("bin/quillmar-sheets", runnable);
    const std::wstring installed = program("installed/quillmar-sheets", runnable);
    program("work/quillmar-sheets", runnable);
    // Present but not executable, so finding the file by name is not enough to choose it.
    program("other/quillmar-sheets", fs::perms::owner_read | fs::perms::owner_write);

    const fs::path before = fs::current_path();
    // The current folder now holds a runnable helper, so a lookup that falls back to it would be
    // noticed in the cases that expect an empty answer.
    fs::current_path(root / "work");
    const std::wstring bin = qlm::FromUtf8((root / "bin/quillmar").string());
    const std::wstring work = qlm::FromUtf8((root / "work/quillmar").string());
    const std::wstring other = qlm::FromUtf8((root / "other/quillmar").string());
    const std::wstring nowhere = qlm::FromUtf8((root / "nowhere/quillmar-sheets").string());
    // Each case gives the program's path, the installed helper's path and the expected result. The
    // nowhere folder is not created, so that candidate cannot be found. The last two cases use
    // bare names that would resolve in the current folder, and must still give an empty path.
    const struct {
        const char* what;
        std::wstring program;
        std::wstring installed;
        std::wstring found;
    } cases[] = {
        {"beside the program", bin, installed, beside},
        {"beside, the current folder", work, nowhere, qlm::FromUtf8((root / "work/quillmar-sheets").string())},
        {"not runnable beside: the installed one", other, installed, installed},
        {"none beside, none installed", other, nowhere, L""},
        {"a program named without its folder", L"quillmar", nowhere, L""},
        {"no program path", L"", L"quillmar-sheets", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSheetPrinter::Locate(c.program, c.installed), c.found) << c.what;
    // The current folder is shared by the whole process, so later tests would inherit the change.
    fs::current_path(before);
}

// Before an export writes anything it asks whether a helper can start; the
// answer says why not, and CanStart tells the user.
TEST_F(HelperPrograms, SheetHelperLaunchCheck)
{
    CSheetPrinter missing(L"");
    EXPECT_EQ(missing.WhyNotStart(), CSheetPrinter::kMissingMessage);
    // An empty path and a path to a file that does not exist give the same reason.
    EXPECT_EQ(CSheetPrinter(qlm::JoinPath(dir.Folder(), L"none")).WhyNotStart(), CSheetPrinter::kMissingMessage);
    EXPECT_FALSE(missing.CanStart());
    // The two WhyNotStart calls before showed nothing; the single box comes from CanStart.
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(qlm::TrimRight(host.Prompts().MessageBoxes()[0].text), L"MSG_61471") << "the text of the language file";
    EXPECT_EQ(missing.Start(L"a", L"b", L"c", L"d", 12, L"e"), 0);

    const std::wstring helper = qlm::JoinPath(dir.Folder(), L"helper.sh");
    // This helper also runs until the release file appears, which keeps the printer busy for the
    // checks below.
    dir.WriteBytes(L"helper.sh", "#!/bin/sh\n"
                                 "while [ ! -e \"$(dirname \"$0\")/release\" ]; do sleep 0.02; done\n");
    ::chmod(qlm::ToUtf8(helper).c_str(), 0700);
    CSheetPrinter printer(helper);
    EXPECT_EQ(printer.WhyNotStart(), 0u);
    EXPECT_TRUE(printer.CanStart());
    // Still the one box from the missing helper: a successful check is silent.
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u) << "nothing to say";
    ASSERT_EQ(printer.Start(L"/m/t.xlsx", L"/d/XlExport.txt", L"MacroQuillmar", L"abcde", 18, L""), 1);
    // The same printer that was ready a moment ago now reports busy, because the reason is worked
    // out anew at each call.
    EXPECT_EQ(printer.WhyNotStart(), CSheetPrinter::kBusyMessage);
    EXPECT_FALSE(printer.CanStart());
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 2u);
    EXPECT_EQ(qlm::TrimRight(host.Prompts().MessageBoxes()[1].text), L"MSG_61470");
    dir.WriteBytes(L"release", "");
    for (int i = 0; i < 500 && printer.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Once the helper has ended, the same object can be used again without being rebuilt.
    EXPECT_EQ(printer.WhyNotStart(), 0u);
}

// A printout also needs LibreOffice and a print command on PATH.
TEST_F(HelperPrograms, SheetHelperPrintoutNeedsLibreOfficeAndAPrintCommand)
{
    const std::wstring helper = qlm::JoinPath(dir.Folder(), L"helper.sh");
    dir.WriteBytes(L"helper.sh", "#!/bin/sh\n");
    std::filesystem::create_directory(dir.Path() / "tools");
    // The tools do nothing; for this check it matters that they lie on PATH and may be executed.
    for (const char* tool : {"helper.sh", "tools/libreoffice", "tools/lpr"}) {
        dir.WriteBytes(qlm::FromUtf8(tool), "#!/bin/sh\n");
        ::chmod((dir.Path() / tool).c_str(), 0700);
    }
    // The value is copied into a string before the loop, since setenv may invalidate the pointer
    // that getenv returned.
    const char* saved = std::getenv("PATH");
    const std::string path = saved ? saved : "";
    CSheetPrinter printer(helper);
    const std::string tools = (dir.Path() / "tools").string();
    // The folder named empty is not created, so a PATH of it alone finds no tool. That matters
    // only when printing is asked for: the same PATH gives 0 without it.
    const struct {
        std::string path;
        bool printing;
        unsigned answer;
    } cases[] = {
        {tools, true, 0},
        {tools + ":" + path, true, 0},
        {(dir.Path() / "empty").string(), false, 0},
        {(dir.Path() / "empty").string(), true, CSheetPrinter::kNoPrintingMessage},
    };
    for (const auto& c : cases) {
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(printer.WhyNotStart(c.printing), c.answer) << c.path;
    }
    // Takes the execute right from lpr while libreoffice keeps its own. PATH is then cut down to
    // the tools folder, so a print command of the system cannot take its place.
    dir.WriteBytes(L"tools/lpr", "");
    ::chmod((dir.Path() / "tools/lpr").c_str(), 0600);
    ::setenv("PATH", tools.c_str(), 1);
    EXPECT_EQ(printer.WhyNotStart(true), CSheetPrinter::kNoPrintingMessage) << "a print command that cannot run";
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(HelperPrograms, TemporaryFilesAreUniqueAndGoWithTheirObjects)
{
    std::wstring first;
    std::wstring second;
    {
        CTmpFile a(dir.Folder());
        CTmpFile b(dir.Folder());
        // The paths are copied because they are checked after both objects are gone.
        first = a.m_strTempPath;
        second = b.m_strTempPath;
        EXPECT_NE(first, second);
        EXPECT_TRUE(qlm::FileExists(first));
        EXPECT_EQ(qlm::FileNamePart(first).substr(0, 3), L"~TM");
        // One file is left open with data in it while the other is not opened here, so the end of
        // the block covers both ways of deletion.
        ASSERT_TRUE(b.Open(CFile::modeWrite));
        b.Write("data", 4);
    }
    EXPECT_FALSE(qlm::FileExists(first));
    EXPECT_FALSE(qlm::FileExists(second)) << "deleted also while it was open";
}

TEST_F(HelperPrograms, TemporaryFileInAFolderThatCannotHoldItThrows)
{
    try {
        // The file is created in the constructor, so a missing folder shows at once and not at a
        // later Open.
        CTmpFile file(qlm::JoinPath(dir.Folder(), L"missing"));
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::genericException);
        // The cause is just the general one; the system's own code tells that the folder was not
        // there.
        EXPECT_EQ(e.m_lOsError, ENOENT);
    }
}

} // namespace
