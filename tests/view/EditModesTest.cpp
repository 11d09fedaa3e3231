// The design view's edit modes driven by synthetic mouse and key events on
// the headless host, on a document built in code: which undo steps commands,
// clicks and drags leave (committed or pending), the beeps of refused input,
// Escape and a lost capture ending what is under way, typed distances, the
// run start and run moves, the turn mode, the zoom window, panning, the
// label toggles, tap-off drags and measured distances.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CDimension.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "document/ViewExportNames.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/framework/CCreateContext.h"
#include "platform/framework/Cursors.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "platform/headless/CRecordingDC.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CMeasureMode.h"
#include "view/CPavinView.h"
#include "view/CViewExport.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/EditingDoc.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Sends the design view the messages that mouse, keyboard and menu would cause, and reads the
// outcome from the document, its undo manager, the headless host and the scripted view. EditWorld
// builds the application, a data folder, a document, a parent window and a CTestView, and its
// helpers turn world points into client points. CTestView records calls in public fields and takes
// its answers from others, so an answer has to be set before the event that asks for it; the
// host's prompts are queued in the same way. Some tests write view.m_edit directly to begin in the
// middle of a gesture. The last tests call the picture export and its naming rules without going
// through the mouse. The selection and drawing state are shared by the process, so EditWorld's
// destructor resets them.
std::string CodeText(std::uint32_t code)
{
    // A step code packs two letters, the first in the higher byte: 0x4456 gives 0x44 'D' and 0x56
    // 'V', so "DV". Zero means no step and gets a text of its own, because two NUL characters
    // would be hard to read in a failure message.
    return code == 0 ? std::string("--") : std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The design view with its dialogs and the pieces not built here scripted.
class CTestView : public CPavinView {
public:
    using CPavinView::OnPrepareDC;

    int AskDistance(std::wstring& text) override
    {
        // The offered text is recorded before it is overwritten, so a test can check what the box
        // proposed as well as what became of the typed answer.
        m_asked.push_back(text);
        // No typed text stands for Cancel: 2 and 1 are the values of IDCANCEL and IDOK. The text
        // is left as it was offered.
        if (!m_typed)
            return 2;
        text = *m_typed;
        return 1;
    }
    // The point is ignored: while m_pLabel is set there is a label under the mouse everywhere, and
    // while it is null there is none. A test that sets it has to clear it again before it clicks
    // on something else.
    CLabel* FindLabelAt(CPoint /*point*/, CPoint /*device*/) override { return m_pLabel; }
    void DrawLabel(CLabel& /*label*/, int flags, CPoint /*anchor*/, CPoint /*to*/) override
    {
        // Only the flags are kept, because the capture test counts the draws of one kind to see
        // whether they come in pairs.
        m_labelDraws.push_back(flags);
    }
    void MoveLabel(CLabel& /*label*/, CPoint offset, int mode) override { m_moves.push_back({offset, mode}); }
    int EditLabel(CLabel& label, int flag) override
    {
        m_edited.push_back({&label, flag});
        // The answer is read when the dialog would open, which happens inside the mouse event, so
        // a test sets it before the click.
        return m_nEditAnswer;
    }
    void ShowPropertyWindow() override { ++m_nPropertyShows; }
    void ClosePropertyWindow() override { ++m_nPropertyCloses; }
    bool MoveTapOffUnit(CBox* box, const C3DPoint& /*point*/, int face, CDev* unit, int /*flags*/) override
    {
        // The call is recorded even when the answer is a refusal. The face is stored as it came,
        // with its sign, because the sign is how the drag asks for a copy.
        m_tapOffMoves.push_back({box, face, unit});
        return m_bTapOffAnswer;
    }
    void ComputeWeight(CRun& /*run*/) override { ++m_nWeights; }
    void ExportView(const CRect& rect, int /*flags*/) override { m_exports.push_back(rect); }

    // Empty means that the distance box is cancelled. The value stays after use, so later clicks
    // type the same text until a test changes or resets it.
    std::optional<std::wstring> m_typed;
    std::vector<std::wstring> m_asked;
    CLabel* m_pLabel = nullptr;
    std::vector<int> m_labelDraws;
    std::vector<std::pair<CPoint, int>> m_moves;
    std::vector<std::pair<CLabel*, int>> m_edited;
    int m_nEditAnswer = 0;
    int m_nPropertyShows = 0;
    int m_nPropertyCloses = 0;
    struct TapOffMove {
        CBox* box;
        int face;
        CDev* unit;
    };
    std::vector<TapOffMove> m_tapOffMoves;
    bool m_bTapOffAnswer = true;
    int m_nWeights = 0;
    std::vector<CRect> m_exports;
};

// The view on a document of one started run (start at the origin facing +x).
struct EditWorld {
    // The members are constructed in the order of their declaration and destroyed in reverse, so
    // the host is there first and goes last. Moving a member can break the ones that rely on an
    // earlier one.
    CHeadlessHost host;
    CDesignTestApp app;
    TempDir dir;
    // Exists for the side effect of its initialiser. It runs after app and dir, which it uses, and
    // before ed, so the data folder and the range are in place when the document is built.
    bool prepared = PrepareDataFolder();
    CEditingDoc ed;
    // A reference into ed, so it has to be declared after ed and is valid only as long as ed is.
    CPavinDoc& doc = ed.doc;
    CWnd parent;
    CTestView view;
    CBomViewStandIn bom;

    bool PrepareDataFolder()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.m_ranges.insert(L"JTA");
        return true;
    }

    EditWorld()
    {
        // The document belongs to ed. It must not delete itself when its last view is destroyed,
        // or ed would later destroy it a second time.
        doc.m_bAutoDelete = false;
        parent.CreateEx(0, L"", L"Design", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        // The view learns its document from the creation context, so the context has to be filled
        // before Create is called.
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view.Create(&parent, 1, &context, CRect(0, 0, 800, 600));
        view.ShowWindow(SW_SHOW);
        doc.AddView(&bom);
        // One drawing unit per pixel, the origin in the middle.
        doc.SetViewCentre(CPoint(0, 0));
        doc.SetViewExtent(CSize(800, 600));
        // The view is prepared by hand once the centre and the extent are set, so that it has this
        // mapping before a test converts its first point with At.
        CRecordingDC dc(CSize(800, 600));
        view.OnPrepareDC(&dc);
        doc.SetEditMode(0);
        // Cleared last, after the setup calls, so that a test checking IsModified sees only what
        // its own events did.
        doc.SetModifiedFlag(false);
    }
    ~EditWorld()
    {
        // Both are process-wide. Left alone, the selection would point at elements of a destroyed
        // document and changed label visibility would leak into the next test. The windows go
        // afterwards, while the document they show still exists.
        CDevSelection::Clear();
        CDrawingState::Get() = CDrawingState();
        view.DestroyWindow();
        parent.DestroyWindow();
    }

    // The client point of a world point.
    CPoint At(const C3DPoint& point) const { return view.ToDevice(ed.ViewOf(point)); }
    void Mouse(UINT message, CPoint point, UINT flags = 0) { CHeadlessUser::MouseMessage(view, message, point, flags); }
    void Click(const C3DPoint& point, UINT flags = 0)
    {
        // The press carries MK_LBUTTON and the release does not, as Windows reports them. The
        // client point is worked out again for the release, so if the press moves the view, the
        // release still falls on the same world point.
        Mouse(WM_LBUTTONDOWN, At(point), flags | MK_LBUTTON);
        Mouse(WM_LBUTTONUP, At(point), flags);
    }
    void Send(UINT command) { view.SendMessage(WM_COMMAND, command, 0); }
    void Key(UINT key) { CHeadlessUser::PressKey(view, key); }

    std::vector<std::string> Steps() const
    {
        std::vector<std::string> codes;
        const CUndoManager& undo = doc.GetUndoManager();
        // Committed steps are numbered from 1, the oldest first. Slot 0 is not part of the
        // history: it holds the step that is still pending, which Pending reads.
        for (int i = 1; i <= undo.GetCount(); ++i)
            codes.push_back(CodeText(undo.GetStep(i).m_nCode));
        return codes;
    }
    std::string Pending() const { return CodeText(doc.GetUndoManager().GetStep(0).m_nCode); }
    // Selects the run's last element and answers the delete question.
    void DeleteHead(int answer)
    {
        // The command works on the selection, so the head's body box is selected first. The
        // message box opens while Send is running, so its answer has to be queued before that.
        CDev* head = ed.run->GetCurrentElement();
        CDev::SelectBox(head, 1, head->GetBox(CDev::kBodySlot));
        host.Prompts().AnswerMessageBox(answer);
        Send(CPavinView::ID_DELETE);
    }
    // A run not started, current, waiting in mode 10.
    CRun& NewRun()
    {
        // The command also commits a step "RN", which the tests using this helper have to count.
        // The returned run is the document's new current run, while ed.run still names the first
        // one.
        Send(CPavinView::ID_NEW_RUN);
        return *doc.GetCurrentRun();
    }
};

// Each TEST_F starts with a world of its own. The table of steps needs a new world for each row,
// so it is a plain TEST that builds EditWorld itself.
struct EditModes : ::testing::Test, EditWorld {};

// --- Escape and the select command ---

TEST_F(EditModes, EscapeEndsEveryModeInSelectOrInRunStartForARunNotStarted)
{
    // Mode 0 is in the loop too: there Escape does nothing, and the expected values hold already.
    // From the other modes Escape leads to mode 0 because the current run is started.
    for (int mode = 0; mode < edit_mode::kCount; ++mode) {
        SCOPED_TRACE(mode);
        doc.SetEditMode(mode);
        Key(VK_ESCAPE);
        EXPECT_EQ(doc.GetEditMode(), 0);
        EXPECT_EQ(view.m_edit.m_nSavedMode, 0);
        EXPECT_EQ(view.HasCapture(), false);
    }
    EXPECT_EQ(view.GetShownPrompt(), 31472u);
    EXPECT_EQ(AfxGetCursor(), cursor::kSelect);
    // With a current run that is not started, the same key ends in the run start mode instead,
    // since that run still needs its start placed.
    NewRun();
    for (int mode : {1, 3, 7, 13, 15}) {
        SCOPED_TRACE(mode);
        doc.SetEditMode(mode);
        Key(VK_ESCAPE);
        EXPECT_EQ(doc.GetEditMode(), edit_mode::kRunStart);
    }
    EXPECT_EQ(view.GetShownPrompt(), 31479u);
}

TEST_F(EditModes, EscapeInSelectModeChangesNothing)
{
    // Values that the way out of another mode would reset. That both survive shows that Escape
    // returns early in mode 0 and does not run the common clean-up again.
    view.m_edit.m_nSavedMode = 5;
    view.m_edit.m_nDragState = 2;
    Key(VK_ESCAPE);
    EXPECT_EQ(doc.GetEditMode(), 0);
    EXPECT_EQ(view.m_edit.m_nSavedMode, 5);
    EXPECT_EQ(view.m_edit.m_nDragState, 2);
    // The fixture has already called SetEditMode(0), so a prompt of 0 also shows that setting the
    // mode on the document does not by itself show a prompt.
    EXPECT_EQ(view.GetShownPrompt(), 0u);
}

TEST_F(EditModes, ModeCommandsSetCursorPromptAndSavedMode)
{
    // The field before is set straight on the document, without a command. The field saved is the
    // mode expected in m_nSavedMode, to which panning and rotating return. A prompt of 0 means
    // that the command leaves the shown prompt as it was.
    struct Case {
        const char* name;
        int before;
        UINT command;
        int mode;
        int saved;
        UINT cursorId;
        UINT prompt;
    };
    // Each row starts with a saved mode of 4. A zoom window begun in mode 1 saves 1, because that
    // is where it goes back to; a region begun while panning keeps the 4, because panning is
    // itself temporary and must not become the mode to return to. Panning a second time then
    // restores mode 4 with its cursor and prompt.
    const Case cases[] = {
        {"extend", 0, CPavinView::ID_MODE_EXTEND, 1, 1, 161, 31473},
        {"special", 0, CPavinView::ID_MODE_SPECIAL, 2, 2, 164, 31474},
        {"turn", 0, CPavinView::ID_MODE_TURN, 3, 3, 160, 31475},
        {"make start", 0, CPavinView::ID_MODE_MAKE_START, 4, 4, 163, 31476},
        {"kit", 0, CPavinView::ID_MODE_KIT, 5, 5, 162, 31477},
        {"joint", 0, CPavinView::ID_MODE_JOINT, 6, 6, 155, 31478},
        {"zoom from extend", 1, CPavinView::ID_ZOOM_WINDOW, 7, 1, 182, 31469},
        {"region from pan keeps the saved mode", 8, CPavinView::ID_PICTURE_REGION, 7, 4, 30994, 31469},
        {"pan from kit", 5, CPavinView::ID_PAN, 8, 5, 159, 31470},
        {"pan again returns", 8, CPavinView::ID_PAN, 4, 4, 163, 31476},
        {"rotate from zoom keeps the saved mode", 7, CPavinView::ID_ROTATE, 13, 4, 30992, 31468},
        {"rotate again returns", 13, CPavinView::ID_ROTATE, 4, 4, 163, 31476},
        {"measure", 0, CPavinView::ID_MEASURE, 14, 4, 156, 0},
        {"measure again leaves", 14, CPavinView::ID_MEASURE, 0, 0, 156, 31472},
        {"copy run keeps the saved mode", 0, CPavinView::ID_COPY_RUN, 12, 4, 201, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetEditMode(c.before);
        view.m_edit.m_nSavedMode = 4;
        view.m_edit.m_nDragState = 0;
        // Set to a cursor that none of the rows expects, so a cursor left over from the row before
        // cannot pass for the one set by this command.
        AfxSetCursor(IDC_ARROW);
        const UINT promptBefore = view.GetShownPrompt();
        Send(c.command);
        EXPECT_EQ(doc.GetEditMode(), c.mode);
        EXPECT_EQ(view.m_edit.m_nSavedMode, c.saved);
        EXPECT_EQ(AfxGetCursor(), c.cursorId);
        EXPECT_EQ(view.GetShownPrompt(), c.prompt != 0 ? c.prompt : promptBefore);
    }
    // A second zoom window only beeps.
    doc.SetEditMode(7);
    Send(CPavinView::ID_ZOOM_WINDOW);
    // The count runs from the start of the test, so a total of 1 also shows that none of the
    // commands in the table beeped.
    EXPECT_EQ(host.BeepCount(), 1);
}

// --- Steps of clicks and commands ---

TEST(EditModeSteps, ClicksAndCommandsLeaveTheirSteps)
{
    // The field committed lists the whole history after the act, and pending is the code in slot
    // 0. A refused action can leave its step opened there without committing it, so the two are
    // checked separately.
    struct Case {
        const char* name;
        int mode;
        std::function<void(EditWorld&)> act;
        std::vector<std::string> committed;
        std::string pending;
        int beeps;
    };
    // The focus is read when the row runs, not when the table is built, so a second call in one
    // row measures from the focus as the first click left it.
    auto ahead = [](EditWorld& w, double dx, double dy) { return w.doc.GetFocus() + C3DPoint(dx, dy, 0); };
    // A refused extend gives no committed step but leaves "DV" pending and beeps once. A refused
    // rotation beeps as well, yet leaves nothing pending, so its step is opened only after
    // something was found under the mouse.
    const std::vector<Case> cases = {
        {"extend", 1, [&](EditWorld& w) { w.Click(ahead(w, 300, 0)); }, {"DV"}, "--", 0},
        {"extend backward is refused", 1, [&](EditWorld& w) { w.Click(ahead(w, -300, 0)); }, {}, "DV", 1},
        {"joint on the straight", 6, [](EditWorld& w) { w.Click(C3DPoint(1000, 0, 0)); }, {"DJ"}, "--", 0},
        {"special beside everything", 2, [](EditWorld& w) { w.Click(C3DPoint(0, 250, 0)); }, {}, "DA", 1},
        {"a refused click keeps the step before", 1,
         [&](EditWorld& w) {
             // The first click commits "DV". The second points back along the run and is refused,
             // which must leave the committed step alone and only open a new pending one with the
             // same code.
             w.Click(ahead(w, 300, 0));
             w.Click(ahead(w, -300, 0));
         },
         {"DV"}, "DV", 1},
        {"arrow key", 0, [](EditWorld& w) { w.Key(VK_LEFT); }, {"ZS"}, "--", 0},
        {"arrow keys merge", 0,
         [](EditWorld& w) {
             // Two keys in different directions still make one "ZS": view moves that follow each
             // other merge, so that one undo takes them all back.
             w.Key(VK_LEFT);
             w.Key(VK_UP);
         },
         {"ZS"}, "--", 0},
        {"calculate", 0,
         [](EditWorld& w) {
             // The command is offered with [Design] Split on, to a run that
             // may calculate and has a rating.
             w.doc.SetCalcSetting(true);
             w.ed.run->m_bCalcAllowed = 1;
             w.ed.run->SetProp(L"Calibre", L"25");
             w.Send(CPavinView::ID_CALCULATE);
         },
         {"Rs"}, "--", 0},
        {"reset", 0, [](EditWorld& w) { w.Send(CPavinView::ID_RESET); }, {"Ru"}, "--", 0},
        {"new run", 0, [](EditWorld& w) { w.Send(CPavinView::ID_NEW_RUN); }, {"RN"}, "--", 0},
        {"new run, Enter", 0,
         [](EditWorld& w) {
             // The new run commits "RN" and waits for its start. Enter then accepts the start
             // where it is and commits "RS", so the two can be undone one after the other.
             w.Send(CPavinView::ID_NEW_RUN);
             w.Key(VK_RETURN);
         },
         {"RN", "RS"}, "--", 0},
        {"zoom window", 7,
         [](EditWorld& w) {
             // Drags out a box of 100 by 80 pixels, well above the smallest size that is still
             // accepted as a window.
             w.Mouse(WM_LBUTTONDOWN, CPoint(100, 100), MK_LBUTTON);
             w.Mouse(WM_MOUSEMOVE, CPoint(200, 180), MK_LBUTTON);
             w.Mouse(WM_LBUTTONUP, CPoint(200, 180));
         },
         {"ZW"}, "--", 0},
        {"two pan drags make one step", 8,
         [](EditWorld& w) {
             // Each pass is a complete press, move and release. Panning stays active after the
             // first release, so the second drag needs no new command, and its step merges into
             // the first.
             for (int i = 0; i < 2; ++i) {
                 w.Mouse(WM_LBUTTONDOWN, CPoint(100, 100), MK_LBUTTON);
                 w.Mouse(WM_MOUSEMOVE, CPoint(150, 120), MK_LBUTTON);
                 w.Mouse(WM_LBUTTONUP, CPoint(150, 120));
             }
         },
         {"ZP"}, "--", 0},
        {"rotation drag", 13,
         [](EditWorld& w) {
             // The press has to fall on an element: the next row presses beside everything and is
             // refused with a beep.
             w.Mouse(WM_LBUTTONDOWN, w.At(C3DPoint(1000, 0, 0)), MK_LBUTTON);
             w.Mouse(WM_MOUSEMOVE, w.At(C3DPoint(1010, 0, 0)), MK_LBUTTON);
             w.Mouse(WM_LBUTTONUP, w.At(C3DPoint(1010, 0, 0)));
         },
         {"ZR"}, "--", 0},
        {"rotation beside everything", 13, [](EditWorld& w) { w.Click(C3DPoint(0, 2500, 0)); }, {}, "--", 1},
        {"delete", 0, [](EditWorld& w) { w.DeleteHead(IDOK); }, {"DD"}, "--", 0},
        {"delete cancelled", 0, [](EditWorld& w) { w.DeleteHead(IDCANCEL); }, {}, "--", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets its own world, because steps, beeps and the view's position would
        // otherwise add up from row to row.
        EditWorld w;
        // The straight of 2000 runs from the start along +x, so (1000, 0, 0) falls on it. It is
        // made the head so that extending goes on from its far end and the delete row has an
        // element to take.
        w.ed.Hang(*w.ed.start, 4, CDev::typeStraight, 2000);
        w.ed.MakeHead(*w.ed.start->m_pNeighbour[4]);
        w.doc.SetEditMode(c.mode);
        // Zoom window, panning and rotation have to return somewhere, here to the select mode. The
        // other modes are their own saved mode, as they would be after their command.
        w.view.m_edit.m_nSavedMode = c.mode == 7 || c.mode == 8 || c.mode == 13 ? 0 : c.mode;
        c.act(w);
        EXPECT_EQ(w.Steps(), c.committed);
        EXPECT_EQ(w.Pending(), c.pending);
        EXPECT_EQ(w.host.BeepCount(), c.beeps);
    }
}

// --- Typed distances ---

TEST_F(EditModes, RunStartMovesByTypedDistancesRoundedUpToFourUnits)
{
    struct Case {
        const wchar_t* typed;
        std::optional<double> moved; // none: refused with a beep
    };
    // Accepted values are rounded up to a multiple of 4: 13 gives 4 * 4 = 16, 16 stays, and 99999
    // gives 25000 * 4 = 100000, which is still within the limit. Text that is not a number counts
    // as 0 and is accepted. Rounding -1 up would give 0, yet it is refused, so the sign is tested
    // on the typed value.
    const Case cases[] = {
        {L"13", 16.0}, {L"16", 16.0}, {L"0", 0.0}, {L"abc", 0.0}, {L"99999", 100000.0},
        {L"100001", std::nullopt}, {L"-1", std::nullopt}, {L"-5", std::nullopt}, {L"99999999999999999999", std::nullopt},
    };
    // The new run leaves "RN" as step 1, so the moves below can only be step 2.
    CRun& run = NewRun();
    for (const Case& c : cases) {
        // Narrows the text character by character for the trace. This works because the typed
        // texts are plain ASCII.
        SCOPED_TRACE(std::string(c.typed, c.typed + std::wcslen(c.typed)));
        const int beeps = host.BeepCount();
        const int steps = doc.GetUndoManager().GetCount();
        const C3DPoint before = run.GetStartMarker()->m_ptPos;
        view.m_typed = c.typed;
        // Ctrl and a click straight above the focus: the +y direction.
        Click(doc.GetFocus() + C3DPoint(0, 200, 0), MK_CONTROL);
        const C3DPoint after = run.GetStartMarker()->m_ptPos;
        if (c.moved) {
            EXPECT_EQ(after.m_y - before.m_y, *c.moved);
            EXPECT_EQ(doc.GetFocus(), after);
            EXPECT_EQ(host.BeepCount(), beeps);
            // Repeated moves of one run merge into one step.
            EXPECT_EQ(doc.GetUndoManager().GetCount(), std::max(steps, 2));
            // The first accepted move raises the count from 1 to 2, and the later ones leave it at
            // 2, which is what max(steps, 2) expresses. The code is read from slot 2 because a
            // merged move must not change "RN" in slot 1.
            EXPECT_EQ(CodeText(doc.GetUndoManager().GetStep(2).m_nCode), "RM");
        } else {
            // A refused distance must be rejected before anything is touched: neither the marker
            // nor the history may change, and there is one beep.
            EXPECT_EQ(after, before);
            EXPECT_EQ(host.BeepCount(), beeps + 1);
            EXPECT_EQ(doc.GetUndoManager().GetCount(), steps);
        }
    }
    // The box offered the distance from the focus to the mouse.
    ASSERT_FALSE(view.m_asked.empty());
    // The mouse was 200 units above the focus at the first click, and the offered text is written
    // in the document's own unit system, so it is compared with the formatted value and not with
    // "200".
    EXPECT_EQ(view.m_asked.front(), doc.GetUnitSystem().Format(200));
}

TEST_F(EditModes, RunStartClicksPointTheStartOrTurnItsOrientation)
{
    CRun& run = NewRun();
    CDev& marker = *run.GetStartMarker();
    // One bit for each of the six directions: 1 + 2 + 4 + 8 + 16 + 32 = 63. Nothing is taken yet,
    // so the start may point anywhere.
    ASSERT_EQ(doc.GetAllowedDirections(), 63u);
    Click(doc.GetFocus() + C3DPoint(0, -300, 0));
    // Pointing the start toward -y gives entry port 3 and removes the bit 1 << 3 = 8 from the
    // allowed directions, which leaves 55. The next click in the same direction therefore finds it
    // closed and turns the orientation instead.
    EXPECT_EQ(marker.m_nEntryPort, 3);
    EXPECT_EQ(doc.GetAllowedDirections(), 63u - 8u);
    // -y is no longer allowed: the left button turns forward, the right back.
    Click(doc.GetFocus() + C3DPoint(0, -300, 0));
    EXPECT_EQ(run.m_nOrientation, 32);
    // The run and its start marker each hold the orientation, and a turn has to write both or they
    // would disagree.
    EXPECT_EQ(marker.m_nOrientation, 32);
    Mouse(WM_RBUTTONDOWN, At(doc.GetFocus() + C3DPoint(0, -300, 0)));
    Mouse(WM_RBUTTONDOWN, At(doc.GetFocus() + C3DPoint(0, -300, 0)));
    // The right button acts on the press alone, so no release is sent. Two presses are two turns
    // back from 32.
    EXPECT_EQ(run.m_nOrientation, 128);
    // The right button toward an allowed direction only beeps.
    Mouse(WM_RBUTTONDOWN, At(doc.GetFocus() + C3DPoint(300, 0, 0)));
    EXPECT_EQ(run.m_nOrientation, 128);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(doc.GetUndoManager().GetCount(), 1); // the new run's only
}

TEST_F(EditModes, MovingARunRefusesZeroAndCopyingMovesTheCopy)
{
    ed.Hang(*ed.start, 4, CDev::typeStraight, 2000);
    CRun& original = *ed.run;
    Send(CPavinView::ID_MOVE_RUN);
    ASSERT_EQ(doc.GetEditMode(), edit_mode::kMoveRun);
    // Unlike the start of a new run, where 0 is accepted in silence, moving a whole run by nothing
    // is refused with a beep, and no step is made for it.
    view.m_typed = L"0";
    Click(doc.GetFocus() + C3DPoint(0, 300, 0));
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(ed.start->m_ptPos, C3DPoint());
    view.m_typed = L"500";
    Click(doc.GetFocus() + C3DPoint(0, 300, 0));
    // 500 is already a multiple of 4 and stays as typed. The click only gives the direction; its
    // own distance of 300 is replaced by the typed one.
    EXPECT_EQ(ed.start->m_ptPos, C3DPoint(0, 500, 0));
    EXPECT_EQ(Steps(), std::vector<std::string>{"RM"});

    Send(CPavinView::ID_COPY_RUN);
    view.m_typed = L"1000";
    // The click toward -x with 1000 typed puts the copy at (0 - 1000, 500, 0), measured from where
    // the original stands after its move. The original keeps its place.
    Click(doc.GetFocus() + C3DPoint(-300, 0, 0));
    ASSERT_EQ(doc.GetRunCount(), 2);
    CRun* copy = doc.GetCurrentRun();
    ASSERT_NE(copy, &original);
    EXPECT_EQ(ed.start->m_ptPos, C3DPoint(0, 500, 0));
    EXPECT_EQ(copy->GetOrigin()->m_ptPos, C3DPoint(-1000, 500, 0));
    EXPECT_EQ(copy->GetElements().size(), original.GetElements().size());
    // After copying, the view is in the move mode with the copy as the current run, so a further
    // click moves the copy and not the run it came from.
    EXPECT_EQ(doc.GetEditMode(), edit_mode::kMoveRun);
    EXPECT_EQ(view.m_edit.m_nDragState, 0);
    // Creating the copy and placing it are a single step "RC", so one undo takes both back.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"RM", "RC"}));
    // Cancelling the box changes nothing.
    view.m_typed.reset();
    Click(doc.GetFocus() + C3DPoint(-300, 0, 0));
    EXPECT_EQ(copy->GetOrigin()->m_ptPos, C3DPoint(-1000, 500, 0));
}

// --- Turn mode ---

TEST_F(EditModes, TurnModeTurnsChangesTheHeadAndInsertsWithoutAStep)
{
    // The two straights run from 0 to 2000 and from 2000 to 4000 along +x, so the clicks at 1000
    // and 3000 each fall on one of them.
    CDev& straight = ed.Hang(*ed.start, 4, CDev::typeStraight, 2000);
    ed.Hang(straight, 4, CDev::typeStraight, 2000);
    Send(CPavinView::ID_MODE_TURN);
    // The right button on the first straight: an elbow lying straight, no step.
    Mouse(WM_RBUTTONDOWN, At(C3DPoint(1000, 0, 0)));
    ASSERT_TRUE(doc.HasPendingElement());
    EXPECT_EQ(doc.GetUndoManager().GetCount(), 0);
    // The waiting elbow is kept by the document and not by the undo manager, so HasPendingElement
    // is true while slot 0 is still empty.
    EXPECT_EQ(Pending(), "--");
    // Turning it toward +y commits "DT".
    Click(doc.GetFocus() + C3DPoint(0, 400, 0));
    EXPECT_EQ(Steps(), std::vector<std::string>{"DT"});
    // A click on the far straight makes it the head: committed too, so that
    // undo can take the head change back alone.
    Click(C3DPoint(3000, 0, 0));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"DT", "DT"}));
    EXPECT_EQ(host.BeepCount(), 0);
    // Beside everything: the elbow still waiting goes, the step stays pending;
    // a second such click only beeps.
    ASSERT_TRUE(doc.HasPendingElement());
    Click(C3DPoint(0, -3000, 0));
    EXPECT_FALSE(doc.HasPendingElement());
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_EQ(Pending(), "DT");
    // The click beside everything has opened a "DT" without committing it. The count stays at 2,
    // and the next committed change can use the opened step.
    EXPECT_EQ(doc.GetUndoManager().GetCount(), 2);
    Click(C3DPoint(0, -3000, 0));
    EXPECT_EQ(host.BeepCount(), 1);
}

// --- Zoom window ---

TEST_F(EditModes, ZoomWindowTooSmallBeepsAndKeepsTheView)
{
    struct Case {
        const char* name;
        CPoint to;
        bool zooms;
    };
    // The drag starts at (300, 300). Both sides have to be larger than 2: 2 by 100 and 200 by 2
    // are refused although one side is long, while 3 by 3 is enough. The last row ends above the
    // anchor, so the size is taken without its sign.
    const Case cases[] = {
        {"released at the anchor", CPoint(300, 300), false},
        {"two units wide", CPoint(302, 400), false},
        {"two units high", CPoint(500, 302), false},
        {"three units each way", CPoint(303, 297), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that zooms changes both values, so the view is put back before each row. The beeps
        // and steps are read after that and count only the drag.
        doc.SetViewCentre(CPoint(0, 0));
        doc.SetViewExtent(CSize(800, 600));
        const int beeps = host.BeepCount();
        const int steps = doc.GetUndoManager().GetCount();
        Send(CPavinView::ID_ZOOM_WINDOW);
        Mouse(WM_LBUTTONDOWN, CPoint(300, 300), MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, c.to, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, c.to);
        // The mode, the capture and the rubber band are given up in either case, whether the
        // window was accepted or not.
        EXPECT_EQ(doc.GetEditMode(), 0);
        EXPECT_FALSE(view.HasCapture());
        EXPECT_FALSE(view.m_edit.m_bBandDrawn);
        if (c.zooms) {
            EXPECT_LT(doc.GetViewExtent().cx, 800);
            EXPECT_EQ(doc.GetUndoManager().GetCount(), steps + 1);
            EXPECT_EQ(host.BeepCount(), beeps);
        } else {
            // A refused window must leave the extent and centre untouched and must not leave a
            // step that would undo nothing.
            EXPECT_EQ(doc.GetViewExtent().cx, 800);
            EXPECT_EQ(doc.GetViewExtent().cy, 600);
            EXPECT_EQ(doc.GetViewCentre().x, 0);
            EXPECT_EQ(doc.GetUndoManager().GetCount(), steps);
            EXPECT_EQ(host.BeepCount(), beeps + 1);
        }
    }
}

TEST_F(EditModes, PictureRegionExportsTheDeviceRectangleOrTheWholeView)
{
    Send(CPavinView::ID_PICTURE_REGION);
    Mouse(WM_LBUTTONDOWN, CPoint(100, 100), MK_LBUTTON);
    // The drag goes up, from y = 100 to y = 40. The exported rectangle has to come out normalised,
    // with top 40 and bottom 100, or its height would be negative.
    Mouse(WM_MOUSEMOVE, CPoint(250, 40), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, CPoint(250, 40));
    Send(CPavinView::ID_PICTURE_REGION);
    Mouse(WM_LBUTTONDOWN, CPoint(100, 100), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, CPoint(100, 100));
    ASSERT_EQ(view.m_exports.size(), 2u);
    EXPECT_EQ(view.m_exports[0], CRect(100, 40, 250, 100));
    // A click without a move gives an empty rectangle. That is no error here, unlike for the zoom
    // window: the export takes it as the whole view.
    EXPECT_TRUE(view.m_exports[1].IsRectEmpty());
    EXPECT_EQ(doc.GetEditMode(), 0);
    EXPECT_EQ(view.m_edit.m_nDragState, 0);
}

// --- Capture loss ---

TEST_F(EditModes, LosingTheCaptureEndsTheGestureAndCommitsItsStep)
{
    // Gives the rotation an element to be pressed on; pressed beside everything it would be
    // refused and would not take the capture.
    ed.Hang(*ed.start, 4, CDev::typeStraight, 2000);
    struct Case {
        const char* name;
        UINT command;
        std::string committed;
    };
    // A command of 0 marks the label drag, which starts from the select mode without a command. An
    // empty committed text means that the steps are not checked for that row.
    const Case cases[] = {
        {"zoom window", CPavinView::ID_ZOOM_WINDOW, ""},
        {"pan", CPavinView::ID_PAN, "ZP"},
        {"rotate", CPavinView::ID_ROTATE, "ZR"},
        {"label drag", 0, ""},
    };
    CWnd other;
    other.CreateEx(0, L"", L"Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetEditMode(0);
        view.m_edit.m_nSavedMode = 0;
        if (c.command) {
            Send(c.command);
        } else {
            // A label under the mouse in the select mode starts a label drag.
            doc.GetLabels().push_back(std::make_unique<CLabelEx>(CLabel::kindText));
            // The document owns the label and the view only borrows the pointer, which is cleared
            // at the end of the row so that no later press finds the label.
            view.m_pLabel = doc.GetLabels().back().get();
        }
        const int steps = doc.GetUndoManager().GetCount();
        const CPoint on = At(C3DPoint(1000, 0, 0));
        Mouse(WM_LBUTTONDOWN, on, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, CPoint(on.x + 20, on.y + 15), MK_LBUTTON);
        // Without the capture the next call would take nothing away, and the checks after it would
        // pass without testing anything.
        ASSERT_TRUE(view.HasCapture());
        // Taking the capture for another window makes Windows send WM_CAPTURECHANGED to the one
        // that had it. The view gets no button release, so it has to end the gesture on that
        // message alone.
        other.SetCapture();
        EXPECT_EQ(doc.GetEditMode(), 0);
        EXPECT_FALSE(view.m_edit.m_bBandDrawn);
        EXPECT_FALSE(view.m_edit.m_bOutlineDrawn);
        EXPECT_FALSE(view.m_edit.m_bRotationCircle);
        if (!c.committed.empty()) {
            EXPECT_EQ(doc.GetUndoManager().GetCount(), steps + 1);
            // Steps are numbered from 1, so the count is also the number of the newest step.
            EXPECT_EQ(CodeText(doc.GetUndoManager().GetStep(doc.GetUndoManager().GetCount()).m_nCode), c.committed);
        }
        // The capture is still held by the other window and has to be free before the next row
        // presses a button.
        CWnd::ReleaseCapture();
        view.m_pLabel = nullptr;
    }
    // The band and the outline were each drawn as often as erased.
    EXPECT_EQ(view.GetBandCount() % 2, 0);
    // Only draws with flag 2, the drag outline, are counted. An odd number would mean that one
    // outline was left standing on the screen.
    EXPECT_EQ(std::count(view.m_labelDraws.begin(), view.m_labelDraws.end(), 2) % 2, 0);
    other.DestroyWindow();
}

// --- Keys ---

TEST_F(EditModes, ArrowsDoNothingWhilePanningAndLeaveARunNotStartedUnmodified)
{
    // The test adds up on one view: the centre has to be still at 0 after both modes, because the
    // next key is checked against an absolute position.
    for (int mode : {8, 9}) {
        doc.SetEditMode(mode);
        Key(VK_RIGHT);
        EXPECT_EQ(doc.GetViewCentre().x, 0);
    }
    doc.SetEditMode(0);
    Key(VK_RIGHT);
    // 800 units wide, a fifth of it.
    EXPECT_EQ(doc.GetViewCentre().x, -160);
    EXPECT_TRUE(doc.IsModified());
    NewRun();
    doc.SetModifiedFlag(false);
    // The share of the view that an arrow key moves can be set for each direction: 0.5 of the
    // height of 600 gives 300. The x direction above has no setting and uses a fifth.
    app.m_settings[{L"Moves", L"Down"}] = L"0.5";
    Key(VK_DOWN);
    EXPECT_EQ(doc.GetViewCentre().y, 300);
    // The view moves all the same, but while the current run is not started the move does not
    // count as a change of the document.
    EXPECT_FALSE(doc.IsModified());
}

// --- Label toggles ---

TEST_F(EditModes, TheSupportsToggleHidesAndShowsRunInformation)
{
    // A reference to the shared state, so the checks below see each toggle at once without
    // fetching it again.
    CDrawingState& state = CDrawingState::Get();
    // The JTA run's bill shows the automatic unit-weight column while
    // supports are shown.
    const auto weightColumns = [this] {
        // Looks up the columns of the bill anew on every call, because a toggle adds or removes
        // the column.
        const CBillOfMaterials& bill = ed.run->GetBill();
        int count = 0;
        for (int c = 0; c < bill.GetColumnCount(); ++c)
            count += bill.GetColumn(c)->m_nKind == CBillOfMaterials::kindUnitWeight ? 1 : 0;
        return count;
    };
    app.m_settings[{L"Design", L"Support"}] = L"0";
    // The setting was written past the command, so the column has to be brought in line by hand.
    // The first toggle then starts from a known state without it.
    ed.run->GetBill().UpdateWeightColumn();
    ASSERT_EQ(weightColumns(), 0);
    Send(33063);
    EXPECT_EQ(weightColumns(), 1);
    // Switching on writes "2" and switching off writes "0". The run label, its visibility setting,
    // the scene's supports and the weight column have to follow in the same command, or the
    // display and the settings would disagree.
    EXPECT_EQ((app.m_settings[{L"Design", L"Support"}]), L"2");
    EXPECT_EQ((app.m_settings[{L"Label", L"RunVisible"}]), L"True");
    EXPECT_TRUE(state.IsLabelVisible(CLabel::kindRun));
    EXPECT_TRUE(doc.GetScene().GetShowSupports());
    Send(33063);
    EXPECT_EQ(weightColumns(), 0);
    EXPECT_EQ((app.m_settings[{L"Design", L"Support"}]), L"0");
    EXPECT_EQ((app.m_settings[{L"Label", L"RunVisible"}]), L"False");
    EXPECT_FALSE(state.IsLabelVisible(CLabel::kindRun));
    // Any value but 0 counts as on.
    app.m_settings[{L"Design", L"Support"}] = L"1";
    Send(33063);
    EXPECT_EQ((app.m_settings[{L"Design", L"Support"}]), L"0");
    // A plain toggle flips its kind and writes it.
    Send(32995);
    EXPECT_FALSE(state.IsLabelVisible(CLabel::kindDim));
    EXPECT_EQ((app.m_settings[{L"Label", L"DimVisible"}]), L"False");
}

// --- Tap-off drags ---

struct TapOffDrag : EditModes {
    // The document's run owns the unit, and the straight owns the target box. Both are plain
    // pointers, filled by the constructor for the tests to compare with.
    CDev* unit = nullptr;
    CBox* target = nullptr;

    TapOffDrag()
    {
        // The unit hangs on a side port of the straight. The straight's own body is the drop
        // target, and the unit is selected because the drag acts on the selection.
        CDev& straight = ed.Hang(*ed.start, 4, CDev::typeStraight, 2000);
        target = straight.GetBox(CDev::kBodySlot);
        unit = &ed.Hang(straight, 2, CDev::typeTapOff, 300);
        CDev::SelectBox(unit, 1, unit->GetBox(CDev::kBodySlot));
        // Tap-off units are moved on calculated runs: the tap-off command
        // that ends the drag is offered only there.
        ed.run->m_nState = 2;
        // Pressed on the unit, dragged: mode 15 with the unit's class.
        doc.SetEditMode(edit_mode::kTapOff);
        view.m_edit.m_nTapOffClass = -3;
        // The mode is set without a press, so the capture that a real drag would hold is taken by
        // hand. The tests then check that the release gives it back.
        view.SetCapture();
    }
    void DropOn(CBox* box, UINT flags)
    {
        // Leaves the state as the last mouse move would have: 1 with a box and a face when a
        // target was found, 0 when there was none. The release works from these fields, so the
        // face it passes on is the 5 set here.
        view.m_edit.m_nDragState = box ? 1 : 0;
        view.m_edit.m_pMeasureBox1 = box;
        view.m_edit.m_nMeasureFace1 = 5;
        Mouse(WM_LBUTTONUP, CPoint(400, 300), flags);
    }
};

TEST_F(TapOffDrag, CtrlCopiesAndRecomputesTheWeight)
{
    DropOn(target, MK_CONTROL);
    ASSERT_EQ(view.m_tapOffMoves.size(), 1u);
    // Ctrl is passed on as a negative face: 5 becomes -5 and asks for a copy. Only a copy adds a
    // unit, so only then is the weight worked out again, and the step is "TC" instead of "TM".
    EXPECT_EQ(view.m_tapOffMoves[0].face, -5);
    EXPECT_EQ(view.m_tapOffMoves[0].unit, unit);
    EXPECT_EQ(view.m_nWeights, 1);
    EXPECT_EQ(Steps(), std::vector<std::string>{"TC"});
    EXPECT_EQ(doc.GetEditMode(), 0);
    EXPECT_FALSE(view.HasCapture());
}

TEST_F(TapOffDrag, WithoutCtrlItMoves)
{
    DropOn(target, 0);
    ASSERT_EQ(view.m_tapOffMoves.size(), 1u);
    EXPECT_EQ(view.m_tapOffMoves[0].face, 5);
    EXPECT_EQ(view.m_nWeights, 0);
    EXPECT_EQ(Steps(), std::vector<std::string>{"TM"});
}

TEST_F(TapOffDrag, ARefusedMoveLeavesNoStep)
{
    // The refusal comes from the move itself, after a target was found. The step must then not be
    // committed, but the drag still ends in the select mode.
    view.m_bTapOffAnswer = false;
    DropOn(target, 0);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(doc.GetEditMode(), 0);
}

TEST_F(TapOffDrag, ReleasedOverNothingLeavesTheModeAndTheUnit)
{
    // Ctrl is held on purpose: even as a copy, a drop without a target must not reach the move at
    // all.
    DropOn(nullptr, MK_CONTROL);
    EXPECT_TRUE(view.m_tapOffMoves.empty());
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(doc.GetEditMode(), 0);
    EXPECT_FALSE(view.HasCapture());
}

// --- Measuring ---

TEST(MeasuredEnds, BoxSlotsAboveFifteenCountOneHigherAndOtherBoxesKeepTheirKind)
{
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc ed;
    CDev& element = *ed.start;
    // Slot 17 lies above 15 and is stored as 17 + 1 = 18. The number 16 is left free for a box
    // that is not in one of the element's slots.
    CBox& high = element.CreateBox(17);
    CBox loose;
    loose.m_pOwner = &element;
    // The box only points at its owner and was never put into a slot. Its kind sits from bit 28 of
    // the face flags upward.
    loose.m_nFaceFlags = 7u << 28;
    CBox plain;
    plain.m_pOwner = &element;
    plain.m_nFaceFlags = 4u << 28;
    CLabelEx label(CLabel::kindDist);
    // A pattern in the low byte that shows whether SetEnd disturbs bits that are not its own.
    label.m_nOpaque = 0x5A;
    CMeasureMode::SetEnd(label, 0, C3DPoint(1, 2, 3), element.GetBox(CDev::kBodySlot), 9);
    CMeasureMode::SetEnd(label, 1, C3DPoint(4, 5, 6), &high, 2);
    EXPECT_EQ(label.m_nEndBox[0], CDev::kBodySlot);
    EXPECT_EQ(label.m_nEndBox[1], 18);
    EXPECT_EQ(label.m_pEnd[1], &element);
    EXPECT_EQ(label.m_nEndPoint[0], 9);
    EXPECT_EQ(label.m_ptAnchor[1], C3DPoint(4, 5, 6));
    CMeasureMode::SetEnd(label, 0, C3DPoint(), &plain, 0);
    CMeasureMode::SetEnd(label, 1, C3DPoint(), &loose, 0);
    EXPECT_EQ(label.m_nEndBox[0], 16);
    EXPECT_EQ(label.m_nEndBox[1], 16);
    // Both boxes without a slot are stored as 16. Kind 7 at the second end is kept from bit 16 on,
    // kind 4 at the first end adds nothing, and the low byte survives: 0x5A + 0x70000 = 0x7005A.
    EXPECT_EQ(label.m_nOpaque, 0x5Au | (7u << 16));
}

TEST_F(EditModes, TwoMeasuredPointsGiveADistanceLabel)
{
    Send(CPavinView::ID_MEASURE);
    // Starting to measure shows the distance labels, because a new one would otherwise be added
    // out of sight.
    EXPECT_TRUE(CDrawingState::Get().IsLabelVisible(CLabel::kindDist));
    // The mouse away from everything finds no point.
    view.m_edit.m_nDragState = 1;
    // State 1 means that a first point is found under the mouse. Moving where there is none has to
    // drop it to 0, or a click would keep a point that is no longer there.
    Mouse(WM_MOUSEMOVE, At(C3DPoint(0, -3000, 0)));
    EXPECT_EQ(view.m_edit.m_nDragState, 0);
    // A first point under the mouse (the start element's body): a click keeps it.
    view.m_edit.m_nDragState = 1;
    view.m_edit.m_ptMeasure1 = C3DPoint();
    view.m_edit.m_pMeasureBox1 = ed.start->GetBox(CDev::kBodySlot);
    Mouse(WM_LBUTTONDOWN, CPoint(400, 300), MK_LBUTTON);
    // State 2 means that the first point is kept and the second is being looked for. State 3, set
    // below, means that the second one is found too, and the next press finishes the label.
    ASSERT_EQ(view.m_edit.m_nDragState, 2);
    // A second point is set as the mouse gives it.
    view.m_edit.m_ptMeasure2 = C3DPoint(0, 500, 0);
    // On a box too: a distance without both ends leaves at the next paint.
    view.m_edit.m_pMeasureBox2 = ed.start->GetBox(CDev::kBodySlot);
    view.m_edit.m_nDragState = 3;
    view.m_nEditAnswer = 1;
    Mouse(WM_LBUTTONDOWN, CPoint(400, 300), MK_LBUTTON);
    // The paints also keep the automatic labels: count the distances.
    const auto distances = [&] {
        // Collects the labels afresh on each call, since paints may add others to the document's
        // list in between.
        std::vector<CLabel*> found;
        for (auto& l : doc.GetLabels())
            if (l->m_nKind == CLabel::kindDist)
                found.push_back(l.get());
        return found;
    };
    ASSERT_EQ(distances().size(), 1u);
    auto* label = dynamic_cast<CLabelEx*>(distances().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_nKind, CLabel::kindDist);
    // The label keeps the element at its first end and not just the point. Its owner is the
    // document, because a distance can join two elements and belongs to neither of them.
    EXPECT_EQ(label->m_pEnd[0], ed.start);
    EXPECT_EQ(label->m_ptAnchor[1], C3DPoint(0, 500, 0));
    EXPECT_TRUE(std::holds_alternative<CPavinDoc*>(label->m_owner));
    EXPECT_EQ(Steps(), std::vector<std::string>{"3N"});
    EXPECT_EQ(doc.GetEditMode(), 0);
    // A cancelled dialog leaves no label and no step.
    Send(CPavinView::ID_MEASURE);
    // Jumps straight to the state before the last press; the points and boxes are still those of
    // the first measurement. Only the answer 0 differs, so the missing label is the work of the
    // cancelled dialog.
    view.m_edit.m_nDragState = 3;
    view.m_nEditAnswer = 0;
    Mouse(WM_LBUTTONDOWN, CPoint(400, 300), MK_LBUTTON);
    EXPECT_EQ(distances().size(), 1u);
    EXPECT_EQ(Steps(), std::vector<std::string>{"3N"});
}

// --- Double clicks ---

TEST_F(EditModes, DoubleClickShowsThePropertyWindowWithTheElement)
{
    Mouse(WM_LBUTTONDBLCLK, At(C3DPoint()), MK_LBUTTON);
    EXPECT_EQ(view.m_nPropertyShows, 1);
    EXPECT_EQ(CDevSelection::Element(), ed.start);
    // The right double click closes the window and then shows it again, so the count of shows goes
    // up to 2 along with the one close.
    Mouse(WM_RBUTTONDBLCLK, At(C3DPoint()), MK_RBUTTON);
    EXPECT_EQ(view.m_nPropertyCloses, 1);
    EXPECT_EQ(view.m_nPropertyShows, 2);
    // Only the select mode opens it.
    doc.SetEditMode(1);
    Mouse(WM_LBUTTONDBLCLK, At(C3DPoint()), MK_LBUTTON);
    EXPECT_EQ(view.m_nPropertyShows, 2);
}

// --- Tap-off units flagged out of limits ---

TEST_F(EditModes, TheOutOfLimitsFlagOutlivesZoomPanAndTurnButNotTheOtherModes)
{
    CDev& unit = qlm::test::AddSide(*ed.run, CDev::typeTapOff, L"UNIT");
    // 0x2000 is the flag. The 0x0004 beside it is there to show that clearing the flag leaves the
    // other bits alone: 0x2004 becomes 0x0004.
    unit.m_nLength = 0x2000 | 0x0004;
    Send(CPavinView::ID_PAN);
    ASSERT_EQ(doc.GetEditMode(), edit_mode::kPan);
    EXPECT_EQ(unit.m_nLength, 0x2004);
    Send(CPavinView::ID_ROTATE);
    EXPECT_EQ(unit.m_nLength, 0x2004);
    Send(CPavinView::ID_MODE_SELECT);
    EXPECT_EQ(unit.m_nLength, 0x0004) << "only the flag goes";
    // Dropping the flag belongs to the display and not to the design, so it must not make the
    // document ask to be saved.
    EXPECT_FALSE(doc.IsModified());
    // Set again because the select command has just cleared it, and the extend command needs
    // something to clear.
    unit.m_nLength = 0x2004;
    Send(CPavinView::ID_MODE_EXTEND);
    EXPECT_EQ(unit.m_nLength, 0x0004);
}

} // namespace

// --- the view's picture export ---

TEST(ViewExportNames, ProposedNamesAndTheDocumentsNamingPattern)
{
    // The extension is removed once and in either case of letters, so "Hall.run.run" keeps one
    // ".run". Some presets add a suffix, such as 9 with "btm", and others like 4 or a negative
    // number add none. A drawing gets ".dxf" and no suffix, even with preset 9.
    struct Name {
        const wchar_t* title;
        const wchar_t* subject;
        int preset;
        bool drawing;
        const wchar_t* expected;
    } names[] = {
        {L"PROJ.run", L"B", -1, false, L"PROJ - B"},   {L"PROJ.RUN", L"B", 9, false, L"PROJ - B - btm"},
        {L"PROJ.run", L"B", 2, false, L"PROJ - B - 3d3"}, {L"PROJ.run", L"B", 13, false, L"PROJ - B - bck"},
        {L"PROJ.run", L"B", 4, false, L"PROJ - B"},    {L"PROJ.run", L"B", 9, true, L"PROJ - B.dxf"},
        {L"Hall.run.run", L"x", -2, false, L"Hall.run - x"},
    };
    for (const Name& n : names)
        EXPECT_EQ(view_export::ProposedName(n.title, n.subject, n.preset, n.drawing), n.expected);
    // The nine characters that Windows does not allow in a file name each become an underscore.
    EXPECT_EQ(view_export::FileNameText(L"A/B\\C:D*E?F\"G<H>I|J"), L"A_B_C_D_E_F_G_H_I_J");

    // A name follows the document when it lies in the same folder and begins with the document's
    // name in any case of letters, followed by the end, the extension or " -". The blank after the
    // dash is not required, but "PROJX" and "PROJ _ B" do not count.
    struct Path {
        const wchar_t* chosen;
        bool follows;
    } paths[] = {
        {L"/d/PROJ - B.jpg", true}, {L"/d/proj - x.BMP", true}, {L"/d/PROJ.jpg", true},  {L"/d/PROJ -B", true},
        {L"/d/PROJX.jpg", false},   {L"/e/PROJ - B.jpg", false}, {L"/d/PRO.jpg", false}, {L"/d/PROJ _ B.jpg", false},
    };
    for (const Path& p : paths)
        EXPECT_EQ(view_export::FollowsDocumentName(L"/d/PROJ.run", p.chosen), p.follows)
            << std::filesystem::path(p.chosen).string();
    // A document that was never saved has no name to follow, so no chosen path can match.
    EXPECT_FALSE(view_export::FollowsDocumentName(L"", L"/d/PROJ - B.jpg"));
}

struct ViewExport : EditModes {
    std::filesystem::path Folder() const { return dir.Path() / "out"; }
    void SaveAs(const char* name)
    {
        std::filesystem::create_directories(Folder());
        // Only the path is given to the document; no document file is written. The folder has to
        // exist because the pictures are written into it.
        doc.SetPathName((Folder() / name).wstring(), false);
    }
};

TEST_F(ViewExport, ThePictureOfTheWholeViewIsABmpWithAWhiteFrame)
{
    SaveAs("PROJ.run");
    // The slash cannot be part of a file name. The proposed name below has "B_1" instead, while
    // the run and its tab keep "B/1".
    ed.run->SetProp(L"Name", L"B/1");
    bom.AddGrid(*ed.run, L"B/1", 0); // the run's tab is shown
    EXPECT_EQ(doc.ProposeViewExportName(false), L"PROJ - B_1");
    const std::filesystem::path picture = Folder() / "PROJ - B_1.bmp";
    host.Prompts().AnswerFileDialog(picture.wstring());
    CViewExport(doc).Export(CRect(), false);
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty()) << "a name of the document's pattern is taken at once";
    std::ifstream in(picture, std::ios::binary);
    // The extra parentheses around the first iterator keep this a variable; without them the line
    // would declare a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = CBmpCodec::ReadFile(bytes);
    ASSERT_TRUE(image.has_value());
    // The client area and one more row and column; a white border.
    EXPECT_EQ(image->Width(), 801);
    EXPECT_EQ(image->Height(), 601);
    EXPECT_EQ(image->GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(image->GetPixel(800, 300), RGB(255, 255, 255));
}

TEST_F(ViewExport, ANameOutsideThePatternIsAskedAboutAndARegionIsCut)
{
    SaveAs("PROJ.run");
    const std::filesystem::path elsewhere = Folder() / "other.bmp";
    // Cancelled question: the dialog comes back; cancelled there: nothing.
    host.Prompts().AnswerFileDialog(elsewhere.wstring());
    host.Prompts().AnswerMessageBox(IDCANCEL);
    // The three answers are used in this order: the file dialog gives a name outside the pattern,
    // the question about it is cancelled, and the dialog that comes back is cancelled as well. One
    // message box is therefore all that appears.
    host.Prompts().CancelFileDialog();
    CViewExport(doc).Export(CRect(), false);
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    // Accepted: the region's picture, its corners given either way round.
    host.Prompts().AnswerFileDialog(elsewhere.wstring());
    host.Prompts().AnswerMessageBox(IDOK);
    CViewExport(doc).Export(CRect(110, 60, 10, 10), false);
    std::ifstream in(elsewhere, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = CBmpCodec::ReadFile(bytes);
    ASSERT_TRUE(image.has_value());
    // The corners count as part of the picture: 110 - 10 + 1 = 101 wide and 60 - 10 + 1 = 51 high.
    EXPECT_EQ(image->Width(), 101);
    EXPECT_EQ(image->Height(), 51);

    // A region dragged past the window's edge keeps its size; what lies
    // outside the view is white.
    const std::filesystem::path past = Folder() / "PROJ - past.bmp";
    host.Prompts().AnswerFileDialog(past.wstring());
    CViewExport(doc).Export(CRect(700, 500, 899, 699), false);
    std::ifstream pastIn(past, std::ios::binary);
    const auto pastImage =
        CBmpCodec::ReadFile(std::string((std::istreambuf_iterator<char>(pastIn)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(pastImage.has_value());
    EXPECT_EQ(pastImage->Width(), 200);
    EXPECT_EQ(pastImage->Height(), 200);
    // Point (150, 150) of the picture is (850, 650) of the client area, which ends at 800 by 600.
    // The size is still 899 - 700 + 1 = 200.
    EXPECT_EQ(pastImage->GetPixel(150, 150), RGB(255, 255, 255));
}

TEST_F(ViewExport, PicturesBesideTheDocumentAreListedWithTheirRuns)
{
    EXPECT_EQ(doc.ListPictureFiles(0, 0), L"0") << "no file yet";
    SaveAs("PROJ.run");
    ed.run->SetProp(L"Name", L"B");
    // Five of these are listed. "PROJX.jpg" has another name in front, and the .txt and .run files
    // are not pictures. The contents do not matter, since only names are looked at.
    for (const char* name : {"PROJ - B.jpg", "PROJ - B - 2.BMP", "PROJ.jpg", "PROJX.jpg", "PROJ - C.jpg", "PROJ - B.txt",
                             "PROJ.run", "PROJ - BB.jpg"})
        std::ofstream(Folder() / name) << "x";
    EXPECT_EQ(doc.ListPictureFiles(0, 0), L"5");
    const int run = doc.GetRunCount(); // the document's only run, named B
    // The first number picks an entry, counted from 1, and the second a run. The list is sorted by
    // name: a blank comes before a dot, so "PROJ - B - 2.BMP" stands before "PROJ - B.jpg". An
    // entry past the last gives an empty text.
    EXPECT_EQ(doc.ListPictureFiles(1, run), (Folder() / "PROJ - B - 2.BMP").wstring());
    EXPECT_EQ(doc.ListPictureFiles(2, run), (Folder() / "PROJ - B.jpg").wstring());
    EXPECT_EQ(doc.ListPictureFiles(3, run), L"");
    EXPECT_EQ(doc.ListPictureFiles(1, 0), (Folder() / "PROJ - BB.jpg").wstring()) << "B does not begin BB's name";
    EXPECT_EQ(doc.ListPictureFiles(2, 0), (Folder() / "PROJ - C.jpg").wstring()) << "no run of that name";
    // With -1 the number counts through the whole list. "PROJ.jpg" is the fifth and last, because
    // its dot sorts after the blank in the other four names.
    EXPECT_EQ(doc.ListPictureFiles(5, -1), (Folder() / "PROJ.jpg").wstring());
    // -2 deletes the pictures and keeps the list.
    EXPECT_EQ(doc.ListPictureFiles(-2, 0), L"5");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "PROJ - B.jpg"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "PROJX.jpg"));
    // The file is gone, but its path is still returned: the list is not read again after deleting,
    // so the numbers a caller holds stay valid.
    EXPECT_EQ(doc.ListPictureFiles(1, run), (Folder() / "PROJ - B - 2.BMP").wstring());
}
