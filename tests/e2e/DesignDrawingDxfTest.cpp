// The drawing of a calculated design exported as DXF, byte for byte: a JT
// run drawn back and forth in rows, seen whole from the program's oblique
// view with its labels, so that many faces hide parts of the elements and
// labels behind them. The file kept in tests/fixtures/dxf was written by
// the program; a change of the drawing itself calls for writing it again
// (the new file is left under test-artifacts/e2e/ to look at and compare).

#include "DesignFlowFixture.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace qlm::test;

constexpr UINT kDxfDrawingCommand = 33004;

class DesignDrawingDxf : public DesignFlowFixture {};

TEST_F(DesignDrawingDxf, ACalculatedRunSeenWholeGivesTheSameFile)
{
    ASSERT_TRUE(app.InitInstance());
    CPavinDoc* doc = ActiveDesign();
    ASSERT_NE(doc, nullptr);
    CPavinView* view = ViewOf(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    std::vector<C3DPoint> steps;
    for (int row = 0; row < 4; ++row) {
        steps.push_back(C3DPoint(0, row % 2 == 0 ? -12000 : 12000, 0));
        steps.push_back(C3DPoint(1500, 0, 0));
    }
    DrawClosedRun(*doc, *view, steps);
    ASSERT_TRUE(Calculate(*view).empty());
    ASSERT_EQ(doc->GetCurrentRun()->m_nState, 2);
    ASSERT_GT(doc->GetCurrentRun()->GetElements().size(), 20u);
    view->SendMessage(WM_COMMAND, CPavinView::ID_ZOOM_ALL, 0);
    host.PumpMessages();

    const std::filesystem::path path = E2eArtifacts() / "calculated-run.dxf";
    std::filesystem::remove(path);
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(path.string()));
    host.Prompts().AnswerMessageBox(IDOK); // a name outside the design's pattern
    Command(*doc, kDxfDrawingCommand);
    host.PumpMessages();
    const std::string written = FileBytes(path);
    const std::string kept =
        FileBytes(std::filesystem::path(TestSourceDir()) / "fixtures" / "dxf" / "calculated-run.dxf");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(written.size(), kept.size());
    EXPECT_TRUE(written == kept) << "compare " << path << " with the kept file";
}

} // namespace
