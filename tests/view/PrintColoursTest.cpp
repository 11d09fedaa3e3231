// The colours of a printed page: while the page is printed the boxes show
// their elements' own colours, with no selection and no mark of what the
// calculation could not make; the screen gets its colours back afterwards.
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "view/CPrintColours.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

constexpr int kUnknownColour = 10;

TEST(PrintColours, PrintTheElementsOwnColoursAndGiveTheScreensBack)
{
    CHeadlessHost host;
    CDesignTestApp app;
    for (std::size_t kind = 0; kind < app.m_colors.size(); ++kind)
        app.m_colors[kind] = RGB(10 * static_cast<int>(kind), 100, 200);
    CEditingDoc editing;
    CDev& straight = editing.Hang(*editing.start, 4, CDev::typeStraight, 2000);
    straight.UpdateState(1);
    CBox* body = straight.GetBox(CDev::kBodySlot);
    ASSERT_NE(body, nullptr);
    const std::uint32_t own = body->m_nStyle;
    const std::uint32_t unknown = app.GetElementColor(kUnknownColour);
    ASSERT_NE(own, unknown);
    // The calculation marked the piece, and the user selected it.
    body->m_nStyle = unknown;
    body->m_bHighlight = 1;
    {
        const CPrintColours printing(editing.doc);
        EXPECT_EQ(body->m_nStyle, own);
        EXPECT_EQ(body->m_bHighlight, 0);
    }
    EXPECT_EQ(body->m_nStyle, unknown);
    EXPECT_EQ(body->m_bHighlight, 1);
}

} // namespace
