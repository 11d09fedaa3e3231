// Run creation: a new run's start marker and its two boxes, the marker
// becoming the start element, copies of a run, and the scene rebuilt from
// the runs of a document read back from its file.

#include "bom/CBOMGrid.h"
#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DocumentBytes.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using namespace qlm::test;

// Takes a document through the steps of starting a run and checks the state each leaves. NewRun
// makes the run current and gives it a marker, PlaceRunEnds sizes the marker's boxes from its port
// and orientation, and FixRunStart turns the marker into the run's origin. CreateRunLike then
// needs a run that has got that far. Each test gets a fresh fixture, so run indices and names
// start over, while app, declared before doc, is built first and destroyed last. Status messages
// pile up in app, so a test clears them before the call it wants to observe.
struct RunCreationFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;

    // A new run whose housing is 100 wide and 200 high.
    CRun& NewHousedRun()
    {
        doc.NewRun();
        CRun& run = *doc.GetCurrentRun();
        run.SetRangeTables(TestRangeTables());
        run.SetProp(L"Calibre", L"25");
        return run;
    }
    // Counts how often the scene lists this box: 1 means it is shown once, more would mean that
    // placing it again left an old entry behind.
    int Nodes(const CBox* box) const { return doc.GetScene().GetDisplayList().CountNodes(box); }
};

// The extents are compared in the order width, height, length, which are the box's x, y and z
// sizes here; the centre must match exactly, without a tolerance.
void ExpectBox(const CBox& box, C3DPoint centre, int x, int y, int z)
{
    EXPECT_EQ(box.m_Centre, centre);
    EXPECT_EQ(box.GetWidth(), x);
    EXPECT_EQ(box.GetHeight(), y);
    EXPECT_EQ(box.GetLength(), z);
}

TEST_F(RunCreationFixture, ARunWithoutARangeSaysWhereToChooseOne)
{
    doc.NewRun();
    CRun& plain = *doc.GetCurrentRun();
    ASSERT_TRUE(plain.GetCatalog().empty());
    ASSERT_FALSE(app.m_statusStrings.empty());
    EXPECT_EQ(app.m_statusStrings.back(), 31507u) << "a new run without a range";
    // Without this the message left by NewRun would satisfy the next check even if FixRunStart
    // reported nothing.
    app.m_statusStrings.clear();
    doc.FixRunStart(plain);
    ASSERT_FALSE(app.m_statusStrings.empty());
    EXPECT_EQ(app.m_statusStrings.back(), 31507u) << "its start placed, still without a range";

    CRun& ranged = NewHousedRun();
    ranged.SetCatalog(L"JTA");
    // NewHousedRun has already raised the hint, since the run had no catalogue when NewRun was
    // called. Only what FixRunStart adds may count.
    app.m_statusStrings.clear();
    doc.FixRunStart(ranged);
    EXPECT_TRUE(std::find(app.m_statusStrings.begin(), app.m_statusStrings.end(), 31507u) ==
                app.m_statusStrings.end())
        << "a run with its range needs no hint";
}

TEST_F(RunCreationFixture, NewRunWaitsWithItsMarker)
{
    // The focus has to be set before NewRun, because the marker is placed there when the run is
    // made.
    doc.SetFocus(C3DPoint(100, 200, 300));
    doc.NewRun();
    CRun& run = *doc.GetCurrentRun();
    EXPECT_EQ(run.m_nFlags, 0u);
    EXPECT_EQ(doc.GetEditMode(), 10);
    const CDev* marker = run.GetStartMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(run.GetCurrentElement(), marker);
    EXPECT_EQ(marker->m_ptPos, doc.GetFocus());
    EXPECT_EQ(marker->m_nEntryPort, 5);
    // The plain run's housing is 150 x 150; its marker is 4 wider each way.
    ExpectBox(*marker->GetBox(0), doc.GetFocus(), 154, 154, 100);
    // The bar starts at the face of the first box: z = 300 + 100 / 2 + 950 / 2 = 825, so it spans
    // 350 to 1300.
    ExpectBox(*marker->GetBox(1), C3DPoint(100, 200, 825), 150, 150, 950);
    EXPECT_EQ(marker->GetBox(0)->m_nStyle, app.GetElementColor(5));
    EXPECT_EQ(marker->GetBox(1)->m_nStyle, app.GetElementColor(5));
    EXPECT_EQ(Nodes(marker->GetBox(0)), 1);
    EXPECT_EQ(Nodes(marker->GetBox(1)), 1);
    // The section holds the housing's extent on each axis, with 0 on the axis the run follows,
    // here z for port 5.
    EXPECT_EQ(marker->m_nSection, (std::array<std::int32_t, 3>{150, 150, 0}));
}

TEST_F(RunCreationFixture, MarkerBarLiesAlongItsPort)
{
    struct Case {
        int port;
        int orientation;
        C3DPoint centre;
        int x, y, z;
        std::array<std::int32_t, 3> section;
    };
    // Each centre lies 525 from the marker, half of 100 plus half of 950, on the side its port
    // faces: 5 is +z, 0 is -x and 2 is +y. At port 5 the orientations 16 and 32 swap the 100 and
    // 200 sides; at port 0, 16 and 64 give the same bar.
    const Case cases[] = {
        {5, 16, C3DPoint(0, 0, 525), 100, 200, 950, {100, 200, 0}},
        {5, 32, C3DPoint(0, 0, 525), 200, 100, 950, {200, 100, 0}},
        {0, 16, C3DPoint(-525, 0, 0), 950, 200, 100, {0, 200, 100}},
        {0, 64, C3DPoint(-525, 0, 0), 950, 200, 100, {0, 200, 100}},
        {2, 16, C3DPoint(0, 525, 0), 100, 950, 200, {100, 0, 200}},
    };
    CRun& run = NewHousedRun();
    CDev& marker = *run.GetStartMarker();
    for (const Case& c : cases) {
        marker.m_nEntryPort = c.port;
        marker.m_nOrientation = c.orientation;
        // The port and orientation are plain fields, so the boxes and sections follow them only
        // after this call.
        doc.PlaceRunEnds(run);
        ExpectBox(*marker.GetBox(1), c.centre, c.x, c.y, c.z);
        EXPECT_EQ(marker.m_nSection, c.section) << c.port << "/" << c.orientation;
        EXPECT_EQ(marker.m_nSectionOut, c.section);
        // The same marker serves all cases, so this also shows that moving its bar does not add a
        // second scene entry.
        EXPECT_EQ(Nodes(marker.GetBox(1)), 1);
    }
}

TEST_F(RunCreationFixture, FixRunStartMakesTheStartElement)
{
    // Both rounds use one document: the second adds another run and works on that one, not on the
    // run already started.
    for (const bool withCatalog : {false, true}) {
        CRun& run = NewHousedRun();
        if (withCatalog)
            run.SetCatalog(L"JTA");
        CDev& marker = *run.GetStartMarker();
        marker.m_ptPos = C3DPoint(10, 0, 0);
        marker.m_nEntryPort = 4;
        doc.PlaceRunEnds(run);
        const CBox box = *marker.GetBox(0);
        doc.FixRunStart(run);
        EXPECT_EQ(run.GetStartMarker(), nullptr);
        // An exact comparison: the started flag is the only one set, where a waiting run has 0.
        EXPECT_EQ(run.m_nFlags, CRun::kFlagStarted);
        CDev* start = run.GetOrigin();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(run.GetCurrentElement(), start);
        // Only the low byte is compared. It is 1 when the run has a catalogue and 0 when it has
        // none.
        EXPECT_EQ(start->m_nCode & 0xFF, withCatalog ? 1u : 0u);
        EXPECT_EQ(start->m_nBaseCode & 0xFF, withCatalog ? 1u : 0u);
        EXPECT_EQ(start->m_nEntryPort, 4);
        // Only the entry port is open at this point, so the directions allowed below come down to
        // the start element's own port mask.
        EXPECT_EQ(start->m_bPortOpen, (std::array<int, 6>{0, 0, 0, 0, 1, 0}));
        EXPECT_EQ(start->m_nSection, (std::array<std::int32_t, 3>{0, 200, 100}));
        ASSERT_TRUE(start->HasBody());
        EXPECT_EQ(start->GetBox(CDev::kBodySlot)->m_nStyle, app.GetElementColor(5));
        EXPECT_EQ(doc.GetEditMode(), 1);
        EXPECT_EQ(doc.GetAllowedDirections(), static_cast<std::uint32_t>(start->GetPortMask()));
        // A second confirmation changes nothing.
        doc.FixRunStart(run);
        EXPECT_EQ(run.GetOrigin(), start);
        static_cast<void>(box);
    }
}

TEST_F(RunCreationFixture, NewRunTakesTheNextNameAndTheFirstLayout)
{
    doc.NewRun();
    CBillOfMaterials& first = doc.GetRun(0)->GetBill();
    // The extra column goes in before the other runs exist, so the first run's layout differs from
    // the default and a later match must come from copying it.
    first.InsertColumn(1, CBillOfMaterials::kindPicture, L"Picture");
    doc.NewRun();
    doc.NewRun();
    doc.NewRun();
    ASSERT_EQ(doc.GetRunCount(), 4);
    CRun& fourth = *doc.GetRun(3);
    EXPECT_EQ(*fourth.GetProp(L"Name"), L"D");
    EXPECT_EQ(doc.GetCurrentRun(), &fourth);
    EXPECT_EQ(fourth.GetBill().GetColumnCount(), first.GetColumnCount());
}

TEST_F(RunCreationFixture, CopyOfARunNotStartedIsRefused)
{
    doc.NewRun();
    // The result 0 means no copy was made. It cannot be confused with a new run's index, as a copy
    // is added after the existing runs and gets at least 1.
    EXPECT_EQ(doc.CreateRunLike(0), 0);
    EXPECT_EQ(doc.CreateRunLike(7), 0);
    EXPECT_EQ(doc.GetRunCount(), 1);
}

TEST_F(RunCreationFixture, CopyRelinksToTheCopiedElements)
{
    std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JTA", &doc);
    // The reference is taken before ownership moves to the document; the run itself stays at the
    // same address, so it remains usable afterwards.
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    doc.SetCurrentRun(&run);
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight, L"STRAIGHT");
    CDev& tapOff = AddSide(run, CDev::typeTapOff, L"TAP");
    tapOff.m_pHost = &straight;
    CDev& quantity = AddSide(run, CDev::typeQuantity, L"BRACKET");
    quantity.m_nPlaced = 0;
    quantity.m_nBaseCode = 3;
    // A neighbour that is not in the run's list.
    CDev stranger;
    // A link to an element outside the list has no counterpart in the copy, so it must come out
    // null there rather than still point at this local object.
    straight.m_pNeighbour[2] = &stranger;
    run.SetCurrentElement(&straight);
    auto label = std::make_unique<CLabel>(CLabel::kindPos);
    label->m_owner = &straight;
    label->m_strText = L"P1";
    doc.GetLabels().push_back(std::move(label));

    const int index = doc.CreateRunLike(0);
    ASSERT_EQ(index, 1);
    CRun& copy = *doc.GetRun(index);
    EXPECT_EQ(copy.GetCatalog(), L"JTA");
    EXPECT_EQ(doc.GetCurrentRun(), &copy);
    const auto& elements = copy.GetElements();
    ASSERT_EQ(elements.size(), run.GetElements().size());
    // A copy keeps the order of the elements, so the source's index finds its counterpart. The
    // size check above keeps that index in range.
    CDev& copiedStraight = *elements[static_cast<std::size_t>(run.IndexOfElement(&straight))];
    CDev& copiedTapOff = *elements[static_cast<std::size_t>(run.IndexOfElement(&tapOff))];
    EXPECT_EQ(copiedTapOff.m_pHost, &copiedStraight);
    EXPECT_EQ(copiedStraight.GetParent(), copy.GetOrigin());
    EXPECT_EQ(copiedStraight.m_pNeighbour[2], nullptr);
    EXPECT_EQ(copy.GetCurrentElement(), &copiedStraight);
    EXPECT_NE(copy.GetBill().FindRow(L"BRACKET"), -1);
    // The position label came along on the copied straight.
    const auto labelled = std::count_if(doc.GetLabels().begin(), doc.GetLabels().end(), [&](const auto& l) {
        return l->IsOwnedBy(&copiedStraight) && l->m_strText == L"P1";
    });
    EXPECT_EQ(labelled, 1);
    // A copy by number gets no tab and does not become current.
    EXPECT_EQ(doc.CreateRunLike(1), 2);
    EXPECT_EQ(doc.GetCurrentRun(), &copy);
}

// Every box in the scene by its owner's type, slot, centre and extents.
using BoxKey = std::tuple<int, int, double, double, double, int, int, int>;

// Boxes of two documents have different addresses, so they are compared by value. Sorting removes
// the influence of the list order, and duplicates are kept so that a box listed twice shows up. A
// box whose owner is not an element gets type -1.
std::vector<BoxKey> SceneBoxes(const CPavinDoc& doc)
{
    std::vector<BoxKey> keys;
    for (const CBox* box : doc.GetScene().GetDisplayList().Boxes()) {
        const auto* owner = dynamic_cast<const CDev*>(box->m_pOwner);
        keys.emplace_back(owner ? owner->m_nType : -1, box->GetSlot(), box->m_Centre.m_x, box->m_Centre.m_y, box->m_Centre.m_z,
                          box->GetWidth(), box->GetHeight(), box->GetLength());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST_F(RunCreationFixture, ReopenedDocumentShowsTheSameBoxes)
{
    std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JTA", &doc);
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    doc.SetCurrentRun(&run);
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 4, CDev::typeStraight, L"STRAIGHT");
    straight.m_ptPos = C3DPoint(2000, 0, 0);
    straight.m_nSection = {0, 120, 80};
    CDev& elbow = AddChild(straight, 5, CDev::typeElbow, L"ELBOW");
    elbow.m_ptPos = C3DPoint(2000, 0, 400);
    elbow.m_nSection = {120, 80, 0};
    for (CDev* dev : {&start, &straight, &elbow}) {
        dev->CreateBox(CDev::kBodySlot).Set(dev->m_ptPos, 100, 100, 100);
        // A link between two elements has a box on both sides: the child's entry port is the slot
        // on the parent, and its parent port is the slot on the child itself. The start has no
        // parent and gets just its body.
        if (CDev* parent = dev->GetParent()) {
            parent->CreateBox(dev->m_nEntryPort);
            dev->CreateBox(dev->GetParentPort());
        }
    }
    // The boxes set by hand go through the same rebuild as the reopened ones, so both lists
    // compare results of the same calculation.
    doc.RebuildRuns();
    const std::vector<BoxKey> before = SceneBoxes(doc);
    // Three bodies plus two links with two boxes each make 7. The check also stops two empty
    // scenes from passing as equal.
    EXPECT_GE(before.size(), 7u);

    CPavinDoc reopened;
    LoadDocument(reopened, StoreDocument(doc));
    reopened.RebuildRuns();
    EXPECT_EQ(SceneBoxes(reopened), before);
    // A rebuild again lists every box once.
    reopened.RebuildRuns();
    EXPECT_EQ(SceneBoxes(reopened), before);
}

} // namespace
