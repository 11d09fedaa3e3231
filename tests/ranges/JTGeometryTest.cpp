// JT element geometry on the sample catalogue: the fall-back of elements a
// run cannot hold, body sizes from the device-housing rows, joints beside
// the fire-wall special, and the part boxes of covers, the transformer
// package, the JTA 25 specials and fire-barrier kits.

#include "JTRunFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "platform/base/TextUtil.h"
#include "runs/CDevHousingRow.h"

namespace {

using namespace qlm::test;

// Asks a run for element sizes and part boxes and compares them with figures worked out from the
// sample catalogue. A test builds a run, hangs elements in it and then queries it through
// GetElementSize or, by way of PartBox, GetComponentBox. Neither query is a plain read: sizing can
// rewrite an element's code, reference and bill line or restyle and tag its body box, and asking
// for a kit's box can fill in its KITCF property. The order of queries and changes inside a test
// therefore matters, and boxes that a query looks at are created before it runs.
class JTGeometry : public JTRunFixture {
protected:
    struct Box {
        std::array<int, 3> extent;
        C3DPoint offset;
        int kind;
    };
    // A new CComponentBox goes into each call, so no figure from an earlier part can linger. Kind
    // 0 alone does not mean that a part is absent, since front plates and kit plates have it too;
    // absence shows as zero extents together with kind 0.
    static Box PartBox(const CRunJT& run, const CDev& element, int n)
    {
        CComponentBox box;
        const int kind = run.GetComponentBox(element, n, box);
        return {box.m_nExtent, box.m_ptOffset, kind};
    }
    // Extents are whole numbers and offsets may end in a half, because the centre of an odd extent
    // falls between two units.
    static void ExpectBox(const Box& box, std::array<int, 3> extent, C3DPoint offset, int kind)
    {
        EXPECT_EQ(box.extent, extent);
        EXPECT_DOUBLE_EQ(box.offset.m_x, offset.m_x);
        EXPECT_DOUBLE_EQ(box.offset.m_y, offset.m_y);
        EXPECT_DOUBLE_EQ(box.offset.m_z, offset.m_z);
        EXPECT_EQ(box.kind, kind);
    }
};

// --- Element sizes ---

TEST_F(JTGeometry, AnElementTheRunCannotHoldFallsBackAndMovesItsLine)
{
    CRunJT& run = NewRun(L"JTC", L"32", L"4", true);
    CDev& feed = Feed(run, 8, 1);
    // Bits 0x300 are expected to outlive the fall-back and bit 0x04000000 to be cleared, so the
    // code ends as 0x00100301: side 1 from bit 20, 0x300, and the new subtype 1.
    feed.m_nCode |= 0x00000300u | 0x04000000u;
    // Gives the base code digits that m_nCode lacks, which shows that only its subtype is
    // replaced, 08 by 01, and that it is not overwritten with the element's code.
    feed.m_nBaseCode = 0x00123408u;
    feed.SetRef(L"OLD FEED");
    // Without this line in the bill beforehand, the later check that it has gone would pass
    // without proving anything.
    ASSERT_GE(run.GetBill().FindRow(L"OLD FEED"), 0);
    // Building the run may already have marked the document, so the flag is cleared to tie the
    // final check to the size query.
    m_doc.SetModifiedFlag(false);

    run.GetElementSize(feed);
    EXPECT_EQ(feed.GetSubtype(), 1);
    EXPECT_EQ(feed.m_nCode, 0x00100301u);
    EXPECT_EQ(feed.m_nBaseCode, 0x00123401u);
    EXPECT_EQ(feed.m_strRef, L"JT feed unit");
    EXPECT_LT(run.GetBill().FindRow(L"OLD FEED"), 0);
    EXPECT_GE(run.GetBill().FindRow(L"JT feed unit"), 0);
    EXPECT_TRUE(m_doc.IsModified());

    // The same unit stands in a JTA 25 run with a double neutral.
    CRunJT& jta = NewRun(L"JTA", L"25", L"7");
    CDev& held = Feed(jta, 8, 1);
    jta.GetElementSize(held);
    EXPECT_EQ(held.GetSubtype(), 8);
}

TEST_F(JTGeometry, BodySizesComeFromTheLastMatchingDeviceHousingRow)
{
    // The special 6 cases show a typed LENGTH held between 290 and 590: 100 gives 290, 900 gives
    // 590, 400 stays, and no LENGTH gives the 450 of the row. For the feeds the x offset is half
    // the first extra size without rounding, so 201 gives 100.5. The mirror bit, 0x4000 on the
    // feed and 0x1000 on the special, turns the y and z offsets negative and leaves x alone.
    const struct {
        const char* name;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int type;
        std::uint32_t code;
        const wchar_t* length;
        int expectedLength;
        std::array<int, 3> extra;
        C3DPoint offset;
    } cases[] = {
        {"feed 2", L"25", L"4", CDev::typeStart, 2 | 1u << 20, nullptr, 300, {0, 0, 0}, C3DPoint()},
        {"feed 5 by its plate", L"25", L"4", CDev::typeStart, 5, nullptr, 400, {120, 0, 0}, C3DPoint(60, 0, 0)},
        {"feed 7 by its adapter", L"25", L"4", CDev::typeStart, 7, nullptr, 500, {200, 100, 80}, C3DPoint(100, 0, 40)},
        {"feed 9, odd sizes, mirrored", L"25", L"6", CDev::typeStart, 9 | 0x4000, nullptr, 520, {201, 100, 80},
         C3DPoint(100.5, -30, -40)},
        {"special 6", L"25", L"4", CDev::typeSpecial, 6, nullptr, 450, {0, 0, 0}, C3DPoint()},
        {"special 6, LENGTH 100", L"25", L"4", CDev::typeSpecial, 6, L"100", 290, {0, 0, 0}, C3DPoint()},
        {"special 6, LENGTH 900", L"25", L"4", CDev::typeSpecial, 6, L"900", 590, {0, 0, 0}, C3DPoint()},
        {"special 6, LENGTH 400", L"25", L"4", CDev::typeSpecial, 6, L"400", 400, {0, 0, 0}, C3DPoint()},
        {"special 16 on JTA 50, mirrored", L"50", L"4", CDev::typeSpecial, 16 | 0x1000, nullptr, 700, {300, 200, 100},
         C3DPoint(80, -20, -10)},
        {"kit with an odd second length", L"25", L"4", CDev::typeKit, 1, nullptr, 600, {401, 150, 200},
         C3DPoint(100.5, 0, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(L"JTA", c.calibre, c.neutral);
        CDev& element = c.type == CDev::typeStart ? Feed(run, 0) : Hang(Feed(run, 2), c.type);
        // Assigned whole rather than combined, so bits set by the helper are gone and the code can
        // be compared with the case's own at the end.
        element.m_nCode = c.code;
        if (c.length)
            element.SetProp(L"LENGTH", c.length);
        const CElementSize size = run.GetElementSize(element);
        EXPECT_EQ(size.m_nLength, c.expectedLength);
        EXPECT_EQ(size.m_nExtra, c.extra);
        EXPECT_DOUBLE_EQ(size.m_ptOffset.m_x, c.offset.m_x);
        EXPECT_DOUBLE_EQ(size.m_ptOffset.m_y, c.offset.m_y);
        EXPECT_DOUBLE_EQ(size.m_ptOffset.m_z, c.offset.m_z);
        EXPECT_EQ(element.m_nCode, c.code) << "a valid element keeps its code";
    }
}

// The body row of an element other than a start is remembered by element
// kind: a change of anything its key is made of finds the row of the new key.
// Each run gets a row of its own for the key before the change (length 1111)
// and after it (2222), put last so that they win over the sample's rows.
TEST_F(JTGeometry, BodySizesFollowEveryChangeOfTheirKey)
{
    const struct {
        const char* name;
        int type;
        int subtype;
        // Each change runs twice, once on a probe to learn the new key and once on the measured
        // run, so it must depend on nothing but its two arguments.
        void (*change)(CRunJT& run, CDev& element);
    } cases[] = {
        {"run Calibre", CDev::typeStraight, 0, [](CRunJT& run, CDev&) { run.SetProp(L"Calibre", L"40"); }},
        {"neutral", CDev::typeStraight, 0, [](CRunJT& run, CDev&) { run.SetProp(L"Neutral", L"5"); }},
        {"neutral's second digit", CDev::typeElbow, 0, [](CRunJT& run, CDev&) { run.SetProp(L"Neutral", L"47"); }},
        {"element Calibre", CDev::typeJoint, 0, [](CRunJT&, CDev& element) { element.m_strCalibre = L"40"; }},
        {"catalogue code", CDev::typeJoint, 0, [](CRunJT& run, CDev&) { run.SetCatalog(L"JTC"); }},
        {"subtype", CDev::typeStraight, 0, [](CRunJT&, CDev& element) { element.m_nCode = 1; }},
        {"type", CDev::typeStraight, 0, [](CRunJT&, CDev& element) { element.m_nType = CDev::typeSpecial; }},
    };
    // The key as the size look-up makes it: trimmed, a last "G" blanked, 12
    // characters padded with blanks.
    auto key = [](const CRunJT& run, const CDev& element) {
        // References are 22 characters wide, and the steps below fill in this blank text in place.
        std::wstring text(22, L' ');
        element.ApplyCalibre(text);
        run.BuildElementReference(element, text);
        text = qlm::TrimRight(text);
        if (!text.empty() && text.back() == L'G')
            text.back() = L' ';
        // The cut comes after the "G" is blanked, so a "G" within the first 12 characters leaves a
        // blank there. At most 12 characters remain, which keeps the padding count below from
        // going under zero.
        text = text.substr(0, 12);
        return text + std::wstring(22 - text.size(), L' ');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& probe = NewRun();
        CDev& probed = Hang(Feed(probe, 2), c.type, c.subtype, 1000);
        const std::wstring before = key(probe, probed);
        c.change(probe, probed);
        const std::wstring after = key(probe, probed);
        // If the change left the key alone, both rows would carry the same pattern and the later
        // one, 2222, would win from the first query on.
        ASSERT_NE(before, after);

        CRunJT& run = NewRun();
        // The run hands out its tables as shared constant data, so the rows are added to a copy,
        // which then replaces the whole set.
        CRangeTables tables = *run.GetRangeTables();
        for (const auto& [pattern, length] : {std::pair{before, 1111}, std::pair{after, 2222}}) {
            CDevHousingRow row;
            row.m_strPartRef = pattern;
            row.m_nLength6 = length;
            tables.m_arrDevHousings.push_back(row);
        }
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(tables)));
        CDev& element = Hang(Feed(run, 2), c.type, c.subtype, 1000);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 1111) << qlm::Narrow(before);
        // The second query makes sure the change that follows meets a row already remembered. A
        // memory that missed the changed part of the key would go on answering 1111.
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 1111) << "asked again";
        c.change(run, element);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 2222) << qlm::Narrow(after);
    }
}

TEST_F(JTGeometry, ALargeSpecialOfACalculatedRunTakesThePlainColourUnlessUnknown)
{
    CRunJT& run = NewRun(L"JTA", L"50");
    run.m_nState = 2;
    CDev& special = Hang(Feed(run, 2), CDev::typeSpecial, 16);
    CBox& body = special.CreateBox(CDev::kBodySlot);
    // Starts from a colour other than the plain one, so that the expected colour 0 can only come
    // from the size query.
    body.m_nStyle = m_app.GetElementColor(6);
    run.GetElementSize(special);
    EXPECT_EQ(body.m_nStyle, m_app.GetElementColor(0));
    body.m_nStyle = m_app.GetElementColor(10);
    run.GetElementSize(special);
    EXPECT_EQ(body.m_nStyle, m_app.GetElementColor(10));
    // JTA 50 can hold special 16, so the recolouring is not a side effect of falling back to
    // another subtype.
    EXPECT_EQ(special.GetSubtype(), 16);
}

TEST_F(JTGeometry, AJointBesideTheFireWallSpecialIs180Long)
{
    CRunJT& run = NewRun();
    run.m_nState = 2;
    CDev& joint = Hang(Feed(run, 2), CDev::typeJoint);
    joint.CreateBox(CDev::kBodySlot);
    // The joint is measured only after the special hangs on it, since its length depends on that
    // neighbour.
    CDev& special = Hang(joint, CDev::typeSpecial, 6);
    CElementSize size = run.GetElementSize(joint);
    EXPECT_EQ(size.m_nLength, 180);
    // The offset is half of 180 and its sign tells on which side the special stands: -90 when it
    // follows the joint, 90 when it comes before.
    EXPECT_DOUBLE_EQ(size.m_ptOffset.m_x, -90);
    EXPECT_EQ(joint.GetBox(CDev::kBodySlot)->GetPartTag(), 10);

    CDev& after = Hang(special, CDev::typeJoint);
    size = run.GetElementSize(after);
    EXPECT_EQ(size.m_nLength, 180);
    EXPECT_DOUBLE_EQ(size.m_ptOffset.m_x, 90);

    // Same joint, same neighbour: only the run's state differs, so the 180 length belongs to the
    // calculated state and not to the special alone.
    run.m_nState = 0;
    EXPECT_NE(run.GetElementSize(joint).m_nLength, 180);
}

// --- Part boxes ---

TEST_F(JTGeometry, TheTransformerPackageNeedsAPairForTheRating)
{
    const struct {
        const char* name;
        const wchar_t* calibre;
        const wchar_t* kva;
        bool exists;
    } cases[] = {
        {"KVA 3 on Calibre 20: the next pair's rating", L"20", L"3", true},
        {"KVA 3 on Calibre 16", L"16", L"3", true},
        {"KVA 3 on Calibre 32", L"32", L"3", false},
        {"KVA 12", L"20", L"12", false},
        {"KVA 0 takes the rating's pair", L"20", nullptr, true},
        {"KVA -1", L"20", L"-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(L"JTA", c.calibre);
        CDev& feed = Feed(run, 20);
        // Sets upstream kind 2, held from bit 24 up, which each feed unit with a package in this
        // test carries.
        feed.m_nCode |= 2u << 24;
        if (c.kva)
            feed.SetProp(L"KVA", c.kva);
        const Box package = PartBox(run, feed, 7);
        EXPECT_EQ(package.kind, c.exists ? 6 : 0);
        EXPECT_EQ(package.extent != (std::array<int, 3>{0, 0, 0}), c.exists);
        // Part 8 has no extent in x or z even when it exists, so its kind is what is checked here.
        EXPECT_EQ(PartBox(run, feed, 8).kind, c.exists ? 7 : 0);
    }

    // 1000 kVA in front of a 150 mm housing (Calibre 20 has no row).
    CRunJT& run = NewRun(L"JTA", L"20");
    CDev& feed = Feed(run, 20);
    feed.m_nCode |= 2u << 24;
    feed.SetProp(L"KVA", L"3");
    // The x offset 128 is half of 256, so the package begins at the element's origin. Part 8 lies
    // on its lower face, -95 - 450 / 2 = -320, and is 400 wider: 780 + 400 = 1180.
    ExpectBox(PartBox(run, feed, 7), {256, 780, 450}, C3DPoint(128, 0, -95), 6);
    ExpectBox(PartBox(run, feed, 8), {0, 1180, 0}, C3DPoint(150, 0, -320), 7);

    // 1600 kVA in front of the 164 mm housing of Calibre 25, along the run
    // and across it; the cover bit turns the package across the run over.
    CRunJT& jta25 = NewRun(L"JTA", L"25");
    CDev& unit = Feed(jta25, 20);
    unit.m_nCode |= 2u << 24;
    unit.SetProp(L"KVA", L"5");
    ExpectBox(PartBox(jta25, unit, 7), {276, 855, 590}, C3DPoint(138, 0, -105), 6);
    // Entry port 2 sets the unit across the run. Part 8 then moves to the far end of the package,
    // x = 600, and the cover bit below changes only the sign of its z.
    unit.m_nEntryPort = 2;
    ExpectBox(PartBox(jta25, unit, 7), {600, 855, 380}, C3DPoint(300, 0, 10), 6);
    ExpectBox(PartBox(jta25, unit, 8), {0, 1255, 0}, C3DPoint(600, 0, 74), 7);
    unit.m_nCode |= 0x10000000u;
    ExpectBox(PartBox(jta25, unit, 8), {0, 1255, 0}, C3DPoint(600, 0, -74), 7);
    // Across the run with something at port 3 there is no package.
    Hang(unit, CDev::typeStraight);
    // The new piece hangs at port 4, and copying its pointer makes port 3 look occupied as well.
    // That is enough here, because the box query only needs to find something there.
    unit.m_pNeighbour[3] = unit.m_pNeighbour[4];
    EXPECT_EQ(PartBox(jta25, unit, 7).kind, 0);
}

TEST_F(JTGeometry, CoverKindsGiveTheirBoxes)
{
    // Calibre 20 is read as 25 in JTA: covers 350 high.
    CRunJT& run = NewRun(L"JTA", L"20");
    CDev& feed = Feed(run, 3, 1);

    feed.SetProp(L"CAPOT", L"11");
    // The three parts of cover 11 follow one another along x without a gap: the plate from 0 to
    // 20, part 8 from 152.5 - 132.5 = 20 to 285, and part 9 from 285 to 620.
    ExpectBox(PartBox(run, feed, 7), {20, 100, 350}, C3DPoint(10, 0, 0), 0);
    ExpectBox(PartBox(run, feed, 8), {265, 100, 350}, C3DPoint(152.5, 0, 0), 3);
    ExpectBox(PartBox(run, feed, 9), {335, 100, 200}, C3DPoint(452.5, 0, 0), 3);

    feed.SetProp(L"CAPOT", L"16");
    // Part 8 spans z from -67.5 - 242.5 = -310 up to 175, half the 350 height, and part 9
    // continues below it from -310 to -425.
    ExpectBox(PartBox(run, feed, 8), {300, 890, 485}, C3DPoint(170, 0, -67.5), 3);
    ExpectBox(PartBox(run, feed, 9), {350, 810, 115}, C3DPoint(170, 0, -367.5), 3);
    // Orientation 64 turns the cover over: the z offset changes sign while the extents stay.
    feed.m_nOrientation = 64;
    ExpectBox(PartBox(run, feed, 8), {300, 890, 485}, C3DPoint(170, 0, 67.5), 3);

    // Neither the numbers 9 and 18 nor text without a leading number gives a cover, and both cover
    // parts must then come back empty.
    for (const wchar_t* cover : {L"9", L"18", L"/80", L"x"}) {
        SCOPED_TRACE(qlm::Narrow(cover));
        feed.SetProp(L"CAPOT", cover);
        ExpectBox(PartBox(run, feed, 8), {0, 0, 0}, C3DPoint(), 0);
        ExpectBox(PartBox(run, feed, 9), {0, 0, 0}, C3DPoint(), 0);
    }
}

TEST_F(JTGeometry, FeedBarsFollowTheSpacings)
{
    CRunJT& run = NewRun(L"JTA", L"20");
    CDev& feed = Feed(run, 2, 2);
    feed.SetProp(L"ENTRAX", L"120");
    // Spacings 180, 60, 60, 180: an envelope of 180 + 180 + 200.
    ExpectBox(PartBox(run, feed, 7), {20, 560, 350}, C3DPoint(10, 0, 0), 0);
    // A bar at spacing 180 reaches 50 further, 230, and lies to one side of the centre, hence the
    // y offset of 115. The inner bar of part 13 follows the same sum: 60 + 50 = 110, offset 55.
    ExpectBox(PartBox(run, feed, 10), {0, 230, 200}, C3DPoint(120, -115, 0), 1);
    ExpectBox(PartBox(run, feed, 11), {0, 230, 200}, C3DPoint(120, 115, 0), 1);
    ExpectBox(PartBox(run, feed, 13), {0, 110, 200}, C3DPoint(220, -55, 0), 1);
    ExpectBox(PartBox(run, feed, 14), {100, 0, 200}, C3DPoint(70, 0, 0), 1);
    ExpectBox(PartBox(run, feed, 16), {0, 0, 0}, C3DPoint(), 0);

    // Flexible connections of kind 3 from the four bars.
    feed.SetProp(L"CLINQ", L"3");
    // The connection starts where part 13 lies, 295 - 75 = 220, and its y is the spacing of its
    // own bar, so parts 16 and 19 sit at -180 and 180.
    ExpectBox(PartBox(run, feed, 16), {150, 30, 200}, C3DPoint(295, -180, 0), 2);
    ExpectBox(PartBox(run, feed, 19), {150, 30, 200}, C3DPoint(295, 180, 0), 2);
    // Kind 8 has no connection, and the boxes of kind 3 must not survive the change of property.
    feed.SetProp(L"CLINQ", L"8");
    ExpectBox(PartBox(run, feed, 16), {0, 0, 0}, C3DPoint(), 0);
}

TEST_F(JTGeometry, TheJta25SpecialsHaveTheirPackageBox)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"7");
    CDev& special = Hang(Feed(run, 2), CDev::typeSpecial, 11);
    // The package box depends on slot 7 being filled: the same query gives nothing before the box
    // is created and the full package after it.
    ExpectBox(PartBox(run, special, 11), {0, 0, 0}, C3DPoint(), 0);
    special.CreateBox(7);
    ExpectBox(PartBox(run, special, 11), {800, 340, 440}, C3DPoint(0, 0, 97), 6);
    special.m_nCode |= 0x1000;
    ExpectBox(PartBox(run, special, 11), {800, 340, 440}, C3DPoint(0, 0, -97), 6);

    CDev& feed = Feed(run, 8);
    feed.CreateBox(7);
    // The feed's package is the same size as the special's but begins 50 past the origin, 450 -
    // 400, where the special's is centred on it.
    ExpectBox(PartBox(run, feed, 11), {800, 340, 440}, C3DPoint(450, 0, 128), 6);
    EXPECT_EQ(PartBox(run, feed, 12).extent, (std::array<int, 3>{400, 600, 447}));
}

TEST_F(JTGeometry, AKitHasItsPlatesAndKeepsATypedOffset)
{
    CRunJT& run = NewRun();
    CDev& kit = Hang(Feed(run, 2), CDev::typeKit, 1);
    // The kit's plates are found through its reference, padded here to the full width of 22: 8
    // characters and 14 blanks.
    kit.m_strRef = L"JTA25EW4" + std::wstring(14, L' ');
    kit.m_nSize = 200;
    // A 600 mm kit around a 200 mm piece: plates of 199 on either side.
    ExpectBox(PartBox(run, kit, 10), {199, 47, 166}, C3DPoint(-200.5, -92, 0), 0);
    ExpectBox(PartBox(run, kit, 11), {199, 231, 65}, C3DPoint(-200.5, 0, -115), 0);
    ExpectBox(PartBox(run, kit, 12), {199, 47, 166}, C3DPoint(-200.5, 92, 0), 0);
    ExpectBox(PartBox(run, kit, 17), {199, 231, 65}, C3DPoint(200.5, 0, 115), 0);
    // The test has not set KITCF at this point; the box queries wrote the 0 themselves.
    EXPECT_EQ(Prop(kit, L"KITCF"), L"0");

    kit.SetProp(L"KITCF", L"30");
    // An offset of 30 shifts the outer ends and keeps the inner edges: this plate now runs from
    // -270 to -101 and its counterpart from 101 to 330, so the kit is still 600 long.
    ExpectBox(PartBox(run, kit, 10), {169, 47, 166}, C3DPoint(-185.5, -92, 0), 0);
    ExpectBox(PartBox(run, kit, 14), {229, 47, 166}, C3DPoint(215.5, -92, 0), 0);
    EXPECT_EQ(Prop(kit, L"KITCF"), L"30");

    // A kit without its row has no plates, and its typed offset stays.
    kit.m_strRef = L"JTA25EX4" + std::wstring(14, L' ');
    kit.SetProp(L"KITCF", L"25");
    ExpectBox(PartBox(run, kit, 10), {0, 0, 0}, C3DPoint(), 0);
    EXPECT_EQ(Prop(kit, L"KITCF"), L"25");
}

} // namespace
