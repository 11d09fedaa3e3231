// The part-number tool run for real: a stub tool (a shell script the test
// writes into a folder whose name holds a blank) records the arguments it
// gets, answers with a file of lines and ends with the exit code asked for.
// Then the import into the current run, and the document that cannot be
// closed while the tool runs.

#include "bom/CArticleCommands.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"
#include "bom/CBOMGrid.h"

#include "support/DesignTestApp.h"
#include "support/TempDir.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include "bom/CPartNumLink.h"
#include "platform/base/Utf16.h"

#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace qlm::test;

// The application's idle time runs a test's step once: the wait for the
// tool pumps messages and gives idle time.
class CIdleApp : public CDesignTestApp {
public:
    bool OnIdle(long count) override
    {
        if (m_step) {
            auto step = std::move(m_step);
            m_step = nullptr;
            step();
        }
        return CDesignTestApp::OnIdle(count);
    }
    std::function<void()> m_step;
};

// The host, the application and the stub's folder.
struct CStubTool {
    CHeadlessHost host;
    CIdleApp app;
    TempDir dir;
    std::filesystem::path toolDir;

    CStubTool()
    {
        app.m_strDataDir = dir.Folder();
        app.m_strings[CPartNumLink::kCatalogueText] = L"Cat \"A\" 'B'";
        app.m_settings[{L"Database", L"CurrentCat"}] = L"2 x";
        toolDir = dir.Path() / "part tool";
        std::filesystem::create_directories(toolDir);
    }

    // Writes the stub that answers `answer` and ends with `exitCode`; a
    // negative code removes the answer file instead.
    void Stub(const std::string& answer, int exitCode)
    {
        std::ofstream(toolDir / "answer.src", std::ios::binary) << answer;
        const std::filesystem::path script = toolDir / "partnum tool";
        std::ofstream out(script, std::ios::binary);
        out << "#!/bin/sh\n"
               "n=0\n"
               "for a in \"$@\"; do n=$((n+1)); printf '%s' \"$a\" > \"arg$n.txt\"; done\n"
               "pwd > cwd.txt\n";
        if (exitCode < 0)
            out << "rm -f \"$4\"\nexit 0\n";
        else
            out << "cat answer.src > \"$4\"\nexit " << exitCode << "\n";
        out.close();
        ::chmod(script.c_str(), 0755);
        app.m_settings[{L"Database", L"PARTNUM"}] = qlm::FromUtf8(script.string());
    }
    std::string Recorded(const char* name) const
    {
        std::ifstream in(toolDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

struct PartNumTool : ::testing::Test, CStubTool {};

TEST_F(PartNumTool, ArgumentsArriveWholeAndOnlyDollarLinesAreKept)
{
    Stub("$1;JTA25E;4;x;y\r\nJTA25E;4;x;y;z\n$2;JTA25E;4;x\n\n", 0);
    CPartNumLink link;
    link.ReadSettings();
    ASSERT_EQ(link.Run(), 1);
    EXPECT_EQ(Recorded("arg1.txt"), "Cat \"A\" 'B'-2 x");
    EXPECT_EQ(Recorded("arg2.txt"), "PARTNUM");
    EXPECT_TRUE(std::filesystem::exists(toolDir / "arg3.txt")) << "the program's name keeps its place, even empty";
    const std::string answerFile = Recorded("arg4.txt");
    EXPECT_TRUE(answerFile.starts_with(dir.Path().string())) << answerFile;
    EXPECT_FALSE(std::filesystem::exists(answerFile)) << "the answer file goes with the link's run";
    EXPECT_EQ(Recorded("cwd.txt"), toolDir.string() + "\n") << "the tool runs in its own folder";
    ASSERT_EQ(link.GetLineCount(), 1u);
    EXPECT_EQ(*link.NextLine(), L"$1\tJTA25E\t4\tx\ty");
    EXPECT_EQ(link.NextLine(), nullptr);
}

TEST_F(PartNumTool, AFailedRunReadsNothing)
{
    struct Case {
        const char* name;
        int exitCode;
        bool exists;
    } cases[] = {{"non-zero exit", 3, true}, {"no answer file", -1, true}, {"no such program", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stub("$1;JTA25E;4;x;y\n", c.exitCode);
        if (!c.exists)
            app.m_settings[{L"Database", L"PARTNUM"}] = dir.Folder() + L"missing tool";
        CPartNumLink link;
        link.ReadSettings();
        EXPECT_EQ(link.Run(), 0);
        EXPECT_EQ(link.GetLineCount(), 0u);
    }
}

// A tool named without a folder is the file of the current folder, as the
// check for it found it: a program of the same name on the PATH is never
// started in its place.
TEST_F(PartNumTool, AToolNamedWithoutAFolderIsTheOneInTheCurrentFolder)
{
    Stub("$1;JTA25E;4;x;y\n", 0);
    const std::filesystem::path impostorDir = dir.Path() / "on the path";
    std::filesystem::create_directories(impostorDir);
    {
        std::ofstream out(impostorDir / "partnum tool", std::ios::binary);
        out << "#!/bin/sh\ntouch \"" << (dir.Path() / "impostor ran").string() << "\"\nexit 0\n";
    }
    ::chmod((impostorDir / "partnum tool").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    ::setenv("PATH", (impostorDir.string() + ":" + oldPath).c_str(), 1);
    std::filesystem::current_path(toolDir);
    app.m_settings[{L"Database", L"PARTNUM"}] = L"partnum tool";
    CPartNumLink link;
    link.ReadSettings();
    const int ran = link.Run();
    std::filesystem::current_path(oldFolder);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "impostor ran"));
    EXPECT_EQ(Recorded("arg2.txt"), "PARTNUM");
    EXPECT_EQ(link.GetLineCount(), 1u);
}

TEST(PartNumImportDoc, TheDocumentCannotBeClosedWhileTheToolRunsAndImportsAfterIt)
{
    CStubTool tool;
    tool.Stub("$1;JTA25EK01;4;x;y\n$2;JTA25ES1;abc;x;y\n$3;JTA25ES2;-3;x;y\n", 0);
    CPavinDoc doc;
    auto owned = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    CRun& first = *owned;
    doc.AddRun(std::move(owned));
    auto second = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    CRun& other = *second;
    doc.AddRun(std::move(second));
    doc.SetCurrentRun(&first);
    // Unmodified: closing would need no question.
    doc.SetModifiedFlag(false);
    bool refused = false;
    bool waiting = false;
    tool.app.m_step = [&] {
        // During the wait: closing is refused, and the user picks another
        // run.
        waiting = doc.IsWaitingForTool();
        refused = !doc.SaveModified();
        doc.SetCurrentRun(&other);
    };
    CArticleCommands::ImportPartNumbers(doc);
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(doc.SaveModified()) << "after the wait the document closes again";
    EXPECT_TRUE(tool.host.Prompts().MessageBoxes().empty());
    EXPECT_FALSE(doc.IsWaitingForTool());
    EXPECT_GE(other.GetBill().FindRow(L"JTA25EK01"), 0) << "the run current after the wait takes the parts";
    EXPECT_LT(first.GetBill().FindRow(L"JTA25EK01"), 0);
    EXPECT_LT(other.GetBill().FindRow(L"JTA25ES1"), 0) << "a quantity that is no number";
    EXPECT_LT(other.GetBill().FindRow(L"JTA25ES2"), 0) << "a negative quantity";
}

TEST(PartNumImportDoc, ANonZeroExitImportsNothing)
{
    CStubTool tool;
    tool.Stub("$1;JTA25EK01;4;x;y\n", 1);
    CPavinDoc doc;
    auto owned = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    doc.SetCurrentRun(&run);
    CArticleCommands::ImportPartNumbers(doc);
    EXPECT_LT(run.GetBill().FindRow(L"JTA25EK01"), 0);
}

} // namespace
