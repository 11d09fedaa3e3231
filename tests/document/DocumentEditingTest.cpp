// Editing the design document with the mouse: picking the front-most box,
// selecting, the element tools with their undo steps, deleting the
// selection and the pending elbow lying straight.

#include "bom/CBOMGrid.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "platform/core/FrameworkIds.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "runs/TapOffMarks.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/EditingDoc.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using namespace qlm::test;

// Common ground for the editing tests: a document with one started run, reached through short
// references. These are bound to parts of ed, so ed must be declared before them. The host and the
// app come first and are therefore destroyed after the document.
struct EditingFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc ed;
    CPavinDoc& doc = ed.doc;
    CRun& run = *ed.run;
    CDev& start = *ed.start;

    // The selection and the tap-off marks are kept outside the document. The destructor body runs
    // before the members go, so they are dropped while the elements still exist and do not reach
    // the next test.
    ~EditingFixture() override
    {
        CDevSelection::Clear();
        ClearTapOffMarks(nullptr, 0);
    }
    // Turns a design point into the view point that the mouse tools expect.
    CPoint At(const C3DPoint& point) const { return ed.ViewOf(point); }
};

// --- Picking and selecting ---

TEST_F(EditingFixture, OnlyTheFrontMostBoxCounts)
{
    // A run waiting for its start, its marker on the line of sight through a
    // point of a link, in front of the link or behind it (seen at an angle).
    struct Case {
        // Distance of the waiting run's marker from the link point along the view direction,
        // positive towards the viewer.
        double toViewer;
        int result;
    };
    // At 3000 the marker covers the link and the click yields 0. At -3000 the link is in front and
    // is selected.
    for (const Case& c : {Case{3000, 0}, Case{-3000, 1}}) {
        CEditingDoc other;
        CDev& down = other.Hang(*other.start, 4, CDev::typeStraight, 2000);
        other.doc.GetScene().SetRotation(330, 315, 0, false, false);
        const C3DPoint onLink(1000, 0, 0);
        // Moving the focus along the view direction keeps it on the same view point as onLink, so
        // one click meets both the marker and the link and only depth decides.
        other.doc.SetFocus(onLink + other.doc.GetScene().GetViewDirection() * c.toViewer);
        other.doc.NewRun();
        // The waiting run is made non-current again, which lets the check below show that a click
        // on its marker does not switch runs.
        other.doc.SetCurrentRun(other.run);
        other.doc.RebuildRuns();
        const CPoint point = other.ViewOf(onLink);
        EXPECT_EQ(other.doc.SelectAt(point.x, point.y, 0), c.result) << c.toViewer;
        // A covered link is not selected in place of the marker: the front box ends the search
        // even when it gives no selection.
        EXPECT_EQ(CDevSelection::Element(), c.result ? &down : nullptr);
        EXPECT_EQ(other.doc.GetCurrentRun(), other.run);
        // The selected element belongs to the document of this pass, which is destroyed at the
        // closing brace.
        CDevSelection::Clear();
    }
}

TEST_F(EditingFixture, AClickOnAnotherStartedRunMakesItCurrent)
{
    ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& otherStart = ed.AddStartedRun(C3DPoint(0, 3000, 0));
    CDev& otherStraight = ed.Hang(otherStart, 4, CDev::typeStraight, 1000);
    const CPoint point = At(otherStraight.m_ptPos);
    // The click returns 1 for the change of run alone. No element is selected by it, so picking
    // one in the other run takes a further click.
    EXPECT_EQ(doc.SelectAt(point.x, point.y, 0), 1);
    EXPECT_EQ(doc.GetCurrentRun(), otherStart.m_pRun);
    EXPECT_EQ(CDevSelection::Element(), nullptr);
    // A click on nothing selects nothing.
    EXPECT_EQ(doc.SelectAt(-5000, -5000, 0), 0);
}

TEST_F(EditingFixture, ShiftClickOnATapOffUnitKeepsTheOtherMarks)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    // Builds a tap-off unit on the straight by hand: the host is set directly, and a body box of
    // its own is placed at x and height 300 and added to the scene so that a click can find it.
    auto unit = [&](double x) -> CDev& {
        CDev& dev = AddSide(run, CDev::typeTapOff, L"TAP");
        dev.m_pHost = &straight;
        dev.CreateBox(CDev::kBodySlot).Set(C3DPoint(x, 0, 300), 100, 100, 100);
        doc.AddToScene(dev.GetBox(CDev::kBodySlot));
        return dev;
    };
    CDev& marked = unit(800);
    CDev& clicked = unit(1200);
    struct Case {
        UINT flags;
        const CDev* target;
        int markAfter;
    };
    // The mark on the other unit survives only when Shift (flag 4) is down and the target is
    // itself a tap-off unit. A plain click on a unit, or a Shift click on the straight, takes it
    // back to 0.
    for (const Case& c : {Case{4, &clicked, 2}, Case{0, &clicked, 0}, Case{4, &straight, 0}}) {
        CDevSelection::Clear();
        ClearTapOffMarks(nullptr, 0);
        // The cases share their elements, so what the pass before left on the clicked unit is
        // reset by hand. Then marked is handed over as the unit that carries the mark.
        clicked.GetBox(CDev::kBodySlot)->m_bHighlight = 0;
        ClearTapOffMarks(&marked, 0);
        // The click at (1200, 0, 0) meets the unit above the link, while x 1800 is clear of both
        // units and reaches the straight itself.
        const CPoint point = At(c.target == &straight ? C3DPoint(1800, 0, 0) : C3DPoint(1200, 0, 0));
        EXPECT_EQ(doc.SelectAt(point.x, point.y, c.flags), 1);
        EXPECT_EQ(CDevSelection::Element(), c.target);
        EXPECT_EQ(marked.GetBox(CDev::kBodySlot)->m_bHighlight, c.markAfter) << c.flags;
    }
}

TEST_F(EditingFixture, TheSelectionShowsItsBillOfMaterialsRow)
{
    DesignViews views;
    views.Attach(doc);
    doc.AddBomTab(run, L"A", 1);
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    CDev& kit = ed.Hang(straight, 4, CDev::typeKit, 200);
    ed.Hang(kit, 4, CDev::typeStraight, 1000);
    const int row = run.GetBill().FindRow(L"KIT");
    // Rows of the bill count from 1. Without a real row here the comparisons with -1 further down
    // would prove nothing.
    ASSERT_GT(row, 0);

    ASSERT_EQ(CDev::SelectBox(&kit, 1, kit.GetBox(CDev::kBodySlot)), 1);
    EXPECT_EQ(views.bom.m_pSelectedRun, &run);
    EXPECT_EQ(views.bom.m_nSelectedRow, row);
    // A link of a run that is not calculated shows no row.
    ASSERT_EQ(CDev::SelectBox(&kit, 0, nullptr), 1);
    // Dropping the selection also resets the row in the grid, so the next check starts from no
    // row.
    EXPECT_EQ(views.bom.m_nSelectedRow, -1);
    ASSERT_EQ(CDev::SelectBox(&kit, 1, kit.GetBox(0)), 1);
    EXPECT_EQ(views.bom.m_nSelectedRow, -1);
    // On the project tab the project grid answers.
    CDev::SelectBox(&kit, 0, nullptr);
    views.bom.SelectTab(0);
    ASSERT_EQ(CDev::SelectBox(&kit, 1, kit.GetBox(CDev::kBodySlot)), 1);
    EXPECT_EQ(views.bom.m_pSelectedRun, nullptr);
    // The views are local and go before the fixture's destructor runs, so the selection is dropped
    // while they are still attached.
    CDev::SelectBox(&kit, 0, nullptr);
}

// --- Tools ---

TEST_F(EditingFixture, TurningOutsideTheAllowedDirectionsFails)
{
    CDev& elbow = ed.Hang(start, 4, CDev::typeElbow, 1000);
    CDev& child = ed.Hang(elbow, 2, CDev::typeStraight, 500);
    doc.SetEditMode(3);
    ed.MakeHead(elbow);
    // Each bit of the mask allows one direction. The child hangs towards +y at port 2 and the
    // target lies towards -y, so mask 1 must refuse the turn and mask 8, bit 3, lets it through to
    // port 3.
    doc.SetAllowedDirections(1); // +x only
    const CPoint down = At(C3DPoint(1000, -400, 0));
    EXPECT_EQ(doc.TurnToward(down.x, down.y), 0);
    // A refused turn must leave both the link and the child's position as they were.
    EXPECT_EQ(elbow.m_pNeighbour[2], &child);
    EXPECT_EQ(child.m_ptPos, C3DPoint(1000, 500, 0));
    doc.SetAllowedDirections(8);
    EXPECT_EQ(doc.TurnToward(down.x, down.y), 1);
    EXPECT_EQ(elbow.m_pNeighbour[3], &child);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(EditingFixture, MakeHeadRemovesThePendingElbowEvenOnAMiss)
{
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 2000);
    const CPoint link = At(C3DPoint(800, 0, 0));
    // The pending elbow splits the link at 800, which leaves 2000 - 800 = 1200 for the straight
    // behind it.
    ASSERT_EQ(doc.InsertType11At(link.x, link.y), 1);
    CDev* pending = run.GetCurrentElement();
    ASSERT_EQ(pending->m_nType, CDev::typeElbowStraight);
    EXPECT_TRUE(doc.HasPendingElement());
    EXPECT_EQ(straight.m_nLength, 1200);

    // The point hits nothing, yet the result is 1 because the pending elbow was removed. The
    // straight is joined to the start again and gets its 2000 back. A hit that makes a head
    // returns 2.
    EXPECT_EQ(doc.MakeHeadAt(-5000, -5000), 1);
    EXPECT_FALSE(doc.HasPendingElement());
    EXPECT_EQ(start.m_pNeighbour[4], &straight);
    EXPECT_EQ(straight.m_nLength, 2000);
    EXPECT_EQ(run.GetElements().size(), 2u);

    const CPoint body = At(straight.m_ptPos);
    EXPECT_EQ(doc.MakeHeadAt(body.x, body.y), 2);
    EXPECT_EQ(run.GetCurrentElement(), &straight);
    EXPECT_EQ(doc.GetFocus(), straight.m_ptPos);
}

TEST_F(EditingFixture, DeletingAsksAndMayBeCancelledOrRefused)
{
    // The prompt's text is looked up by this number in the app's strings, so the test can
    // recognise it in the recorded message box.
    app.m_strings[31464] = L"Delete?";
    CDev& straight = ed.Hang(start, 4, CDev::typeStraight, 1000);
    CDev& last = ed.Hang(straight, 4, CDev::typeStraight, 1000);
    ASSERT_EQ(CDev::SelectBox(&straight, 1, straight.GetBox(CDev::kBodySlot)), 1);
    // Building the run may have marked the document modified. Clearing the flag here makes the
    // check after the cancel meaningful.
    doc.SetModifiedFlag(false);

    // The answer is set up before the call because the message box opens and closes inside
    // DeleteSelection.
    host.Prompts().AnswerMessageBox(IDCANCEL);
    // A cancelled deletion still returns 1, so the result does not tell whether elements went. The
    // element count, the highlights and the modified flag do.
    EXPECT_EQ(doc.DeleteSelection(), 1);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, L"Delete?");
    EXPECT_EQ(run.GetElements().size(), 3u);
    EXPECT_EQ(last.GetBox(CDev::kBodySlot)->m_bHighlight, 0);
    EXPECT_EQ(straight.GetBox(CDev::kBodySlot)->m_bHighlight, 1);
    EXPECT_FALSE(doc.IsModified());

    // The start element without parent cannot go.
    CDev::SelectBox(&straight, 0, nullptr);
    ASSERT_EQ(CDev::SelectBox(&start, 1, start.GetBox(CDev::kBodySlot)), 1);
    host.Prompts().AnswerMessageBox(IDOK);
    // A refusal, unlike a cancel, returns 0 and beeps, and it keeps the selection.
    EXPECT_EQ(doc.DeleteSelection(), 0);
    EXPECT_EQ(host.BeepCount(), 1);
    EXPECT_EQ(CDevSelection::Element(), &start);
    EXPECT_EQ(run.GetElements().size(), 3u);

    CDev::SelectBox(&start, 0, nullptr);
    ASSERT_EQ(CDev::SelectBox(&straight, 1, straight.GetBox(CDev::kBodySlot)), 1);
    host.Prompts().AnswerMessageBox(IDOK);
    EXPECT_EQ(doc.DeleteSelection(), 1);
    // Deleting the straight takes the element hanging from it as well, so three elements become
    // one.
    EXPECT_EQ(run.GetElements().size(), 1u);
    EXPECT_EQ(CDevSelection::Element(), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(host.BeepCount(), 1);
}

// --- Undo and saving ---

struct UndoEditingFixture : EditingFixture {
    TempDir dir;

    UndoEditingFixture()
    {
        // The folder is created before the app's data directory names it, so the undo tests start
        // with a directory that exists.
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
    }
};

TEST_F(UndoEditingFixture, EachToolUndoneGivesTheFileBack)
{
    struct Case {
        const char* code;
        int mode;
        C3DPoint point;
        int (CPavinDoc::*tool)(int, int);
    };
    // The points suit a link from x 0 to 2000: 3000 lies beyond its end for extending, 700 lies on
    // it for the insertions, and 2000 is the straight's own position.
    const Case cases[] = {
        {"DV", 1, C3DPoint(3000, 0, 0), &CPavinDoc::ExtendRunAt},
        {"DA", 2, C3DPoint(700, 0, 0), &CPavinDoc::InsertType8At},
        {"DT", 3, C3DPoint(2000, 0, 0), &CPavinDoc::MakeHeadAt},
        {"DE", 4, C3DPoint(2000, 0, 0), &CPavinDoc::MakeRunStartAt},
        {"DP", 5, C3DPoint(700, 0, 0), &CPavinDoc::InsertType7At},
        {"DJ", 6, C3DPoint(700, 0, 0), &CPavinDoc::InsertType9At},
    };
    for (const Case& c : cases) {
        // A catalogue code that no range knows: the run read back from a
        // snapshot is a plain run keeping the code.
        CEditingDoc other(L"TST");
        DesignViews views;
        views.Attach(other.doc);
        other.Hang(*other.start, 4, CDev::typeStraight, 2000);
        CUndoManager& undo = other.doc.GetUndoManager();
        // The design as a snapshot brings it back, the one that the edit's
        // undo is compared with.
        ASSERT_EQ(undo.Snapshot(UndoCode('D', 'D'), true, false), 1);
        ASSERT_EQ(undo.Commit(0), 1);
        ASSERT_EQ(undo.Undo(), 1);
        // The undo has read the design back, so the run and its elements are fetched anew here.
        // Pointers taken while building the run must not be used from this point on.
        CRun& run = *other.doc.GetCurrentRun();
        CDev* head = run.GetOrigin();
        ASSERT_NE(head, nullptr);
        // Extending needs the end of the run as head, so mode 1 moves from the origin to the
        // straight at port 4. The other tools work with the origin as head.
        if (c.mode == 1)
            head = head->m_pNeighbour[4];
        other.MakeHead(*head);
        other.doc.SetEditMode(c.mode);
        // Taken after the head and the mode are set, so that a difference in the bytes can come
        // only from the tool.
        const std::string before = StoreDocument(other.doc);
        ASSERT_EQ(undo.Snapshot(UndoCode(c.code[0], c.code[1]), true, false), 1) << c.code;
        const CPoint point = other.ViewOf(c.point);
        // A tool that did nothing would make the undo check pass by itself. This result and the
        // byte comparison after the commit rule that out.
        ASSERT_NE((other.doc.*c.tool)(point.x, point.y), 0) << c.code;
        ASSERT_EQ(undo.Commit(0), 1) << c.code;
        EXPECT_NE(StoreDocument(other.doc), before) << c.code;
        ASSERT_EQ(undo.Undo(), 1) << c.code;
        EXPECT_EQ(StoreDocument(other.doc), before) << c.code;
    }
}

TEST_F(UndoEditingFixture, ASaveLeavesThePendingElbowOutAndASnapshotKeepsIt)
{
    ed.Hang(start, 4, CDev::typeStraight, 2000);
    const CPoint link = At(C3DPoint(800, 0, 0));
    ASSERT_EQ(doc.InsertType11At(link.x, link.y), 1);
    ASSERT_TRUE(doc.HasPendingElement());
    // The types of the elements of the design read back from the bytes.
    auto typesRead = [this](const std::string& bytes) {
        CPavinDoc read;
        LoadDocument(read, bytes);
        std::vector<int> types;
        for (const auto& dev : read.GetRun(0)->GetElements())
            types.push_back(dev->m_nType);
        std::sort(types.begin(), types.end());
        return types;
    };

    // The flag makes the store keep the pending elbow. It has to be off again before the plain
    // save below, which would otherwise keep the elbow too.
    doc.SetWritingSnapshot(true);
    const std::string snapshot = StoreDocument(doc);
    doc.SetWritingSnapshot(false);
    EXPECT_TRUE(doc.HasPendingElement());
    EXPECT_EQ(typesRead(snapshot), (std::vector<int>{0, 1, CDev::typeElbowStraight}));

    // A plain save removes the pending elbow from the open document as well as from the bytes, and
    // the link is whole again at 2000. That is why the snapshot has to be taken first.
    const std::string saved = StoreDocument(doc);
    EXPECT_FALSE(doc.HasPendingElement());
    EXPECT_EQ(typesRead(saved), (std::vector<int>{0, 1}));
    EXPECT_EQ(start.m_pNeighbour[4]->m_nLength, 2000);
}

} // namespace
