/*
 * Runs document commands without a screen: a headless host answers the message boxes, and
 * recording views show what happened to the tabs. The fixture gives each test an unmodified
 * document with two runs. One test deletes the second run and undoes it; the other checks the
 * cycle of orientations, which needs no document.
 */
#include "document/CPavinDoc.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace qlm::test;

struct RunCommands : testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    TempDir dir;
    std::unique_ptr<CPavinDoc> doc;
    DesignViews views;

    RunCommands()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        // The %1 takes the run's name, which the delete test looks for in the prompt.
        app.m_strings[61452] = L"Delete the run %1?";
        doc = std::make_unique<CPavinDoc>();
        views.Attach(*doc);
        doc->OnNewDocument();
        // A second run, started, with its tab.
        auto run = std::make_unique<CRun>(doc.get());
        AddStart(*run, L"FEED");
        run->SetProp(L"Name", L"B/2");
        CRun* raw = run.get();
        doc->AddRun(std::move(run));
        doc->AddBomTab(*raw, L"B/2", 1);
        // Cleared last, as the setup itself changes the document; IsModified can then only be true
        // through the command under test.
        doc->SetModifiedFlag(false);
    }
    std::wstring Name(int i) const { return *doc->GetRun(i)->GetProp(L"Name"); }
    void Command(unsigned id) { doc->RunCommand(id); }
};

TEST_F(RunCommands, ADeletedRunTakesItsTabAndComesBackWithUndo)
{
    ASSERT_EQ(doc->GetRunCount(), 2);
    doc->SetCurrentRun(doc->GetRun(1));
    const std::wstring second = Name(1);
    const std::size_t tabs = views.bom.m_tabs.size();

    // The answer has to be queued before the command, which asks while it runs. Cancel must leave
    // both runs in place.
    host.Prompts().AnswerMessageBox(IDCANCEL);
    Command(CPavinDoc::kDeleteRunCommand);
    EXPECT_EQ(doc->GetRunCount(), 2);

    host.Prompts().AnswerMessageBox(IDOK);
    Command(CPavinDoc::kDeleteRunCommand);
    ASSERT_EQ(doc->GetRunCount(), 1);
    // The deleted run was the current one, so the document has to fall back to the run that
    // remains.
    EXPECT_EQ(doc->GetCurrentRun(), doc->GetRun(0));
    EXPECT_EQ(views.bom.m_tabs.size(), tabs - 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(host.Prompts().MessageBoxes().back().text.find(L"Delete the run " + second), std::wstring::npos);

    ASSERT_EQ(doc->GetUndoManager().Undo(), 1);
    ASSERT_EQ(doc->GetRunCount(), 2);
    EXPECT_EQ(Name(1), second);
}

TEST_F(RunCommands, OrientationsTurnRoundInBothDirections)
{
    // 16, 32, 64 and 128 form a ring, with 128 going back to 16. 8 lies outside it and gives 0,
    // which has no way back, so the reverse check leaves it out.
    const int forward[][2] = {{16, 32}, {32, 64}, {64, 128}, {128, 16}, {8, 0}};
    for (const auto& [from, to] : forward) {
        EXPECT_EQ(CPavinDoc::NextOrientation(from, true), to);
        if (to != 0) {
            EXPECT_EQ(CPavinDoc::NextOrientation(to, false), from);
        }
    }
}

} // namespace
