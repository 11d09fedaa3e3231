// JX and JN element sizes from the device-housing rows, the JX terminal
// boxes, the JX page list, the stock program's checks at the start and the
// end of a pass.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJN.h"
#include "ranges/CRunJX.h"
#include "ranges/CSplitEngineJX.h"

namespace {

using namespace qlm::test;

using JXGeometry = ThreeRangesFixture;

// A run of table prefix JX0 (the one range that keeps feed units of subtype
// 2) with its start piece, owned by the fixture.
CRunJX& PlainRun(std::vector<std::unique_ptr<CRun>>& runs, const std::wstring& calibre)
{
    runs.push_back(std::make_unique<CRunJX>());
    auto& run = static_cast<CRunJX&>(*runs.back());
    run.SetProp(L"Calibre", calibre);
    AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
    return run;
}

TEST_F(JXGeometry, AnOddBoxSizeMovesItsOffsetByHalfAMillimetre)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    CDev& start = *run.GetOrigin();
    CDev& feed = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
    CElementSize size = run.GetElementSize(feed);
    EXPECT_EQ(size.m_nExtra, (std::array<int, 3>{301, 140, 181}));
    EXPECT_EQ(size.m_ptOffset, C3DPoint(100.5, 0, 20.5)) << "odd sizes with an offset";
    feed.m_nOrientation = 64;
    size = run.GetElementSize(feed);
    EXPECT_EQ(size.m_ptOffset, C3DPoint(100.5, 0, -20.5)) << "mounted at 64";

    auto& plain = PlainRun(m_runs, L"25");
    CDev& origin = *plain.GetOrigin();
    CDev& unit = Link(plain, origin, origin.m_nEntryPort, CDev::typeStart, 1000, 0, 2);
    size = plain.GetElementSize(unit);
    EXPECT_EQ(size.m_nExtra, (std::array<int, 3>{301, 140, 180}));
    EXPECT_EQ(size.m_ptOffset, C3DPoint(0, 30, 0)) << "no offset stays 0; an even size stays";
}

TEST_F(JXGeometry, TerminalBoxesOfFeedUnitsOfSubtypeTwo)
{
    for (const wchar_t* calibre : {L"25", L"63"}) {
        auto& run = PlainRun(m_runs, calibre);
        CDev& start = *run.GetOrigin();
        CDev& feed = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 2);
        CComponentBox box;
        EXPECT_EQ(run.GetComponentBox(feed, 12, box), 1);
        EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{140, 0, std::wstring(calibre) == L"63" ? 32 : 25}));
        EXPECT_EQ(box.m_ptOffset, C3DPoint(70, 40, 0));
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
    const CRunJX::PageList pages = run.GetElementPages(feed, Pages(run, {0, 5, 4}));
    EXPECT_EQ(PageSlots(run, pages), (std::vector<int>{0, 8, 5, 4})) << "the mounting page before the feed page";
    EXPECT_EQ(pages[1]->m_nMark, 1);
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
    inLine.m_nCode |= 0x1000u;
    EXPECT_EQ(run.GetElementSize(inLine).m_ptOffset, C3DPoint(60, -40, 0)) << "mirrored";
}

} // namespace
