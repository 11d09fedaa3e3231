// What the JT engine makes of elements the range cannot supply (every marker
// path of a chain end's reference leads to its remark) and of properties,
// split rows and references that hold no usable value.

#include "JTEngineFixture.h"

#include "platform/base/TextUtil.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"

#include <memory>

namespace {

using namespace qlm::test;

class JTEngineBadInput : public JTEngineFixture {};

// Each case: a run, an element of a type and subtype with code bits, and
// the marker and remark its reference gets.
TEST_F(JTEngineBadInput, EveryMarkerPathLeadsToItsRemark)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int type;
        int subtype;
        std::uint32_t bits;
        std::size_t marker; // 11 rating, 16 neutral, 7 "YENAPAS"
        int remark;
    };
    constexpr std::uint32_t side1 = 1u << 20;
    constexpr std::uint32_t side2 = 2u << 20;
    const Case cases[] = {
        {L"JTA", L"25", L"4", CDev::typeStart, 2, 0, 11, 2},      // no feed side
        {L"JTC", L"63", L"4", CDev::typeStart, 3, side2, 11, 3},  // double bar, side 2
        {L"JTA", L"50", L"4", CDev::typeStart, 5, side1, 11, 3},  // double bar transformer unit
        {L"JTA", L"08", L"4", CDev::typeStart, 4, 0, 11, 3},      // breaker unit below rating 10
        {L"JTC", L"63", L"4", CDev::typeStart, 4, 0, 11, 3},      // breaker unit, double bar
        {L"JTA", L"20", L"4", CDev::typeStart, 7, 0, 11, 3},      // no adapter for the rating
        {L"JTA", L"32", L"7", CDev::typeStart, 8, 0, 11, 3},      // tap-off box outside JTA 25
        {L"JTA", L"25", L"4", CDev::typeStart, 10, 0, 16, 4},     // side feed box, neutral 4
        {L"JTA", L"25", L"7", CDev::typeSpecial, 7, 0, 16, 4},    // special of neutral 4 only
        {L"JTA", L"08", L"4", CDev::typeSpecial, 9, 0, 11, 3},    // rating below 10
        {L"JTA", L"40", L"4", CDev::typeSpecial, 9, 0, 11, 3},    // above 32
        {L"JTA", L"20", L"4", CDev::typeSpecial, 10, 0, 11, 3},   // above 16
        {L"JTA", L"16", L"6", CDev::typeSpecial, 10, 0, 16, 4},   // neutral 6
        {L"JTA", L"32", L"7", CDev::typeSpecial, 11, 0, 11, 3},   // outside JTA 25
        {L"JTA", L"25", L"4", CDev::typeSpecial, 12, 0, 16, 4},   // neutral 4
        {L"JTA", L"25", L"4", CDev::typeSpecial, 16, 0, 11, 3},   // single bar
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(c.catalog, c.calibre, c.neutral);
        CDev& start = StartOf(run);
        CDev* element = &start;
        if (c.type == CDev::typeStart) {
            start.m_nCode = start.m_nBaseCode = static_cast<std::uint32_t>(c.subtype) | c.bits;
            start.m_strRef = run.GetDeviceLabel(CDev::typeStart, c.subtype);
        } else {
            element = &Put(start, 4, c.type, c.subtype, 500, run.GetDeviceLabel(c.type, c.subtype));
            element->m_nCode |= c.bits;
        }
        CTestEngineJT engine(run);
        CSplitLink link;
        link.m_pDev = element;
        link.m_nInPort = OppositePort(element->m_nEntryPort);
        link.m_nOutPort = element->m_nEntryPort;
        const std::wstring reference = engine.MakeReference(link, 0);
        const std::string what = qlm::Narrow(std::wstring(c.catalog) + c.calibre + L" n" + c.neutral) + " type " +
                                 std::to_string(c.type) + " subtype " + std::to_string(c.subtype);
        EXPECT_EQ(reference.substr(0, c.marker), std::wstring(c.marker, L'Z')) << what << ": " << qlm::Narrow(reference);
        EXPECT_NE(Remark(engine, c.remark), nullptr) << what;
        EXPECT_TRUE(run.FindSplitRow(reference).m_strPartRef.empty()) << what << ": no row is priced";
    }
}

// A run whose element carries a marker calculates with its remark: the line
// stays, unpriced, and the run's state is 1.
TEST_F(JTEngineBadInput, AMarkedEndLeavesTheRunWithRemarks)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    run.SetProp(L"ELBOWS", L"");
    CDev& feed = StartOf(run, 2); // no feed side
    Put(feed, feed.m_nEntryPort, CDev::typeStart, 0, 4300, run.GetDeviceLabel(CDev::typeStart, 0));
    ASSERT_EQ(run.Compute(0), 1);
    EXPECT_EQ(run.m_nState, 1);
}

TEST_F(JTEngineBadInput, PropertiesWithoutNumbersCountAsNothing)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CDev& feed = StartOf(run, 2);
    feed.m_nCode |= 1u << 20;
    feed.SetProp(L"CAPOT", L"lid");
    feed.SetProp(L"CLINQ", L":");
    feed.SetProp(L"ENTRAX", L"wide");
    CDev& piece = Put(feed, 4, CDev::typeKit, 0, 2500, run.GetDeviceLabel(CDev::typeKit, 0));
    piece.m_nCode |= 0x300u;
    piece.SetProp(L"PLUG1", L"high");
    piece.SetProp(L"KITCF", L"mid");
    CDev& elbow = Put(piece, 4, CDev::typeElbow, 0, 800, run.GetDeviceLabel(CDev::typeElbow, 0));
    elbow.SetProp(L"ELBOW_ANGL", L"right");
    elbow.SetProp(L"SURMESURE", L"yes");
    Put(elbow, 1, CDev::typeStart, 0, 3000, run.GetDeviceLabel(CDev::typeStart, 0));

    ASSERT_EQ(run.Compute(0), 1);
    ASSERT_EQ(run.Compute(0), 1);
    EXPECT_NE(run.m_nState, 0);

    CTestEngineJT engine(run);
    engine.OnPassStart();
    engine.ProcessElement(feed, 1);
    EXPECT_EQ(engine.GetGroup(), 0) << "no cover, no flexible bars: the group goes back";
}

TEST_F(JTEngineBadInput, ShortReferencesAndEmptyLegsAreRead)
{
    CRunJT& run = NewRun(L"JTC", L"63", L"4");
    CDev& start = StartOf(run);
    CDev& joint = Put(start, 4, CDev::typeJoint, 0, 500, L"JT");
    CDev& elbow = Put(joint, 4, CDev::typeElbow, 0, 500, L"JTA25L");
    Put(elbow, 1, CDev::typeJoint, 0, 500, L"JTC6300");
    CTestEngineJT engine(run);
    engine.OnPassStart();
    for (CDev* element : {&joint, &elbow})
        engine.ProcessElement(*element, 1);
    engine.SetSupportPositions(joint);
    int group = 0;
    engine.SplitDoubleBar(joint, group);
    EXPECT_EQ(Prop(joint, L"SUPP"), L"<none>");
    EXPECT_EQ(engine.GetSupports(), 0);

    // Split rows whose legs are empty or not numbers are filed with no
    // length rather than refused or misread.
    CRangeTables copy = *run.GetRangeTables();
    copy.m_arrSplitRows.push_back({Padded(L"JT???ET?30"), {L"", L"abc", L"", L"", L"", L""}});
    run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(copy)));
    CTestEngineJT filed(run);
    const auto& rows = filed.GetLegList(0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(qlm::TrimRight(rows.back().m_strRef), L"JT???ET?30");
    EXPECT_EQ(rows.back().m_nLeg1Min, -1);
    EXPECT_EQ(rows.back().m_nLeg2Max, -1);
}

} // namespace
