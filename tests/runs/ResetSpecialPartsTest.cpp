// The reset takes the calculated special parts (supports and the parts
// that come with them) off their bill lines several pieces at a time; the
// run, its bill and the stored document end as with one piece per part,
// whatever quantity the user left on a line.

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"

#include "support/BillLines.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// A calculated run start - 9000 - elbow - 7000 - end with its supports.
struct CalculatedDoc {
    CEditingDoc editing;
    DesignViews views;
    CTestRangeRun& run = *editing.run;

    CalculatedDoc()
    {
        views.Attach(editing.doc);
        CDev& start = *editing.start;
        start.m_nLength = start.m_nDrawnLength = 300;
        CDev& straight = editing.Hang(start, 4, CDev::typeStraight, 9000);
        CDev& elbow = editing.Hang(straight, 4, CDev::typeElbow, 400);
        CDev& second = editing.Hang(elbow, 5, CDev::typeStraight, 7000);
        CDev& end = editing.Hang(second, 5, CDev::typeStart, 300);
        end.m_nCode = end.m_nBaseCode = 1;
        end.m_strRef = run.GetDeviceLabel(CDev::typeStart, 1);
    }
};

std::vector<CDev*> PlacedSpecialParts(const CRun& run)
{
    std::vector<CDev*> parts;
    for (const auto& dev : run.GetElements())
        if (dev->m_nType == CDev::typeQuantity && dev->m_nPlaced != 0)
            parts.push_back(dev.get());
    return parts;
}

// What the reset did with one piece per part: the parts from the last,
// each leaving the list and then taking its piece off its line.
void RemoveSpecialPartsOneByOne(CRun& run)
{
    const std::vector<CDev*> parts = PlacedSpecialParts(run);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (std::unique_ptr<CDev> taken = run.RemoveElement(*it))
            run.GetBill().RemoveReference(taken->m_strRef, 1);
}

// The number of elements and the stored document.
std::string Stored(CalculatedDoc& calculated)
{
    return std::to_string(calculated.run.GetElements().size()) + '\n' + StoreDocument(calculated.editing.doc);
}

struct SpecialCase {
    const char* name;
    // Parts of a second line added after the supports, alternating with
    // more supports.
    bool interleaved;
    // What the user did to the supports' line quantity before the reset.
    int quantityChange;
};

class ResetSpecialPartsTest : public ::testing::TestWithParam<SpecialCase> {
protected:
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_P(ResetSpecialPartsTest, TheLinesEndAsWithOnePiecePerPart)
{
    const SpecialCase& c = GetParam();
    CalculatedDoc together;
    CalculatedDoc single;
    for (CalculatedDoc* calculated : {&together, &single}) {
        CRun& run = calculated->run;
        ASSERT_EQ(run.Compute(0), 1);
        const std::vector<CDev*> supports = PlacedSpecialParts(run);
        ASSERT_GT(supports.size(), 2u);
        const std::wstring supportRef = supports.front()->m_strRef;
        if (c.interleaved) {
            run.AddSpecialDevices(0, 2, L" B");
            run.AddSpecialDevices(0, 3, L"");
            run.AddSpecialDevices(0, 1, L" B");
        }
        if (c.quantityChange != 0) {
            CBillOfMaterials& bill = run.GetBill();
            const int row = bill.FindRow(supportRef);
            ASSERT_GE(row, 1);
            CBOMRow& line = *bill.GetRow(row);
            line.m_nQuantity = static_cast<std::uint16_t>(line.m_nQuantity + c.quantityChange);
            bill.Cells().WriteRow(row);
        }
    }
    ASSERT_EQ(GridCells(together.run.GetBill()), GridCells(single.run.GetBill()));
    ASSERT_EQ(Stored(together), Stored(single));

    RemoveSpecialPartsOneByOne(single.run);
    ASSERT_TRUE(PlacedSpecialParts(single.run).empty());
    together.run.ResetRun(0);
    single.run.ResetRun(0);
    EXPECT_TRUE(PlacedSpecialParts(together.run).empty());
    EXPECT_EQ(GridCells(together.run.GetBill()), GridCells(single.run.GetBill()));
    EXPECT_EQ(Stored(together), Stored(single));
}

const SpecialCase kSpecialCases[] = {
    {"AsCalculated", false, 0},
    {"TwoLinesInterleaved", true, 0},
    {"LineKeepsMorePieces", false, 3},
    {"LineKeepsMorePiecesInterleaved", true, 2},
    {"LineKeepsFewerPieces", false, -2},
    {"LineKeepsFewerPiecesInterleaved", true, -4},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResetSpecialPartsTest, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
