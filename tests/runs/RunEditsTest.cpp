// Run-wide edits along the path: orientation, the reversal of a run, the
// "INV" option and a run of another variant taking over an existing run.

#include "bom/CBOMGrid.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/CRunBillOwner.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// The ids are keys into the test app's string table. The tests compare the shown text and not the
// number, so each id needs a text of its own.
constexpr unsigned kFarEndNotAStart = 31561;
constexpr unsigned kRunReversed = 30210;

// Members are built in the order declared and destroyed in reverse, so the document goes before
// the application and the host. A run that a derived fixture holds as a member goes earlier still,
// before the document it was built on.
struct RunEditFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;

    RunEditFixture()
    {
        app.m_strings[kFarEndNotAStart] = L"The far end is no start element.";
        app.m_strings[kRunReversed] = L"The run is reversed.";
    }
    // The messages the run showed through the application.
    std::vector<std::wstring> Messages() { return app.m_arrMessages; }
};

// --- Orientation ---

struct OrientationFixture : RunEditFixture {
    // The fixture holds this run itself and does not hand it to the document with AddRun, unlike
    // the take-over tests below.
    CTestRangeRun run{&doc};
    CDev* start = nullptr;
    CDev* elbow = nullptr;
    CDev* after = nullptr;

    OrientationFixture()
    {
        start = &AddStart(run);
        elbow = &AddChild(*start, 1, CDev::typeElbow, L"ELBOW");
        after = &AddChild(*elbow, 2, CDev::typeStraight);
        // The angle, the joint code and the state 2 are planted so that a reset shows: it must
        // clear all three, while a mere derivation must leave them as they are.
        elbow->SetProp(L"ELBOW_ANGL", L"45");
        after->m_nCode = after->m_nBaseCode = 0x3000;
        run.m_nOrientation = 16;
        run.m_nState = 2;
    }
};

// Zero is a request and not a value to store: the run keeps its 16, and only the elements'
// orientations are worked out again from it.
TEST_F(OrientationFixture, ZeroOnlyDerivesTheOrientationsAgain)
{
    // A wrong value on purpose, so that the comparison below passes only if the orientation was
    // really derived again.
    after->m_nOrientation = 128;
    run.SetOrientation(0);
    EXPECT_EQ(after->m_nOrientation, elbow->GetNeighbourOrientation(2));
    EXPECT_EQ(run.m_nState, 2); // not reset
    EXPECT_EQ(run.m_nOrientation, 16);
    EXPECT_EQ(after->m_nCode, 0x3000u);
    EXPECT_EQ(*elbow->GetProp(L"ELBOW_ANGL"), L"45");
}

TEST_F(OrientationFixture, ANewOrientationResetsAndTurnsThePath)
{
    run.SetOrientation(32);
    EXPECT_EQ(run.m_nState, 0);
    EXPECT_EQ(run.m_nOrientation, 32);
    EXPECT_EQ(start->m_nOrientation, 32);
    EXPECT_EQ(elbow->m_nOrientation, 32);
    // Start and elbow take the run's 32 directly. Behind the turn the direction differs, so the
    // expected value is asked of the elbow and not written as a number.
    EXPECT_EQ(after->m_nOrientation, elbow->GetNeighbourOrientation(2));
    EXPECT_EQ(after->m_nCode, 0u); // joint marks go
    EXPECT_EQ(elbow->GetProp(L"ELBOW_ANGL"), nullptr);
    // The same orientation again changes nothing.
    run.m_nState = 2;
    run.SetOrientation(32);
    EXPECT_EQ(run.m_nState, 2);
}

// --- Reversal ---

struct ReverseFixture : RunEditFixture {
    CTestRangeRun run{&doc};
    std::vector<CDev*> line;

    // start, straight 2000, elbow, straight 1000, end element (type given).
    void Build(int endType)
    {
        CDev& start = AddStart(run);
        CDev& first = AddChild(start, 1, CDev::typeStraight);
        first.m_nLength = first.m_nDrawnLength = 2000;
        CDev& elbow = AddChild(first, 1, CDev::typeElbow, L"ELBOW");
        elbow.m_nLength = elbow.m_nDrawnLength = 300;
        CDev& second = AddChild(elbow, 0, CDev::typeStraight);
        second.m_nLength = second.m_nDrawnLength = 1000;
        // The 1 at bit 8 of the code is the variant of this straight, which the reversal test
        // later finds on the elbow.
        second.m_nCode = second.m_nBaseCode = 1u << 8;
        CDev& end = AddChild(second, 0, endType, L"END");
        end.m_nLength = end.m_nDrawnLength = 50;
        line = {&start, &first, &elbow, &second, &end};
        run.m_nOrientation = 16;
    }
};

// Reversal keeps the element objects and turns the links between them, so the pointers in line
// stay valid and keep the old order: line[4] becomes the origin and line[0] the last element.
TEST_F(ReverseFixture, TheFarEndStartsTheRun)
{
    Build(CDev::typeStart);
    EXPECT_EQ(run.ReverseRun(), 1);
    EXPECT_EQ(run.GetOrigin(), line[4]);
    // Each element takes the length of its neighbour toward the old far end. The straight of 2000
    // at index 1 gives its length to index 0, the elbow's 300 goes to index 1, and so on until the
    // new origin is left with 0.
    const int lengths[5] = {2000, 300, 1000, 50, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line[static_cast<std::size_t>(i)]->m_nLength, lengths[i]) << i;
    EXPECT_EQ(line[2]->GetVariant(), 1); // the elbow took the second straight's variant
    EXPECT_EQ(line[0]->GetParent(), line[1]);
    EXPECT_EQ(line[3]->GetParent(), line[4]);
    EXPECT_EQ(line[4]->m_nOrientation, 64);
    EXPECT_EQ(run.m_nOrientation, 64);
    for (int open : line[4]->m_bPortOpen)
        EXPECT_EQ(open, 0);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"The run is reversed."});
    EXPECT_TRUE(doc.IsModified());
}

// The far end has to be checked before anything is altered. State 2 and flags 0x31 are set
// beforehand so that even a partly done reversal or a reset would show.
TEST_F(ReverseFixture, AFarEndThatIsNoStartChangesNothing)
{
    Build(CDev::typeStraight);
    run.m_nState = 2;
    run.m_nFlags = 0x31;
    // Clears whatever mark the setup left, so that the check at the end sees only what ReverseRun
    // does.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(run.ReverseRun(), 0);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"The far end is no start element."});
    EXPECT_EQ(run.GetOrigin(), line[0]);
    EXPECT_EQ(line[1]->m_nLength, 2000);
    EXPECT_EQ(run.m_nState, 2);
    EXPECT_EQ(run.m_nFlags, 0x31u);
    EXPECT_FALSE(doc.IsModified());
}

// The option shifts as the lengths do: ED31 set at index 3 ends at index 2, which was its parent
// before the reversal and is its child afterwards.
TEST_F(ReverseFixture, OptionsMoveToTheElementBefore)
{
    Build(CDev::typeStart);
    run.m_bJtOptions = true;
    line[3]->SetProp(L"ED31", L"1");
    line[1]->SetProp(L"KITCF", L"12");
    EXPECT_EQ(run.ReverseRun(), 1);
    EXPECT_EQ(line[3]->GetProp(L"ED31"), nullptr);
    EXPECT_EQ(*line[2]->GetProp(L"ED31"), L"1");
}

// The second argument of OptionINV is 1 to set, 0 to remove and -1 to ask. A joint passes the
// request on to the element hanging on it, so joint and owner address the same property. Removing
// also returns 1, so the result does not give the option's new value.
TEST(CRunOptions, InvLivesOnTheOwningElementOfJsRuns)
{
    CRun run;
    run.SetCatalog(L"JSA");
    CDev& start = AddStart(run);
    CDev& joint = AddChild(start, 1, CDev::typeJoint, L"J");
    CDev& owner = AddChild(joint, 1, CDev::typeStraight);
    EXPECT_EQ(run.OptionINV(joint, 1), 1);
    EXPECT_EQ(*owner.GetProp(L"INV"), L"1");
    EXPECT_EQ(run.OptionINV(owner, -1), 1);
    EXPECT_EQ(run.OptionINV(joint, 0), 1);
    EXPECT_EQ(owner.GetProp(L"INV"), nullptr);
    run.SetCatalog(L"JTA");
    EXPECT_EQ(run.OptionINV(joint, 1), 0);
}

// The catalogue must match exactly: a shorter or longer name, a trailing blank or lower case is
// refused.
TEST(CRunOptions, InvBelongsToTheTwoJsCataloguesAlone)
{
    const struct {
        const wchar_t* catalog;
        int answer;
    } cases[] = {{L"JSA", 1}, {L"JSC", 1}, {L"JSB", 0}, {L"JS", 0},  {L"JSAA", 0}, {L"JSC ", 0},
                 {L"jsa", 0}, {L"JTA", 0}, {L"XSA", 0}, {L"JXC", 0}, {L"", 0}};
    for (const auto& c : cases) {
        CRun run;
        run.SetCatalog(c.catalog);
        CDev& start = AddStart(run);
        CDev& joint = AddChild(start, 1, CDev::typeJoint, L"J");
        CDev& owner = AddChild(joint, 1, CDev::typeStraight);
        // Set directly and not through OptionINV, which would refuse it for the other catalogues.
        // The removal must then take it away for JSA and JSC and leave it in place for the rest.
        owner.SetProp(L"INV", L"1");
        EXPECT_EQ(run.OptionINV(joint, -1), c.answer) << c.catalog;
        EXPECT_EQ(run.OptionINV(joint, 0), c.answer) << c.catalog;
        EXPECT_EQ(owner.GetProp(L"INV") == nullptr, c.answer == 1) << c.catalog;
    }
}

// --- Take-over ---

struct TakeOverFixture : RunEditFixture {
    // These pointers own nothing: the document holds the run after AddRun. They stay usable after
    // a take-over only while the caller's unique_ptr keeps the old run alive.
    CRun* old = nullptr;
    CDev* start = nullptr;
    CDev* straight = nullptr;
    CDev* elbow = nullptr;

    TakeOverFixture()
    {
        auto run = std::make_unique<CTestRangeRun>(&doc, L"JTA");
        old = run.get();
        doc.AddRun(std::move(run));
        doc.SetCurrentRun(old);
        start = &AddStart(*old, L"JTF25 X");
        straight = &AddChild(*start, 1, CDev::typeStraight, L"JTL25 2000");
        elbow = &AddChild(*straight, 1, CDev::typeElbow, L"JTE25 90");
        elbow->SetProp(L"ELBOW_ANGL", L"45");
        // The properties are picked for their different fates: Comment is carried over, JT_ED_STEP
        // is dropped, Neutral is set anew for the variant, and SupportH survives JTC but not JRA.
        old->SetProp(L"Comment", L"kept");
        old->SetProp(L"JT_ED_STEP", L"3");
        old->SetProp(L"Neutral", L"6");
        old->SetProp(L"SupportH", L"1");
        auto label = std::make_unique<CLabel>(CLabel::kindRun);
        label->m_owner = old;
        doc.GetLabels().push_back(std::move(label));
    }
    int GridQuantity(const CRun& run, const std::wstring& reference) const
    {
        // A negative row means the reference is not in the bill, which counts as quantity 0.
        const int row = run.GetBill().FindRow(reference);
        return row < 0 ? 0 : std::stoi(*run.GetBill().GetCellText(row, CBillOfMaterials::kindQuantity));
    }
};

TEST_F(TakeOverFixture, TheOtherVariantKeepsElementsAndGrid)
{
    // The address is kept because the bill object itself must change hands; a copy with equal rows
    // would fail the check.
    const CBillOfMaterials* bill = &old->GetBill();
    const std::wstring name = *old->GetProp(L"Name");
    std::unique_ptr<CRun> fresh = std::make_unique<CTestRangeRun>(&doc, L"JTC");
    // Taken before the call, since TakeOverRun swaps what fresh holds: the document gets the new
    // run and fresh comes back with the old one.
    CRun* run = fresh.get();
    EXPECT_EQ(run->TakeOverRun(*old, fresh), 1);
    ASSERT_EQ(fresh.get(), old); // the caller deletes the old run
    EXPECT_EQ(doc.GetRun(0), run);
    EXPECT_EQ(doc.GetCurrentRun(), run);
    EXPECT_EQ(&run->GetBill(), bill);
    // The bill reaches its run through this owner object. If it still named the old run,
    // references added to the bill would create elements there.
    const auto* owner = dynamic_cast<const CRunBillOwner*>(run->GetBill().GetOwner());
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(&owner->GetRun(), run);
    EXPECT_EQ(*run->GetProp(L"Name"), name);
    EXPECT_EQ(*run->GetProp(L"Comment"), L"kept");
    EXPECT_EQ(run->GetProp(L"JT_ED_STEP"), nullptr);
    EXPECT_EQ(*run->GetProp(L"Neutral"), L"7");
    EXPECT_EQ(*run->GetProp(L"SupportH"), L"1");
    EXPECT_EQ(run->GetOrigin(), start);
    EXPECT_EQ(straight->m_pRun, run);
    EXPECT_EQ(straight->m_strRef, L"JTL25 2000");
    EXPECT_EQ(*elbow->GetProp(L"ELBOW_ANGL"), L"45");
    EXPECT_EQ(GridQuantity(*run, L"JTL25 2000"), 1);
    EXPECT_TRUE(old->GetElements().empty());
    EXPECT_TRUE(doc.GetLabels()[0]->IsOwnedBy(run));
    // The bill taken over counts the new run's elements, the old run's new
    // bill the old run's.
    run->GetBill().AddReference(L"EXTRA", 2);
    EXPECT_EQ(run->GetElements().back()->m_strRef, L"EXTRA");
    EXPECT_TRUE(old->GetElements().empty());
    old->GetBill().AddReference(L"OTHER", 1);
    ASSERT_EQ(old->GetElements().size(), 1u);
    EXPECT_EQ(old->GetElements().front()->m_nBaseCode, 1u);
    // Deletes the old run while its former bill, elements and label are in use by the new one.
    fresh.reset();
    EXPECT_EQ(doc.GetLabels().size(), 1u); // the label outlives the old run
}

// From JTA to JRA the elements stay but lose what belonged to the old range. The straight's
// reference is formed anew as JRL25 filled with 17 blanks to 22 characters, and the elbow falls
// back to its plain name without its angle.
TEST_F(TakeOverFixture, AnotherRangeResetsTheElements)
{
    std::unique_ptr<CRun> fresh = std::make_unique<CTestRangeRun>(&doc, L"JRA");
    CRun* run = fresh.get();
    run->TakeOverRun(*old, fresh);
    EXPECT_EQ(straight->m_strRef, L"JRL25" + std::wstring(17, L' '));
    EXPECT_EQ(elbow->m_strRef, L"ELBOW");
    EXPECT_EQ(elbow->GetProp(L"ELBOW_ANGL"), nullptr);
    EXPECT_EQ(start->m_strRef, L"FEED-1");
    EXPECT_EQ(start->GetSubtype(), 1);
    EXPECT_EQ(run->GetProp(L"SupportH"), nullptr);
    EXPECT_EQ(*run->GetProp(L"Neutral"), L"4"); // the new run's own
    // The bill must follow the renaming: the old references are gone and the elbow is counted once
    // under its new name.
    EXPECT_EQ(GridQuantity(*run, L"JTL25 2000"), 0);
    EXPECT_EQ(GridQuantity(*run, L"JTE25 90"), 0);
    EXPECT_EQ(GridQuantity(*run, L"ELBOW"), 1);
}

TEST_F(TakeOverFixture, ARunNotStartedKeepsItsMarker)
{
    auto loose = std::make_unique<CTestRangeRun>(&doc, L"JTA");
    CRun* waiting = loose.get();
    doc.AddRun(std::move(loose));
    // With flags 0 and only a start marker the run has no path yet, so the take-over must carry
    // the marker and leave the flags at 0.
    waiting->m_nFlags = 0;
    waiting->SetStartMarker(NewElement(*waiting, CDev::typeStart, L"MARK"));
    std::unique_ptr<CRun> fresh = std::make_unique<CTestRangeRun>(&doc, L"JTC");
    CRun* run = fresh.get();
    run->TakeOverRun(*waiting, fresh);
    ASSERT_NE(run->GetStartMarker(), nullptr);
    EXPECT_EQ(run->GetStartMarker()->m_pRun, run);
    EXPECT_EQ(run->m_nFlags, 0u);
    // The marker moves and is not shared, so the old run must let go of it.
    EXPECT_EQ(waiting->GetStartMarker(), nullptr);
}

} // namespace
