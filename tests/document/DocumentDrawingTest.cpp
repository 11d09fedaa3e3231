// The extents of the design document's drawing.

#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

using namespace qlm::test;

// DesignTestApp and the editing document are built anew for each test. The doc reference is bound
// to a member of ed, so ed has to stay declared before it.
struct DrawingFixture : ::testing::Test {
    CDesignTestApp app;
    CEditingDoc ed;
    CPavinDoc& doc = ed.doc;

    CLabel& AddLabel(int kind, std::uint32_t flags, CRect rect)
    {
        // The label is filled before it moves into the document's list, which then owns it. The
        // returned reference holds until the list is cleared.
        auto label = std::make_unique<CLabel>(kind);
        label->m_nFlags = flags;
        label->m_rcLogical = rect;
        return *doc.GetLabels().emplace_back(std::move(label));
    }
};

TEST_F(DrawingFixture, ExtentsWithoutBoxesComeFromTheShownLabels)
{
    struct Case {
        int kind;
        std::uint32_t flags;
        CRect extents;
    };
    const CRect rect(10, -20, 310, 40);
    // Only drawn labels of four kinds count. The extra flag 0x100 changes nothing, a missing drawn
    // flag gives empty extents, and text and cart labels are left out even when drawn.
    const Case cases[] = {
        {CLabel::kindBranch, CLabel::flagDrawn, rect},
        {CLabel::kindDim, CLabel::flagDrawn | 0x100, rect},
        {CLabel::kindPos, CLabel::flagDrawn, rect},
        {CLabel::kindDist, CLabel::flagDrawn, rect},
        {CLabel::kindDim, 0, CRect()},
        {CLabel::kindText, CLabel::flagDrawn, CRect()},
        {CLabel::kindCart, CLabel::flagDrawn, CRect()},
    };
    doc.GetScene().Clear();
    // Starting from a filled rectangle shows that GetExtents overwrites its argument instead of
    // joining to it.
    CRect extents(1, 2, 3, 4);
    doc.GetExtents(extents);
    EXPECT_EQ(extents, CRect());
    for (const Case& c : cases) {
        doc.GetLabels().clear();
        AddLabel(c.kind, c.flags, rect);
        doc.GetExtents(extents);
        EXPECT_EQ(extents, c.extents) << c.kind << "/" << c.flags;
    }
}

TEST_F(DrawingFixture, ExtentsJoinTheBoxesAndTheLabels)
{
    ed.Hang(*ed.start, 4, CDev::typeStraight, 1000);
    CRect fromBoxes;
    doc.GetExtents(fromBoxes);
    // The inside-out start lets the first box set all four edges, whatever its coordinates.
    CRect expected(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const CBox* box : doc.GetScene().GetDisplayList().Boxes()) {
        expected.left = std::min(expected.left, static_cast<int>(box->m_ProjMin.m_x));
        expected.top = std::min(expected.top, static_cast<int>(box->m_ProjMin.m_y));
        expected.right = std::max(expected.right, static_cast<int>(box->m_ProjMax.m_x));
        expected.bottom = std::max(expected.bottom, static_cast<int>(box->m_ProjMax.m_y));
    }
    EXPECT_EQ(fromBoxes, expected);
    // The label starts 100 to the right of the boxes, so only a true join moves the right edge by
    // 200. Its top is 0, so the expected top relies on the boxes reaching y 0 or less.
    AddLabel(CLabel::kindDist, CLabel::flagDrawn, CRect(expected.right + 100, 0, expected.right + 200, 50));
    CRect joined;
    doc.GetExtents(joined);
    EXPECT_EQ(joined, CRect(expected.left, expected.top, expected.right + 200, std::max(expected.bottom, 50)));
}

} // namespace
