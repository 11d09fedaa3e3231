// The model document: what it holds when read with the document code, and
// the built model.run beside the program is the one the present code makes.
#include "CModelMaker.h"

#include "bomdata/CBillOfMaterials.h"
#include "services/CDimUnitEntry.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/DocumentBytes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qlm::test;

TEST(ModelFile, HoldsUnitSystemZeroANameACommentAndOneRun)
{
    // Declared first and so destroyed last, after the application, document and views below.
    CHeadlessHost host;
    std::string bytes;
    {
        // The maker is gone before anything is read; only the bytes pass on to the reading half.
        CModelMaker maker;
        bytes = maker.Make();
        // Calling the same maker twice also shows that the first call leaves nothing behind that
        // changes the second. The comparison with the built file at the end relies on this.
        EXPECT_EQ(maker.Make(), bytes); // the same every time
    }
    CDesignTestApp app;
    CDimUnitEntry metric;
    // The application knows a single unit system, whose id is the one the model is expected to
    // name.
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
    // Stops the test here on a wrong count, since the next lines use run 0 directly.
    ASSERT_EQ(model.GetRunCount(), 1);
    EXPECT_NE(model.GetRun(0)->GetStartMarker(), nullptr);
    EXPECT_EQ(*model.GetRun(0)->GetProp(L"Name"), L"A");
    // Making and reading the model must not have raised a message box.
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

// The bill-of-materials layout a new design takes from the model: item and
// reference, then the article columns of a quotation, each filed with its
// kind and its title.
TEST(ModelFile, ItsGridShowsTheDesignationQuantityAndPricesOfEachPart)
{
    CHeadlessHost host;
    std::string bytes;
    {
        CModelMaker maker;
        bytes = maker.Make();
    }
    CDesignTestApp app;
    CDimUnitEntry metric;
    metric.m_strIdd = L"0";
    app.m_units = {metric};
    CPavinDoc model;
    DesignViews views;
    views.Attach(model);
    LoadDocument(model, bytes, L"model.run");
    ASSERT_EQ(model.GetRunCount(), 1);
    const CBillOfMaterials& bill = model.GetRun(0)->GetBill();
    struct Expected {
        int kind;
        std::wstring title;
    };
    // Listed in grid order from column 1; column 0 is not described here.
    const Expected columns[] = {{CBillOfMaterials::kindNone, CModelMaker::kItemTitle},
                                {CBillOfMaterials::kindRef, CModelMaker::kReferenceTitle},
                                {CBillOfMaterials::kindDesignation, L"Designation"},
                                {CBillOfMaterials::kindQuantity, L"Quantity"},
                                {2, L"Unit price"},
                                {3, L"Total price"}};
    // Six expected columns plus column 0 make 7. A different count ends the test before the loop
    // asks for a column that may not exist.
    ASSERT_EQ(bill.GetColumnCount(), 1 + static_cast<int>(std::size(columns)));
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        // Index 0 is checked against grid column 1, and index 5 against column 6.
        const int column = static_cast<int>(i) + 1;
        SCOPED_TRACE(column);
        EXPECT_EQ(bill.GetColumn(column)->m_nKind, columns[i].kind);
        EXPECT_EQ(bill.GetColumn(column)->m_strTitle, columns[i].title);
        // From column 2 on, the title must also stand in the cell of row 0; for column 1 only the
        // column's own title is compared.
        if (column >= 2) {
            EXPECT_EQ(bill.Cells().CellText(0, column), columns[i].title) << "the title row";
        }
    }
}

// The model's titles are the texts the shipped language file gives them.
TEST(ModelFile, TitlesAreTheLanguageFilesTexts)
{
    // The source folder is tests/, so the data folder lies one level up.
    const std::optional<std::string> language = qlm::ReadFileBytes(qlm::FromUtf8(qlm::test::TestSourceDir()) + L"/../data/QLM_044.TXT");
    ASSERT_TRUE(language.has_value());
    // The two fixed titles are listed by hand and the rest come from kColumns, so a column added
    // there is checked without a change here.
    std::vector<std::pair<UINT, std::wstring>> titles{{31462, CModelMaker::kItemTitle},
                                                      {31446, CModelMaker::kReferenceTitle}};
    for (const CModelMaker::Column& column : CModelMaker::kColumns)
        titles.emplace_back(column.titleId, column.title);
    for (const auto& [id, title] : titles) {
        // The line breaks at both ends force a whole-line match: a longer number ending in the
        // same digits, or a title that merely begins with this text, does not count. An entry on
        // the file's very first line would not be found.
        const std::string line = "\n" + std::to_string(id) + "=" + qlm::ToUtf8(title) + "\n";
        EXPECT_NE(language->find(line), std::string::npos) << line;
    }
}

TEST(ModelFile, BuiltBesideTheProgramInTheCurrentFormat)
{
    // A missing file fails at the assertion below, before its contents are used.
    const std::optional<std::string> built = qlm::ReadFileBytes(qlm::FromUtf8(qlm::test::BinaryDir()) + L"/bin/model.run");
    ASSERT_TRUE(built.has_value());
    CHeadlessHost host;
    CModelMaker maker;
    // Compares every byte, so a model.run built before a change to the maker's output fails until
    // it is built again.
    EXPECT_EQ(*built, maker.Make());
}

} // namespace
