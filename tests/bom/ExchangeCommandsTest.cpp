// The design document's exchange file commands: when the menu offers them
// for the CAD tool and the BIM service, and the command writing the file.

#include "ExportFixture.h"
#include "ExchangeGrammar.h"

#include "bom/CBomExportCommands.h"
#include "platform/core/CCmdUI.h"
#include "platform/core/Messages.h"
#include "view/CDesignCommandStates.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace qlm::test;

// Enabled asks for a command's state the way a menu does; ClearRuns lets one test walk many cases
// on the same document and views.
struct ExchangeCommands : ExportFixture {
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        // The handler must also claim the id; otherwise a command that nobody answered could pass
        // for one that is switched off.
        EXPECT_TRUE(CDesignCommandStates([this] { return &doc; }).OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, false))
            << id;
        return ui.m_bEnabled;
    }
    void ClearRuns()
    {
        while (doc.GetRunCount() > 0)
            doc.RemoveRun(doc.GetRun(0));
        // Only the first tab stays, so a tab left by an earlier case cannot take the index 1 that
        // the next case selects.
        views.bom.m_tabs.resize(1);
    }
};

TEST_F(ExchangeCommands, TheServicesTakeCleanlyCalculatedRunsOfTheirRanges)
{
    struct Case {
        const char* name;
        const wchar_t* catalog; // empty: no run
        int state;
        int runs;
        bool projectTab;
        bool cad;
        bool bim;
    };
    // State 2 is the only state that enables anything here. JTA and OZC go to both services, JRA
    // and JSA to the CAD tool alone, JHF to neither. On the project tab a second run disables both
    // commands; on a run's tab it does not matter.
    const Case cases[] = {
        {"no run", L"", 0, 0, false, false, false},
        {"JT calculated", L"JTA", 2, 1, false, true, true},
        {"JT with remarks", L"JTA", 1, 1, false, false, false},
        {"JT not calculated", L"JTA", 0, 1, false, false, false},
        {"JR calculated", L"JRA", 2, 1, false, true, false},
        {"JS calculated", L"JSA", 2, 1, false, true, false},
        {"OZ calculated", L"OZC", 2, 1, false, true, true},
        {"JHF calculated", L"JHF", 2, 1, false, false, false},
        {"project tab, one run", L"JTA", 2, 1, true, true, true},
        {"project tab, two runs", L"JTA", 2, 2, true, false, false},
        {"run tab, two runs", L"JTA", 2, 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRuns();
        // Ends as the last run added, so B when there are two. It stays null in the row without
        // runs, which then selects no tab.
        CExportRun* current = nullptr;
        for (int i = 0; i < c.runs; ++i) {
            current = &AddRun(i == 0 ? L"A" : L"B", c.catalog);
            current->m_nState = c.state;
        }
        if (current) {
            doc.SetCurrentRun(current);
            if (c.projectTab)
                ShowProjectTab(*current);
            else
                views.bom.SelectTab(1);
        }
        EXPECT_EQ(Enabled(32985), c.cad);
        EXPECT_EQ(Enabled(33065), c.bim);
    }
}

TEST_F(ExchangeCommands, TheBimCommandWritesTheO3dFileOfTheCurrentRun)
{
    CExportRun& run = AddRun(L"A/B");
    doc.SetCurrentRun(&run);
    doc.SetTitle(L"plant.run");
    const std::wstring target = dir.Folder() + L"plant.O3D";
    host.Prompts().AnswerFileDialog(target);
    EXPECT_TRUE(CBomExportCommands([this] { return &doc; }).OnCmdMsg(33065, CN_COMMAND, nullptr, false));
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    // The title loses its extension, and the slash of A/B, which a file name cannot hold, becomes
    // an underscore.
    EXPECT_EQ(host.Prompts().FileDialogs()[0].fileName, L"plant - A_B.O3D");
    EXPECT_EQ(host.Prompts().FileDialogs()[0].defaultExt, L"O3D");
    // Binary mode keeps the CR LF pairs that the checks below look for.
    std::ifstream in(std::filesystem::path(target), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytes.starts_with("fver:1\r\nname:A_B\r\n")) << bytes;
    EXPECT_EQ(ExchangeGrammar::Check(bytes, true), "");
}

} // namespace
