/*
 * Checks stored points and boxes, box corners and faces, hit testing, and two plane-geometry
 * functions against values worked out by hand. Records are checked in both directions: an object
 * is stored to a byte string and compared with one built from 32-bit fields, or a handmade string
 * is loaded into an object. Boxes that need a view are created through a fake element whose run
 * points at a flat projector, so setting or loading the box calls that projector. Most tests walk
 * a local table of cases and print the failing case.
 */
#include "document/C3DPoint.h"
#include "document/CBox.h"
#include "document/CBoxProjector.h"
#include "document/PlaneGeometry.h"

#include "FakeElement.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace qlm::test;

// EXPECT_DOUBLE_EQ allows a difference of four units in the last place, which suits whole, halved
// or truncated coordinates. Coordinates that went through a sine or cosine are compared with
// EXPECT_NEAR and an explicit tolerance instead.
void ExpectPoint(const C3DPoint& got, double x, double y, double z, const char* what = "")
{
    EXPECT_DOUBLE_EQ(got.m_x, x) << what;
    EXPECT_DOUBLE_EQ(got.m_y, y) << what;
    EXPECT_DOUBLE_EQ(got.m_z, z) << what;
}

double Dot(const C3DPoint& a, const C3DPoint& b) { return a.m_x * b.m_x + a.m_y * b.m_y + a.m_z * b.m_z; }

// Right-handed product: x cross y gives z. The face test depends on this sign, since swapping the
// operands would turn an outward normal into an inward one.
C3DPoint Cross(const C3DPoint& a, const C3DPoint& b)
{
    return {a.m_y * b.m_z - a.m_z * b.m_y, a.m_z * b.m_x - a.m_x * b.m_z, a.m_x * b.m_y - a.m_y * b.m_x};
}

// Truncation differs from rounding down for negative values: -2.7 is stored as -2, not -3, and
// -0.9 as 0. The fraction is lost in the record, so what is read back equals the truncated value
// and not the original point.
TEST(C3DPoint, RecordTruncatesTowardZero)
{
    struct Case {
        C3DPoint point;
        int x, y, z;
    };
    const Case cases[] = {
        {{2.7, -2.7, 0.5}, 2, -2, 0},
        {{-0.9, 0.9, -1.0}, 0, 0, -1},
        {{123456.99, -98765.01, 3}, 123456, -98765, 3},
    };
    for (const Case& c : cases) {
        C3DPoint p = c.point;
        const std::string bytes = StoreBytes([&](CArchive& ar) { p.Serialize(ar); });
        EXPECT_EQ(bytes, Le32(c.x) + Le32(c.y) + Le32(c.z));
        // Starts from 9, 9, 9, which no case expects, so a coordinate that loading leaves
        // untouched shows up as a failure.
        C3DPoint back(9, 9, 9);
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        ExpectPoint(back, c.x, c.y, c.z);
    }
}

TEST(C3DPoint, DistanceIsWholeMillimetresTruncated)
{
    struct Case {
        C3DPoint a, b;
        int distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 1},       // sqrt 3
        {{0, 0, 0}, {3, 4, 0}, 5},       {{0, 0, 0}, {2.9, 0, 0}, 2},
        {{-1, -1, -1}, {-1, -1, -1}, 0}, {{10, 0, 0}, {0, 0, 0}, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Distance(c.b), c.distance);
    // Unlike the record and the distance, the arithmetic keeps fractions: 1 / 2.0 must stay 0.5.
    ExpectPoint(C3DPoint(1, 2, 3) + C3DPoint(1, 1, 1), 2, 3, 4);
    ExpectPoint(C3DPoint(1, 2, 3) - C3DPoint(1, 1, 1), 0, 1, 2);
    ExpectPoint(C3DPoint(1, 2, 3) * 2.0, 2, 4, 6);
    ExpectPoint(C3DPoint(1, 2, 3) / 2.0, 0.5, 1, 1.5);
}

TEST(CBox, NewBoxIsEmptyWithUnitAxes)
{
    CBox box;
    EXPECT_EQ(box.m_pOwner, nullptr);
    ExpectPoint(box.Axes()[0], 1, 0, 0);
    ExpectPoint(box.Axes()[1], 0, 1, 0);
    ExpectPoint(box.Axes()[2], 0, 0, 1);
    EXPECT_EQ(box.GetLength(), 0);
    EXPECT_EQ(box.m_nStyle, 0u);
    EXPECT_EQ(box.m_nFaceFlags, 0u);
    // The corners must be defined before any setter has run; with zero extents they all fall on
    // the centre.
    for (int i = 0; i < 8; ++i)
        ExpectPoint(box.GetCorner(i), 0, 0, 0);
}

TEST(CBox, CornersFollowTheirIndexBits)
{
    CBox box;
    box.Set({0, 0, 0}, 1000, 100, 60);
    // Set takes length, width and height, which lie along axes 2, 0 and 1. Corner 0 has no bit
    // set, so it is at -100/2 on x, +60/2 on y and +1000/2 on z; corner 7 has all three bits set
    // and is the opposite one.
    ExpectPoint(box.GetCorner(0), -50, 30, 500, "corner 0");
    ExpectPoint(box.GetCorner(7), 50, -30, -500, "corner 7");
    // An index outside 0 to 7 gives the zero point and must not read past the corner array.
    ExpectPoint(box.GetCorner(8), 0, 0, 0, "no corner 8");
    ExpectPoint(box.GetCorner(-1), 0, 0, 0, "no corner -1");

    // A turned frame: bit 1 selects +width, bit 0 -height, bit 2 -length.
    const double c = std::cos(0.5), s = std::sin(0.5);
    // Turns the frame by 0.5 radian about z. The centre is moved off zero as well, so corners that
    // ignore either the axes or the origin fail the projections below.
    box.SetAxes({C3DPoint(c, s, 0), C3DPoint(-s, c, 0), C3DPoint(0, 0, 1)});
    box.Set({10, 20, 30}, 400, 200, 100);
    for (int i = 0; i < 8; ++i) {
        const C3DPoint d = box.GetCorner(i) - box.GetOrigin();
        EXPECT_NEAR(Dot(d, box.Axes()[0]), (i & 2) ? 100 : -100, 1e-9) << i;
        EXPECT_NEAR(Dot(d, box.Axes()[1]), (i & 1) ? -50 : 50, 1e-9) << i;
        EXPECT_NEAR(Dot(d, box.Axes()[2]), (i & 4) ? -200 : 200, 1e-9) << i;
    }
}

// The setters keep the absolute value, so a negative size neither turns the box inside out nor
// swaps its corners. Loading a record does not go through this rule, as
// LoadingKeepsTheStoredCornersAndReprojects shows.
TEST(CBox, ExtentsAreNeverNegative)
{
    CBox box;
    box.SetLength(-300);
    EXPECT_EQ(box.GetLength(), 300);
    // Width and height are still 0 here, so the box is a line along z and corners 0 and 4 are its
    // ends, at plus and minus 300/2.
    ExpectPoint(box.GetCorner(0), 0, 0, 150);
    ExpectPoint(box.GetCorner(4), 0, 0, -150);
    box.Set({1, 2, 3}, -10, -20, -30);
    EXPECT_EQ(box.GetLength(), 10);
    EXPECT_EQ(box.GetWidth(), 20);
    EXPECT_EQ(box.GetHeight(), 30);
    box.SetWidth(-4);
    box.SetHeight(-6);
    EXPECT_EQ(box.GetWidth(), 4);
    EXPECT_EQ(box.GetHeight(), 6);
    box.SetCentre({0, 0, 0});
    // Corner 3 has bits 0 and 1 set: +4/2 on the width, -6/2 on the height, +10/2 on the length.
    // It also shows that the single setters and SetCentre bring the corners up to date.
    ExpectPoint(box.GetCorner(3), 2, -3, 5);
}

// The corner table and the normals are separate descriptions of the same six faces, so a change to
// one must be matched in the other. The box is turned about y to keep the faces off the world
// axes.
TEST(CBox, FaceTableAndNormalsAgree)
{
    CBox box;
    const double c = std::cos(0.3), s = std::sin(0.3);
    box.SetAxes({C3DPoint(c, 0, -s), C3DPoint(0, 1, 0), C3DPoint(s, 0, c)});
    box.Set({5, 6, 7}, 300, 200, 100);
    const double half[6] = {100, 150, 50, 50, 100, 150}; // width, length, height, height, width, length
    for (int f = 0; f < 6; ++f) {
        const C3DPoint n = box.GetFaceNormal(f);
        EXPECT_NEAR(Dot(n, n), 1.0, 1e-12) << f;
        const int* q = CBox::kFaceCorners[f];
        // For a unit normal, the projection of a corner on it is the distance of the face plane
        // from the centre. All four corners must give the same half extent, for example 300/2 =
        // 150 for faces 1 and 5.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(Dot(box.GetCorner(q[k]) - box.GetOrigin(), n), half[f], 1e-9) << "face " << f;
        // Corners go round the face so that (c2 - c0) x (c1 - c0) points out.
        const C3DPoint out = Cross(box.GetCorner(q[2]) - box.GetCorner(q[0]), box.GetCorner(q[1]) - box.GetCorner(q[0]));
        EXPECT_GT(Dot(out, n), 0.0) << "face " << f;
        // With a unit normal, (out . n) squared equals out . out just when the two vectors are
        // parallel. The tolerance is scaled by out . out because that value grows with the fourth
        // power of the box size.
        EXPECT_NEAR(Dot(out, n) * Dot(out, n), Dot(out, out), 1e-6 * Dot(out, out)) << "face " << f;
    }
    ExpectPoint(box.GetFaceNormal(6), 0, 0, 0);
    ExpectPoint(box.GetFaceNormal(-1), 0, 0, 0);
}

TEST(CBox, FaceFlagsGiveNibblesOrTheInListBit)
{
    CBox box;
    // Nibble f holds the flags of face f, so 0x00543210 gives each face its own number. The six
    // nibbles fill bits 0 to 23, and the 3 in the top nibble is what GetPartTag returns.
    box.m_nFaceFlags = 0x30000000u | CBox::kInListBit | 0x00543210u;
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(box.GetFaceFlags(f), f) << f;
    // An index that names no face yields the in-list bit itself, 16777216 or 0x01000000, not
    // shifted down to 1. Once the bit is cleared, the same call gives 0.
    EXPECT_EQ(box.GetFaceFlags(6), 16777216);
    EXPECT_EQ(box.GetFaceFlags(-1), 16777216);
    EXPECT_EQ(box.GetPartTag(), 3);
    box.m_nFaceFlags &= ~CBox::kInListBit;
    EXPECT_EQ(box.GetFaceFlags(6), 0);
}

// Projects straight down the z axis: view x = x, view y = y, depth = z.
class FlatProjector : public CBoxProjector {
public:
    void ProjectBox(CBox& box) const override
    {
        ++m_calls;
        box.m_Projected = box.Corners();
        // Clears the flags of the faces and leaves the in-list bit and the part tag alone. A test
        // that wants facing faces therefore has to write them after Set, which projects the box
        // again.
        box.m_nFaceFlags &= ~CBox::kFaceNibbles;
    }
    mutable int m_calls = 0;
};

// A hit returns the face number plus one, so that 0 can mean a miss. A face counts when its nibble
// has bit value 2 and the point lies strictly inside its projected outline.
TEST(CBox, HitTestFindsTheFirstFacingFaceStrictlyInside)
{
    FakeRun run;
    FlatProjector projector;
    run.scene = &projector;
    FakeElement element(run);
    CBox& box = element.AddBox(8);
    box.Set({0, 0, 0}, 1000, 100, 60); // faces 1 and 5 cover x -50..50, y -30..30
    EXPECT_EQ(projector.m_calls, 1);

    struct Case {
        std::uint32_t facing; // faces with the facing bit
        int x, y;
        int hit;
    };
    // Shifts the bits to the place of face f: nibble(5, 2) is 2 << 20, or 0x00200000.
    const auto nibble = [](int f, std::uint32_t bits) { return bits << (4 * f); };
    const Case cases[] = {
        {nibble(5, 2), 0, 0, 6},
        {nibble(5, 2), 49, 29, 6},
        {nibble(5, 2), 50, 0, 0},   // on an edge
        {nibble(5, 2), -50, -30, 0}, // on a corner
        {nibble(5, 2), 60, 0, 0},
        {nibble(5, 1), 0, 0, 0},                   // drawn but not facing
        {nibble(1, 2) | nibble(5, 2), 0, 0, 2},    // first in face order
        {nibble(2, 2) | nibble(0, 2), 0, 0, 0},    // faces seen edge-on have no inside
    };
    for (const Case& c : cases) {
        box.m_nFaceFlags = c.facing;
        EXPECT_EQ(box.HitTest(c.x, c.y, 0), c.hit) << std::hex << c.facing << std::dec << " at " << c.x << "," << c.y;
    }

    // A special box is hit only without the restriction, or as the body.
    box.m_nFaceFlags = nibble(5, 2);
    box.m_nStyle = 0x10000000u;
    // A third argument of 1 applies the restriction and 0 lifts it, with box and point unchanged.
    EXPECT_EQ(box.HitTest(0, 0, 1), 0);
    EXPECT_EQ(box.HitTest(0, 0, 0), 6);
    CBox& body = element.AddBox(CBoxOwner::kBodySlot);
    body.Set({0, 0, 0}, 1000, 100, 60);
    body.m_nFaceFlags = nibble(5, 2);
    body.m_nStyle = 0xF0000000u;
    EXPECT_EQ(body.HitTest(0, 0, 1), 6);
}

TEST(CBox, RecordIsTwoHundredFortyFourBytes)
{
    CBox box;
    // Corner 0 shows the order of the steps: 10.6 - 1 = 9.6 is cut to 9, while cutting the centre
    // first would also give 9; on y, -20.4 + 1 = -19.4 is cut to -19. The centre itself is stored
    // as 10, -20, 0.
    box.Set({10.6, -20.4, 0}, 4, 2, 2);
    for (int i = 0; i < 8; ++i)
        box.m_Projected[static_cast<std::size_t>(i)] = C3DPoint(i * 1.5, -i * 2.5, 7);
    box.m_nStyle = 0x80FF00AAu;
    // The face flags have no place in the record: the expected bytes hold the style but not this
    // value.
    box.m_nFaceFlags = 0x01000333u;

    const int corners[8][3] = {{9, -19, 2},  {9, -21, 2},  {11, -19, 2},  {11, -21, 2},
                               {9, -19, -2}, {9, -21, -2}, {11, -19, -2}, {11, -21, -2}};
    const int projected[8][2] = {{0, 0}, {1, -2}, {3, -5}, {4, -7}, {6, -10}, {7, -12}, {9, -15}, {10, -17}};
    std::string expected;
    for (int i = 0; i < 8; ++i)
        expected += Le32(corners[i][0]) + Le32(corners[i][1]) + Le32(corners[i][2]) + Le32(projected[i][0]) +
                    Le32(projected[i][1]);
    // The sizes add up to 244: eight corners of five 32-bit values make 160, the zero block 56,
    // and style, centre and three extents 28.
    expected += std::string(56, '\0');
    expected += Le32(0x80FF00AA) + Le32(10) + Le32(-20) + Le32(0) + Le32(4) + Le32(2) + Le32(2);

    const std::string bytes = StoreBytes([&](CArchive& ar) { box.Serialize(ar); });
    EXPECT_EQ(bytes.size(), 244u);
    EXPECT_EQ(bytes, expected);
}

TEST(CBox, LoadingKeepsTheStoredCornersAndReprojects)
{
    // Corners that do not match centre and extents, and a negative length.
    std::string record;
    // The 555 and 666 are stored view coordinates that must not survive, because the box is
    // projected again after loading.
    for (int i = 0; i < 8; ++i)
        record += Le32(i) + Le32(100 + i) + Le32(-i) + Le32(555) + Le32(666);
    record += std::string(56, '\0');
    record += Le32(-1) + Le32(1) + Le32(2) + Le32(3) + Le32(-5) + Le32(6) + Le32(7);

    FakeRun run;
    FlatProjector projector;
    run.scene = &projector;
    FakeElement element(run);
    CBox& box = element.AddBox(6);
    box.m_nFaceFlags = CBox::kInListBit | 0x20000000u;
    LoadBytes(record, [&](CArchive& ar) { box.Serialize(ar); });

    for (int i = 0; i < 8; ++i)
        ExpectPoint(box.GetCorner(i), i, 100 + i, -i);
    ExpectPoint(box.GetOrigin(), 1, 2, 3);
    // The length is taken as stored, sign included, and the corners are not rebuilt from it.
    // Rebuilding would move the corners of a file whose values disagree.
    EXPECT_EQ(box.GetLength(), -5);
    EXPECT_EQ(box.GetWidth(), 6);
    EXPECT_EQ(box.GetHeight(), 7);
    EXPECT_EQ(box.m_nStyle, 0xFFFFFFFFu);
    EXPECT_EQ(projector.m_calls, 1);
    ExpectPoint(box.m_Projected[3], 3, 103, -3);
    // Flags that are not in the record keep the values they had before loading.
    EXPECT_EQ(box.m_nFaceFlags, CBox::kInListBit | 0x20000000u);

    CBox cut;
    // One byte short of a full record must end in an archive exception, not in a box with a
    // missing last field.
    EXPECT_THROW(LoadBytes(record.substr(0, 243), [&](CArchive& ar) { cut.Serialize(ar); }), CArchiveException);
}

TEST(PlaneGeometry, PointInConvexPolygonIsStrict)
{
    const CPoint square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The same square with the opposite winding; the answer must not depend on the direction in
    // which the corners are listed.
    const CPoint clockwise[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{5, 5, true},  {1, 9, true},   {0, 5, false}, {10, 10, false},
                          {5, 0, false}, {11, 5, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PointInConvexPolygon(c.x, c.y, square, 4), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(PointInConvexPolygon(c.x, c.y, clockwise, 4), c.inside) << c.x << "," << c.y;
    }
    // A polygon squeezed onto a line has no inside, even for a point on it, and neither has one
    // with no corners. HitTest relies on this for faces seen edge-on.
    const CPoint line[4] = {{0, 0}, {10, 0}, {10, 0}, {0, 0}};
    EXPECT_FALSE(PointInConvexPolygon(5, 0, line, 4));
    EXPECT_FALSE(PointInConvexPolygon(5, 5, square, 0));
}

TEST(PlaneGeometry, IntersectSegmentsChecksRangesByMode)
{
    struct Case {
        const char* what;
        int s[8];
        int mode;
        bool found;
        int x, y;
    };
    // The eight numbers are x and y of both ends of the first segment, then of the second. Mode -1
    // treats them as endless lines, and mode 1 wants the crossing on both segments, ends included.
    // Mode 0 differs in refusing the crossing at the end of the second segment. For 0,0-5,5 and
    // 0,5-5,0 the lines meet at 2.5, 2.5, which is cut to 2, 2.
    const Case cases[] = {
        {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, 1, true, 5, 5},
        {"truncated toward zero", {0, 0, 5, 5, 0, 5, 5, 0}, 1, true, 2, 2},
        {"negative truncated toward zero", {0, 0, -5, -5, 0, -5, -5, 0}, 1, true, -2, -2},
        {"parallel", {0, 0, 10, 10, 0, 1, 10, 11}, -1, false, 0, 0},
        {"both vertical", {3, 0, 3, 10, 5, 0, 5, 10}, -1, false, 0, 0},
        {"first vertical", {4, -10, 4, 10, 0, 0, 10, 0}, 1, true, 4, 0},
        {"second vertical", {0, 2, 10, 2, 7, 0, 7, 10}, 1, true, 7, 2},
        {"outside the first segment", {0, 0, 4, 4, 0, 10, 10, 0}, 1, false, 0, 0},
        {"outside, no range checked", {0, 0, 4, 4, 0, 10, 10, 0}, -1, true, 5, 5},
        {"at the end of the first segment", {0, 0, 5, 5, 0, 10, 10, 0}, 0, true, 5, 5},
        {"at the end of the second, mode 1", {0, 10, 10, 0, 0, 0, 5, 5}, 1, true, 5, 5},
        {"at the end of the second, mode 0", {0, 10, 10, 0, 0, 0, 5, 5}, 0, false, 0, 0},
        {"outside the second segment", {0, 10, 10, 0, 0, 0, 4, 4}, 1, false, 0, 0},
        {"vertical first checked by y", {4, 0, 4, 3, 0, 5, 10, 5}, 1, false, 0, 0},
        // Coordinates whose products outgrow 64 bits: the same rules.
        {"far apart, each way truncated toward zero",
         {-2000000000, -1999999999, 2000000000, 2000000001, -2000000000, 2000000000, 2000000000, -2000000000},
         1, true, 0, 0},
        {"far out, positive", {2000000000, 0, 1000000001, 3, 1500000000, -7, 1500000003, 11}, 1, true, 1500000001, 1},
        {"far out, negative", {-1999999999, 5, -1000000000, -4, -1500000000, -100, -1499999997, 100}, 1, true,
         -1499999998, 0},
        {"far out, outside the second segment", {2000000000, 0, 1000000001, 3, 1500000000, -7, 1500000000, -5}, 1,
         false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto got = IntersectSegments(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], c.mode);
        // The presence of a result is checked with ASSERT, so a wrong one ends the test at that
        // case.
        ASSERT_EQ(got.has_value(), c.found) << c.what;
        if (got) {
            EXPECT_EQ(*got, CPoint(c.x, c.y)) << c.what;
        }
    }
}

} // namespace
