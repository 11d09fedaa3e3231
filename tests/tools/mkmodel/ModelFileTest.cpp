// The model document: what it holds when read with the document code, and
// the built model.run beside the program is the one the present code makes.
#include "CModelMaker.h"

#include "app/CDimUnitEntry.h"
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
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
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
