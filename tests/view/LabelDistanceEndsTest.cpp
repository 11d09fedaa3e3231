// The measured ends of distance labels beyond the corners and origins of
// boxes: the outlets of a plug-in piece (codes 10-29), the feed point of a
// JTA feed unit's outlet box, and the offset of bends and feed units whose
// outlet box carries a connection kind.

#include "document/CLabelEx.h"
#include "platform/headless/CHeadlessHost.h"
#include "view/CLabelFigure.h"

#include "MarkingFixture.h"

#include <gtest/gtest.h>

namespace {

using qlm::test::AddChild;
using qlm::test::AddStart;

// The expected points are summed in another way than the measured ones, so coordinates may differ
// in the last digits of a double.
constexpr double kTolerance = 1e-9;

void ExpectNear(const C3DPoint& a, const C3DPoint& b)
{
    EXPECT_NEAR(a.m_x, b.m_x, kTolerance);
    EXPECT_NEAR(a.m_y, b.m_y, kTolerance);
    EXPECT_NEAR(a.m_z, b.m_z, kTolerance);
}

struct DistanceEnds : ::testing::Test {
    CHeadlessHost host;
    qlm::test::CMarkingRun fixture;

    // A distance label whose end 0 is the box slot and point code of the
    // element.
    static C3DPoint End(CDev& element, int slot, int code)
    {
        // Both ends get the same element, slot and code, so the label is complete although only
        // end 0 is asked for.
        CLabelEx label(CLabel::kindDist);
        label.m_pEnd = {&element, &element};
        label.m_nEndBox = {slot, slot};
        label.m_nEndPoint = {code, code};
        return CLabelFigure::DistanceEnd(label, 0);
    }
};

TEST_F(DistanceEnds, OutletCodesTakeTheOutletsOfTheFaceAndNothingPastTheLast)
{
    fixture.Set(L"JTA", L"25", L"4");
    fixture.run.SetProp(L"JT_ED_STEP", L"0");
    fixture.run.SetProp(L"COTE_NEUTRE", L"0");
    fixture.run.m_nState = 2;
    CDev& start = AddStart(fixture.run);
    CDev& first = AddChild(start, 5, CDev::typeJoint);
    CDev& joint = AddChild(first, 5, CDev::typeJoint);
    joint.m_nLength = joint.m_nDrawnLength = 4000;
    joint.m_nCode = 1u << 8;
    joint.m_ptPos = C3DPoint(0, 0, 4000);
    AddChild(joint, 5, CDev::typeStraight);
    CBox& rear = fixture.Box(joint, 1, C3DPoint(0, 0, 3975), 50, 200, 100);

    // Code 10 gives no place: the x of the returned point is the number of outlets. With 3 of
    // them, codes 10 to 12 exist and 13 is the first past the end.
    const int count = static_cast<int>(rear.GetAnchorPoint(10, 0).m_x);
    ASSERT_EQ(count, 3);
    // Outlets are compared as distances from this origin, so a shift common to both ends drops
    // out.
    const C3DPoint origin = End(joint, 1, 9);
    const C3DPoint none = End(joint, 1, 0);
    for (int code : {10, 11, 12}) {
        SCOPED_TRACE(code);
        // The returned count is not used here. Code 12 is checked as this call with 10 followed by
        // one with 12 % 10 = 2, in that order.
        rear.GetAnchorPoint(10, 0);
        const C3DPoint outlet = rear.GetAnchorPoint(code % 10, 0);
        ExpectNear(End(joint, 1, code) - origin, outlet - rear.GetOrigin());
    }
    // Past the last outlet of the face, and a face with no outlets: the
    // element's own place.
    ExpectNear(End(joint, 1, 13), none);
    ExpectNear(End(joint, 1, 19), none);
    if (rear.GetAnchorPoint(20, 0).m_x == 0)
        ExpectNear(End(joint, 1, 20), none);
}

struct FeedCase {
    const char* name;
    const wchar_t* catalog;
    int subtype;
    const wchar_t* neutral;
    bool linked;
    bool feedPoint;
};

TEST_F(DistanceEnds, TheOriginOfAJtaFeedUnitsOutletBoxIsItsFeedPoint)
{
    const FeedCase cases[] = {
        {"JTA feed unit", L"JTA", 9, L"4", false, true},
        {"neutral 7 moves toward the neutral side", L"JTA", 9, L"7", false, true},
        {"linked at its direction port: inwards", L"JTA", 9, L"4", true, true},
        {"another subtype", L"JTA", 8, L"4", false, false},
        {"another catalogue", L"JTB", 9, L"4", false, false},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own run, so the catalogue, properties and children of one case do not
        // reach the next.
        qlm::test::CMarkingRun run;
        run.Set(c.catalog, L"25", c.neutral);
        run.run.SetProp(L"COTE_NEUTRE", L"1");
        CDev& start = AddStart(run.run);
        start.m_nCode = static_cast<std::uint32_t>(c.subtype);
        start.m_nEntryPort = 5;
        const CBox& body = run.Box(start, CDev::kBodySlot, C3DPoint(0, 0, 100), 200, 300, 150);
        const CBox& outlet = run.Box(start, 7, C3DPoint(0, 200, 100), 100, 80, 60);
        if (c.linked)
            AddChild(start, 5, CDev::typeStraight);
        const C3DPoint end = End(start, 7, 9);
        // Without a feed point, code 9 gives the plain origin of the outlet box itself.
        if (!c.feedPoint) {
            ExpectNear(end, outlet.GetOrigin());
            continue;
        }
        // The feed point is counted from the body's origin, not the outlet's, which lies 200
        // further along y. It is 519 out along the normal of the outlet's face 5, or 519 the other
        // way when a child hangs at port 5.
        C3DPoint expected = body.GetOrigin() + outlet.GetFaceNormal(5) * (c.linked ? -519.0 : 519.0);
        // Neutral 7 adds 36 along the normal of the face that ConnectionSide names; with neutral 4
        // this step falls away.
        if (std::wstring(c.neutral) == L"7")
            expected = expected + outlet.GetFaceNormal(outlet.ConnectionSide(1, 0)) * 36.0;
        ExpectNear(end, expected);
    }
}

struct BendCase {
    const char* name;
    const wchar_t* catalog;
    int type;
    unsigned kind;
    bool moved;
};

TEST_F(DistanceEnds, BendsWithAConnectedOutletBoxMoveByItsSmallestSide)
{
    // Rows that move stand beside near neighbours that do not: type 6 moves with kind 3 but not
    // with kind 1, and JRA moves as an elbow but not as type 3.
    const BendCase cases[] = {
        {"JT elbow", L"JTA", CDev::typeElbow, 1, true},
        {"JT type 3", L"JTC", 3, 2, true},
        {"JT type 6 with kind 3", L"JTA", 6, 3, true},
        {"JT type 6 with kind 1", L"JTA", 6, 1, false},
        {"JR elbow", L"JRA", CDev::typeElbow, 1, true},
        {"JR type 3", L"JRA", 3, 1, false},
        {"JT elbow without a kind", L"JTA", CDev::typeElbow, 0, false},
        {"JS elbow", L"JSB", CDev::typeElbow, 1, false},
        {"JT straight", L"JTA", CDev::typeStraight, 1, false},
    };
    for (const BendCase& c : cases) {
        SCOPED_TRACE(c.name);
        qlm::test::CMarkingRun run;
        run.Set(c.catalog, L"25", L"4");
        CDev& start = AddStart(run.run);
        CDev& bend = AddChild(start, 5, c.type);
        bend.m_nEntryPort = 5;
        // The connection kind sits in the code from bit 20 up, so kind 3 becomes 0x300000.
        bend.m_nCode = c.kind << 20;
        run.Box(bend, CDev::kBodySlot, C3DPoint(0, 0, 0), 300, 100, 100);
        const CBox& outlet = run.Box(bend, 7, C3DPoint(0, 0, 250), 70, 120, 90);
        // The twin has the same type and boxes but no kind in its code, so subtracting its end
        // leaves only the shift that the kind causes.
        CDev& plain = AddChild(start, 4, c.type);
        plain.m_nEntryPort = 5;
        run.Box(plain, CDev::kBodySlot, C3DPoint(0, 0, 0), 300, 100, 100);
        run.Box(plain, 7, C3DPoint(0, 0, 250), 70, 120, 90);

        const C3DPoint shift = End(bend, CDev::kBodySlot, 9) - End(plain, CDev::kBodySlot, 9);
        // 70 is the smallest of the outlet's 70, 120 and 90, and the move goes against the normal
        // of its face 5.
        ExpectNear(shift, c.moved ? outlet.GetFaceNormal(5) * -70.0 : C3DPoint());
    }
}

} // namespace
