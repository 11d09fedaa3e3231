// The model document: what it holds when read with the document code, and
// the built model.run beside the program is the one the present code makes.
#include "CModelMaker.h"

#include "app/CDimUnitEntry.h"
#include "bom/CBOMGrid.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

TEST(ModelFile, HoldsUnitSystemZeroANameACommentAndOneRun)
{
    CHeadlessHost host;
    std::string bytes;
    {
        CModelMaker maker;
        bytes = maker.Make();
        EXPECT_EQ(maker.Make(), bytes); // the same every time
    }
    CDesignTestApp app;
    CDimUnitEntry metric;
    metric.m_strIdd = L"0";
    app.m_units = {metric};
    CPavinDoc model;
    DesignViews views;
    views.Attach(model);
    LoadDocument(model, bytes, L"model.run");
    EXPECT_EQ(model.GetDocVersion(), CPavinDoc::kFileVersion);
    EXPECT_EQ(model.GetUnitSystemId(), 0);
    EXPECT_EQ(*model.GetDocProp(L"Name"), CModelMaker::kName);
    EXPECT_EQ(*model.GetDocProp(L"Comment"), CModelMaker::kComment);
    ASSERT_EQ(model.GetRunCount(), 1);
    EXPECT_NE(model.GetRun(0)->GetStartMarker(), nullptr);
    EXPECT_EQ(*model.GetRun(0)->GetProp(L"Name"), L"A");
    const CBOMGrid& grid = model.GetRun(0)->GetGrid();
    ASSERT_GE(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetColumn(1)->m_strTitle, CModelMaker::kItemTitle);
    EXPECT_EQ(grid.GetColumn(2)->m_strTitle, CModelMaker::kReferenceTitle);
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

// The model's titles are the texts the shipped language file gives them.
TEST(ModelFile, TitlesAreTheLanguageFilesTexts)
{
    const std::optional<std::string> language = qlm::ReadFileBytes(QLM_TEST_SOURCE_DIR L"/../data/QLM_044.TXT");
    ASSERT_TRUE(language.has_value());
    EXPECT_NE(language->find("\n31462=Item\n"), std::string::npos);
    EXPECT_NE(language->find("\n31446=Reference\n"), std::string::npos);
    EXPECT_EQ(std::wstring(CModelMaker::kItemTitle), L"Item");
    EXPECT_EQ(std::wstring(CModelMaker::kReferenceTitle), L"Reference");
}

TEST(ModelFile, BuiltBesideTheProgramInTheCurrentFormat)
{
    const std::optional<std::string> built = qlm::ReadFileBytes(QLM_BINARY_DIR L"/bin/model.run");
    ASSERT_TRUE(built.has_value());
    CHeadlessHost host;
    CModelMaker maker;
    EXPECT_EQ(*built, maker.Make());
}

} // namespace
