// JS runs calculated end to end on the sample catalogue: the run's Compute
// with the JS engine and the run core's calculation, from a drawn run to its
// bill of materials, twice over.

#include "JSRunFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextUtil.h"

#include <map>

namespace {

using namespace qlm::test;

class JSCalculation : public JSRunFixture {
protected:
    // A drawn JSA run of Calibre 40, neutral 4, without "ELBOWS": a plain
    // start piece and the elements hung in a line, each with its body and
    // link boxes, its generic reference and its length booked.
    CRunJS& DrawnRun()
    {
        CRunJS& run = NewRun(L"JSA", L"40", L"4");
        run.SetProp(L"ELBOWS", L"");
        CDev& start = Start(run);
        start.m_strRef = run.GetDeviceLabel(CDev::typeStart, 0);
        Boxes(start);
        return run;
    }

    static CDev& Link(CRunJS& run, CDev& parent, int port, int type, int length)
    {
        CDev& element = Hang(parent, type, 0, length, port);
        element.m_strRef = run.GetDeviceLabel(type, 0);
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
};

TEST_F(JSCalculation, AStretchOfEightMetresBetweenTwoEndPieces)
{
    CRunJS& run = DrawnRun();
    CDev& start = *run.GetOrigin();
    Link(run, start, start.m_nEntryPort, CDev::typeStart, 8000);

    ASSERT_EQ(run.Compute(1), 1);
    const auto first = Bom(run);
    EXPECT_EQ(first.count(L"JSA400ET450") ? first.at(L"JSA400ET450") : 0, 1);
    EXPECT_EQ(first.count(L"JSA400ET430") ? first.at(L"JSA400ET430") : 0, 1);
    EXPECT_EQ(first.count(L"JSA400EK4") ? first.at(L"JSA400EK4") : 0, 2);
    const std::wstring support = qlm::TrimRight(run.GetPartReference(0));
    EXPECT_GT(first.count(support), 0u) << "the automatic supports";
    for (const int kind : {10, 11, 12}) {
        const std::wstring accessory = qlm::TrimRight(run.GetPartReference(kind));
        EXPECT_EQ(first.count(accessory), 0u) << kind;
    }
    EXPECT_EQ(run.m_nState, 2);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(Bom(run), first) << "a second calculation gives the same result";
    EXPECT_EQ(run.m_nState, 2);
}

TEST_F(JSCalculation, AnElbowOfSideTwoBetweenTwoStretches)
{
    CRunJS& run = DrawnRun();
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, 4, CDev::typeElbow, 5000); // parent at 0: child at 5 gives side 2
    Link(run, elbow, 5, CDev::typeStart, 5000);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_TRUE(qlm::StartsWith(elbow.m_strRef, L"JSA400DLC40")) << qlm::Narrow(elbow.m_strRef);
    const auto bom = Bom(run);
    EXPECT_EQ(bom.count(L"JSA400EK4") ? bom.at(L"JSA400EK4") : 0, 2);
}

} // namespace
