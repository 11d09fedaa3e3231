// The bill-of-materials view on the headless host: the project total, tab
// changes with the design view's zoom and rotation, tab dragging, printing's
// pages.

#include "bom/CBOMGrid.h"
#include "bom/CBOMView.h"
#include "document/CPavinDoc.h"
#include "services/CLanguageUi.h"
#include "services/LanguageCharSet.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CCreateContext.h"
#include "platform/framework/CDialog.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

constexpr UINT kZoomAll = 32785;

// The view's parent window: records the commands posted to it.
class CViewParent : public CDialog {
public:
    // In order of arrival. The view posts its commands, so a test must pump the host's messages
    // before it looks here.
    std::vector<UINT> m_commands;

protected:
    // The low word of wParam is the command's id; the high word carries the notification code and
    // is dropped. The dialog still gets the message afterwards.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

// The texts the view and its grids show, there before the view is made.
struct CBomTestApp : CDesignTestApp {
    CBomTestApp()
    {
        m_strings[31462] = L"Item";
        m_strings[31446] = L"Reference";
        m_strings[30043] = L"Project";
    }
};

// The order of the members matters: they are built from the top down and destroyed from the bottom
// up, so the view goes first, while its parent, the document, the application and the host still
// exist.
struct BomViewFixture : ::testing::Test {
    CHeadlessHost host;
    CBomTestApp app;
    CPavinDoc doc;
    CDesignViewStandIn design;
    CViewParent parent;
    CBOMView view;

    BomViewFixture()
    {
        // The document is a member of the fixture and must not delete itself when its last view
        // goes.
        doc.m_bAutoDelete = false;
        doc.AddView(&design);
        CDialogSpec spec;
        // The parent has to be visible: IsWindowVisible is false for a child of a hidden window,
        // and ItemShown and the grid checks would then fail whatever the view does.
        spec.style = WS_POPUP | WS_VISIBLE;
        spec.rect = CRect(0, 0, 800, 400);
        parent.CreateIndirect(spec);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        EXPECT_TRUE(view.Create(&parent, 1, &context, CRect(0, 0, 800, 300)));
        // No frame window sends the initial update here, so the fixture makes the call itself once
        // the view has its window and document.
        view.OnInitialUpdate();
    }
    // Adds a run to the document and then its tab, which becomes the current one. The default
    // state 2 counts as calculated; 0 makes a run that hides the project total.
    CTestRangeRun& AddRun(const std::wstring& name, int state = 2, const std::wstring& catalog = L"JTA")
    {
        auto owned = std::make_unique<CTestRangeRun>(&doc, catalog);
        // The reference is taken before the pointer is moved into the document. It stays good
        // because the run itself does not move; only its owner changes.
        CTestRangeRun& run = *owned;
        run.SetProp(L"Name", name);
        run.m_nState = state;
        doc.AddRun(std::move(owned));
        doc.AddBomTab(run, name, 0);
        return run;
    }
    CBOMGrid& Total() { return *view.GetProjectGrid(); }
    // The view's grid that shows the run's bill.
    CBOMGrid& Grid(const CRun& run) { return *view.GetRunGrid(run); }
    // What the design view was asked about its framing.
    std::vector<std::wstring> Framing() const
    {
        // Keeps the order of the log, so a test can check that the preset comes before the zoom.
        // Other entries are left out and cannot break the comparison.
        std::vector<std::wstring> asked;
        for (const std::wstring& entry : design.m_log)
            if (entry.starts_with(L"preset") || entry.starts_with(L"zoom"))
                asked.push_back(entry);
        return asked;
    }
    // Reads from the project's run, where the totals are kept by reference. The tests dereference
    // the result at once, so the key must have a value by then.
    const std::wstring* TotalValue(const std::wstring& reference, const wchar_t* key)
    {
        return view.GetProjectRun()->GetElementProp(reference, key);
    }
    bool ItemShown(UINT id) { return view.GetDlgItem(static_cast<int>(id))->IsWindowVisible(); }
};

// Builds the form in which a bill holds a reference that belongs to a group: the reference, the
// suffix mark, then the group, which may end in a letter.
std::wstring GroupedReference(const std::wstring& reference, const std::wstring& group)
{
    return reference + std::wstring(CBillOfMaterials::kGroupSuffix) + group;
}

// Follows one added run through its tab's life. FindGrid with a run gives that run's tab, and with
// null the current tab.
TEST_F(BomViewFixture, TabZeroIsTheProjectAndEachRunAddsATab)
{
    EXPECT_EQ(view.GetTabCount(), 1);
    EXPECT_EQ(view.GetStrip().GetItem(0)->GetText(), L"Project");
    CTestRangeRun& run = AddRun(L"R1");
    EXPECT_EQ(view.GetTabCount(), 2);
    EXPECT_EQ(view.FindGrid(&run), 1);
    EXPECT_EQ(view.FindGrid(nullptr), 1) << "the new tab is current";
    EXPECT_EQ(Grid(run).GetView(), &view);
    EXPECT_TRUE(Grid(run).HasWindow()) << "the shown grid has the placeholder";
    // With two tabs, 5 names none of them and gives 0; the tab that exists gives 1 in the next
    // check.
    EXPECT_EQ(view.SelectTab(5), 0);
    EXPECT_EQ(view.SelectTab(0), 1);
    EXPECT_TRUE(Total().HasWindow());
    EXPECT_FALSE(Grid(run).HasWindow()) << "a grid off its tab keeps its rows without a window";
    view.RenameTab(1, L"Renamed");
    EXPECT_EQ(view.GetStrip().GetItem(1)->GetText(), L"Renamed");
    EXPECT_EQ(Grid(run).GetName(), L"Renamed");
    view.RemoveGrid(0);
    EXPECT_EQ(view.GetTabCount(), 2) << "tab 0 stays";
}

// The group is cut off before the quantities are added up: REF in group 1 with 2 pieces and REF in
// group 3 with 3 pieces become one row of 5. A group ending in a letter, as 2c or 2a, keeps its
// line out of the total.
TEST_F(BomViewFixture, OneReferenceInGroupsOfTwoRunsMakesOneTotalRow)
{
    CTestRangeRun& first = AddRun(L"R1");
    CTestRangeRun& second = AddRun(L"R2");
    first.GetBill().AddReference(GroupedReference(L"REF", L"1"), 2);
    second.GetBill().AddReference(GroupedReference(L"REF", L"3"), 3);
    first.GetBill().AddReference(GroupedReference(L"SUM", L"2c"), 1);
    second.GetBill().AddReference(GroupedReference(L"SUB", L"2a"), 4);
    second.GetBill().AddReference(L"PLAIN", 1);
    view.SelectTab(0);
    // The count takes in row 0 besides the two references, which is why a row that was found must
    // lie above 0.
    ASSERT_EQ(Total().GetItemCount(), 3) << "REF and PLAIN; the lettered lines stay out";
    const int row = Total().FindRow(L"REF");
    ASSERT_GT(row, 0);
    EXPECT_EQ(Total().GetRow(row)->m_nQuantity, 5);
    EXPECT_EQ(Total().FindRow(L"SUM"), -1);
    EXPECT_EQ(Total().FindRow(L"SUB"), -1);
    EXPECT_EQ(Total().GetCellString(row, 2), L"REF");
}

// The parts carry sums, not unit values, so the total must divide by the pieces before it can
// multiply by a rounded quantity. For P the 7 pieces cost 70, sell at 84 and weigh 3.5: 10, 12 and
// 0.5 each. Packages of 5 raise 7 to 10, which gives 100, 120 and 5.
TEST_F(BomViewFixture, DetailsDeriveUnitValuesAndPackagesRoundUp)
{
    app.m_bPackaging = true;
    CTestRangeRun& run = AddRun(L"R1");
    CDev& part = AddSide(run, CDev::typeStart, L"P");
    part.SetProp(L"VOz2_Single_Qty", L"5");
    for (const auto& [key, value] : {std::pair{L"PrixT", L"70"}, std::pair{L"PrixV", L"84"}, std::pair{L"PoidsT", L"3.5"}})
        part.SetProp(key, value);
    // The part added above already counts as one piece, so these 6 make 7.
    run.GetBill().AddReference(L"P", 6);
    CDev& free = AddSide(run, CDev::typeStart, L"FREE");
    // The coefficient is the sale price over the cost price, 84 / 70 = 1.2 for P. A cost of 0
    // cannot be divided by, so this part shows the fixed value used instead.
    free.SetProp(L"PrixT", L"0");
    view.SelectTab(0);
    view.UpdateTotals(true, false);

    const int row = Total().FindRow(L"P");
    ASSERT_GT(row, 0);
    EXPECT_EQ(Total().GetRow(row)->m_nQuantity, 10) << "7 pieces in packages of 5";
    // The summed values went: the unit values give them for the new quantity.
    EXPECT_EQ(*TotalValue(L"P", L"PrixT"), L"100.00");
    EXPECT_EQ(*TotalValue(L"P", L"PrixV"), L"120.00");
    EXPECT_EQ(*TotalValue(L"P", L"PoidsT"), L"5.000");
    EXPECT_EQ(*TotalValue(L"P", L"Qte_Indiv"), L"5");
    EXPECT_EQ(view.GetTotalsState(), CBomViewLink::kTotalsWithDetails);
    EXPECT_TRUE(ItemShown(CBOMView::kPackagingNote));
    EXPECT_EQ(*TotalValue(L"FREE", L"CoefVente"), L"1.000") << "a zero price has coefficient 1";
    EXPECT_EQ(*TotalValue(L"FREE", L"PrixT"), L"0.00");

    app.m_bPackaging = false;
    // The second update starts again from the runs: the quantity returns to 7 and does not stay at
    // the rounded 10.
    view.UpdateTotals(true, false);
    EXPECT_EQ(Total().GetRow(Total().FindRow(L"P"))->m_nQuantity, 7);
    EXPECT_EQ(*TotalValue(L"P", L"PrixU"), L"10.00");
    EXPECT_EQ(*TotalValue(L"P", L"CoefVente"), L"1.200");
    EXPECT_EQ(*TotalValue(L"P", L"PoidsU"), L"0.500");
    EXPECT_EQ(view.GetTotalsState(), 1);
    EXPECT_FALSE(ItemShown(CBOMView::kPackagingNote));
}

// One run in state 0 is enough to replace the whole project grid by the note, since a sum without
// it would be incomplete. The calculated run's own tab is not affected.
TEST_F(BomViewFixture, AnUncalculatedRunHidesTheTotal)
{
    AddRun(L"R1");
    AddRun(L"R2", 0);
    view.SelectTab(0);
    EXPECT_FALSE(Total().IsWindowVisible());
    EXPECT_TRUE(ItemShown(CBOMView::kNotCalculatedNote));
    view.SelectTab(1);
    EXPECT_TRUE(view.GetGrid(1)->IsWindowVisible());
    EXPECT_FALSE(ItemShown(CBOMView::kNotCalculatedNote));
}

// Leaving a tab by a click stores the design view's framing in the bill of the run being left;
// arriving restores what the new run has stored. A run with nothing stored gets the zoom-all
// command instead.
TEST_F(BomViewFixture, ClickedTabsBringBackEachRunsZoomAndRotation)
{
    AddRun(L"R1");
    AddRun(L"R2");
    ASSERT_EQ(view.FindGrid(nullptr), 2);
    // Puts the document into a known view. The stored rectangle is the centre plus and minus half
    // the extent: x = 5000 with 1000 x 600 gives 4500 to 5500 and -300 to 300. The three angles
    // differ so that a mix-up of axes would show.
    auto look = [&](int x, int a) {
        doc.SetViewCentre(CPoint(x, 0));
        doc.SetViewExtent(CSize(1000, 600));
        doc.GetScene().SetRotation(a, a + 1, a + 2, false, false);
    };
    look(5000, 10); // R2's view
    view.GetStrip().SetCurSel(1, 1);
    // The zoom-all command is posted, not sent, and reaches the parent only when the messages are
    // pumped.
    host.PumpMessages();
    EXPECT_EQ(view.GetGrid(2)->GetBill().Framing().m_rcZoom, CRect(4500, -300, 5500, 300));
    EXPECT_EQ(parent.m_commands, std::vector<UINT>{kZoomAll}) << "R1 was never left: zoom all";
    EXPECT_EQ(doc.GetCurrentRun(), view.GetGrid(1)->GetRun());

    look(-2000, 40); // R1's view
    // The log is emptied before each change of tab, so that the comparison sees the requests of
    // that change alone.
    design.m_log.clear();
    view.GetStrip().SetCurSel(2, 1);
    EXPECT_EQ(Framing(), (std::vector<std::wstring>{L"preset -1", L"zoom 4500 -300 5500 300"}));
    EXPECT_EQ(doc.GetScene().GetAngles(), (std::array<int, 3>{10, 11, 12}));
    design.m_log.clear();
    view.GetStrip().SetCurSel(1, 1);
    EXPECT_EQ(Framing(), (std::vector<std::wstring>{L"preset -1", L"zoom -2500 -300 -1500 300"}));
    EXPECT_EQ(doc.GetScene().GetAngles(), (std::array<int, 3>{40, 41, 42}));

    design.m_log.clear();
    view.SelectTab(2);
    EXPECT_TRUE(Framing().empty()) << "a change that is not the user's keeps the design view";
}

// Moving tab 3 onto tab 1 turns R1, R2, R3 into R3, R1, R2. The view's grids and the document's
// runs must take the same order, or tabs and run indexes would no longer match.
TEST_F(BomViewFixture, DraggingATabReordersGridsAndRunsAndMarksTheDocument)
{
    std::vector<CRun*> runs;
    for (const wchar_t* name : {L"R1", L"R2", L"R3"})
        runs.push_back(&AddRun(name));
    // Adding runs may have set the flag; it is cleared so that the check at the end speaks for the
    // drag alone.
    doc.SetModifiedFlag(false);
    COngletControl& strip = view.GetStrip();
    CRect client;
    strip.GetClientRect(&client);
    // The middle of a tab as a mouse position. The item's y is turned over within the client
    // height: in a strip 20 high, y = 5 becomes 14.
    auto point = [&](int tab) {
        const CPoint c = strip.GetItem(tab)->GetRect().CenterPoint();
        return MAKELPARAM(c.x, client.bottom - 1 - c.y);
    };
    strip.SendMessage(WM_LBUTTONDOWN, 0, point(3));
    strip.SendMessage(WM_MOUSEMOVE, 0, point(1));
    strip.SendMessage(WM_LBUTTONUP, 0, point(1));
    EXPECT_EQ(view.GetGrid(1), view.GetRunGrid(*runs[2]));
    EXPECT_EQ(view.GetGrid(2), view.GetRunGrid(*runs[0]));
    EXPECT_EQ(view.GetGrid(3), view.GetRunGrid(*runs[1]));
    EXPECT_EQ(doc.GetRun(0), runs[2]);
    EXPECT_EQ(doc.GetRun(1), runs[0]);
    EXPECT_EQ(doc.GetRun(2), runs[1]);
    EXPECT_TRUE(doc.IsModified()) << "the new order must not be lost on close";
    EXPECT_EQ(strip.GetMarkedTab(), 1);
}

// Removing a tab takes its grid but not the run, which the document still owns, so the run can
// still be asked about. The tab that becomes current must get the window, or the view would have
// no grid to show.
TEST_F(BomViewFixture, RemovingTheShownRunsTabKeepsThePlaceholder)
{
    CTestRangeRun& run = AddRun(L"R1");
    AddRun(L"R2");
    view.SelectTab(1);
    ASSERT_TRUE(Grid(run).HasWindow());
    view.RemoveGrid(1);
    EXPECT_EQ(view.GetRunGrid(run), nullptr) << "the tab's grid goes with it";
    EXPECT_EQ(view.GetTabCount(), 2);
    EXPECT_TRUE(view.GetGrid(view.FindGrid(nullptr))->HasWindow()) << "the tab current now shows its grid";
    view.SelectTab(0);
    EXPECT_TRUE(Total().HasWindow());
}

// A document read from its file adds each run's tab before the run has its
// catalogue, and the grid's record brings no automatic column back; the
// initial update that follows the reading gives the shown grid its unit-weight
// column, as choosing its tab does.
TEST_F(BomViewFixture, TheInitialUpdateGivesTheShownGridItsAutomaticWeightColumn)
{
    CTestRangeRun& first = AddRun(L"A", 2, L"");
    CTestRangeRun& second = AddRun(L"B", 2, L"");
    // Counts the unit-weight columns whose sheet is negative, which marks the automatic ones; a
    // unit-weight column with sheet 0 or more is not counted.
    const auto weightColumns = [](const CRun& run) {
        const CBillOfMaterials& bill = run.GetBill();
        int automatic = 0;
        for (int c = 0; c < bill.GetColumnCount(); ++c)
            if (bill.GetColumn(c)->m_nKind == CBOMGrid::kindUnitWeight && bill.GetColumn(c)->m_nSheet < 0)
                ++automatic;
        return automatic;
    };
    ASSERT_EQ(weightColumns(second), 0) << "no catalogue yet";
    // Setting the catalogue afterwards repeats the order of a file being read. B was added last,
    // so its grid is the shown one.
    for (CTestRangeRun* run : {&first, &second})
        run->SetCatalog(L"JRA");
    ASSERT_EQ(view.FindGrid(nullptr), 2);

    view.OnInitialUpdate();
    EXPECT_EQ(weightColumns(second), 1) << "the shown grid";
    EXPECT_EQ(weightColumns(first), 0) << "a grid off its tab waits for its tab";
    view.OnInitialUpdate();
    EXPECT_EQ(weightColumns(second), 1) << "never twice";
    view.SelectTab(1);
    EXPECT_EQ(weightColumns(first), 1);
}

// The two lookups differ on purpose: GetRunGrid finds the grid of a run without a tab, while
// FindGrid searches the tabs and gives -1. The copy's grid is still linked to the view and to the
// project grid.
TEST_F(BomViewFixture, ACopyMadeForTheDocumentsOwnUseHasTheViewButNoTab)
{
    CTestRangeRun& source = AddRun(L"R1");
    source.GetBill().AddReference(L"PART", 2);
    const int tabs = view.GetTabCount();
    const int index = doc.CreateRunLike(1);
    ASSERT_GT(index, 0);
    const CRun& copy = *doc.GetRun(index);
    CBOMGrid* copied = view.GetRunGrid(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetView(), &view);
    EXPECT_EQ(view.FindGrid(&copy), -1);
    EXPECT_EQ(view.GetTabCount(), tabs);
    EXPECT_EQ(copied->GetTotalGrid(), view.GetProjectGrid());
}

TEST_F(BomViewFixture, ARunDeletedWithoutItsTabLeavesTheView)
{
    CTestRangeRun& run = AddRun(L"R1");
    AddRun(L"R2");
    // RemoveRun hands the run to the caller, so it lives until the reset below; from there on the
    // reference to it must not be used.
    std::unique_ptr<CRun> taken = doc.RemoveRun(&run);
    taken.reset(); // as the document's reset deletes its runs
    // The project and R2 are left. The view and its strip keep separate counts, and both must drop
    // the run, or tab 1 would name one run and show another.
    EXPECT_EQ(view.GetTabCount(), 2);
    EXPECT_EQ(view.GetStrip().GetItemCount(), 2);
    EXPECT_EQ(view.GetStrip().GetItem(1)->GetText(), L"R2");
}

// The pages needed are pixels x scale x millimetres per pixel over the printable length, rounded
// up: 2500 x 0.25 = 625 mm over 250 gives 3. Page numbers start at 1 and the cell is (across,
// down), so with 3 pages down, page 4 is the top of the second column.
TEST(BomViewPrint, PagesRunDownFirstThenAcross)
{
    // A grid 2.5 pages tall and 1.2 pages wide: 250 mm printable down and
    // 190 mm across at 0.25 mm per pixel.
    const int down = CBOMView::PagesFor(2500, 1.0, 0.25, 250);
    const int across = CBOMView::PagesFor(912, 1.0, 0.25, 190);
    EXPECT_EQ(down, 3);
    EXPECT_EQ(across, 2);
    const CPoint expected[6] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(CBOMView::PageCell(page, down), expected[page - 1]) << page;
    for (int printable : {0, -5})
        EXPECT_EQ(CBOMView::PagesFor(2500, 1.0, 0.25, printable), 1) << "a page all margins prints once";
    // 2500 x 2 x 0.25 = 1250 mm fills 5 pages exactly; an exact fit adds no empty page.
    EXPECT_EQ(CBOMView::PagesFor(2500, 2.0, 0.25, 250), 5) << "the print scale enlarges";
}

} // namespace

namespace {

// Makes the language font the windows' font for a scope.
struct LanguageFontOn {
    LanguageFontOn() { found = theLanguageUi.CreateCharsetFont(LanguageCharSet::Russian, true) != nullptr; }
    // The language font is state shared by the whole program. Left active, it would change the
    // fonts of the tests that run after this one.
    ~LanguageFontOn() { theLanguageUi.m_bActive = false; }
    bool found = false;
};

// The view takes the language font at its initial update, but the two price basis items keep the
// font the form had before. The form's font must therefore be set before the language font is
// switched on.
TEST_F(BomViewFixture, UnderTheLanguageFontThePriceBasisKeepsTheFormsFont)
{
    LOGFONT formFont;
    formFont.lfHeight = -11;
    formFont.SetFaceName(L"Form Sans");
    CFont form;
    form.CreateFontIndirect(&formFont);
    view.SetFont(&form, false);
    LanguageFontOn language;
    ASSERT_TRUE(language.found && theLanguageUi.m_bActive && theLanguageUi.GetWindowFont());
    // If both fonts had the same face name, the checks below could not tell which one a window
    // uses.
    ASSERT_NE(theLanguageUi.GetWindowFont()->FaceName(), formFont.FaceName());

    view.OnInitialUpdate();
    EXPECT_EQ(view.GetFont()->GetDescription()->FaceName(), theLanguageUi.GetWindowFont()->FaceName());
    for (UINT id : {CBOMView::kBaseDate, CBOMView::kBaseMoney}) {
        const CFont* font = view.GetDlgItem(static_cast<int>(id))->GetFont();
        ASSERT_TRUE(font && font->IsCreated()) << id;
        EXPECT_EQ(font->GetDescription()->FaceName(), formFont.FaceName()) << id;
    }
}

} // namespace
