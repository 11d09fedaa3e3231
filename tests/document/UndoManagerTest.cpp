// The undo history of a design document: snapshot files and their use,
// merging, the saved present state, the menu texts, and the failures that
// must leave the document whole.
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "platform/base/ProcessId.h"
#include "platform/base/TextFormat.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CMenuCmdUI.h"
#include "platform/core/FrameworkIds.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"
#include "view/CDesignCommandStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using namespace qlm::test;

const std::uint32_t kRename = UndoCode('R', 'N');
const std::uint32_t kZoomIn = UndoCode('Z', '+');
const std::uint32_t kZoomOut = UndoCode('Z', '-');

struct UndoFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    TempDir dir;
    std::wstring data = dir.Folder() + L"QLM77/";
    std::unique_ptr<CPavinDoc> doc;
    DesignViews views;

    UndoFixture()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = data;
        app.m_strings[ID_EDIT_UNDO] = L"Undo the last action\nUndo";
        app.m_strings[ID_EDIT_REDO] = L"Redo the action undone\nRedo";
        doc = std::make_unique<CPavinDoc>();
        views.Attach(*doc);
        doc->OnNewDocument();
    }

    CUndoManager& Undo() { return doc->GetUndoManager(); }
    std::wstring RunName() const { return *doc->GetRun(0)->GetProp(L"Name"); }

    // An edit under its own undo step: the run's new name.
    void Rename(const std::wstring& name)
    {
        ASSERT_EQ(Undo().Snapshot(kRename, true, false), 1);
        doc->GetCurrentRun()->SetProp(L"Name", name);
        ASSERT_EQ(Undo().Commit(0), 1);
    }

    // The snapshot files in the data folder, by name.
    std::vector<std::wstring> Files() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "QLM77"))
            names.push_back(entry.path().filename().wstring());
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Exists(const std::wstring& path) { return std::filesystem::exists(std::filesystem::path(path)); }
};

TEST_F(UndoFixture, TheTwelfthStepDropsTheOldestAndItsFile)
{
    for (int i = 1; i <= 11; ++i)
        Rename(qlm::FormatText(L"N%d", i));
    EXPECT_EQ(Undo().GetCount(), 11);
    EXPECT_EQ(Files().size(), 11u);
    const std::wstring oldest = Undo().GetStep(1).m_strFile;
    EXPECT_EQ(oldest, Undo().GetFilePath(0));

    Rename(L"N12");
    EXPECT_EQ(Undo().GetCount(), 11);
    EXPECT_EQ(Undo().GetPosition(), 12);
    EXPECT_FALSE(Exists(oldest));
    EXPECT_EQ(Files().size(), 11u);
    EXPECT_EQ(Undo().GetStep(11).m_nFile, 11); // the file the dropped step freed is taken next time
    EXPECT_EQ(Undo().GetFileUseCount(0), 0);

    // Saving the present state before the first undo drops one more: the
    // earliest state left is the one before the third rename.
    int undone = 0;
    while (Undo().Undo())
        ++undone;
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(RunName(), L"N2");
    while (Undo().Redo())
        ;
    EXPECT_EQ(RunName(), L"N12");
    EXPECT_EQ(Files().size(), 11u);
}

TEST_F(UndoFixture, ConsecutiveStepsOfTheSameKindMerge)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> codes;
        int steps;
        std::size_t files;
    } cases[] = {
        {"zoom twice", {kZoomIn, kZoomIn}, 1, 1},
        {"zoom in then out", {kZoomIn, kZoomOut}, 1, 1},
        {"zoom after an element edit", {UndoCode('D', 'A'), kZoomIn}, 2, 2},
        {"two view steps", {kZoomIn, UndoCode('Z', 'A')}, 2, 1},
        {"page edits of one element", {UndoCode('D', 'p'), UndoCode('D', 'p')}, 1, 1},
        {"run edits of one run", {kRename, kRename, UndoCode('R', 'C')}, 2, 2},
    };
    for (const Case& c : cases) {
        CPavinDoc fresh;
        DesignViews freshViews;
        freshViews.Attach(fresh);
        fresh.OnNewDocument();
        for (std::uint32_t code : c.codes)
            EXPECT_EQ(fresh.GetUndoManager().Snapshot(code, false, true), 1) << c.name;
        EXPECT_EQ(fresh.GetUndoManager().GetCount(), c.steps) << c.name;
        EXPECT_EQ(Files().size(), c.files) << c.name;
    }
}

TEST_F(UndoFixture, PageEditsOfAnotherElementMakeANewStep)
{
    CRun& run = *doc->GetCurrentRun();
    CDev& first = AddStart(run);
    CDev& second = AddChild(first, 4, CDev::typeStraight);
    const std::uint32_t page = UndoCode('D', 'p');
    run.SetCurrentElement(&first);
    Undo().Snapshot(page, false, true);
    Undo().Snapshot(page, false, true);
    EXPECT_EQ(Undo().GetCount(), 1);
    run.SetCurrentElement(&second);
    Undo().Snapshot(page, false, true);
    EXPECT_EQ(Undo().GetCount(), 2);
    // Without merging every call is a step.
    Undo().Snapshot(page, true, true);
    EXPECT_EQ(Undo().GetCount(), 3);
}

TEST_F(UndoFixture, MergingAfterAnUndoDropsTheRedoSteps)
{
    // A zoom right after an undo joins the zoom step before it.
    Undo().Snapshot(kZoomIn, false, true);
    Rename(L"North");
    ASSERT_EQ(Undo().Undo(), 1);
    ASSERT_TRUE(Undo().GetMenuText(true, nullptr));
    EXPECT_EQ(Undo().Snapshot(kZoomOut, false, true), 1);
    EXPECT_EQ(Undo().GetCount(), 1);
    EXPECT_FALSE(Undo().GetMenuText(true, nullptr));

    // A page edit after an undo is about an element read back: a step of
    // its own, even where the element takes the old one's place in memory.
    const std::uint32_t page = UndoCode('D', 'p');
    CDev& start = AddStart(*doc->GetCurrentRun());
    doc->GetCurrentRun()->SetCurrentElement(&start);
    ASSERT_EQ(Undo().Snapshot(page, false, true), 1);
    start.SetProp(L"COLOR", L"1");
    Rename(L"South");
    ASSERT_EQ(Undo().Undo(), 1);
    CRun& run = *doc->GetCurrentRun();
    run.SetCurrentElement(run.GetElements().front().get());
    EXPECT_EQ(Undo().Snapshot(page, false, true), 1);
    run.GetElements().front()->SetProp(L"COLOR", L"2");
    EXPECT_EQ(Undo().GetCount(), 3);
    EXPECT_FALSE(Undo().GetMenuText(true, nullptr));
    ASSERT_EQ(Undo().Undo(), 1);
    EXPECT_EQ(*doc->GetCurrentRun()->GetElements().front()->GetProp(L"COLOR"), L"1");
}

TEST_F(UndoFixture, PresentStateIsSavedBeforeTheFirstUndo)
{
    EXPECT_FALSE(Undo().GetMenuText(false, nullptr));
    EXPECT_FALSE(Undo().GetMenuText(true, nullptr));
    EXPECT_EQ(Undo().Undo(), 0);

    Rename(L"North");
    doc->GetScene().SetRotation(10, 20, 30, false, false);
    doc->SetViewCentre(CPoint(100, doc->GetViewCentre().y));
    EXPECT_TRUE(Undo().GetMenuText(false, nullptr));
    EXPECT_FALSE(Undo().GetMenuText(true, nullptr));

    views.design.m_log.clear();
    ASSERT_EQ(Undo().Undo(), 1);
    EXPECT_EQ(RunName(), L"A");
    EXPECT_EQ(Undo().GetCount(), 2);
    EXPECT_EQ(Undo().GetStep(2).m_nCode, CUndoManager::kCodeSaved);
    EXPECT_EQ(Undo().GetPosition(), 1);
    EXPECT_EQ(doc->GetScene().GetAngles(), (std::array<int, 3>{330, 315, 0}));
    // The view state of the step: its tab, no preset, its framing.
    EXPECT_EQ(views.bom.m_nCurrent, 1);
    EXPECT_EQ(std::count(views.design.m_log.begin(), views.design.m_log.end(), L"preset -1"), 1);
    EXPECT_EQ(views.design.m_log.back(), L"zoom -4000 -4000 4000 4000");
    EXPECT_EQ(doc->GetRunCount(), 1);
    EXPECT_EQ(views.bom.m_tabs.size(), 2u); // the project and the run read back

    ASSERT_EQ(Undo().Redo(), 1);
    EXPECT_EQ(RunName(), L"North");
    EXPECT_EQ(doc->GetScene().GetAngles(), (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(views.design.m_log.back(), L"zoom -3900 -4000 4100 4000");
    EXPECT_FALSE(Undo().Redo());

    // Undoing again saves the present state afresh.
    doc->GetCurrentRun()->SetProp(L"Comment", L"after redo");
    ASSERT_EQ(Undo().Undo(), 1);
    ASSERT_EQ(Undo().Redo(), 1);
    EXPECT_EQ(*doc->GetRun(0)->GetProp(L"Comment"), L"after redo");
    EXPECT_EQ(Undo().GetCount(), 2);
}

TEST_F(UndoFixture, SceneHoldsTheBoxesOfTheElementsReadBack)
{
    CRun& run = *doc->GetCurrentRun();
    CDev& start = AddStart(run);
    start.CreateBox(CDev::kBodySlot);
    doc->RebuildRuns();
    ASSERT_EQ(doc->GetScene().GetDisplayList().Boxes().size(), 1u);

    ASSERT_EQ(Undo().Snapshot(UndoCode('D', 'A'), true, false), 1);
    AddChild(start, 4, CDev::typeStraight).CreateBox(CDev::kBodySlot);
    ASSERT_EQ(Undo().Commit(0), 1);
    doc->RebuildRuns();
    ASSERT_EQ(doc->GetScene().GetDisplayList().Boxes().size(), 2u);

    // Every box listed belongs to an element of the document as read back.
    auto ownedByTheDocument = [&] {
        for (const CBox* box : doc->GetScene().GetDisplayList().Boxes()) {
            const auto& elements = doc->GetRun(0)->GetElements();
            if (std::none_of(elements.begin(), elements.end(),
                             [box](const auto& dev) { return dev.get() == box->m_pOwner; }))
                return false;
        }
        return true;
    };
    ASSERT_EQ(Undo().Undo(), 1);
    EXPECT_EQ(doc->GetScene().GetDisplayList().Boxes().size(), 1u);
    EXPECT_TRUE(ownedByTheDocument());
    ASSERT_EQ(Undo().Redo(), 1);
    EXPECT_EQ(doc->GetScene().GetDisplayList().Boxes().size(), 2u);
    EXPECT_TRUE(ownedByTheDocument());
}

TEST_F(UndoFixture, NewEditAfterUndoDropsTheRedoStepsWithTheSavedState)
{
    Rename(L"North");
    Rename(L"South");
    ASSERT_EQ(Undo().Undo(), 1);
    const std::wstring saved = Undo().GetStep(3).m_strFile;
    EXPECT_TRUE(Exists(saved));
    EXPECT_TRUE(Undo().GetMenuText(true, nullptr));

    Rename(L"East");
    EXPECT_FALSE(Undo().GetMenuText(true, nullptr));
    EXPECT_EQ(Undo().GetCount(), 2);
    EXPECT_FALSE(Exists(saved));
    EXPECT_EQ(Files().size(), 2u);
    ASSERT_EQ(Undo().Undo(), 1);
    EXPECT_EQ(RunName(), L"North");
}

TEST_F(UndoFixture, MenuTextsNameTheAction)
{
    app.m_strings[32781] = L"Extend the run\nExtend";
    app.m_strings[32777] = L"Erase the selection\nErase";
    app.m_strings[32784] = L"Zoom out\nZoom out";
    app.m_strings[32861] = L"Properties...";
    app.m_strings[32988] = L"Move the run\n";
    app.m_strings[32790] = L"Calculate\n" + std::wstring(90, L'x');
    struct Case {
        std::uint32_t code;
        const wchar_t* text;
    } cases[] = {
        {UndoCode('D', 'V'), L"Undo : Extend"},
        {UndoCode('R', 'S'), L"Undo : Erase"},
        {UndoCode('D', 'E'), L"Undo : Erase"},
        {kZoomOut, L"Undo : Zoom out"},
        {UndoCode('D', 'p'), L"Undo : Properties"}, // no line feed; the dots go
        {UndoCode('R', 'M'), L"Undo"},              // an empty name
        {UndoCode('D', 'A'), L"Undo"},              // a command without text
        {UndoCode('X', 'Y'), L"Undo"},
        {CUndoManager::kCodeSaved, L"Undo"},
    };
    for (const Case& c : cases) {
        Undo().Snapshot(c.code, true, true);
        std::wstring text;
        EXPECT_TRUE(Undo().GetMenuText(false, &text));
        EXPECT_EQ(text, c.text) << std::hex << c.code;
    }
    Undo().Snapshot(UndoCode('R', 's'), true, true);
    std::wstring text;
    Undo().GetMenuText(false, &text);
    EXPECT_EQ(text, (L"Undo : " + std::wstring(90, L'x')).substr(0, 75));

    // After an undo, redo names the step undone and undo the one before.
    Undo().Undo();
    Undo().GetMenuText(true, &text);
    EXPECT_EQ(text.substr(0, 14), L"Redo : xxxxxxx");
    Undo().GetMenuText(false, &text);
    EXPECT_EQ(text, L"Undo");
}

TEST_F(UndoFixture, UndoAndRedoAreDocumentCommandsWithTheirMenuTexts)
{
    app.m_strings[32789] = L"Rename the run\nRename";
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_EDIT_UNDO, L"&Undo");
    menu.AppendMenu(MF_STRING, ID_EDIT_REDO, L"&Redo");
    CDesignCommandStates states([this] { return doc.get(); });
    auto update = [&](UINT index) {
        CMenuCmdUI ui(menu, index);
        EXPECT_TRUE(states.OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, false));
        const bool enabled = (menu.GetMenuState(index, MF_BYPOSITION) & MF_GRAYED) == 0;
        return std::pair(menu.GetMenuString(index, MF_BYPOSITION), enabled);
    };
    EXPECT_EQ(update(0), std::pair(std::wstring(L"Undo"), false));
    Rename(L"North");
    EXPECT_EQ(update(0), std::pair(std::wstring(L"Undo : Rename"), true));
    EXPECT_EQ(update(1).second, false);

    // A tool-bar button is enabled the same way and keeps its text.
    CCmdUI button(ID_EDIT_UNDO);
    states.OnCmdMsg(ID_EDIT_UNDO, CN_UPDATE_COMMAND_UI, &button, false);
    EXPECT_TRUE(button.m_bEnabled);
    EXPECT_FALSE(button.m_bTextChanged);

    EXPECT_TRUE(doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, false));
    EXPECT_EQ(RunName(), L"A");
    EXPECT_EQ(update(1), std::pair(std::wstring(L"Redo : Rename"), true));
    EXPECT_TRUE(doc->OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, nullptr, false));
    EXPECT_EQ(RunName(), L"North");
}

TEST_F(UndoFixture, StepsNeedACodeARunAndTheBillOfMaterialsView)
{
    EXPECT_EQ(Undo().Snapshot(0, true, true), 0);
    CPavinDoc bare;
    bare.OnNewDocument(); // a run, but no views
    EXPECT_EQ(bare.GetUndoManager().Snapshot(kRename, true, true), 0);
    EXPECT_EQ(bare.GetUndoManager().GetCount(), 0);
    EXPECT_EQ(Undo().Commit(0), 0); // nothing pending
    EXPECT_EQ(Undo().Snapshot(kRename, true, false), 1);
    EXPECT_EQ(Undo().Commit(UndoCode('R', 'C')), 0); // not the pending step's code
    EXPECT_EQ(Undo().Commit(kRename), 1);
    EXPECT_TRUE(Files().size() == 1u);
}

TEST_F(UndoFixture, ClosedDocumentTakesItsFilesWithIt)
{
    {
        CPavinDoc closing;
        DesignViews closingViews;
        closingViews.Attach(closing);
        closing.OnNewDocument();
        CUndoManager& undo = closing.GetUndoManager();
        undo.Snapshot(kRename, true, true);
        undo.Snapshot(UndoCode('R', 'C'), true, true);
        undo.Undo();
        undo.Snapshot(UndoCode('R', 'D'), true, false); // pending
        EXPECT_EQ(Files().size(), 4u);
    }
    EXPECT_TRUE(Files().empty());
}

// --- The faults the history must not make ---

TEST_F(UndoFixture, DamagedOrMissingSnapshotLeavesTheDocumentWhole)
{
    Rename(L"North");
    Rename(L"South");
    // The snapshot of the state before "South" is damaged.
    const std::wstring damaged = Undo().GetStep(2).m_strFile;
    std::filesystem::resize_file(std::filesystem::path(damaged), 40);
    doc->GetScene().SetRotation(1, 2, 3, false, false);
    EXPECT_EQ(Undo().Undo(), 1);
    EXPECT_EQ(doc->GetRunCount(), 1);
    EXPECT_EQ(RunName(), L"South");
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(doc->GetScene().GetAngles(), (std::array<int, 3>{330, 315, 0})); // the view state is the step's
    EXPECT_EQ(Undo().GetPosition(), 2);

    // A snapshot that is gone: the document stays too, without a message.
    std::filesystem::remove(std::filesystem::path(Undo().GetStep(1).m_strFile));
    EXPECT_EQ(Undo().Undo(), 1);
    EXPECT_EQ(RunName(), L"South");
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);

    // The saved present state still brings the last edit back.
    EXPECT_EQ(Undo().Redo(), 1);
    EXPECT_EQ(Undo().Redo(), 1);
    EXPECT_EQ(doc->GetScene().GetAngles(), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(RunName(), L"South");
}

TEST_F(UndoFixture, SnapshotThatCannotBeWrittenCommitsNothing)
{
    Rename(L"North");
    Rename(L"South");
    ASSERT_EQ(Undo().Undo(), 1);
    ASSERT_TRUE(Undo().GetMenuText(true, nullptr));
    std::filesystem::remove_all(dir.Path() / "QLM77");

    // The edit goes on without an undo step; the steps that could have been
    // redone would now bring back a state from before it, so they go.
    EXPECT_EQ(Undo().Snapshot(kRename, true, false), 0);
    doc->GetCurrentRun()->SetProp(L"Name", L"East");
    EXPECT_EQ(Undo().Commit(0), 0);
    EXPECT_EQ(Undo().GetCount(), 1);
    EXPECT_FALSE(Undo().GetMenuText(true, nullptr));
    EXPECT_EQ(Undo().Snapshot(UndoCode('R', 'C'), true, true), 0);
    EXPECT_EQ(Undo().GetCount(), 1);

    // Undo cannot save the present state, so it refuses rather than lose it.
    EXPECT_EQ(Undo().Undo(), 0);
    EXPECT_EQ(RunName(), L"East");
    EXPECT_EQ(Undo().GetPosition(), 2);
}

TEST_F(UndoFixture, FilesOfOtherDocumentsAndRunningCopiesAreLeftAlone)
{
    CPavinDoc other;
    EXPECT_NE(other.GetUndoManager().GetFilePath(0), Undo().GetFilePath(0));
    const std::wstring self = qlm::FormatText(L"%x", qlm::CurrentProcessId());
    EXPECT_EQ(Undo().GetFilePath(3).rfind(data + L"Undo_" + self, 0), 0u);
    EXPECT_EQ(Undo().GetFilePath(3).substr(Undo().GetFilePath(3).size() - 7), L"_03.tmp");

    // Process 1 always runs; a process id above the system's limit never does.
    const struct {
        std::wstring name;
        bool removed;
    } files[] = {
        {L"Undo_" + self + L"00000007_00.tmp", true},
        {L"Undo_" + self + L"0000000A_11.tmp", true},
        {L"Undo_100000003_02.tmp", false},
        {L"Undo_7ffffff000000003_02.tmp", true},
        {L"Undo_3_02.tmp", false},
        {L"Undo_zz00000003_02.tmp", false},
        {L"Undo_" + self + L"00000007_00.bak", false},
        {L"notes.tmp", false},
    };
    for (const auto& file : files)
        dir.WriteBytes(L"QLM77/" + file.name, "x");
    CUndoManager::RemoveLeftoverFiles(data);
    for (const auto& file : files)
        EXPECT_EQ(Exists(data + file.name), !file.removed) << std::string(file.name.begin(), file.name.end());
}

} // namespace
