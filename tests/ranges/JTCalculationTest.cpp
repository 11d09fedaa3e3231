// JT runs calculated end to end on the sample catalogue: the run's Compute
// with the JT engine and the run core's calculation, from a drawn run to its
// bill of materials, twice over.

#include "JTRunFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextUtil.h"
#include "ranges/CSplitEngineJT.h"
#include "runs/CSplitRow.h"
#include "runs/TextNumber.h"

#include <map>

namespace {

using namespace qlm::test;

class JTCalculation : public JTRunFixture {
protected:
    // A drawn JTA run of Calibre 25, neutral 4, without "ELBOWS": a plain
    // start piece with its generic reference and boxes.
    CRunJT& DrawnRun()
    {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        run.SetProp(L"ELBOWS", L"");
        CDev& start = AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
        Boxes(start);
        return run;
    }

    // An element of the type (subtype 0) hung at the port of the parent,
    // `length` mm beyond it, with its generic reference, boxes and booked
    // length.
    static CDev& Link(CRunJT& run, CDev& parent, int port, int type, int length)
    {
        CDev& element = AddChild(parent, port, type, run.GetDeviceLabel(type, 0));
        element.m_nLength = element.m_nDrawnLength = length;
        element.m_nOrientation = 16;
        Boxes(element);
        run.AddLinearLength(element.m_strCalibre, length, 0);
        return element;
    }

    static void Boxes(CDev& element)
    {
        for (int slot = 0; slot < CDev::kStoredBoxes; ++slot)
            if (!element.GetBox(slot))
                element.CreateBox(slot);
    }

    // The bill of materials: trimmed reference to quantity.
    static std::map<std::wstring, int> Bom(const CRun& run)
    {
        std::map<std::wstring, int> lines;
        const CBillOfMaterials& bill = run.GetBill();
        for (int row = 0; row < bill.RowCount(); ++row)
            if (const CBOMRow* line = bill.GetRow(row); line && !qlm::Trim(line->m_strRef).empty())
                lines[qlm::Trim(line->m_strRef)] += line->m_nQuantity;
        return lines;
    }

    static std::string Show(const std::map<std::wstring, int>& bom)
    {
        std::string text;
        for (const auto& [reference, quantity] : bom)
        {
            std::string line = qlm::Narrow(reference);
            for (char& c : line)
                if (c == '\n')
                    c = '|';
            text += line + " x" + std::to_string(quantity) + "\n";
        }
        return text;
    }
};

// Start piece, 6350 mm, a right-angled elbow of side 1, 2350 mm, end piece.
TEST_F(JTCalculation, AnElbowBetweenTwoStretchesCalculatesIntoStandardParts)
{
    CRunJT& run = DrawnRun();
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 6350);
    CDev& end = Link(run, elbow, 0, CDev::typeStart, 2350);
    ASSERT_EQ(run.GetConnectionSide(elbow, OppositePort(elbow.m_nEntryPort), 0, 0), 1);

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    const std::map<std::wstring, int> expected{{L"JTA2500ET440", 1},
                                               {L"JTA2500ET420", 2},
                                               {L"JTA2500LP4A2", 1},
                                               {L"JTA2500EK4", 2}};
    EXPECT_EQ(first, expected) << Show(first);
    EXPECT_EQ(run.m_nState, 2);
    EXPECT_TRUE(qlm::StartsWith(end.m_strRef, L"JTA2500EK4")) << qlm::Narrow(end.m_strRef);

    // Every reference has its split row (in its two-digit form).
    for (const auto& [reference, quantity] : first) {
        ASSERT_GT(reference.size(), 7u);
        const std::wstring twoDigits = reference.substr(0, 5) + reference.substr(7);
        EXPECT_FALSE(run.FindSplitRow(twoDigits + std::wstring(22 - twoDigits.size(), L' ')).m_strPartRef.empty())
            << qlm::Narrow(reference);
    }
    // The run's support count is the sum of the counts of the texts written.
    int supports = 0;
    for (const auto& element : run.GetElements()) {
        const std::wstring* text = element->GetProp(L"SUPP");
        if (!text || text->empty())
            continue;
        int count = 1;
        for (std::size_t i = 1; i + 1 < text->size(); ++i)
            count += (*text)[i] == L'/' ? 1 : 0;
        supports += count;
    }
    EXPECT_GT(supports, 0);
    const std::wstring* runSupports = run.GetProp(L"SUPP"); // "count" or "count/weight"
    ASSERT_NE(runSupports, nullptr);
    EXPECT_EQ(qlm::TextToInt(*runSupports), supports) << qlm::Narrow(*runSupports);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << "a second calculation gives the same result\n" << Show(Bom(run));
    EXPECT_EQ(run.m_nState, 2);
}

// A JTC run of rating 63 is built from two bars: each straight part brings
// its bar supports (3 for a 4000 mm part, 2 for 2000 mm) and its supports
// count twice.
TEST_F(JTCalculation, ADoubleBarRunAddsItsBarSupports)
{
    CRunJT& run = NewRun(L"JTC", L"63", L"4");
    run.SetProp(L"ELBOWS", L"");
    CDev& start = AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
    Boxes(start);
    Link(run, start, start.m_nEntryPort, CDev::typeStart, 6000);

    ASSERT_EQ(run.Compute(0), 1);
    const auto bom = Bom(run);
    const std::map<std::wstring, int> expected{
        {L"JTC6300ET440", 1}, {L"JTC6300ET420", 1}, {L"JTC6300EK4", 2}, {L"JTC6300GS1", 5}};
    EXPECT_EQ(bom, expected) << Show(bom);
    EXPECT_EQ(run.m_nState, 2);
    const std::wstring* supports = run.GetProp(L"SUPP");
    ASSERT_NE(supports, nullptr);
    EXPECT_EQ(qlm::TextToInt(*supports) % 2, 0) << qlm::Narrow(*supports);
    EXPECT_GT(qlm::TextToInt(*supports), 0);
}

// A feed unit with a cover at the start: its accessories carry the group
// text, as does the feed unit's own line; the calculation is repeatable.
TEST_F(JTCalculation, AFeedUnitWithItsCover)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    run.SetProp(L"ELBOWS", L"");
    CDev& feed = AddStart(run, run.GetDeviceLabel(CDev::typeStart, 2));
    feed.m_nCode = feed.m_nBaseCode = 2u | (1u << 20);
    feed.SetProp(L"CAPOT", L"12");
    Boxes(feed);
    CDev& elbow = Link(run, feed, feed.m_nEntryPort, CDev::typeElbow, 5000);
    Link(run, elbow, 0, CDev::typeStart, 3000);

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    EXPECT_EQ(run.m_nState, 2) << Show(first);
    const std::wstring cover = qlm::Trim(run.GetPartReference(16));
    int covers = 0;
    int grouped = 0;
    for (const auto& [reference, quantity] : first) {
        if (qlm::StartsWith(reference, cover))
            covers += quantity;
        if (reference.find(L"Group=1") != std::wstring::npos)
            ++grouped;
    }
    EXPECT_EQ(covers, 1) << Show(first);
    EXPECT_EQ(grouped, 2) << "the cover and the feed unit\n" << Show(first);
    int feeds = 0;
    for (const auto& [reference, quantity] : first)
        if (qlm::StartsWith(reference, L"JTA2500EA41") && reference.ends_with(L" \nGroup=1"))
            feeds += quantity;
    EXPECT_EQ(feeds, 1) << Show(first);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << Show(Bom(run));
}

// A riser piece ("RISER" "SOL2", variant 3) before the end piece: the walk
// places its joint 2000 mm beyond the plug distance, and a second
// calculation gives the same bill of materials.
TEST_F(JTCalculation, ARiserPieceGetsItsJoint)
{
    CRunJT& run = DrawnRun();
    CDev& start = *run.GetOrigin();
    CDev& riser = Link(run, start, start.m_nEntryPort, CDev::typeKit, 3000);
    riser.m_nCode = riser.m_nBaseCode = 0x300u;
    Link(run, riser, riser.m_nEntryPort, CDev::typeStart, 4000);

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    CDev* joint = riser.m_pNeighbour[static_cast<std::size_t>(riser.m_nEntryPort)];
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->m_nType, CDev::typeJoint);
    EXPECT_EQ(joint->m_nLength, 2400 + riser.m_nSize / 2) << Show(first);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << Show(Bom(run));
}

// Side 2 gives the other elbow reference.
TEST_F(JTCalculation, AnElbowOfSideTwo)
{
    CRunJT& run = DrawnRun();
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 6350);
    Link(run, elbow, 4, CDev::typeStart, 2350);
    ASSERT_EQ(run.GetConnectionSide(elbow, OppositePort(elbow.m_nEntryPort), 4, 0), 2);
    ASSERT_EQ(run.Compute(1), 1);
    const auto bom = Bom(run);
    EXPECT_EQ(bom.count(L"JTA2500LP4A1"), 1u) << Show(bom);
}

} // namespace
