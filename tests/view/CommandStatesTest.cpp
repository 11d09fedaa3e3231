/*
 * Checks which design commands are enabled and which are marked, asking CDesignCommandStates
 * directly, with no frame or menu in between. Make brings a document to a given stage, and Update
 * then puts the question for one command and returns the answer. The answers depend on the current
 * run, on the document's modes and on the settings of the application, so the tests change these
 * between questions.
 */
#include "document/CPavinDoc.h"
#include "platform/core/CCmdUI.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"
#include "view/CDesignCommandStates.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace qlm::test;

// A document in one of a few states: no run, a run not started, a started
// run of an unknown catalogue, a started known JT run, the same calculated.
enum class State { noRun, notStarted, unknown, known, calculated };

struct DocInState {
    CPavinDoc doc;
    DesignViews views;

    // Each state builds on the one before and returns as soon as it is reached. AddStart makes the
    // run a started one, the catalogue status tells known from unknown, and the state 2 stands for
    // calculated.
    void Make(State state)
    {
        views.Attach(doc);
        if (state == State::noRun)
            return;
        auto owned = std::make_unique<CRun>(&doc);
        CRun* run = owned.get();
        doc.AddRun(std::move(owned));
        doc.SetCurrentRun(run);
        run->SetCatalog(L"JTA");
        run->m_nFlags = 0;
        if (state == State::notStarted)
            return;
        AddStart(*run, L"FEED");
        run->m_nCatalogStatus = state == State::unknown ? 0 : 1;
        run->m_nState = state == State::calculated ? 2 : 0;
    }
    // Also fails when no handler takes the command, so a disabled answer cannot be mistaken for a
    // missing one.
    CCmdUI Update(unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(CDesignCommandStates([this] { return &doc; }).OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, false))
            << id;
        return ui;
    }
};

struct CommandStates : testing::Test, DocInState {
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_F(CommandStates, EditModesNeedAStartedAndKnownRunAndMarkTheCurrentMode)
{
    struct Case {
        State state;
        unsigned id;
        bool enabled;
    };
    // Neighbouring states show what a command needs: 32780 is enabled once the run is started,
    // 32781 also wants a known catalogue, and 33030 a calculated run, while 33024 and 32786 work
    // without any run.
    const Case cases[] = {
        {State::noRun, 32780, false},      {State::notStarted, 32780, false}, {State::unknown, 32780, true},
        {State::unknown, 32781, false},    {State::known, 32781, true},       {State::known, 33030, false},
        {State::calculated, 33030, true},  {State::unknown, 33028, true},     {State::noRun, 33024, true},
        {State::noRun, 32786, true},       {State::noRun, 33063, false},      {State::known, 33063, true},
        {State::notStarted, 32792, false}, {State::known, 32792, true},       {State::known, 32790, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id << " state " << static_cast<int>(c.state));
        // A new document for each row, because Make adds a run and would otherwise build on the
        // previous state.
        DocInState fresh;
        fresh.Make(c.state);
        EXPECT_EQ(fresh.Update(c.id).m_bEnabled, c.enabled);
    }

    Make(State::known);
    doc.SetEditMode(4);
    EXPECT_TRUE(Update(32777).m_nCheck == 1);
    EXPECT_FALSE(Update(32781).m_nCheck == 1);
    doc.SetEditMode(9);
    EXPECT_TRUE(Update(32786).m_nCheck == 1);
    doc.SetEditMode(7);
    EXPECT_TRUE(Update(32858).m_nCheck == 1); // the zoom window, not the picture region
    EXPECT_FALSE(Update(33061).m_nCheck == 1);
}

TEST_F(CommandStates, PresetsLabelKindsAndTheCalculationSetting)
{
    Make(State::known);
    doc.SetViewPreset(9);
    EXPECT_TRUE(Update(33007).m_nCheck == 1);
    EXPECT_FALSE(Update(33016).m_nCheck == 1);
    doc.SetViewPreset(-2);
    EXPECT_TRUE(Update(33025).m_nCheck == 1);

    // Switching off one kind of label leaves the other marked.
    app.m_settings[{L"Label", L"DimVisible"}] = L"False";
    EXPECT_FALSE(Update(32995).m_nCheck == 1);
    EXPECT_TRUE(Update(32994).m_nCheck == 1); // shown until a setting says otherwise
    app.m_settings[{L"Design", L"Support"}] = L"0";
    EXPECT_FALSE(Update(33063).m_nCheck == 1);

    doc.SetCalcSetting(true);
    // The setting and the run's permission are not enough: the command stays disabled until the
    // run also has a value for "Calibre".
    doc.GetCurrentRun()->m_bCalcAllowed = 1;
    EXPECT_FALSE(Update(32790).m_bEnabled); // no rating yet
    doc.GetCurrentRun()->SetProp(L"Calibre", L"25");
    EXPECT_TRUE(Update(32790).m_bEnabled);
}

} // namespace
