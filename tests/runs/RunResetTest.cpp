// The reset's bulk work checked against the same work done one step at a
// time: the calculated joints merged back all at once against one removal
// each, and the linear-length lines summed with their names written at the
// end against a name written after every element. The reset lays the run
// out once: a further layout, colouring and layout change nothing.

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CDisplayList.h"
#include "document/CPavinDoc.h"
#include "document/CSceneHold.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CLinearLengthTally.h"

#include "support/BillLines.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// A document with its views and one run drawn as
// start - 9000 - elbow - 7000 - end (the straights cut into several parts).
struct DrawnDoc {
    CEditingDoc editing;
    DesignViews views;
    CTestRangeRun& run = *editing.run;

    explicit DrawnDoc(bool hidden)
    {
        views.Attach(editing.doc);
        CDev& start = *editing.start;
        start.m_nLength = start.m_nDrawnLength = 300;
        CDev& straight = editing.Hang(start, 4, CDev::typeStraight, 9000);
        CDev& elbow = editing.Hang(straight, 4, CDev::typeElbow, 400);
        CDev& second = editing.Hang(elbow, 5, CDev::typeStraight, 7000);
        CDev& end = editing.Hang(second, 5, CDev::typeStart, 300);
        end.m_nCode = end.m_nBaseCode = 1;
        end.m_strRef = run.GetDeviceLabel(CDev::typeStart, 1);
        if (hidden) {
            // Another run is shown alone: the rebuild of the scene leaves
            // this one as the reset leaves it.
            CDev& other = editing.AddStartedRun(C3DPoint{0, 50000, 0});
            editing.doc.SetCurrentRun(other.m_pRun);
            editing.doc.SetSingleRunDisplay(true);
        }
    }
};

// What the reset did with one removal per joint: the placed joints from
// the last in the list, each merged into the element ahead.
void MergeJointsOneByOne(CRun& run)
{
    std::vector<CDev*> joints;
    for (const auto& dev : run.GetElements())
        if (dev->m_nType == CDev::typeJoint && dev->m_nPlaced != 0)
            joints.push_back(dev.get());
    for (auto it = joints.rbegin(); it != joints.rend(); ++it)
        if (run.IndexOfElement(*it) >= 0) {
            ASSERT_EQ((*it)->Remove(CDev::kBodySlot), 1);
        }
}

std::vector<CDev*> PlacedJoints(const CRun& run)
{
    std::vector<CDev*> joints;
    for (const auto& dev : run.GetElements())
        if (dev->m_nType == CDev::typeJoint && dev->m_nPlaced != 0)
            joints.push_back(dev.get());
    return joints;
}

int PlacedJointCount(const CRun& run) { return static_cast<int>(PlacedJoints(run).size()); }

class JointMergeTest : public ::testing::TestWithParam<bool> {
protected:
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_P(JointMergeTest, MergingAllJointsAtOnceLeavesTheDocumentOfOneRemovalEach)
{
    DrawnDoc bulk(GetParam());
    DrawnDoc single(GetParam());
    ASSERT_EQ(bulk.run.Compute(0), 1);
    ASSERT_EQ(single.run.Compute(0), 1);
    ASSERT_GT(PlacedJointCount(bulk.run), 2);
    ASSERT_EQ(StoreDocument(bulk.editing.doc), StoreDocument(single.editing.doc));

    MergeJointsOneByOne(single.run);
    EXPECT_EQ(PlacedJointCount(single.run), 0);
    bulk.run.ResetRun(0);
    single.run.ResetRun(0);
    EXPECT_EQ(PlacedJointCount(bulk.run), 0);
    EXPECT_EQ(StoreDocument(bulk.editing.doc), StoreDocument(single.editing.doc));

    // The reset that opens a calculation, too.
    ASSERT_EQ(bulk.run.Compute(0), 1);
    ASSERT_EQ(single.run.Compute(0), 1);
    EXPECT_EQ(StoreDocument(bulk.editing.doc), StoreDocument(single.editing.doc));
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, JointMergeTest, ::testing::Bool());

// --- One layout ---

// Every box of every element of every run, with the place it has in the
// scene's list, and the document's bytes.
std::string LaidOut(CPavinDoc& doc)
{
    std::ostringstream out;
    const std::vector<CBox*> listed = doc.GetScene().GetDisplayList().Boxes();
    for (int r = 0; r < doc.GetRunCount(); ++r) {
        const CRun& run = *doc.GetRun(r);
        for (std::size_t i = 0; i < run.GetElements().size(); ++i) {
            const CDev& dev = *run.GetElements()[i];
            out << r << '/' << i << " type " << dev.m_nType << " at " << dev.m_ptPos.m_x << ',' << dev.m_ptPos.m_y
                << ',' << dev.m_ptPos.m_z << '\n';
            for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot) {
                const CBox* box = dev.GetBox(slot);
                if (!box)
                    continue;
                const auto place = std::find(listed.begin(), listed.end(), box);
                out << "  " << slot << ": " << box->m_Centre.m_x << ',' << box->m_Centre.m_y << ','
                    << box->m_Centre.m_z << ' ' << box->GetLength() << 'x' << box->GetWidth() << 'x'
                    << box->GetHeight() << " style " << box->m_nStyle << " flags " << box->m_nFaceFlags
                    << " listed " << (place == listed.end() ? -1 : place - listed.begin()) << '\n';
            }
        }
    }
    return out.str() + StoreDocument(doc);
}

// The merges of the reset leave every box where one removal per joint
// leaves it, where the rebuild that ends the reset lays the run out again
// and where it passes the run by.
TEST_P(JointMergeTest, MergingAllJointsAtOnceLeavesTheBoxesOfOneRemovalEach)
{
    DrawnDoc bulk(GetParam());
    DrawnDoc single(GetParam());
    ASSERT_EQ(bulk.run.Compute(0), 1);
    ASSERT_EQ(single.run.Compute(0), 1);
    ASSERT_GT(PlacedJointCount(bulk.run), 2);
    ASSERT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));

    MergeJointsOneByOne(single.run);
    bulk.run.ResetRun(0);
    single.run.ResetRun(0);
    EXPECT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));

    ASSERT_EQ(bulk.run.Compute(0), 1);
    ASSERT_EQ(single.run.Compute(0), 1);
    {
        // As the reset that opens a calculation merges them: out of the
        // scene.
        CSceneHold hold(&single.editing.doc);
        MergeJointsOneByOne(single.run);
    }
    bulk.run.Compute(-1);
    single.run.Compute(-1);
    EXPECT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));
}

// The joints' bill lines lose their pieces several at a time; the bill and
// the document end as with one removal per joint, whatever quantity the
// user left on the joints' commonest line and where a merge moves lengths
// between two linear lines.
struct JointLineCase {
    const char* name;
    int quantityChange;
    bool ownCalibre;
};

class ResetJointLinesTest : public ::testing::TestWithParam<JointLineCase> {
protected:
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_P(ResetJointLinesTest, TheLinesEndAsWithOneRemovalEach)
{
    const JointLineCase& c = GetParam();
    DrawnDoc bulk(false);
    DrawnDoc single(false);
    for (DrawnDoc* drawn : {&bulk, &single}) {
        CRun& run = drawn->run;
        ASSERT_EQ(run.Compute(0), 1);
        const std::vector<CDev*> joints = PlacedJoints(run);
        ASSERT_GT(joints.size(), 3u);
        const CDev* commonest = *std::max_element(joints.begin(), joints.end(), [&](const CDev* a, const CDev* b) {
            return run.CountElements(a->m_strRef) < run.CountElements(b->m_strRef);
        });
        ASSERT_GT(run.CountElements(commonest->m_strRef), 2);
        if (c.quantityChange != 0) {
            CBillOfMaterials& bill = run.GetBill();
            const int row = bill.FindRow(commonest->m_strRef);
            ASSERT_GE(row, 1);
            CBOMRow& line = *bill.GetRow(row);
            line.m_nQuantity = static_cast<std::uint16_t>(std::max(1, line.m_nQuantity + c.quantityChange));
            bill.Cells().WriteRow(row);
        }
        if (c.ownCalibre)
            joints[joints.size() / 2]->m_strCalibre = L"OWN";
    }
    ASSERT_EQ(GridCells(bulk.run.GetBill()), GridCells(single.run.GetBill()));
    ASSERT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));

    MergeJointsOneByOne(single.run);
    bulk.run.ResetRun(0);
    single.run.ResetRun(0);
    EXPECT_EQ(PlacedJointCount(bulk.run), 0);
    EXPECT_EQ(GridCells(bulk.run.GetBill()), GridCells(single.run.GetBill()));
    EXPECT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetJointLinesTest,
                         ::testing::Values(JointLineCase{"AsCalculated", 0, false},
                                           JointLineCase{"LineKeepsMorePieces", 3, false},
                                           JointLineCase{"LineKeepsFewerPieces", -2, false},
                                           JointLineCase{"LineKeepsOnePiece", -100, false},
                                           JointLineCase{"AJointOnALineOfItsOwn", 0, true},
                                           JointLineCase{"FewerPiecesAndALineOfItsOwn", -1, true}),
                         [](const ::testing::TestParamInfo<JointLineCase>& info) { return std::string(info.param.name); });

// A merge that would miss a box of the connection it makes (here one of the
// parent's: its body or its link toward the joint) sends the reset back to
// one removal per joint.
struct MissingBoxCase {
    const char* name;
    bool body;
};

class ResetMissingBoxTest : public ::testing::TestWithParam<MissingBoxCase> {
protected:
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_P(ResetMissingBoxTest, TheRunEndsAsWithOneRemovalEach)
{
    const MissingBoxCase& c = GetParam();
    DrawnDoc bulk(false);
    DrawnDoc single(false);
    for (DrawnDoc* drawn : {&bulk, &single}) {
        CRun& run = drawn->run;
        ASSERT_EQ(run.Compute(0), 1);
        const std::vector<CDev*> joints = PlacedJoints(run);
        ASSERT_GT(joints.size(), 3u);
        const CDev& joint = *joints[joints.size() / 2];
        CDev* parent = joint.GetParent();
        ASSERT_NE(parent, nullptr);
        const int slot = c.body ? CDev::kBodySlot : joint.m_nEntryPort;
        ASSERT_NE(parent->GetBox(slot), nullptr);
        parent->DeleteBox(slot);
    }
    ASSERT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));

    MergeJointsOneByOne(single.run);
    bulk.run.ResetRun(0);
    single.run.ResetRun(0);
    EXPECT_EQ(PlacedJointCount(bulk.run), 0);
    EXPECT_EQ(LaidOut(bulk.editing.doc), LaidOut(single.editing.doc));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetMissingBoxTest,
                         ::testing::Values(MissingBoxCase{"ParentBody", true}, MissingBoxCase{"ParentLink", false}),
                         [](const ::testing::TestParamInfo<MissingBoxCase>& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    const wchar_t* catalog;
    // A tee with a second branch in place of the elbow.
    bool tee;
    // Another run shown alone.
    bool hidden;
    // The turn's body sized again from its section just before the reset,
    // as a change of section leaves it before its branches follow.
    bool resized;
};

class ResetLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_P(ResetLayoutTest, AnotherLayoutAfterTheResetChangesNothing)
{
    const LayoutCase& c = GetParam();
    CEditingDoc editing(c.catalog);
    DesignViews views;
    views.Attach(editing.doc);
    CPavinDoc& doc = editing.doc;
    CTestRangeRun& run = *editing.run;
    CDev& start = *editing.start;
    start.m_nLength = start.m_nDrawnLength = 300;
    CDev& straight = editing.Hang(start, 4, CDev::typeStraight, 9000);
    CDev& turn = editing.Hang(straight, 4, c.tee ? CDev::typeElbow + 1 : CDev::typeElbow, 400);
    std::vector<CDev*> branches{&editing.Hang(turn, 5, CDev::typeStraight, 7000)};
    if (c.tee)
        branches.push_back(&editing.Hang(turn, 4, CDev::typeStraight, 4500));
    for (CDev* branch : branches) {
        CDev& end = editing.Hang(*branch, branch->m_nEntryPort, CDev::typeStart, 300);
        end.m_nCode = end.m_nBaseCode = 1;
        end.m_strRef = run.GetDeviceLabel(CDev::typeStart, 1);
    }
    if (c.hidden) {
        CDev& other = editing.AddStartedRun(C3DPoint{0, 50000, 0});
        editing.Hang(other, 4, CDev::typeStraight, 5000);
        doc.SetCurrentRun(other.m_pRun);
        doc.SetSingleRunDisplay(true);
    }
    ASSERT_EQ(run.Compute(0), 1);
    ASSERT_GT(run.GetElements().size(), 10u);

    // The reset a user asks for, the scene sorted at its end.
    if (c.resized)
        turn.UpdateBoxes(1);
    run.ResetRun(0);
    const std::string reset = LaidOut(doc);
    doc.RebuildRuns();
    run.UpdateAll(1);
    doc.RebuildRuns();
    EXPECT_EQ(LaidOut(doc), reset);

    // The reset that opens a calculation, the scene left empty.
    ASSERT_EQ(run.Compute(0), 1);
    if (c.resized)
        turn.UpdateBoxes(1);
    run.Compute(-1);
    const std::string opened = LaidOut(doc);
    {
        CSceneHold hold(&doc);
        doc.RebuildRuns();
        run.UpdateAll(1);
        doc.RebuildRuns();
    }
    EXPECT_EQ(LaidOut(doc), opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResetLayoutTest,
                         ::testing::Values(LayoutCase{"Elbow", L"JTA", false, false, false},
                                           LayoutCase{"ElbowBesideAHiddenRun", L"JTA", false, true, false},
                                           LayoutCase{"ElbowSizedAgain", L"JTA", false, false, true},
                                           LayoutCase{"Tee", L"JTA", true, false, false},
                                           LayoutCase{"TeeSizedAgain", L"JTA", true, false, true},
                                           LayoutCase{"HousingOfTheRun", L"JRA", false, false, false},
                                           LayoutCase{"HousingOfTheRunAndATee", L"JRA", true, false, true},
                                           LayoutCase{"DefaultStraight", L"JNA", true, false, false},
                                           LayoutCase{"CalculatedVariant", L"JSA", false, false, false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// --- Linear-length lines ---

// Item numbering off, as the reset has it, for the scope.
class NumberingOff {
public:
    NumberingOff() : m_bWasOn(CBillOfMaterials::IsItemNumbering())
    {
        if (m_bWasOn)
            Toggle();
    }
    ~NumberingOff()
    {
        if (m_bWasOn)
            Toggle();
    }
    NumberingOff(const NumberingOff&) = delete;
    NumberingOff& operator=(const NumberingOff&) = delete;

private:
    static void Toggle()
    {
        CBillOfMaterials::SwitchItemNumbering();
    }
    bool m_bWasOn;
};

struct Step {
    const wchar_t* rating;
    int length;
    int variant;
};

struct TallyCase {
    const char* name;
    std::vector<Step> steps;
    // A bill row there before the lines.
    const wchar_t* row;
    // Whether the names wait at the end.
    bool defers;
};

std::vector<std::wstring> GridRows(const CBillOfMaterials& bill)
{
    std::vector<std::wstring> rows;
    for (int row = 1; row < bill.GetItemCount(); ++row)
        rows.push_back(bill.GetRow(row)->m_strRef + L" x" + std::to_wstring(bill.GetRow(row)->m_nQuantity));
    return rows;
}

std::vector<std::wstring> Lines(const CRun& run)
{
    std::vector<std::wstring> lines;
    for (const auto& line : run.GetLinearLines())
        lines.push_back(line->m_strCalibre + L"/" + std::to_wstring(line->GetVariant()) + L"/" +
                        std::to_wstring(line->m_nLength) + L"/" + line->m_strRef);
    return lines;
}

class LinearTallyTest : public ::testing::TestWithParam<TallyCase> {
protected:
    CHeadlessHost host;
    CDesignTestApp app;

    // A run without lines, with the case's row and an element's row.
    static void Prepare(CTestRangeRun& run, const wchar_t* row)
    {
        while (!run.GetLinearLines().empty()) {
            const CDev& line = *run.GetLinearLines().back();
            run.AddLinearLength(line.m_strCalibre, -line.m_nLength, line.GetVariant());
        }
        if (row)
            run.AddGridLine(row, 1);
        run.AddGridLine(L"ELBOW", 1);
    }
};

TEST_P(LinearTallyTest, TheLinesAndTheGridEndAsWithANameAfterEveryLength)
{
    const TallyCase& c = GetParam();
    CEditingDoc tallied;
    CEditingDoc direct;
    NumberingOff numbering;
    Prepare(*tallied.run, c.row);
    Prepare(*direct.run, c.row);
    {
        CLinearLengthTally tally(*tallied.run, tallied.run->GetBill());
        for (const Step& step : c.steps) {
            tally.Add(step.rating, step.length, step.variant);
            // An element's row comes and goes between the lengths.
            tally.BeforeLookUp(L"ELBOW");
            tallied.run->GetBill().RemoveReference(L"ELBOW", 1);
            tallied.run->AddGridLine(L"ELBOW", 1);
            direct.run->AddLinearLength(step.rating, step.length, step.variant);
            direct.run->GetBill().RemoveReference(L"ELBOW", 1);
            direct.run->AddGridLine(L"ELBOW", 1);
        }
        EXPECT_EQ(tally.IsDeferring(), c.defers);
        tally.Flush();
    }
    EXPECT_EQ(Lines(*tallied.run), Lines(*direct.run));
    EXPECT_EQ(GridRows(tallied.run->GetBill()), GridRows(direct.run->GetBill()));
    EXPECT_FALSE(Lines(*direct.run).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearTallyTest,
    ::testing::Values(
        TallyCase{"OneLine", {{L"25", 3000, 0}, {L"25", 2000, 0}, {L"25", 1000, 0}, {L"25", 450, 0}}, nullptr, true},
        TallyCase{"TwoVariants", {{L"25", 3000, 0}, {L"25", 1000, 1}, {L"25", 2000, 0}, {L"25", 700, 1}}, nullptr, true},
        // Two ratings of one variant share the label: names could meet.
        TallyCase{"TwoRatingsOneLabel", {{L"25", 3000, 0}, {L"40", 3000, 0}, {L"25", 1000, 0}, {L"40", 1000, 0}},
                  nullptr, false},
        // A line that comes to 0 leaves, and comes back at the end.
        TallyCase{"BackToZero", {{L"25", 3000, 0}, {L"25", 500, 0}, {L"25", -3500, 0}, {L"25", 800, 0}}, nullptr,
                  true},
        TallyCase{"Overflow", {{L"25", INT_MAX - 10, 0}, {L"25", 100, 0}, {L"25", 5, 0}}, nullptr, true},
        // A row that could carry a line's name.
        TallyCase{"RowLikeAName", {{L"25", 3000, 0}, {L"25", 2000, 0}}, L"STRAIGHT-A - 5m ", false},
        TallyCase{"RowLikeANameWithBlanks", {{L"25", 3000, 0}, {L"25", 2000, 0}}, L"  STRAIGHT-A -x", false},
        TallyCase{"RowOfAnotherLabel", {{L"25", 3000, 0}, {L"25", 2000, 0}}, L"STRAIGHT-AB - 5m", true}),
    [](const ::testing::TestParamInfo<TallyCase>& info) { return std::string(info.param.name); });

TEST(LinearTally, ALookUpOfAReferenceLikeALineNameWritesTheNamesFirstAndEndsTheWait)
{
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    CTestRangeRun& run = *editing.run;
    NumberingOff numbering;
    while (!run.GetLinearLines().empty())
        run.AddLinearLength(run.GetLinearLines().back()->m_strCalibre, -run.GetLinearLines().back()->m_nLength,
                            run.GetLinearLines().back()->GetVariant());
    CLinearLengthTally tally(run, run.GetBill());
    tally.Add(L"25", 3000, 0);
    const std::wstring first = run.GetLinearLines().front()->m_strRef;
    ASSERT_TRUE(tally.IsDeferring());
    tally.Add(L"25", 2000, 0);
    EXPECT_EQ(run.GetLinearLines().front()->m_strRef, first);
    tally.BeforeLookUp(L"ELBOW");
    EXPECT_TRUE(tally.IsDeferring());

    tally.BeforeLookUp(L" STRAIGHT-A - 5m");
    EXPECT_FALSE(tally.IsDeferring());
    const std::wstring& name = run.GetLinearLines().front()->m_strRef;
    EXPECT_EQ(name, run.MakeLinearReference(*run.GetLinearLines().front()));
    EXPECT_NE(name, first);
    EXPECT_GE(run.GetBill().FindRow(name), 1);
    // From then on every length renames at once.
    tally.Add(L"25", 1000, 0);
    EXPECT_EQ(run.GetLinearLines().front()->m_strRef, run.MakeLinearReference(*run.GetLinearLines().front()));
}

TEST(LinearTally, NamesDoNotWaitWhileItemsAreNumbered)
{
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    CTestRangeRun& run = *editing.run;
    const bool numbering = CBillOfMaterials::IsItemNumbering();
    if (!numbering)
        run.GetBill().NumberItems(-1);
    {
        CLinearLengthTally tally(run, run.GetBill());
        tally.Add(L"40", 3000, 2);
        EXPECT_FALSE(tally.IsDeferring());
    }
    if (!numbering)
        run.GetBill().NumberItems(-1);
    EXPECT_EQ(CBillOfMaterials::IsItemNumbering(), numbering);
}

} // namespace
