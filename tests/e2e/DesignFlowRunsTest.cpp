// The design flow's runs on the sample catalogue: a JT run with an elbow
// and a feed unit at each end calculates into catalogue parts with their
// designations, quantities, prices and weights from the article table; a
// run that no part fits shows the calculation-errors dialog on its
// element; a second run of another range has its own sheet, and the
// project sheet sums both.

#include "DesignFlowFixture.h"

#include "bom/CBOMView.h"
#include "document/CBox.h"
#include "bom/COngletControl.h"
#include "bom/COngletItem.h"
#include "services/TextUtilities.h"
#include "bomdata/CGridTextCell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace qlm::test;

constexpr int kUnitPrice = 2;
constexpr int kTotalPrice = 3;

class DesignFlowRuns : public DesignFlowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.InitInstance());
        doc = ActiveDesign();
        ASSERT_NE(doc, nullptr);
        view = ViewOf(*doc);
        ASSERT_NE(view, nullptr);
    }
    void DrawClosedRun(const std::vector<C3DPoint>& steps) { DesignFlowFixture::DrawClosedRun(*doc, *view, steps); }
    // The grid of the bill-of-materials view that shows the run's bill.
    static CBOMGrid& GridOf(CRun& run) { return *dynamic_cast<CBOMView&>(*run.GetBomView()).GetRunGrid(run); }
    // The cell of the row's column of that kind ("" without one).
    static std::wstring Cell(const CBOMGrid& grid, int row, int kind)
    {
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            if (grid.GetColumn(col)->m_nKind == kind)
                return grid.GetCellString(row, col);
        return {};
    }
    // The quantities of a grid's item rows, summed.
    static int Quantities(const CBOMGrid& grid)
    {
        int sum = 0;
        for (int row = 1; row < grid.GetItemCount(); ++row)
            sum += grid.GetRow(row)->m_nQuantity;
        return sum;
    }

    // Whether a row of a bill of materials names the text.
    static bool BillHas(const std::vector<std::wstring>& bill, const std::wstring& text)
    {
        return std::any_of(bill.begin(), bill.end(),
                           [&](const std::wstring& row) { return row.find(text) != std::wstring::npos; });
    }

    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;
};

TEST_F(DesignFlowRuns, ARunWithAnElbowCalculatesIntoPricedCataloguePartsWithoutRemarks)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)});
    const std::vector<std::wstring> remarks = Calculate(*view);
    for (const std::wstring& remark : remarks)
        ADD_FAILURE() << "remark: " << qlm::ToUtf8(remark);
    CRun* run = doc->GetCurrentRun();
    EXPECT_EQ(run->m_nState, 2) << "calculated without remarks";

    CBOMGrid& grid = GridOf(*run);
    Command(*doc, CPavinDoc::kRefreshArticlesCommand);
    host.PumpMessages();
    for (const CMessageBoxRequest& box : host.Prompts().MessageBoxes())
        ADD_FAILURE() << "message: " << qlm::ToUtf8(box.text);

    // Every part has its article data; the elbow and both feed units are
    // among them.
    ASSERT_GE(grid.GetItemCount(), 4);
    for (int row = 1; row < grid.GetItemCount(); ++row) {
        SCOPED_TRACE(qlm::ToUtf8(Cell(grid, row, CBOMGrid::kindRef)));
        EXPECT_FALSE(Cell(grid, row, CBOMGrid::kindDesignation).empty());
        EXPECT_GT(StrToDouble(Cell(grid, row, CBOMGrid::kindQuantity)), 0);
        EXPECT_GT(StrToDouble(Cell(grid, row, kUnitPrice)), 0);
        EXPECT_GT(StrToDouble(Cell(grid, row, CBOMGrid::kindUnitWeight)), 0);
    }
    const int elbow = grid.FindRow(L"JTA2500LP4A1            ");
    ASSERT_GT(elbow, 0);
    EXPECT_EQ(Cell(grid, elbow, CBOMGrid::kindDesignation), L"Right-angled elbow left 250 A");
    EXPECT_EQ(Cell(grid, elbow, kUnitPrice), L"239.00");
    const int feed = grid.FindRow(L"JTA2500AL4              ");
    ASSERT_GT(feed, 0);
    EXPECT_EQ(Cell(grid, feed, CBOMGrid::kindQuantity), L"2");
    EXPECT_EQ(Cell(grid, feed, kTotalPrice), L"676.00");
}

TEST_F(DesignFlowRuns, ARunNoPartFitsShowsTheCalculationErrorsDialogOnItsElement)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(2500, 0, 0), C3DPoint(0, 250, 0)});
    CRun* run = doc->GetCurrentRun();
    struct Shown {
        const CDev* element = nullptr;
        int radius = 0;
        CPoint centre;
    };
    std::vector<Shown> shown;
    const std::vector<std::wstring> remarks = Calculate(*view, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CCalcErrorDlg&>(d);
        ASSERT_NE(dialog.m_pRemarks, nullptr);
        const CCalcRemark& remark = (*dialog.m_pRemarks)[static_cast<std::size_t>(dialog.m_nIndex)];
        shown.push_back({remark.m_pDev, view->GetHighlightRadius(), view->GetHighlightCentre()});
        d.EndDialog(IDCANCEL);
    });
    ASSERT_FALSE(remarks.empty()) << "the dialog shows the remarks";
    EXPECT_FALSE(remarks.front().empty());
    EXPECT_EQ(remarks.front().find(L"MSG_"), std::wstring::npos);
    EXPECT_EQ(run->m_nState, 1) << "calculated with remarks";
    ASSERT_FALSE(shown.empty());
    ASSERT_NE(shown.front().element, nullptr);
    EXPECT_EQ(shown.front().element->m_pRun, run);
    EXPECT_GT(shown.front().radius, 0) << "the element is circled on the view";
    CRect client;
    view->GetClientRect(&client);
    EXPECT_TRUE(client.PtInRect(view->ToDevice(shown.front().centre)) || client.PtInRect(shown.front().centre))
        << "the circle is on the view";
}

TEST_F(DesignFlowRuns, AnOpenEndIsCalledSoAndASpecialElementInsideAStraightIsAPart)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    // Left open: the last straight ends the run.
    DrawRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(2994, 0, 0)});
    std::vector<std::wstring> remarks = Calculate(*view);
    ASSERT_EQ(remarks.size(), 1u);
    EXPECT_EQ(remarks.front(), L"The run ends in an open straight length.");

    // Closed, with a special element in the middle of its first straight.
    view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_MAKE_START, 0);
    Click(*view, At(*doc, *view, doc->GetFocus() + C3DPoint(-900, 0, 0)));
    CRun* run = doc->GetCurrentRun();
    view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_SPECIAL, 0);
    Click(*view, At(*doc, *view, run->GetOrigin()->m_ptPos + C3DPoint(0, -1500, 0)));
    const auto& elements = run->GetElements();
    ASSERT_EQ(std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e->m_nType == 8; }), 1);
    remarks = Calculate(*view);
    for (const std::wstring& remark : remarks)
        ADD_FAILURE() << "remark: " << qlm::ToUtf8(remark);
    EXPECT_EQ(run->m_nState, 2);
    EXPECT_GT(run->GetBill().FindRow(L"JTA2500ZP4              "), 0) << "the special element's part";
}

TEST_F(DesignFlowRuns, AQuantityTypedIntoThePricedBillKeepsTheTotalPriceAndWeightUpToDate)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)});
    ASSERT_TRUE(Calculate(*view).empty());
    Command(*doc, CPavinDoc::kRefreshArticlesCommand);
    host.PumpMessages();
    CRun* run = doc->GetCurrentRun();
    CBOMGrid& grid = GridOf(*run);
    auto* bom = dynamic_cast<CBOMView*>(grid.GetView());
    ASSERT_NE(bom, nullptr);
    // What the price header above the grid shows, and the weight the run's
    // label gives.
    const auto header = [&] {
        bom->Invalidate();
        bom->UpdateWindow();
        return bom->GetDlgItemText(CBOMView::kTotalPrice) + L" / " + bom->GetDlgItemText(CBOMView::kBaseDate);
    };
    const auto labelWeight = [&] {
        const std::wstring supp = *run->GetProp(L"SUPP");
        return StrToDouble(supp.substr(supp.find(L'/') + 1));
    };
    const std::wstring before = header();
    ASSERT_NE(bom->GetDlgItemText(CBOMView::kTotalPrice), L"") << "the refresh priced the bill";
    const double weight = labelWeight();

    // One feed unit more, typed into its quantity cell.
    const int feed = grid.FindRow(L"JTA2500AL4              ");
    ASSERT_GT(feed, 0);
    int quantity = -1;
    for (int col = 0; col < grid.GetColumnCount(); ++col)
        if (grid.GetColumn(col)->m_nKind == CBOMGrid::kindQuantity)
            quantity = col;
    ASSERT_GT(quantity, 0);
    ASSERT_EQ(grid.CanEditCell(feed, quantity), 1);
    static_cast<CGridTextCell*>(grid.GetCell(feed, quantity))->SetText(L"3");
    grid.OnCellEdited(feed, quantity, 1);
    host.PumpMessages();
    EXPECT_EQ(Cell(grid, feed, kTotalPrice), L"1014.00");

    const std::wstring after = header();
    EXPECT_NE(bom->GetDlgItemText(CBOMView::kTotalPrice), L"") << "the total stays shown";
    EXPECT_NE(bom->GetDlgItemText(CBOMView::kBaseDate), L"") << "so does the price basis";
    EXPECT_NE(after, before) << "the total counts the third feed unit";
    const double unit = StrToDouble(Cell(grid, feed, CBOMGrid::kindUnitWeight));
    ASSERT_GT(unit, 0);
    EXPECT_NEAR(labelWeight(), weight + unit, 1.0) << "the label weighs the third feed unit";
}

// The total above the grid follows a typed quantity at once, without
// waiting for the view's next repaint.
TEST_F(DesignFlowRuns, AQuantityTypedIntoTheBillShowsTheNewTotalAboveTheGridAtOnce)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)});
    ASSERT_TRUE(Calculate(*view).empty());
    Command(*doc, CPavinDoc::kRefreshArticlesCommand);
    host.PumpMessages();
    CBOMGrid& grid = GridOf(*doc->GetCurrentRun());
    auto* bom = dynamic_cast<CBOMView*>(grid.GetView());
    ASSERT_NE(bom, nullptr);
    const std::wstring before = bom->GetDlgItemText(CBOMView::kTotalPrice);
    ASSERT_NE(before, L"") << "the refresh priced the bill";
    const int feed = grid.FindRow(L"JTA2500AL4              ");
    ASSERT_GT(feed, 0);
    int quantity = -1;
    for (int col = 0; col < grid.GetColumnCount(); ++col)
        if (grid.GetColumn(col)->m_nKind == CBOMGrid::kindQuantity)
            quantity = col;
    ASSERT_GT(quantity, 0);
    static_cast<CGridTextCell*>(grid.GetCell(feed, quantity))->SetText(L"3");
    grid.OnCellEdited(feed, quantity, 1);
    host.PumpMessages();
    EXPECT_EQ(Cell(grid, feed, kTotalPrice), L"1014.00");
    EXPECT_NE(bom->GetDlgItemText(CBOMView::kTotalPrice), L"");
    EXPECT_NE(bom->GetDlgItemText(CBOMView::kTotalPrice), before) << "the total counts the third feed unit";
}

TEST_F(DesignFlowRuns, ASecondRunOfAnotherRangeHasItsSheetAndTheProjectSheetSumsBoth)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)});
    EXPECT_TRUE(Calculate(*view).empty());
    CRun* first = doc->GetCurrentRun();

    view->SendMessage(WM_COMMAND, CPavinView::ID_NEW_RUN, 0);
    host.PumpMessages();
    ASSERT_EQ(doc->GetRunCount(), 2);
    ASSERT_NE(doc->GetCurrentRun(), first);
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JSA", 0));
    CRun* second = doc->GetCurrentRun();
    ASSERT_EQ(second->GetCatalog(), L"JSA");
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(0, -3000, 0)});
    for (const std::wstring& remark : Calculate(*view))
        ADD_FAILURE() << "remark: " << qlm::ToUtf8(remark);

    // The sheet tabs: the project first, then one per run; a click on a
    // run's tab makes that run the current one.
    auto* bom = dynamic_cast<CBOMView*>(first->GetBomView());
    ASSERT_NE(bom, nullptr);
    ASSERT_EQ(bom->GetTabCount(), 3);
    COngletControl& strip = bom->GetStrip();
    auto clickTab = [&](int tab) {
        const CRect rect = strip.GetItem(tab)->GetRect();
        CHeadlessUser::LeftClick(strip, rect.CenterPoint());
        host.PumpMessages();
    };
    clickTab(1);
    EXPECT_EQ(doc->GetCurrentRun(), first);
    EXPECT_EQ(bom->GetShownGrid(), &GridOf(*first));
    clickTab(2);
    EXPECT_EQ(doc->GetCurrentRun(), second);
    EXPECT_EQ(bom->GetShownGrid(), &GridOf(*second));

    // The project sheet holds the parts of both runs with their quantities
    // summed.
    clickTab(0);
    CBOMGrid* project = bom->GetProjectGrid();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(bom->GetShownGrid(), project);
    EXPECT_GT(Quantities(GridOf(*second)), 0);
    EXPECT_EQ(Quantities(*project), Quantities(GridOf(*first)) + Quantities(GridOf(*second)));
    for (CRun* run : {first, second})
        for (int row = 1; row < run->GetBill().GetItemCount(); ++row) {
            const std::wstring reference = Cell(GridOf(*run), row, CBOMGrid::kindRef);
            EXPECT_GT(project->FindRow(reference), 0) << qlm::ToUtf8(reference);
        }
}

} // namespace

namespace {

// The rectangle on the view, in pixels, of a rectangle of the drawing: the
// view maps the document isotropically, its centre on the client's.
CRect OnScreen(const CPavinDoc& doc, const CRect& client, const CRect& drawing)
{
    const double scale = std::min(static_cast<double>(client.Width()) / doc.GetViewExtent().cx,
                                  static_cast<double>(client.Height()) / doc.GetViewExtent().cy);
    const auto toScreen = [&](int x, int y) {
        return CPoint(static_cast<int>(std::lround(client.Width() / 2.0 + (x - doc.GetViewCentre().x) * scale)),
                      static_cast<int>(std::lround(client.Height() / 2.0 - (y - doc.GetViewCentre().y) * scale)));
    };
    CRect screen(toScreen(drawing.left, drawing.top), toScreen(drawing.right, drawing.bottom));
    screen.NormalizeRect();
    return screen;
}

// The rectangle holding the run's boxes.
CRect BoxExtents(CPavinDoc& doc)
{
    CRect boxes;
    bool first = true;
    for (CBox* box = doc.GetScene().Iterate(0); box; box = doc.GetScene().Iterate(1)) {
        const CRect r(static_cast<int>(box->m_ProjMin.m_x), static_cast<int>(box->m_ProjMin.m_y),
                      static_cast<int>(box->m_ProjMax.m_x), static_cast<int>(box->m_ProjMax.m_y));
        boxes = first ? r : CRect(std::min(boxes.left, r.left), std::min(boxes.top, r.top),
                                  std::max(boxes.right, r.right), std::max(boxes.bottom, r.bottom));
        first = false;
    }
    return boxes;
}

} // namespace

TEST_F(DesignFlowRuns, ZoomAllCentresTheDrawnRunAndFillsOneSide)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    DrawClosedRun({C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)});
    view->ZoomAll();
    host.PumpMessages();
    CRect client;
    view->GetClientRect(&client);
    CRect extents;
    doc->GetExtents(extents);
    const CRect drawing = OnScreen(*doc, client, extents);
    EXPECT_NEAR(drawing.CenterPoint().x, client.CenterPoint().x, 3);
    EXPECT_NEAR(drawing.CenterPoint().y, client.CenterPoint().y, 3);
    // The default zoom-all fills nine tenths of the tighter side.
    EXPECT_TRUE(std::abs(drawing.Width() - client.Width() * 9 / 10) <= 3 ||
                std::abs(drawing.Height() - client.Height() * 9 / 10) <= 3)
        << drawing.Width() << " x " << drawing.Height();
    // The extents are the run and its labels: the run itself sits in the
    // middle of the view, labels beside it moving it a little at most.
    const CRect run = OnScreen(*doc, client, BoxExtents(*doc));
    EXPECT_NEAR(run.CenterPoint().x, client.CenterPoint().x, client.Width() / 10);
    EXPECT_NEAR(run.CenterPoint().y, client.CenterPoint().y, client.Height() / 10);
}

// A run first calculated at the rating the catalogue page proposes, then at
// another one, with its supports counted: undo and redo, and a save and a
// reopen, give the bill of materials of the last calculation, with no part
// of the first rating left over.
TEST_F(DesignFlowRuns, ARatingChangedAfterACalculationLeavesNoPartOfTheOldRatingAfterUndoOrReopen)
{
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"1000 A"));
    doc->GetCurrentRun()->SetProp(L"SupportAuto", L"1");
    DrawRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0), C3DPoint(0, 0, 2000)});
    Calculate(*view);
    ASSERT_TRUE(BillHas(Bill(*doc), L"JTA1000ZS4")) << "the supports at the first rating";
    ASSERT_TRUE(ChooseCatalogue(*doc, L"JTA : JT busway", L"2500 A"));
    Calculate(*view);
    const std::vector<std::wstring> calculated = Bill(*doc);
    EXPECT_TRUE(BillHas(calculated, L"JTA2500ZS4"));
    EXPECT_FALSE(BillHas(calculated, L"JTA1000"));

    Command(*doc, ID_EDIT_UNDO);
    host.PumpMessages();
    Command(*doc, ID_EDIT_REDO);
    host.PumpMessages();
    EXPECT_EQ(Bill(*doc), calculated) << "undo and redo";
    Calculate(*ViewOf(*doc));
    EXPECT_EQ(Bill(*doc), calculated) << "calculated again after the redo";

    const std::filesystem::path saved = E2eArtifacts() / "rating-changed.run";
    ASSERT_TRUE(doc->OnSaveDocument(qlm::FromUtf8(saved.string())));
    if (CPropDialog* shown = CPropDialog::Get())
        shown->DestroyWindow();
    doc->OnCloseDocument();
    host.PumpMessages();
    doc = dynamic_cast<CPavinDoc*>(app.OpenDocumentFile(qlm::FromUtf8(saved.string())));
    ASSERT_NE(doc, nullptr);
    host.PumpMessages();
    EXPECT_EQ(Bill(*doc), calculated) << "reopened";
    Calculate(*ViewOf(*doc));
    EXPECT_EQ(Bill(*doc), calculated) << "reopened and calculated again";
}
