// A run's calculation on the test range: the reset that opens it, the
// engine's pass with the dialog and its reruns, the joint marks of JT runs
// across a calculation and through the run record, the automatic supports
// and special parts, the order of the bill of materials and the weight from
// the sample article table.

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/DbfCodes.h"
#include "runs/CDev.h"
#include "runs/CSplitEngine.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/EditingDoc.h"
#include "support/RunBuilder.h"
#include "support/TestFolders.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <deque>
#include <stdexcept>

namespace {

using namespace qlm::test;

// Takes runs on the test range through whole calculations and through single steps of them, and
// judges the outcome by elements, properties, bill rows and stored bytes. CalcFixture draws runs
// in a document with views, for tests that need Compute and ResetRun; the support, bill and weight
// tests chain bare elements by hand and call just the step they examine. A calculation replaces
// the parts an earlier one placed, so pointers to them must be fetched again after each Compute or
// ResetRun. In these tests m_nState is 0 for a run that is not calculated, 1 after a calculation
// with remarks and 2 after one without.
constexpr int kRemarkedEnd = 100; // too short for the end piece's part

int CountType(const CRun& run, int type)
{
    return static_cast<int>(std::count_if(run.GetElements().begin(), run.GetElements().end(),
                                          [type](const auto& dev) { return dev->m_nType == type; }));
}

// The m_nPlaced test limits the count to joints marked as placed, so a joint without that mark
// does not count. After a reset the result has to be 0.
int CountPlacedJoints(const CRun& run)
{
    return static_cast<int>(std::count_if(run.GetElements().begin(), run.GetElements().end(), [](const auto& dev) {
        return dev->m_nType == CDev::typeJoint && dev->m_nPlaced != 0;
    }));
}

// The placed joints from the start element along port 4, in path order.
std::vector<CDev*> JointsAlongLine(CDev& start)
{
    std::vector<CDev*> joints;
    // The walk begins at the start's neighbour and ends where port 4 has no link. An elbow that
    // continues through port 5 therefore ends it, which is why the callers use straight runs.
    for (CDev* at = start.m_pNeighbour[4]; at; at = at->m_pNeighbour[4])
        if (at->m_nType == CDev::typeJoint && at->m_nPlaced != 0)
            joints.push_back(at);
    return joints;
}

// The mark sits in the code from bit 12 upwards: 5u << 12 is masked and shifted back to 5.
int MarkOf(const CDev& dev) { return static_cast<int>((dev.m_nCode & CDev::kJointMarkBits) >> 12); }

std::string StoreRun(CPavinDoc& doc, CRun& run)
{
    // The inner block closes and destroys the archive before Detach takes the bytes, so nothing
    // still writes to the file at that point. The document is attached to the archive before
    // Serialize runs, as it is in LoadRun.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        run.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

// The run is filled in place. How the bytes are read also depends on the document, so a caller
// sets its version and its record width beforehand.
void LoadRun(CPavinDoc& doc, CRun& run, const std::string& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    run.Serialize(ar);
}

// Each character is searched for as two bytes, low byte first, so PJP becomes 50 00 4A 00 50 00 in
// hexadecimal. Characters above 0xFFFF would lose their upper bits, so the text must stay below
// that.
bool HoldsWideText(const std::string& bytes, std::wstring_view text)
{
    std::string wide;
    for (wchar_t c : text) {
        wide.push_back(static_cast<char>(c & 0xFF));
        wide.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes.find(wide) != std::string::npos;
}

// A drawn run in a document with its views: start, a straight, an elbow
// turning to +z, a straight and the end piece, each with its boxes.
struct CalcFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    DesignViews views;
    // Both references point into editing, so editing has to be declared before them. The views
    // come after editing too and are destroyed before the document they are attached to.
    CTestRangeRun& run = *editing.run;
    CDev& start = *editing.start;

    CalcFixture() { views.Attach(editing.doc); }

    CDev& End(CDev& parent, int port, int length)
    {
        // The end piece has the same element type as the start; code 1 and the label for
        // sub-number 1 tell it apart. Both code fields get the value, and the label is looked up
        // with the same number so that reference and code agree.
        CDev& end = editing.Hang(parent, port, CDev::typeStart, length);
        end.m_nCode = end.m_nBaseCode = 1;
        end.m_strRef = run.GetDeviceLabel(CDev::typeStart, 1);
        return end;
    }

    // start - 4500 - elbow - 2500 - end
    void DrawBentRun()
    {
        start.m_nLength = start.m_nDrawnLength = 300;
        CDev& straight = editing.Hang(start, 4, CDev::typeStraight, 4500);
        CDev& elbow = editing.Hang(straight, 4, CDev::typeElbow, 400);
        CDev& second = editing.Hang(elbow, 5, CDev::typeStraight, 2500);
        End(second, 5, 300);
    }

    // start - 9000 - end, along +x
    void DrawStraightRun(int length = 9000)
    {
        start.m_nLength = start.m_nDrawnLength = 300;
        CDev& straight = editing.Hang(start, 4, CDev::typeStraight, length);
        End(straight, 4, 300);
    }
};

// --- Compute and the reset ---

TEST_F(CalcFixture, CalculatingResettingAndCalculatingAgainGivesTheSameFile)
{
    DrawBentRun();
    ASSERT_EQ(run.Compute(0), 1);
    EXPECT_NE(run.m_nState, 0);
    EXPECT_GT(CountPlacedJoints(run), 0);
    EXPECT_EQ(run.GetEngine(), nullptr);
    // The stored bytes serve as the yardstick: whatever a reset failed to take away, or a second
    // calculation placed differently, would show up as a difference in the file.
    const std::string first = StoreDocument(editing.doc);

    ASSERT_EQ(run.ResetRun(1), 1);
    EXPECT_EQ(run.m_nState, 0);
    EXPECT_EQ(CountPlacedJoints(run), 0);
    EXPECT_EQ(CountType(run, CDev::typeQuantity), 0);
    EXPECT_EQ(run.GetProp(L"SUPP"), nullptr);

    ASSERT_EQ(run.Compute(0), 1);
    EXPECT_EQ(StoreDocument(editing.doc), first);
    // Twice in a row as well.
    ASSERT_EQ(run.Compute(0), 1);
    EXPECT_EQ(StoreDocument(editing.doc), first);
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
    // Three calls of Compute made one engine each, and ResetRun needed none.
    EXPECT_EQ(run.m_nEngines, 3);
}

// A damaged run: the elbow names a port without a link as its entry, so
// that its parent looks like a child. The reset and the calculation end.
TEST_F(CalcFixture, LinksThatContradictAnEntryPortLetTheResetAndTheCalculationEnd)
{
    DrawBentRun();
    CDev* elbow = start.m_pNeighbour[4]->m_pNeighbour[4];
    ASSERT_EQ(elbow->m_nType, CDev::typeElbow);
    // The link itself stays in place and only the entry port is wrong, so the elbow and its parent
    // each look like the other's child. That both calls return at all is the main result, since a
    // walk relying on entry ports alone could go round between the two.
    elbow->m_nEntryPort = 3;
    EXPECT_EQ(run.ResetRun(0), 1);
    EXPECT_EQ(run.Compute(0), 1);
    EXPECT_EQ(run.GetEngine(), nullptr);
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
}

TEST_F(CalcFixture, ACalculationShowsItsStatusTextsAndRefreshesTheViewsAndTotals)
{
    DrawBentRun();
    run.Compute(0);
    // The last text says whether the calculation left remarks.
    const std::vector<unsigned> expected{31511, 31514, 31503, run.m_nState == 2 ? 31505u : 31506u};
    EXPECT_EQ(app.m_statusStrings, expected);
    EXPECT_GE(views.bom.m_nTotalsUpdates, 1);
    EXPECT_EQ(editing.doc.GetAllowedDirections(), static_cast<std::uint32_t>(start.GetPortMask()));
    EXPECT_TRUE(editing.doc.IsModified());
}

TEST_F(CalcFixture, ACalculationWithRemarksSaysSoOnTheStatusBar)
{
    // With 100 mm between the two end pieces no part fits, which gives a calculation that ends in
    // state 1 without any damage to the run.
    DrawStraightRun(100);
    run.Compute(0);
    ASSERT_EQ(run.m_nState, 1) << "a straight too short for any part";
    ASSERT_FALSE(app.m_statusStrings.empty());
    EXPECT_EQ(app.m_statusStrings.back(), 31506u);
}

TEST_F(CalcFixture, TurningOrReversingACalculatedRunResetsItFirst)
{
    struct Case {
        const char* name;
        // Lambdas without a capture convert to plain function pointers, so each change can stand
        // in the table and be applied to whichever run is passed in.
        void (*change)(CRun&);
    };
    const Case cases[] = {
        {"orientation", [](CRun& r) { r.SetOrientation(32); }},
        {"reversal", [](CRun& r) { EXPECT_EQ(r.ReverseRun(), 1); }},
    };
    DrawStraightRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the run reset, so each case calculates again; otherwise the checks
        // after the change would hold without any reset.
        run.Compute(0);
        ASSERT_NE(run.m_nState, 0);
        ASSERT_GT(CountPlacedJoints(run), 0);
        c.change(run);
        EXPECT_EQ(run.m_nState, 0);
        EXPECT_EQ(CountPlacedJoints(run), 0);
        EXPECT_EQ(CountType(run, CDev::typeQuantity), 0);
    }
}

TEST_F(CalcFixture, TheDialogIsOfferedOnlyAboveModeZeroAndARerunCalculatesAgain)
{
    DrawStraightRun(100);
    app.m_bShowCalcErrors = true;
    struct Case {
        const char* name;
        int mode;
        // The answers are handed out one per dialog. A 2 asks for another calculation, while 1 and
        // 0 end the exchange, so {2, 2, 0} shows three dialogs. The run is too short for any part,
        // so each rerun meets the same remark and the state stays 1.
        std::deque<int> answers;
        int dialogs;
    };
    const Case cases[] = {
        {"mode 0", 0, {}, 0},
        {"closed", 1, {1}, 1},
        {"one rerun", 1, {2, 1}, 2},
        {"two reruns", 1, {2, 2, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.m_nCalcErrorsDialogs = 0;
        app.m_calcErrorsAnswers = c.answers;
        EXPECT_EQ(run.Compute(c.mode), 1);
        EXPECT_EQ(app.m_nCalcErrorsDialogs, c.dialogs);
        EXPECT_EQ(run.m_nState, 1);
        EXPECT_EQ(run.GetEngine(), nullptr);
        EXPECT_EQ(app.m_pCalcErrorsView, c.dialogs > 0 ? &views.design : nullptr);
        // The recorded view is cleared so that the next case cannot pass on a pointer left by this
        // one.
        app.m_pCalcErrorsView = nullptr;
    }
}

TEST_F(CalcFixture, ARunWithoutCatalogueOrEngineCalculatesNothing)
{
    DrawStraightRun();
    // This is the same object seen as its base. The qualified call below switches off virtual
    // dispatch, so an override of Compute in the test run is not reached.
    CRun& plain = run;
    // No engine: the base alone.
    EXPECT_EQ(plain.CRun::Compute(0), 0);
    EXPECT_EQ(plain.m_nState, 0);
    EXPECT_EQ(CountPlacedJoints(plain), 0);
    // No catalogue: not even the reset.
    run.SetCatalog(L"");
    EXPECT_EQ(run.Compute(0), 0);
    EXPECT_EQ(run.Compute(-1), 0);
    EXPECT_EQ(run.GetEngine(), nullptr);
    EXPECT_TRUE(app.m_statusStrings.empty());
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
}

TEST_F(CalcFixture, AnEngineThatThrowsIsStillDeletedAndTheWaitCursorEnds)
{
    struct ThrowingRun : CTestRangeRun {
        using CTestRangeRun::CTestRangeRun;
        // The supports are computed while the engine exists, so throwing here leaves Compute
        // halfway. The exception must reach the caller, and the engine and the wait cursor must be
        // released on the way out.
        void ComputeSupports() override { throw std::runtime_error("supports"); }
    };
    auto owned = std::make_unique<ThrowingRun>(&editing.doc);
    // The reference is taken before the move, because the document owns the run afterwards and the
    // unique_ptr is empty.
    ThrowingRun& throwing = *owned;
    editing.doc.AddRun(std::move(owned));
    CDev& other = AddStart(throwing);
    AddChild(other, 4, CDev::typeStraight).m_nLength = 3000;
    EXPECT_THROW(throwing.Compute(0), std::runtime_error);
    EXPECT_EQ(throwing.GetEngine(), nullptr);
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
}

TEST(RunReset, ARunOfOneElementOnlyLosesItsPriceLine)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run(&doc);
    CDev& start = AddStart(run);
    start.SetProp(L"VOz2_Weight", L"12");
    run.SetProp(L"SUPP", L"3");
    // Five different values show which fields the reset touches: total, sale, weight and time go
    // to 0, and the coefficient keeps its 5. Properties and state stay as well, unlike in a run
    // with further elements.
    run.m_PriceLine = {1.0, 2.0, 3.0, 4.0, 5.0};
    run.m_nState = 2;
    EXPECT_EQ(run.ResetRun(1), 1);
    EXPECT_EQ(run.m_PriceLine.m_dTotal, 0.0);
    EXPECT_EQ(run.m_PriceLine.m_dSale, 0.0);
    EXPECT_EQ(run.m_PriceLine.m_dWeight, 0.0);
    EXPECT_EQ(run.m_PriceLine.m_dTime, 0.0);
    EXPECT_EQ(run.m_PriceLine.m_dSaleCoef, 5.0);
    ASSERT_NE(start.GetProp(L"VOz2_Weight"), nullptr);
    ASSERT_NE(run.GetProp(L"SUPP"), nullptr);
    EXPECT_EQ(run.m_nState, 2);
    EXPECT_TRUE(app.m_statusStrings.empty());
}

TEST_F(CalcFixture, TheResetTakesComputedPropertiesAndMarksAwayAndSumsTheStraightsAgain)
{
    DrawBentRun();
    run.Compute(0);
    CDev* elbow = nullptr;
    for (const auto& dev : run.GetElements())
        if (dev->m_nType == CDev::typeElbow)
            elbow = dev.get();
    ASSERT_NE(elbow, nullptr);
    elbow->SetProp(L"EF20nbc", L"2");
    elbow->SetProp(L"POS1", L"x");
    elbow->SetProp(L"VOz2_Weight", L"5");
    // These bits lie within 0x00FF0000, the part of the code a reset clears. They are set in both
    // code fields so that the base code does not differ from the current one.
    elbow->m_nCode |= 0x00120000u;
    elbow->m_nBaseCode |= 0x00120000u;
    start.SetProp(L"NEEDREF", L"JTA25EA01");
    start.SetProp(L"SUPP", L"4");

    run.ResetRun(0);
    EXPECT_EQ(elbow->GetProp(L"EF20nbc"), nullptr);
    EXPECT_EQ(elbow->GetProp(L"POS1"), nullptr);
    EXPECT_EQ(elbow->GetProp(L"VOz2_Weight"), nullptr);
    EXPECT_EQ(elbow->m_nCode & 0x00FF0000u, 0u);
    EXPECT_EQ(start.GetProp(L"NEEDREF"), nullptr);
    EXPECT_EQ(start.GetProp(L"SUPP"), nullptr);
    EXPECT_EQ(elbow->m_strRef, run.GetDeviceLabel(CDev::typeElbow, 0));
    // The linear-length line holds the drawn path again.
    long long linear = 0;
    for (const auto& line : run.GetLinearLines())
        linear += line->m_nLength;
    EXPECT_EQ(linear, 300 + 4500 + 400 + 2500 + 300);
}

// --- Joint marks ---

TEST_F(CalcFixture, AJointMarkComesBackAtItsOrdinalThroughCalculationsAndTheRunRecord)
{
    DrawStraightRun();
    run.Compute(0);
    std::vector<CDev*> joints = JointsAlongLine(start);
    ASSERT_GE(joints.size(), 3u);
    // The middle joint is chosen so that a mark shifted by one place in either direction would be
    // noticed. Index 1 here is ordinal 2 in the record, which counts from 1.
    joints[1]->m_nCode |= 5u << 12;
    joints[1]->m_nBaseCode |= 5u << 12;

    run.Compute(0);
    // The calculation placed new joints, so the old pointers must not be used again. The mark has
    // moved from the old second joint to the new one, and the waiting record is used up.
    joints = JointsAlongLine(start);
    ASSERT_GE(joints.size(), 3u);
    EXPECT_EQ(MarkOf(*joints[0]), 0);
    EXPECT_EQ(MarkOf(*joints[1]), 5);
    EXPECT_EQ(MarkOf(*joints[2]), 0);
    EXPECT_TRUE(run.GetJointMarks().empty());

    // Reset: the mark waits in a record, which the run record carries.
    run.ResetRun(1);
    ASSERT_EQ(run.GetJointMarks().size(), 1u);
    EXPECT_EQ(run.GetJointMarks()[0].m_pAnchor, &start);
    EXPECT_EQ(run.GetJointMarks()[0].m_nOrdinal, 2);
    const std::string bytes = StoreRun(editing.doc, run);
    EXPECT_TRUE(HoldsWideText(bytes, L"PJP"));
    // The property exists just for the stored record: the bytes contain PJP, yet the run does not
    // keep it after storing, nor does the reopened run after loading.
    EXPECT_EQ(run.GetProp(L"PJP"), nullptr);

    auto owned = std::make_unique<CTestRangeRun>(&editing.doc);
    CTestRangeRun& reopened = *owned;
    editing.doc.AddRun(std::move(owned));
    // Read as part of a file of this version, with wide records.
    editing.doc.SetDocVersion(static_cast<std::uint16_t>(CPavinDoc::kFileVersion));
    editing.doc.SetWideRecords(true);
    LoadRun(editing.doc, reopened, bytes);
    EXPECT_EQ(reopened.GetProp(L"PJP"), nullptr);
    ASSERT_EQ(reopened.GetJointMarks().size(), 1u);
    CDev* anchor = reopened.GetJointMarks()[0].m_pAnchor;
    EXPECT_EQ(anchor, reopened.GetOrigin());

    reopened.Compute(0);
    joints = JointsAlongLine(*reopened.GetOrigin());
    ASSERT_GE(joints.size(), 3u);
    EXPECT_EQ(MarkOf(*joints[1]), 5);
    EXPECT_EQ(MarkOf(*joints[0]), 0);
}

TEST_F(CalcFixture, OnlyJtRunsKeepJointMarks)
{
    auto owned = std::make_unique<CTestRangeRun>(&editing.doc, L"JRC");
    CTestRangeRun& other = *owned;
    editing.doc.AddRun(std::move(owned));
    CDev& otherStart = AddStart(other);
    CDev& straight = AddChild(otherStart, 4, CDev::typeStraight);
    CDev& joint = AddChild(straight, 4, CDev::typeJoint);
    // The joint carries a mark and the run counts as calculated, so the catalogue JRC is what
    // keeps the list empty.
    joint.m_nCode = joint.m_nBaseCode = 3u << 12;
    AddChild(joint, 4, CDev::typeStraight);
    other.m_nState = 2;
    other.TrackJointMarks(0);
    EXPECT_TRUE(other.GetJointMarks().empty());
    other.SetProp(L"PJP", L"0/412/5/");
    // Call 3 reads the marks from the PJP text. A JT run removes the property in doing so, while
    // this run leaves it untouched.
    other.TrackJointMarks(3);
    EXPECT_NE(other.GetProp(L"PJP"), nullptr);
}

TEST_F(CalcFixture, AStoredMarkTextThatDoesNotParseDropsEveryMark)
{
    // Element 0 of the list is the start element, element 1 a straight (both
    // may anchor marks), element 2 a kit (which may not).
    CDev& straight = editing.Hang(start, 4, CDev::typeStraight, 3000);
    editing.Hang(straight, 4, CDev::typeKit, 500);
    // A mark is written as three fields, each closed by a slash: the anchor's index in the element
    // list, a three-digit number and the mark. The text counts as a whole, so 0/412/5/0/412/5
    // gives no mark although its first group is complete. The property is removed in every case,
    // even when nothing could be read.
    struct Case {
        const wchar_t* text;
        std::size_t marks;
    };
    const Case cases[] = {
        {L"0/412/5/", 1},
        {L"0/412/5/0/403/15/", 2},
        {L"", 0},
        {L"9/412/5/", 0},
        {L"1/412/5/", 1},
        {L"2/412/5/", 0},
        {L"-1/412/5/", 0},
        {L"0412/5/", 0},
        {L"0/41/5/", 0},
        {L"0/412/5", 0},
        {L"0/412//", 0},
        {L"0/x12/5/", 0},
        {L"0/912/5/", 0},
        {L"99999999999999999999/412/5/", 0},
        {L"0/4199999999999999999/5/", 0},
        {L"0/412/5/garbage", 0},
        {L"0/412/5/0/412/5", 0},
        {L"\x00e9/412/5/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        run.SetProp(L"PJP", c.text);
        run.TrackJointMarks(3);
        EXPECT_EQ(run.GetJointMarks().size(), c.marks);
        EXPECT_EQ(run.GetProp(L"PJP"), nullptr);
    }
    // A file older than the marks: nothing is read.
    editing.doc.SetDocVersion(622);
    run.SetProp(L"PJP", L"0/412/5/");
    run.TrackJointMarks(3);
    EXPECT_TRUE(run.GetJointMarks().empty());
    EXPECT_EQ(run.GetProp(L"PJP"), nullptr);
}

TEST_F(CalcFixture, MarksAnchoredAtAnElementThatGoesAreForgotten)
{
    CDev& straight = editing.Hang(start, 4, CDev::typeStraight, 3000);
    CDev& elbow = editing.Hang(straight, 4, CDev::typeElbow, 400);
    editing.Hang(elbow, 5, CDev::typeStraight, 3000);
    // The index is asked for rather than written as a number, because the text refers to positions
    // in the element list. One mark hangs on the elbow and one on the start.
    const int elbowIndex = run.IndexOfElement(&elbow);
    run.SetProp(L"PJP", std::to_wstring(elbowIndex) + L"/512/5/0/412/3/");
    run.TrackJointMarks(3);
    ASSERT_EQ(run.GetJointMarks().size(), 2u);
    // A record points at its anchor, so it has to go with the element; kept, it would point at an
    // element that has left the run. The mark on the start is unaffected.
    ASSERT_EQ(elbow.Remove(0), 1);
    ASSERT_EQ(run.GetJointMarks().size(), 1u);
    EXPECT_EQ(run.GetJointMarks()[0].m_pAnchor, &start);
}

// --- Supports and special parts ---

struct SupportFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;

    // start 1000 - elbow 2000 - elbow 2000 - end 2000: 7000 mm and two
    // fittings.
    static void Draw(CRun& run)
    {
        CDev& start = AddStart(run);
        start.m_nLength = 1000;
        CDev& first = AddChild(start, 4, CDev::typeElbow, L"ELBOW");
        first.m_nLength = 2000;
        CDev& second = AddChild(first, 5, CDev::typeElbow, L"ELBOW");
        second.m_nLength = 2000;
        CDev& end = AddChild(second, 4, CDev::typeStart, L"FEED-1");
        end.m_nLength = 2000;
        // The orientation is set in one pass at the end, when the whole chain exists, so that all
        // elements agree on it.
        for (const auto& dev : run.GetElements())
            dev->m_nOrientation = 16;
    }

    static int Supports(const CRun& run)
    {
        // GetPartReference cannot be called on a const run, hence the cast. Supports are
        // recognised by the reference of part kind 0, so the count follows the run's catalogue and
        // rating.
        const std::wstring reference = const_cast<CRun&>(run).GetPartReference(0);
        return static_cast<int>(std::count_if(run.GetElements().begin(), run.GetElements().end(), [&](const auto& dev) {
            return dev->m_nType == CDev::typeQuantity && dev->m_strRef == reference;
        }));
    }
};

TEST_F(SupportFixture, SupportsCountFittingsAndStepsOfLengthWhateverThePropertiesHold)
{
    // The expected number is twice the per-fitting value, plus length divided by step, plus one; a
    // step of 0 leaves out the length part. For 3000 that is 2 + 2 + 1 = 5. A step of -3000 gives
    // 2 - 2 + 1 = 1, a negative sum ends at 0, and a huge one at kMaxSupports.
    struct Case {
        const char* name;
        const wchar_t* automatic;
        const wchar_t* step;
        const wchar_t* plus;
        int supports;
    };
    const Case cases[] = {
        {"every 3000 mm", L"1", L"3000", L"1", 2 + 7000 / 3000 + 1},
        {"no step", L"1", L"0", L"1", 2},
        {"letters", L"1", L"abc", L"x", 0},
        {"two per fitting", L"1", L"3000", L"2", 4 + 3},
        {"negative step", L"1", L"-3000", L"1", 2 - 2 + 1},
        {"negative per fitting", L"1", L"0", L"-5", 0},
        {"every millimetre", L"1", L"1", L"0", 7001},
        {"huge per fitting", L"1", L"0", L"99999999999", CRun::kMaxSupports},
        {"switched off", L"0", L"3000", L"1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestRangeRun run(&doc);
        Draw(run);
        run.SetProp(L"SupportAuto", c.automatic);
        run.SetProp(L"SupportPas", c.step);
        run.SetProp(L"SupportPlus", c.plus);
        run.ComputeSupports();
        EXPECT_EQ(Supports(run), c.supports);
        // The bill must agree with the elements. In the cases without supports there is no row,
        // and the null pointer counts as 0.
        const CBOMRow* row = run.GetBill().GetRow(run.GetBill().FindRow(run.GetPartReference(0)));
        EXPECT_EQ(row ? row->m_nQuantity : 0, c.supports);
    }
}

TEST_F(SupportFixture, JtaFiftyAndJtcSixtyThreeGetTwiceTheSupports)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* rating;
        int supports;
    };
    // Doubling depends on catalogue and rating together: 50 doubles for JTA but not for JTC. The
    // same drawing then needs 10 supports instead of 5.
    const Case cases[] = {{L"JTA", L"25", 5}, {L"JTA", L"50", 10}, {L"JTC", L"63", 10}, {L"JTC", L"50", 5}};
    for (const Case& c : cases) {
        CTestRangeRun run(&doc, c.catalog);
        run.SetProp(L"Calibre", c.rating);
        Draw(run);
        run.ComputeSupports();
        EXPECT_EQ(Supports(run), c.supports);
    }
}

TEST_F(SupportFixture, KitsOnARiserGetKitSupports)
{
    CTestRangeRun run(&doc);
    CDev& start = AddStart(run);
    CDev& up = AddChild(start, 2, CDev::typeStraight);
    up.m_nLength = 3000;
    CDev& lower = AddChild(up, 2, CDev::typeKit, L"KIT");
    CDev& middle = AddChild(lower, 2, CDev::typeStraight);
    middle.m_nLength = 3000;
    AddChild(middle, 2, CDev::typeKit, L"KIT");
    for (const auto& dev : run.GetElements())
        dev->m_nOrientation = 16;
    // With nothing added per fitting, the ordinary supports come from length alone. Had the 3000
    // mm between the kits been counted too, there would be at least three of them instead of two.
    run.SetProp(L"SupportPlus", L"0");
    run.ComputeSupports();
    // Two kits on one vertical line make a riser: two kit supports, one of
    // them on top; the riser's length takes no ordinary support.
    auto count = [&](int kind) {
        const std::wstring reference = run.GetPartReference(kind);
        return std::count_if(run.GetElements().begin(), run.GetElements().end(),
                             [&](const auto& dev) { return dev->m_nType == CDev::typeQuantity && dev->m_strRef == reference; });
    };
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(count(2), 1);
    // The straight below the kits is no riser: 3000 mm take two supports.
    EXPECT_EQ(count(0), 2);
}

TEST_F(SupportFixture, NoPartKindNoSupportsAndNoError)
{
    CTestRangeRun run(&doc);
    auto tables = MakeTestRangeTables();
    // Kind 0 loses its row, so no reference can be formed. Both the automatic supports and a
    // direct request then add nothing and return normally.
    std::erase_if(tables->m_arrDevTypes, [](const CDevTypeRow& row) { return row.m_strId == L"80" && row.m_strSubId == L"0"; });
    run.SetRangeTables(tables);
    Draw(run);
    run.ComputeSupports();
    EXPECT_EQ(CountType(run, CDev::typeQuantity), 0);
    EXPECT_EQ(run.AddSpecialDevices(0, 3, L""), 0);
}

TEST_F(SupportFixture, SomeSpecialPartsBringFurtherParts)
{
    CTestRangeRun run(&doc);
    auto tables = MakeTestRangeTables();
    tables->m_arrDevTypes.push_back({L"80", L"40", L"", L"JSB1000ZV3"});
    tables->m_arrDevTypes.push_back({L"80", L"41", L"", L"JTB25A9ZA51"});
    tables->m_arrDevTypes.push_back({L"80", L"20", L"", L"??F20"});
    tables->m_arrDevTypes.push_back({L"80", L"5", L"", L"??P05"});
    tables->m_arrDevTypes.push_back({L"80", L"42", L"", L"                      "});
    run.SetRangeTables(tables);
    AddStart(run);

    // The reference is formed afresh from the kind and compared as text, so parts brought along by
    // another part are counted in the same way as those asked for.
    auto count = [&](int kind) {
        const std::wstring reference = run.GetPartReference(kind);
        return std::count_if(run.GetElements().begin(), run.GetElements().end(),
                             [&](const auto& dev) { return dev->m_nType == CDev::typeQuantity && dev->m_strRef == reference; });
    };
    // The return value says whether anything was added, not how many. Each part of kind 40 brings
    // two of kind 20, so 3 give 6; each of kind 41 brings one of kind 5, so 2 give 2.
    EXPECT_EQ(run.AddSpecialDevices(40, 3, L""), 1);
    EXPECT_EQ(count(40), 3);
    EXPECT_EQ(count(20), 6);
    EXPECT_EQ(run.AddSpecialDevices(41, 2, L""), 1);
    EXPECT_EQ(count(5), 2);
    EXPECT_EQ(run.AddSpecialDevices(42, 2, L""), 0);
    EXPECT_EQ(run.AddSpecialDevices(7, 2, L""), 0);
    // A negative kind with a suffix needs no part kind; below -1 it gives
    // the special quantity.
    EXPECT_EQ(run.AddSpecialDevices(-4, 1, L"X-PART"), 1);
    const auto& last = run.GetElements().back();
    EXPECT_EQ(last->m_strRef, L"X-PART");
    ASSERT_NE(last->GetProp(L"SPECIALQTY"), nullptr);
    EXPECT_EQ(*last->GetProp(L"SPECIALQTY"), L"4");
    EXPECT_EQ(run.GetBill().GetRow(run.GetBill().FindRow(L"X-PART"))->m_nQuantity, 1);
    EXPECT_EQ(run.AddSpecialDevices(-4, 1, L""), 0);
}

TEST_F(SupportFixture, TheGridLineOfSpecialPartsCountsEveryPiece)
{
    CTestRangeRun run(&doc);
    auto tables = MakeTestRangeTables();
    tables->m_arrDevTypes.push_back({L"80", L"40", L"", L"JSB1000ZV3"});
    tables->m_arrDevTypes.push_back({L"80", L"20", L"", L"??F20"});
    run.SetRangeTables(tables);
    AddStart(run);
    const CBillOfMaterials& bill = run.GetBill();
    auto quantity = [&](int kind) {
        const int row = bill.FindRow(run.GetPartReference(kind));
        return row < 0 ? std::wstring(L"none") : *bill.GetCellText(row, CBillOfMaterials::kindQuantity);
    };
    // The cases build on one another, since the run is not cleared in between: 1, then 1 + 3 = 4,
    // then 4 again after a request for none, then 6. The fixings are twice that each time.
    struct Case {
        int count;
        const wchar_t* parts;   // the row of the part asked for, after the call
        const wchar_t* fixings; // the row of the two fixings each brings
    };
    const Case cases[] = {{1, L"1", L"2"}, {3, L"4", L"8"}, {0, L"4", L"8"}, {2, L"6", L"12"}};
    for (const Case& c : cases) {
        run.AddSpecialDevices(40, c.count, L"");
        EXPECT_EQ(quantity(40), c.parts) << c.count;
        EXPECT_EQ(quantity(20), c.fixings) << c.count;
    }
}

TEST_F(SupportFixture, AFixingPartThatBringsItselfStopsAfterAFewRounds)
{
    CTestRangeRun run(&doc);
    auto tables = MakeTestRangeTables();
    // Kind 20 now has the reference that brings two parts of kind 20, so each round doubles the
    // one before. Without a limit the additions would not end; after three further rounds there
    // are 15 parts.
    tables->m_arrDevTypes.push_back({L"80", L"20", L"", L"JSB1000ZV3"});
    run.SetRangeTables(tables);
    AddStart(run);
    EXPECT_EQ(run.AddSpecialDevices(20, 1, L""), 1);
    EXPECT_EQ(CountType(run, CDev::typeQuantity), 1 + 2 + 4 + 8);
}

// --- Order of the bill of materials ---

TEST(RunBomOrder, NumberedReferences)
{
    // A reference counts as numbered when it is all digits, or JTB followed by digits only. Blanks
    // at the end are ignored, but one between digits is not, and JTB needs at least one digit
    // after it.
    struct Case {
        const wchar_t* reference;
        bool numbered;
    };
    const Case cases[] = {{L"12345", true}, {L"JTB123", true},  {L"JTB12A", false}, {L"", false},
                          {L"   ", false},  {L"123  ", true},   {L"JTB", false},    {L"JTB ", false},
                          {L"A123", false}, {L"JTB1", true},    {L"12 34", false},  {L"JTA123", false}};
    for (const Case& c : cases)
        EXPECT_EQ(CRun::IsNumberedReference(c.reference), c.numbered)
            << std::string(c.reference, c.reference + std::wcslen(c.reference));
}

// The references of a bill's rows below its header, top down.
std::vector<std::wstring> BillReferences(const CBillOfMaterials& bill)
{
    std::vector<std::wstring> references;
    for (int row = 1; row < bill.GetItemCount(); ++row)
        references.push_back(bill.GetRow(row)->m_strRef);
    return references;
}

TEST(RunBomOrder, RowsFollowThePathNumberedLastGroupsTogether)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run(&doc);
    CDev& start = AddStart(run, L"A-START");
    CDev& elbow = AddChild(start, 4, CDev::typeElbow, L"C-ELBOW");
    AddChild(elbow, 5, CDev::typeStart, L"B-END");
    CBillOfMaterials& bill = run.GetBill();
    // Rows as the calculation left them: out of path order, a numbered
    // article first, group 7 split.
    for (const wchar_t* side : {L"12345", L"G1 \nGroup=7", L"Z-OTHER", L"G2 \nGroup=7"})
        bill.AddReference(side, 1);
    // Each path row goes to the bottom in turn, so the bill starts as 12345, G1, Z-OTHER, G2,
    // A-START, C-ELBOW, B-END. The names are out of alphabetical order along the path, which tells
    // following the path from plain sorting.
    for (const wchar_t* moved : {L"A-START", L"C-ELBOW", L"B-END"})
        bill.MoveRow(bill.FindRow(moved), bill.GetItemCount() - 1);

    run.PostProcessBom();
    const std::vector<std::wstring> order = BillReferences(bill);
    const std::vector<std::wstring> expected{L"A-START", L"C-ELBOW", L"B-END", L"G1 \nGroup=7", L"G2 \nGroup=7",
                                             L"Z-OTHER", L"12345"};
    EXPECT_EQ(order, expected);
}

TEST(RunBomOrder, ReferenceMetAgainOnThePathKeepsItsFirstPlace)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run(&doc);
    CDev& start = AddStart(run, L"A-START");
    CDev& elbow = AddChild(start, 4, CDev::typeElbow, L"C-ELBOW");
    // The second elbow has the start's reference. If a later meeting moved the row again, A-START
    // would land behind C-ELBOW.
    CDev& again = AddChild(elbow, 5, CDev::typeElbow, L"A-START");
    AddChild(again, 4, CDev::typeKit, L"B-END");
    CBillOfMaterials& bill = run.GetBill();
    // Moving each row to the top reverses the three, so the expected order cannot be left over
    // from drawing.
    for (const wchar_t* moved : {L"A-START", L"C-ELBOW", L"B-END"})
        bill.MoveRow(bill.FindRow(moved), 1);

    run.PostProcessBom();
    const std::vector<std::wstring> order = BillReferences(bill);
    const std::vector<std::wstring> expected{L"A-START", L"C-ELBOW", L"B-END"};
    EXPECT_EQ(order, expected);
}

// --- Weight ---

struct WeightFixture : ::testing::Test {
    CDesignTestApp app;
    RecordingContext engine;
    CPavinDoc doc;
    CTestRangeRun run{&doc};

    WeightFixture()
    {
        // The run reaches the article table through the application's context and folder, so both
        // are set before any weighing. Two elbows share one reference to show that quantity
        // counts, and the last two elements have no usable weight.
        app.m_pDbfContext = &engine.Context();
        app.m_strArticleDir = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
        CDev& start = AddStart(run, L"JTA25EA01");
        CDev& first = AddChild(start, 4, CDev::typeElbow, L"JTA25EC01");
        CDev& second = AddChild(first, 5, CDev::typeElbow, L"JTA25EC01");
        CDev& tariff = AddChild(second, 4, CDev::typeKit, L"JTA25EX01");
        AddChild(tariff, 4, CDev::typeKit, L"NOT-IN-THE-TABLE");
        run.m_nState = 2;
        run.SetProp(L"SUPP", L"5");
    }

    std::wstring Prop(const wchar_t* reference, const wchar_t* name)
    {
        // A missing property comes back as a null pointer and is turned into a text, so that a
        // failed comparison can print it.
        const std::wstring* value = run.GetElementProp(reference, name);
        return value ? *value : L"(none)";
    }
};

TEST_F(WeightFixture, TheSampleArticleTableWeighsEveryRow)
{
    // Cleared first, so that a flag of 1 afterwards can only come from the weighing.
    for (const auto& dev : run.GetElements())
        dev->m_bModified = 0;
    const double weight = run.ComputeWeight();
    // Every element of a row is marked changed, weighed or not.
    for (const auto& dev : run.GetElements())
        EXPECT_EQ(dev->m_bModified, 1) << dev->m_strRef;
    EXPECT_EQ(Prop(L"JTA25EC01", L"VOz2_Weight"), L"6400");
    EXPECT_EQ(Prop(L"JTA25EA01", L"VOz2_Weight"), L"9200");
    EXPECT_EQ(Prop(L"JTA25EX01", L"VOz2_Weight"), L"(none)"); // an empty mass
    EXPECT_EQ(Prop(L"NOT-IN-THE-TABLE", L"VOz2_Weight"), L"(none)");
    // The property holds thousandths of the returned unit: 6400 counts as 6.4. Two elbows and the
    // start make 12.8 + 9.2 = 22, the number that is appended to SUPP after the slash.
    EXPECT_NEAR(weight, 2 * 6.4 + 9.2, 1e-9);
    EXPECT_EQ(*run.GetProp(L"SUPP"), L"5/22");
    EXPECT_TRUE(engine.Codes().empty());
    EXPECT_EQ(engine.Context().OpenTableCount(), 0u);
}

TEST_F(WeightFixture, WithoutTheTableOnlyTheSupportCountStays)
{
    app.m_strArticleDir = qlm::FromUtf8(qlm::test::ShareDir() + "/NO-SUCH-FOLDER/");
    // The old weight after the slash must not survive a failed weighing, so 7/1234 is cut back to
    // 7.
    run.SetProp(L"SUPP", L"7/1234");
    EXPECT_EQ(run.ComputeWeight(), 0.0);
    EXPECT_EQ(*run.GetProp(L"SUPP"), L"7");
    EXPECT_NE(std::find(engine.Codes().begin(), engine.Codes().end(), qlm::dbf::kErrNoField), engine.Codes().end());
    EXPECT_EQ(Prop(L"JTA25EC01", L"VOz2_Weight"), L"(none)");
}

TEST_F(WeightFixture, OnlyKnownJtAndJrRunsAreWeighed)
{
    // Weighing needs a JT or JR catalogue with its third letter and a status that is not -1. A run
    // that is refused returns 0 and still rewrites SUPP.
    struct Case {
        const wchar_t* catalog;
        int status;
        bool weighed;
    };
    const Case cases[] = {{L"JTA", 1, true}, {L"JRC", 1, true}, {L"JNA", 1, false}, {L"JT", 1, false},
                          {L"JTA", -1, false}};
    for (const Case& c : cases) {
        run.SetCatalog(c.catalog);
        run.m_nCatalogStatus = c.status;
        // SUPP is emptied for each case, since the one before wrote to it. An empty count reads as
        // 0, which gives 0/22 when weighed and 0 when not.
        run.SetProp(L"SUPP", L"");
        const double weight = run.ComputeWeight();
        EXPECT_EQ(weight > 0.0, c.weighed) << std::string(c.catalog, c.catalog + std::wcslen(c.catalog));
        EXPECT_EQ(*run.GetProp(L"SUPP"), c.weighed ? L"0/22" : L"0");
    }
}

} // namespace
