// The automatic labels a paint brings up to date: the title block, each
// run's bill-of-materials, information and section labels, and each
// element's dimensions, position marks and note; which survive when there
// are several, which go when unwanted, and that a refresh without a change
// leaves the list as it was.
#include "bom/CBOMGrid.h"
#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CLabel.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CLabelRefresh.h"
#include "view/ElementLabelGeometry.h"
#include "view/LabelTexts.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace qlm::test;

// Member order matters here: the application exists before the document and outlives it, and `doc`
// and `run` are references into `editing`, so they must be declared after it.
struct LabelRefresh : ::testing::Test {
    CDesignTestApp app;
    CEditingDoc editing;
    CPavinDoc& doc = editing.doc;
    CTestRangeRun& run = *editing.run;

    LabelRefresh()
    {
        // The label texts take their captions from this table by string number. The tests below
        // expect these exact words, so a changed caption changes their results too.
        app.m_strings = {{2541, L"Created"}, {2542, L"Modified"}, {2558, L"Name:"},  {2561, L"Range:"},
                         {2564, L"Neutral:"}, {2640, L"Unit"},    {2680, L"Project"}, {2681, L"Drawing no."},
                         {2691, L"Author"},  {30059, L"Phases!"}, {30198, L"Supports"}, {30199, L"pieces"},
                         {61455, L"Total weight"}};
    }

    // Collects the labels of one kind in list order. A null owner accepts any owner. The pointer
    // loses its type on the way in and is tried as an element and as a run, so it must be the
    // address of the CDev or CRun itself.
    std::vector<CLabel*> OfKind(int kind, const void* owner = nullptr)
    {
        std::vector<CLabel*> found;
        for (auto& label : doc.GetLabels()) {
            if (label->m_nKind != kind)
                continue;
            const bool owned = !owner || label->IsOwnedBy(static_cast<const CDev*>(owner)) ||
                               label->IsOwnedBy(static_cast<const CRun*>(owner));
            if (owned)
                found.push_back(label.get());
        }
        return found;
    }
    // Null means none or several, so a test that finds a label here has also shown that there is
    // no duplicate.
    CLabel* One(int kind, const void* owner = nullptr)
    {
        auto found = OfKind(kind, owner);
        return found.size() == 1 ? found[0] : nullptr;
    }
    // The list as a comparable picture: kind, owner, flags, text, offsets
    // and position of every label in order.
    std::vector<std::wstring> Snapshot()
    {
        std::vector<std::wstring> lines;
        for (auto& label : doc.GetLabels()) {
            // A label owned by neither an element nor a run, such as the title block, keeps the
            // null owner and shows as 0. Addresses serve for comparison within one test only.
            const void* owner = nullptr;
            if (auto* e = std::get_if<CDev*>(&label->m_owner))
                owner = *e;
            else if (auto* r = std::get_if<CRun*>(&label->m_owner))
                owner = *r;
            lines.push_back(std::to_wstring(label->m_nKind) + L"|" +
                            std::to_wstring(reinterpret_cast<std::uintptr_t>(owner)) + L"|" +
                            std::to_wstring(label->m_nFlags) + L"|" + label->m_strText + L"|" +
                            std::to_wstring(label->m_nOffsetX) + L"," + std::to_wstring(label->m_nOffsetY) + L"|" +
                            std::to_wstring(label->m_ptPosition.m_x) + L"," +
                            std::to_wstring(label->m_ptPosition.m_y) + L"," +
                            std::to_wstring(label->m_ptPosition.m_z));
        }
        return lines;
    }
};

TEST_F(LabelRefresh, TheTitleBlockSitsAtTheBottomRightWithItsSampleLinesFirst)
{
    // The project line shows `Name`, the drawing number `NumAff` and the author `Creator`. The
    // comment starts out empty so that its line can be seen to appear later.
    doc.SetDocProp(L"Name", L"Hall 4");
    doc.SetDocProp(L"NumAff", L"77");
    doc.SetDocProp(L"Creator", L"Ada");
    doc.SetDocProp(L"Comment", L"");
    UpdateLabelTexts(doc);
    CLabel* title = One(CLabel::kindCart);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->m_nOffsetX, 2000);
    EXPECT_EQ(title->m_nOffsetY, 2000);
    EXPECT_EQ(title->m_nFlags, 0x10u);
    EXPECT_TRUE(title->IsOwnedBy(&doc));
    const std::wstring& text = title->m_strText;
    // The sample lines with their nines stand ahead of the real values, so the real drawing number
    // is looked for further on in the text.
    EXPECT_TRUE(text.starts_with(L"Drawing no. 9999\nCreated 99/99/9999\tModified 99/99/9999\tUnit: ")) << text;
    EXPECT_NE(text.find(L"\nProject: Hall 4\nDrawing no. 77\tAuthor Ada\nCreated "), std::wstring::npos) << text;
    // No comment: no line after the dates.
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 4);
    // The second refresh must rewrite the existing title block; One would return null if it had
    // added another.
    doc.SetDocProp(L"Comment", L"Second floor");
    UpdateLabelTexts(doc);
    EXPECT_TRUE(One(CLabel::kindCart)->m_strText.ends_with(L"\nSecond floor"));
}

TEST_F(LabelRefresh, ARefreshWithoutAChangeLeavesTheListAsItWasAndTheDocumentUnmodified)
{
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    editing.Hang(straight, 4, 2, 500);
    run.m_nState = 2;
    // The straight needs a row in the bill, and the run the calculated state set above, for its
    // position mark in slot 0 to appear.
    run.GetBill().AddReference(straight.m_strRef, 1);
    // Building the run may have marked the document as modified. Clearing the flag here leaves the
    // refreshes as the only possible cause of a change.
    doc.SetModifiedFlag(false);
    UpdateLabelTexts(doc);
    // The first refresh creates the labels and the second has nothing left to do. The snapshot
    // includes order and owners, so deleting a label and adding it again elsewhere in the list
    // would show.
    const auto first = Snapshot();
    UpdateLabelTexts(doc);
    EXPECT_EQ(Snapshot(), first);
    EXPECT_FALSE(doc.IsModified());
    // Without these checks the test would also pass on a refresh that creates no labels at all.
    EXPECT_NE(One(CLabel::kindBranch, &straight), nullptr);
    EXPECT_NE(One(CLabel::kindDim, &straight), nullptr);
    EXPECT_NE(One(CLabel::kindPos, &straight), nullptr);
}

TEST_F(LabelRefresh, TheInformationBlockShowsWeightAndSupportsOnlyWhileSupportsAreShown)
{
    run.SetProp(L"Name", L"A");
    // The property holds the number of supports and their weight, split by the slash: 12 pieces
    // and 340 kg.
    run.SetProp(L"SUPP", L"12/340");
    struct Case {
        const wchar_t* support;
        bool shown;
    };
    // The shown case comes first, so the second pass proves that the extra lines are taken out of
    // a label that already has them.
    for (const Case& c : {Case{L"2", true}, Case{L"0", false}}) {
        SCOPED_TRACE(c.support);
        app.m_settings[{L"Design", L"Support"}] = c.support;
        UpdateLabelTexts(doc);
        CLabel* info = One(CLabel::kindRun, &run);
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->m_nFlags & 0x10);
        const std::wstring base = L"Name:\tA\nRange:\tJTA - 250 A\nNeutral:\t3P+N";
        const std::wstring more = L"\nTotal weight:\t340 kg\nSupports:\t12  pieces\n\t<ICO1 >";
        EXPECT_EQ(info->m_strText, c.shown ? base + more : base);
    }
}

TEST_F(LabelRefresh, TheRatingShowsWhatFollowsTheSlashOfItsLabel)
{
    auto tables = MakeTestRangeTables();
    // The row pairs the rating's code with its label. Of "JT25/2500 A" only "2500 A" is shown,
    // after the range's name.
    tables->m_arrRatings = {{L"25", L"JT25/2500 A"}};
    run.SetRangeTables(tables);
    EXPECT_EQ(label_texts::RangeAndRating(run), L"JTA - 2500 A");
    // The table has no row for 99, so the code itself is shown, without a unit.
    run.SetProp(L"Calibre", L"99");
    EXPECT_EQ(label_texts::RangeAndRating(run), L"JTA - 99");
}

TEST_F(LabelRefresh, AJRSectionSplitsAWideHousingAroundItsCentre)
{
    auto tables = MakeTestRangeTables();
    // The housing of rating 25 is 300 wide and 180 high. For JRC the width is split into 107 + 86
    // + 107 = 300, the centre being the 86.
    tables->m_arrHousings = {{L"25", 300, 180, 0, 0, 0}};
    run.SetRangeTables(tables);
    run.SetCatalog(L"JRC");
    // The expected lengths go through the same formatter as the label, so the test does not depend
    // on the document's unit. The last argument is false for the centre alone.
    const std::wstring outer = label_texts::Length(doc, 107, true);
    const std::wstring centre = label_texts::Length(doc, 86, false);
    const std::wstring height = label_texts::Length(doc, 180, true);
    EXPECT_EQ(label_texts::BusbarSection(run, doc),
              L"JRC - 250 A\n  " + outer + L" / " + centre + L" / " + outer + L"\nh=" + height);
    // The same housing under another catalogue is not split: the full width of 300 stands on one
    // line.
    run.SetCatalog(L"JTA");
    EXPECT_EQ(label_texts::BusbarSection(run, doc),
              L"JTA - 250 A\n  " + label_texts::Length(doc, 300, true) + L"\nh=" + height);
}

TEST_F(LabelRefresh, ARunWithoutCatalogueKeepsItsLabelsAndGetsNone)
{
    // The cast holds only because the editing document makes its runs as CTestRangeRun; SetCatalog
    // is needed on that type.
    CTestRangeRun& other = static_cast<CTestRangeRun&>(*editing.AddStartedRun(C3DPoint(0, 5000, 0)).m_pRun);
    other.SetCatalog(L"");
    auto kept = std::make_unique<CLabel>(CLabel::kindBom);
    kept->m_owner = &other;
    doc.GetLabels().push_back(std::move(kept));
    // A second label of the same kind would be removed from a run with a catalogue. Here both must
    // stay, which shows that the refresh leaves this run's labels alone altogether.
    auto extra = std::make_unique<CLabel>(CLabel::kindBom);
    extra->m_owner = &other;
    doc.GetLabels().push_back(std::move(extra));
    UpdateLabelTexts(doc);
    EXPECT_EQ(OfKind(CLabel::kindBom, &other).size(), 2u);
    EXPECT_TRUE(OfKind(CLabel::kindRun, &other).empty());
    EXPECT_TRUE(OfKind(CLabel::kindBusbar, &other).empty());
    // The skip concerns one run only: in the same refresh the run with a catalogue still gets its
    // label.
    EXPECT_EQ(OfKind(CLabel::kindBom, &run).size(), 1u);
}

TEST_F(LabelRefresh, OfTwoBillOfMaterialsLabelsOfARunTheLaterStays)
{
    // The offsets tell the two labels apart: 111 is added first and 222 last, and the survivor
    // must carry 222.
    for (int y : {111, 222}) {
        auto label = std::make_unique<CLabel>(CLabel::kindBom);
        label->m_owner = static_cast<CRun*>(&run);
        label->m_nOffsetY = y;
        doc.GetLabels().push_back(std::move(label));
    }
    UpdateLabelTexts(doc);
    CLabel* bom = One(CLabel::kindBom, &run);
    ASSERT_NE(bom, nullptr);
    EXPECT_EQ(bom->m_nOffsetY, 222);
}

TEST_F(LabelRefresh, NoTextDropsAnElementsNote)
{
    // A phase swap (type 8, subtype 7) gets its note while some element of
    // the run has a straight variant.
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    // This code gives the run the straight variant without which the swap would get no note.
    straight.m_nCode = 0x100;
    CDev& swap = editing.Hang(straight, 4, CDev::typeSpecial, 500);
    swap.m_nCode = 7;
    UpdateLabelTexts(doc);
    CLabel* note = One(CLabel::kindText, &swap);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->m_strText, L"Phases!");
    // 0x100 is the flag of a label attached to an element; 0x10 is the one the title block carries
    // as well.
    EXPECT_EQ(note->m_nFlags, 0x110u);
    EXPECT_EQ(note->m_nOffsetY, 1000);
    EXPECT_EQ(static_cast<CLabelEx*>(note)->m_nOpaque & 0xFF, 1u);
    // The note already exists at this point, so the property has to remove it, not merely keep a
    // new one from being made.
    swap.SetProp(L"NOTEXT", L"1");
    UpdateLabelTexts(doc);
    EXPECT_TRUE(OfKind(CLabel::kindText, &swap).empty());
}

TEST_F(LabelRefresh, AJTFeedWithItsEquipmentNotesTheEquipmentsMeasures)
{
    // The note depends on the start element's code: its low part is 4, and bit 26 goes with the
    // side value 1 used for C below.
    editing.start->m_nCode = 4 | (1u << 26);
    auto box = std::make_unique<CEquipmentBox>();
    // The equipment belongs to the start element through this pointer; the note on that element
    // takes its measures from the box.
    box->m_pOwner = editing.start;
    // Counting from 0, A uses entries 3 and 0, B entries 1 and 4, and C entries 2 and 5, so each
    // entry enters exactly one line of the note.
    box->m_nDims = {400, 1000, 2000, 30, 100, 250};
    doc.GetEquipmentBoxes().push_back(std::move(box));
    UpdateLabelTexts(doc);
    CLabel* note = One(CLabel::kindText, editing.start);
    ASSERT_NE(note, nullptr);
    // A = 30 + 400/2, B = 1000/2 - 100, C = 2000 - 250 (side value 1).
    EXPECT_EQ(note->m_strText, L"A = 230\nB = 400\nC = 1750");
    EXPECT_TRUE(note->m_nFlags & 0x800);
}

TEST_F(LabelRefresh, ABranchDimensionKeepsADraggedPlaceWhileItsValueStands)
{
    // A straight, a joint and a bend: the bend's branch runs back over the
    // joint to the straight (the previous node).
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    CDev& joint = editing.Hang(straight, 4, CDev::typeJoint, 1000);
    CDev& bend = editing.Hang(joint, 4, 2, 500);
    UpdateLabelTexts(doc);
    CLabel* branch = One(CLabel::kindBranch, &bend);
    ASSERT_NE(branch, nullptr);
    // The branch adds the bend's 500 and the joint's 1000 and stops at the straight, whose own
    // 2000 is not counted.
    EXPECT_EQ(branch->m_strText, label_texts::Length(doc, 1500, false));
    EXPECT_EQ(branch->m_nFlags, 0x2u);
    // The joint is no node, so it gets no branch dimension of its own; its length is part of the
    // bend's.
    EXPECT_TRUE(OfKind(CLabel::kindBranch, &joint).empty());
    const CBox& body = *bend.GetBox(CDev::kBodySlot);
    const C3DPoint normal = body.GetFaceNormal(body.ConnectionSide(0, 0));
    // The automatic place is the midpoint between the two nodes, moved out by 650 along the normal
    // of the body's connection side. Subtracting the bend's position makes it relative to the
    // owner, as the label stores it.
    const C3DPoint placed = (bend.m_ptPos + straight.m_ptPos) * 0.5 + normal * 650 - bend.m_ptPos;
    EXPECT_NEAR(branch->m_ptPosition.Distance(placed), 0, 1);

    // Stands for a drag by the user. The length is still 1500, so the refresh must leave this
    // place as it is.
    branch->m_ptPosition = C3DPoint(1, 2, 3);
    UpdateLabelTexts(doc);
    EXPECT_EQ(One(CLabel::kindBranch, &bend)->m_ptPosition, C3DPoint(1, 2, 3));

    // The branch now measures 1500 + 500 = 2000. The changed value gives up the dragged place, and
    // the label returns to the automatic one; no element position was changed, so `placed` still
    // holds.
    joint.m_nLength = 1500;
    UpdateLabelTexts(doc);
    branch = One(CLabel::kindBranch, &bend);
    EXPECT_EQ(branch->m_strText, label_texts::Length(doc, 2000, false));
    EXPECT_NEAR(branch->m_ptPosition.Distance(placed), 0, 1);
}

TEST_F(LabelRefresh, PositionMarksFollowTheGridAndThePosProperties)
{
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    run.GetBill().AddReference(straight.m_strRef, 1);
    // Both POS properties name this reference, so it needs a row in the bill just as the
    // straight's own reference does.
    run.GetBill().AddReference(L"COVER-7", 2);
    // The two leading digits are the box kind and the rest is the reference: "07COVER-7" is box
    // kind 7 for COVER-7.
    straight.SetProp(L"POS1", L"07COVER-7");
    straight.SetProp(L"POS2", L"00COVER-7"); // box kind 0: no mark
    // Not calculated: slot 0 waits (PosFlags bit 0 off), slot 1 does not.
    UpdateLabelTexts(doc);
    auto marks = OfKind(CLabel::kindPos, &straight);
    ASSERT_EQ(marks.size(), 1u);
    // The slot stands from bit 24 and the box kind from bit 28, so slot 1 with kind 7 gives
    // 0x71000004 together with the mark's own 0x4.
    EXPECT_EQ(marks[0]->m_nFlags, 0x4u | (1u << 24) | (7u << 28));
    // State 2 marks the run as calculated, which releases the mark of slot 0.
    run.m_nState = 2;
    UpdateLabelTexts(doc);
    marks = OfKind(CLabel::kindPos, &straight);
    ASSERT_EQ(marks.size(), 2u);
    const int row = run.GetBill().FindRow(straight.m_strRef);
    // The shift keeps the slot and the box kind together, so zero means slot 0 without a box kind.
    const auto slot0 = std::find_if(marks.begin(), marks.end(), [](CLabel* l) { return (l->m_nFlags >> 24) == 0; });
    ASSERT_NE(slot0, marks.end());
    EXPECT_EQ((*slot0)->m_strText, run.GetBill().GetCellText(row, CBOMGrid::kindMark).value_or(L"?"));
    // Emptying the property takes away the mark of slot 1, leaving one mark on the element.
    straight.SetProp(L"POS1", L"");
    UpdateLabelTexts(doc);
    EXPECT_EQ(OfKind(CLabel::kindPos, &straight).size(), 1u);
}

TEST_F(LabelRefresh, SectionsOfIdenticalRunsShareTheirPlace)
{
    // The twin is set up like the fixture's run and only lies 5000 further along y, which does not
    // stop the two from counting as identical.
    CRun& twin = *editing.AddStartedRun(C3DPoint(0, 5000, 0)).m_pRun;
    UpdateLabelTexts(doc);
    CLabel* mine = One(CLabel::kindBusbar, &run);
    CLabel* theirs = One(CLabel::kindBusbar, &twin);
    ASSERT_TRUE(mine && theirs);
    // A drop of the dragged section hands its place to its twins; the next
    // refresh keeps it.
    mine->m_nOffsetX = 1500;
    mine->m_nOffsetY = 300;
    // The label passed in is the source of the place. It must have its new offsets before the
    // call, and `theirs` is read after the refresh, so the refresh has to keep the same label
    // object.
    AlignSections(doc, *mine);
    UpdateLabelTexts(doc);
    EXPECT_EQ(theirs->m_nOffsetX, 1500);
    EXPECT_EQ(theirs->m_nOffsetY, 300);
}

TEST_F(LabelRefresh, ADamagedCycleOfParentLinksEndsTheBranchWalk)
{
    CDev& first = editing.Hang(*editing.start, 4, CDev::typeJoint, 2000);
    // Neighbour 0 is the link towards the start. Both elements are joints, so a walk along these
    // links meets no node to stop at and must notice the loop by itself.
    CDev& second = editing.Hang(first, 4, CDev::typeJoint, 1000);
    // first's parent becomes second: a loop without a node.
    first.m_pNeighbour[0] = &second;
    second.m_pNeighbour[0] = &first;
    // A walk that finds no node answers null, while the length is still a positive sum; the main
    // point is that both calls return at all.
    EXPECT_EQ(label_geometry::PreviousNode(second), nullptr);
    EXPECT_GT(label_geometry::BranchLength(second), 0);
}

} // namespace
