// Drawing the design document's scene: the boxes in depth order, each by a
// box painter.

#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "platform/headless/CRecordingDC.h"
#include "runs/CDev.h"
#include "view/CBoxPainter.h"
#include "view/CDrawingState.h"
#include "view/CSceneDrawing.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace qlm::test;

struct SceneDrawing : ::testing::Test {
    CDesignTestApp app;
    CEditingDoc ed;
    CPavinDoc& doc = ed.doc;
};

TEST_F(SceneDrawing, BoxesAreDrawnFromTheBackToTheFront)
{
    CDev& first = ed.Hang(*ed.start, 4, CDev::typeStraight, 1000);
    ed.Hang(first, 2, CDev::typeStraight, 800);
    // The boxes alone: every label kind hidden.
    CDrawingState& state = CDrawingState::Get();
    std::array<bool, CLabel::kKindCount> shown{};
    for (int kind = 0; kind < CLabel::kKindCount; ++kind) {
        shown[static_cast<std::size_t>(kind)] = state.IsLabelVisible(kind);
        state.SetLabelVisible(kind, false);
    }
    CRecordingDC drawn;
    CSceneDrawing(doc).Draw(drawn);
    for (int kind = 0; kind < CLabel::kKindCount; ++kind)
        state.SetLabelVisible(kind, shown[static_cast<std::size_t>(kind)]);
    // The same boxes drawn one by one in the display list's order.
    CRecordingDC expected;
    const std::vector<CBox*> boxes = doc.GetScene().GetDisplayList().Boxes();
    ASSERT_GT(boxes.size(), 4u);
    for (CBox* box : boxes)
        CBoxPainter(*box, expected).Draw();
    EXPECT_FALSE(expected.Describe().empty());
    EXPECT_EQ(drawn.Describe(), expected.Describe());
}

} // namespace
