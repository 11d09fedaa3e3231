// JX and JN element sizes from the device-housing rows, the JX terminal
// boxes, the JX page list, the stock program's checks at the start and the
// end of a pass.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJN.h"
#include "ranges/CRunJX.h"
#include "ranges/CSplitEngineJX.h"
#include "runs/CDevHousingRow.h"
#include "runs/CRangeTables.h"

namespace {

using namespace qlm::test;

using JXGeometry = ThreeRangesFixture;

// A run of table prefix JX0 (the one range that keeps feed units of subtype
// 2) with its start piece, owned by the fixture.
CRunJX& PlainRun(std::vector<std::unique_ptr<CRun>>& runs, const std::wstring& calibre)
{
    // The vector owns the run through a pointer, so the reference returned here stays valid when a
    // test adds further runs and the vector moves its entries.
    runs.push_back(std::make_unique<CRunJX>());
    auto& run = static_cast<CRunJX&>(*runs.back());
    run.SetProp(L"Calibre", calibre);
    AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
    return run;
}

TEST_F(JXGeometry, AnOddBoxSizeMovesItsOffsetByHalfAMillimetre)
{
    // The feed unit is linked with subtype 3, which gives it a box with offsets along x and z. The
    // same element is measured twice, so the orientation set in between must take effect on the
    // second call.
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    CDev& start = *run.GetOrigin();
    CDev& feed = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
    CElementSize size = run.GetElementSize(feed);
    // 301 and 181 are odd, so the x and z offsets end in a half millimetre: 100.5 and 20.5. 140 is
    // even and leaves y at 0.
    EXPECT_EQ(size.m_nExtra, (std::array<int, 3>{301, 140, 181}));
    EXPECT_EQ(size.m_ptOffset, C3DPoint(100.5, 0, 20.5)) << "odd sizes with an offset";
    // Orientation 64 turns the sign of z, half millimetre included: 20.5 becomes -20.5, while x
    // stays 100.5.
    feed.m_nOrientation = 64;
    size = run.GetElementSize(feed);
    EXPECT_EQ(size.m_ptOffset, C3DPoint(100.5, 0, -20.5)) << "mounted at 64";

    // The other side of the rule: 301 is odd again, but the x offset is 0 and must not become 0.5.
    // 140 and 180 are even, so y keeps its whole 30 and z its 0.
    auto& plain = PlainRun(m_runs, L"25");
    CDev& origin = *plain.GetOrigin();
    CDev& unit = Link(plain, origin, origin.m_nEntryPort, CDev::typeStart, 1000, 0, 2);
    size = plain.GetElementSize(unit);
    EXPECT_EQ(size.m_nExtra, (std::array<int, 3>{301, 140, 180}));
    EXPECT_EQ(size.m_ptOffset, C3DPoint(0, 30, 0)) << "no offset stays 0; an even size stays";
}

// The body row is remembered by element kind: a change of anything the
// element's key is made of finds the row of the new key. Each run gets a row
// of its own for the key before the change (length 1111) and after it
// (2222), put last so that they win over the sample's rows.
TEST_F(JXGeometry, BodySizesFollowEveryChangeOfTheirKey)
{
    // Each change is a lambda without captures, so it can be stored as a plain function pointer
    // and applied twice: to a probe run that yields the keys, then to the run that is measured. It
    // must depend on nothing but its two arguments.
    const struct {
        const char* name;
        int type;
        int subtype;
        void (*change)(CRunJX& run, CDev& element);
    } cases[] = {
        {"run Calibre", CDev::typeStraight, 4, [](CRunJX& run, CDev&) { run.SetProp(L"Calibre", L"40"); }},
        {"run Calibre of a feed unit", CDev::typeStart, 1, [](CRunJX& run, CDev&) { run.SetProp(L"Calibre", L"63"); }},
        {"neutral", CDev::typeStraight, 4, [](CRunJX& run, CDev&) { run.SetProp(L"Neutral", L"4"); }},
        {"table prefix", CDev::typeElbow, 0, [](CRunJX& run, CDev&) { run.m_strTablePrefix = L"JX0"; }},
        {"element Calibre", CDev::typeStraight, 4, [](CRunJX&, CDev& element) { element.m_strCalibre = L"40"; }},
        {"catalogue code", CDev::typeStraight, 4, [](CRunJX& run, CDev&) { run.SetCatalog(L"OZCQQ"); }},
        {"subtype", CDev::typeStart, 1, [](CRunJX&, CDev& element) { element.m_nCode = 3; }},
        {"type", CDev::typeStart, 4, [](CRunJX&, CDev& element) { element.m_nType = CDev::typeElbow; }},
    };
    // Builds the row pattern for an element: 22 blanks, the calibre first, then the element's
    // reference written into the same text. The first 12 characters are kept and 10 blanks bring
    // it back to 22, so whatever the reference holds after the twelfth character plays no part.
    auto key = [](const CRunJX& run, const CDev& element) {
        std::wstring text(22, L' ');
        element.ApplyCalibre(text);
        run.BuildElementReference(element, text);
        return text.substr(0, 12) + std::wstring(10, L' ');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The probe finds the keys on a run of its own. The run measured below has therefore not
        // been asked for a size, nor changed, before its special rows are in place.
        auto& probe = NewRun<CRunJX>(L"OZC", L"25", L"5");
        CDev& probed = Link(probe, *probe.GetOrigin(), 4, c.type, 1000, 0, c.subtype);
        const std::wstring before = key(probe, probed);
        c.change(probe, probed);
        const std::wstring after = key(probe, probed);
        // With equal keys both added rows would carry the same pattern, and the lengths could no
        // longer tell the old row from the new one.
        ASSERT_NE(before, after);

        auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
        // The run's tables are shared and constant, so the rows go into a copy, which then
        // replaces the run's pointer. Other runs keep the tables they have.
        CRangeTables tables = *run.GetRangeTables();
        for (const auto& [pattern, length] : {std::pair{before, 1111}, std::pair{after, 2222}}) {
            CDevHousingRow row;
            row.m_strPartRef = pattern;
            row.m_nLength6 = length;
            tables.m_arrDevHousings.push_back(row);
        }
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(tables)));
        CDev& element = Link(run, *run.GetOrigin(), 4, c.type, 1000, 0, c.subtype);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 1111) << qlm::Narrow(before);
        // The second question may be answered from the remembered row and must agree with the
        // first.
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 1111) << "asked again";
        // The change comes after the size has been read, when a row is already remembered for the
        // old key. A row kept too long would still answer 1111 here instead of 2222.
        c.change(run, element);
        EXPECT_EQ(run.GetElementSize(element).m_nLength, 2222) << qlm::Narrow(after);
    }
}

TEST_F(JXGeometry, TerminalBoxesOfFeedUnitsOfSubtypeTwo)
{
    // Between the two ratings the third extent alone differs, 25 at rating 25 and 32 at rating 63;
    // the offset is the same for both.
    for (const wchar_t* calibre : {L"25", L"63"}) {
        auto& run = PlainRun(m_runs, calibre);
        CDev& start = *run.GetOrigin();
        CDev& feed = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 2);
        CComponentBox box;
        EXPECT_EQ(run.GetComponentBox(feed, 12, box), 1);
        EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{140, 0, std::wstring(calibre) == L"63" ? 32 : 25}));
        EXPECT_EQ(box.m_ptOffset, C3DPoint(70, 40, 0));
        // The box is filled with ones first, so the zeros expected below show that a refused part
        // clears the box instead of leaving the previous answer in it.
        box.m_nExtent = {1, 1, 1};
        EXPECT_EQ(run.GetComponentBox(feed, 14, box), 0);
        EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(run.GetComponentBox(start, 10, box), 0);
    }
}

TEST_F(JXGeometry, PagesOfFeedUnitsAndTapOffUnits)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    CDev& start = *run.GetOrigin();
    CDev& feed = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 4);
    CDevSelection::Set(&feed, CDevSelection::partBody);
    // The selection is set before the pages are asked for. Slot 8 is added to the list 0, 5, 4
    // right behind the first page, and the order of the given pages is kept.
    const CRunJX::PageList pages = run.GetElementPages(feed, Pages(run, {0, 5, 4}));
    EXPECT_EQ(PageSlots(run, pages), (std::vector<int>{0, 8, 5, 4})) << "the mounting page before the feed page";
    EXPECT_EQ(pages[1].mark, 1);
    CDev& unit = AddSide(run, CDev::typeTapOff, L"OZSM000E42EB1");
    unit.m_nCode = 4u << 8;
    CDevSelection::Set(&unit, 2);
    EXPECT_EQ(PageSlots(run, run.GetElementPages(unit, Pages(run, {0, 4}))), (std::vector<int>{0, 1, 4}));
}

TEST_F(JXGeometry, TheStockProgramChecksNeutralIpAndTapOffUnits)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"4");
    run.SetProp(L"STOCK", L"1");
    run.SetProp(L"IP", L"54");
    CDev& allowed = AddSide(run, CDev::typeTapOff, L"OZSM000E42EB2");
    allowed.CreateBox(CDev::kBodySlot);
    CDev& refused = AddSide(run, CDev::typeTapOff, L"OZSM000E42EB9E");
    refused.CreateBox(CDev::kBodySlot);
    CSplitEngineJX engine(run);
    engine.BuildChains();
    engine.OnPassEnd();
    EXPECT_EQ(allowed.m_strRef, L"OZSM000E42EB2E") << "the final E";
    const auto& remarks = engine.GetRemarks().GetRemarks();
    // "POL" on the start element (its "IP" remark, of the same code on the
    // same element, is one the list keeps once), "STOCK" on the refused unit.
    EXPECT_EQ(remarks[0].m_pDev, run.GetOrigin());
    EXPECT_EQ(remarks[0].m_nValue1, 4);
    EXPECT_EQ(remarks[1].m_pDev, &refused);
    // The list has an empty entry after the two remarks, so the allowed unit caused none.
    EXPECT_TRUE(remarks[2].IsEmpty());
}

TEST_F(JXGeometry, JNFeedUnitsTurnTheirBoxToTheirMountingSide)
{
    auto& run = NewRun<CRunJN>(L"JNA", L"10", L"4");
    CDev& start = *run.GetOrigin();
    CDev& feed = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 2);
    feed.SetProp(L"MOUNT", L"L");
    EXPECT_EQ(run.GetElementSize(feed).m_ptOffset, C3DPoint(60, 40, 0));
    feed.SetProp(L"MOUNT", L"R");
    EXPECT_EQ(run.GetElementSize(feed).m_ptOffset, C3DPoint(60, -40, 0));
    CDev& inLine = Link(run, feed, feed.m_nEntryPort, CDev::typeSpecial, 1000, 0, 2);
    // The bit is added with "or", so the subtype 2 in the low bits survives. This unit has no
    // MOUNT of its own set here, and the mirror bit alone turns y from 40 to -40.
    inLine.m_nCode |= 0x1000u;
    EXPECT_EQ(run.GetElementSize(inLine).m_ptOffset, C3DPoint(60, -40, 0)) << "mirrored";
}

} // namespace
