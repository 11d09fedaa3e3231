// A new user's first design, through the windows only: the program started
// with no file under the window manager, the start-up choice answered by a
// click on its design button, the run's range and rating chosen in the
// property window's lists by click and keys, a run drawn by clicks (the feed
// unit at its start, straights, an elbow, a tee with its branch, the open
// ends), one stretch made a plug-in one on its pages, calculated from the
// Run menu opened by Alt and moved in by the arrow keys, saved through the
// file dialog, a tap-off unit placed on an outlet by a click, undone and
// redone by Ctrl+Z and Ctrl+Y, saved by Ctrl+S, closed and opened again
// through File > Open and GTK's file chooser, priced by the article refresh,
// a quantity typed into the bill, and the design exported as a picture
// through its dialog. Nothing is sent to the program but the X
// server's mouse and keys; what the user sees is checked at each step, and
// each step leaves a picture of the screen under test-artifacts/user-flow/.

#include "ui/support/DesignFlowWindowFixture.h"
#include "ui/support/WindowManagerState.h"

#include "platform/wx/CWxOwnPopups.h"
#include "document/CBox.h"
#include "document/Ports.h"
#include "properties/CElementTypePage.h"
#include "properties/CTapOffDlg.h"
#include "view/LabelPainting.h"

#include <wx/statusbr.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace qlm::test {
namespace {

// File > Export > Design as a picture.
constexpr UINT kPictureCommand = 32953;

class UserFlow : public DesignFlowWindow {
protected:
    UserFlow() { artifactArea = "user-flow"; }

    std::wstring Status() const
    {
        wxStatusBar* bar = Frame() ? Frame()->GetStatusBar() : nullptr;
        return bar ? bar->GetStatusText(0).ToStdWstring() : std::wstring();
    }
    std::string Title() const { return Frame() ? Frame()->GetTitle().ToStdString() : std::string(); }

    static wxWindow* PropertyWindow() { return CPropDialog::Get() ? CWxWindowPeer::WindowOf(CPropDialog::Get()) : nullptr; }
    static bool ListOpen() { return PropertyWindow() && CWxOwnPopups::IsListOpen(*PropertyWindow()); }

    // The item of a drop-down list that starts with text chosen as a user
    // does: a click opens the list, the pointer leaves it, Down moves from
    // its top to the item and Enter takes it.
    bool ChooseByKeys(CComboBox& list, const std::wstring& text)
    {
        int target = -1;
        for (int i = 0; i < list.GetCount() && target < 0; ++i)
            if (list.GetLBText(i).starts_with(text))
                target = i;
        if (target < 0)
            return false;
        Click(list, CPoint(20, 10));
        if (!PumpUntil(ListOpen, 3s))
            return false;
        input.MouseMove(0, 0);
        Pump(200ms);
        for (int step = 0; step <= target; ++step)
            Key(WXK_DOWN);
        Key(WXK_RETURN);
        Pump(300ms);
        return true;
    }

    // A click on the main window's status bar, which makes it the active
    // window again (its menus take Alt and the letter) and changes nothing.
    void ActivateMainWindow()
    {
        wxStatusBar* bar = Frame()->GetStatusBar();
        ASSERT_NE(bar, nullptr);
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(0, field));
        const wxPoint point = bar->ClientToScreen(field.GetPosition() + wxSize(field.width / 2, field.height / 2));
        wxWindow* shown = wxFindWindowAtPoint(point);
        ASSERT_TRUE(shown && wxGetTopLevelParent(shown) == Frame())
            << "the main window shows its status bar, not " << (shown ? shown->GetClassInfo()->GetClassName() : L"nothing");
        input.MouseMove(point);
        Pump(30ms);
        input.MouseClick();
        const std::string title = Title();
        EXPECT_TRUE(PumpUntil([&] { return qlm::test::ActiveTitle() == title; }, 5s)) << "the main window is active";
        Pump(100ms);
    }

    // The run's catalogue page of the property window, as Edit > Run
    // properties shows it.
    CRunCatalogPage* CataloguePage()
    {
        CRunCatalogPage* page = nullptr;
        PumpUntil([&] {
            CPropDialog* window = CPropDialog::Get();
            page = window ? dynamic_cast<CRunCatalogPage*>(window->GetCurrentPage()) : nullptr;
            return page && page->IsWindowVisible();
        });
        return page;
    }

};

TEST_F(UserFlow, ANewUserChoosesARangeDrawsARunWithATeeAndCalculatesIt)
{
    const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/qlm-user-flow-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern));
    }();

    // 1. Started with no file: the start-up choice is the top window, and a
    // click on its design button makes a design.
    std::string active;
    std::string caption;
    bool answered = false;
    host.OnNextModal([&](CDialog& choice) {
        caption = qlm::ToUtf8(choice.GetWindowText());
        PumpUntil([&] { return qlm::test::ActiveTitle() == caption && qlm::test::IsTopWindow(caption); }, 10s);
        Pump(1s);
        active = qlm::test::ActiveTitle();
        Screenshot("01-start.png");
        Click(*choice.GetDlgItem(CNewDocKindDlg::IDC_DESIGN), CPoint(10, 10));
        answered = PumpUntil([&] { return choice.IsEnded(); }, 5s);
        if (!answered)
            choice.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(app.InitInstance());
    host.OnNextModal(nullptr);
    EXPECT_EQ(active, caption) << "the start-up choice is the active window";
    ASSERT_TRUE(answered) << "the click on the design button reached the choice";
    ASSERT_TRUE(PumpUntil([this] { return ActiveDesign() != nullptr; })) << "the choice made a design";
    CPavinDoc* doc = ActiveDesign();
    CPavinView* view = DesignView(*doc);
    ASSERT_NE(view, nullptr);
    Settle();
    EXPECT_NE(Title().find(qlm::ToUtf8(doc->GetTitle())), std::string::npos) << Title();
    EXPECT_EQ(Status().find(L"New run: click to point its start"), 0u) << "the status bar prompts for the run's start";

    // 2. The run's start by a click and Enter, then Edit > Run properties by
    // the keyboard, and the range and the rating chosen in its lists.
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_TRUE(MenuByKeys('E', CPavinView::ID_RUN_PROPERTIES)) << "Edit > Run properties by the keyboard";
    CRunCatalogPage* page = CataloguePage();
    ASSERT_NE(page, nullptr) << "the property window shows the run's catalogue page";
    Pump(500ms);
    auto* ranges = dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kCatalog));
    ASSERT_NE(ranges, nullptr);
    ASSERT_TRUE(ChooseByKeys(*ranges, L"JTA : ")) << "the range list opens on a click";
    ASSERT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() && doc->GetCurrentRun()->GetCatalog() == L"JTA"; }))
        << "the run's range is JTA";
    ASSERT_NE(PropertyWindow(), nullptr) << "the property window stays while its list is used";
    page = CataloguePage();
    ASSERT_NE(page, nullptr);
    auto* ratings = dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kRating));
    ASSERT_NE(ratings, nullptr);
    ASSERT_TRUE(ChooseByKeys(*ratings, L"2500 A")) << "the rating list offers 2500 A";
    EXPECT_TRUE(PumpUntil([&] {
        const std::wstring* rating = doc->GetCurrentRun()->GetProp(L"Calibre");
        return rating && *rating == L"25";
    })) << "the run's rating is 2500 A";
    Screenshot("02-range.png");

    // 3. Drawn by clicks: two straights ahead, an elbow to the side; then a
    // branch off the first stretch (Run > Turn, a right click on the
    // stretch, Run > Extend and clicks), which makes a tee.
    CRun* run = doc->GetCurrentRun();
    ASSERT_NO_FATAL_FAILURE(
        ExtendRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(3500, 0, 0)}));
    const C3DPoint origin = run->GetOrigin()->m_ptPos;
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_MODE_TURN)) << "Run > Turn by the keyboard";
    ASSERT_EQ(doc->GetEditMode(), 3) << "the turn mode";
    ASSERT_NO_FATAL_FAILURE(
        Click(*view, view->ToDevice(doc->GetScene().Project(origin + C3DPoint(0, -1500, 0))), wxMOUSE_BTN_RIGHT));
    ASSERT_TRUE(PumpUntil([&] { return doc->HasPendingElement(); })) << "an elbow waits in the stretch";
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_MODE_EXTEND)) << "Run > Extend by the keyboard";
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view, {C3DPoint(0, 0, 2000), C3DPoint(-2000, 0, 0)}));
    EXPECT_EQ(std::count_if(run->GetElements().begin(), run->GetElements().end(),
                            [](const auto& e) { return e->m_nType == 3; }),
              1)
        << "one tee";
    // The open end made an end piece: Run > Run start and a click on the
    // last stretch.
    const auto ends = [&] {
        return std::count_if(run->GetElements().begin(), run->GetElements().end(),
                             [](const auto& e) { return e->m_nType == CDev::typeStart; });
    };
    const auto endsBefore = ends();
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_MODE_MAKE_START)) << "Run > Run start by the keyboard";
    const C3DPoint branchEnd = doc->GetFocus();
    const C3DPoint mainEnd = origin + C3DPoint(3500, -5000, 0);
    for (const C3DPoint& onLast : {branchEnd + C3DPoint(600, 0, 0), mainEnd + C3DPoint(-750, 0, 0)})
        ASSERT_NO_FATAL_FAILURE(Click(*view, view->ToDevice(doc->GetScene().Project(onLast))));
    ASSERT_TRUE(PumpUntil([&] { return ends() == endsBefore + 2; })) << "the clicks made both open ends end units";
    // The stretch to the side made a plug-in one, for the tap-off unit
    // later: Run > Select, a double click on the stretch shows its pages,
    // a click on the element type page's tab, the plug-in straight chosen
    // in its list by keys.
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_MODE_SELECT)) << "Run > Select by the keyboard";
    const CPoint onStretch = view->ToDevice(doc->GetScene().Project(origin + C3DPoint(1500, -5000, 0)));
    ASSERT_NO_FATAL_FAILURE(Click(*view, onStretch));
    ASSERT_TRUE(PumpUntil([] { return CDevSelection::Element() != nullptr; })) << "the click selected the stretch";
    CDev* stretch = CDevSelection::Element();
    Pump(600ms);
    input.MouseDblClick();
    ASSERT_TRUE(PumpUntil([] { return CPropDialog::Get() && CPropDialog::Get()->IsWindowVisible(); }))
        << "the double click shows the stretch's pages";
    auto* typePage = ShowPage<CElementTypePage>();
    ASSERT_NE(typePage, nullptr) << "the stretch's pages list its element type page";
    auto* variants = dynamic_cast<CComboBox*>(typePage->GetDlgItem(CElementTypePage::kVariants));
    ASSERT_NE(variants, nullptr);
    ASSERT_TRUE(ChooseByKeys(*variants, L"JT plug-in straight length")) << "the variant list opens on a click";
    EXPECT_TRUE(PumpUntil([&] { return stretch->GetVariant() == 1; })) << "the stretch is a plug-in one";
    // A click on the status bar takes the keyboard back to the main window.
    ActivateMainWindow();
    Screenshot("03-drawn.png");

    // 4. Run > Calculate by the keyboard: no remarks, and the status bar and
    // the bill of materials say so.
    std::vector<std::wstring> remarks;
    host.OnNextModal([&](CDialog& d) {
        remarks.push_back(d.GetDlgItemText(CCalcErrorDlg::IDC_ERROR));
        Screenshot("04-remarks.png");
        Click(*d.GetDlgItem(IDOK), CPoint(8, 8));
        if (!PumpUntil([&] { return d.IsEnded(); }, 5s))
            d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_CALCULATE)) << "Run > Calculate by the keyboard";
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() && doc->GetCurrentRun()->m_nState != 0; }))
        << "the run is calculated";
    host.OnNextModal(nullptr);
    Settle();
    EXPECT_TRUE(remarks.empty()) << qlm::ToUtf8(remarks.front());
    EXPECT_EQ(doc->GetCurrentRun()->m_nState, 2) << "calculated without remarks";
    EXPECT_EQ(Status(), L"The run is calculated.");
    const std::vector<std::wstring> bill = Bill(*doc);
    EXPECT_TRUE(BillNames(bill, L"JTA2500")) << "the bill lists the run's parts";
    EXPECT_EQ(Quantity(bill, L"JTA2500TC4"), 1) << "the tee";
    CBOMView* bom = BomView(*doc);
    ASSERT_NE(bom, nullptr);
    ASSERT_NE(bom->GetShownGrid(), nullptr);
    EXPECT_GT(bom->GetShownGrid()->GetItemCount(), 0) << "the bill-of-materials pane shows the parts";
    Screenshot("04-calculated.png");

    // 5. File > Save As by the keyboard, the file's name typed into the
    // file dialog once it is up.
    const std::filesystem::path saved = folder / "first.run";
    bool typed = false;
    wxTimer typing;
    typing.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        typed = true;
        Screenshot("05-save-dialog.png");
        input.Char('A', wxMOD_CONTROL);
        input.Text(saved.string().c_str());
        input.Char(WXK_RETURN);
    });
    typing.StartOnce(3000);
    ASSERT_TRUE(MenuByKeys('F', ID_FILE_SAVE_AS)) << "File > Save As by the keyboard";
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(saved); })) << "the design is saved";
    EXPECT_TRUE(typed);
    Settle();
    EXPECT_NE(Title().find("first"), std::string::npos) << "the title names the file: " << Title();
    Screenshot("05-saved.png");

    // 6. A tap-off unit: Run > Tap-off unit by the keyboard, a kind and a
    // unit clicked in its dialog and OK, then a click on an outlet of the
    // calculated plug-in piece.
    // The plug-in piece's outlets look away from the viewer: the piece,
    // selected by a click where it shows (not under a label nor behind
    // another element) and its pages opened by a double click, turns them
    // over with the joint-mark button of its element type page.
    run = doc->GetCurrentRun();
    const CDev* plugPiece = nullptr;
    for (const auto& e : run->GetElements())
        if (e->m_nType == CDev::typeJoint && e->GetVariant() == 1)
            plugPiece = e.get();
    ASSERT_NE(plugPiece, nullptr) << "the joint that ends the plug-in piece";
    CBox* pieceBox = plugPiece->GetBox(OppositePort(plugPiece->m_nEntryPort));
    const CDev* pieceStart = plugPiece->m_pNeighbour[OppositePort(plugPiece->m_nEntryPort)];
    ASSERT_TRUE(pieceBox && pieceStart);
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_MODE_SELECT)) << "Run > Select by the keyboard";
    Settle();
    CPoint onPiece;
    bool pieceShows = false;
    for (int tenth = 1; tenth < 10 && !pieceShows; ++tenth) {
        const C3DPoint at = pieceStart->m_ptPos + (plugPiece->m_ptPos - pieceStart->m_ptPos) * (tenth / 10.0);
        const CPoint logical = doc->GetScene().Project(at);
        CBox* front = nullptr;
        pieceShows = !FindLabelAt(*doc, view->ToDevice(logical)) && doc->PickElement(logical, &front) == plugPiece;
        onPiece = logical;
    }
    ASSERT_TRUE(pieceShows) << "some point of the piece is not covered";
    ASSERT_NO_FATAL_FAILURE(Click(*view, view->ToDevice(onPiece)));
    ASSERT_TRUE(PumpUntil([&] { return CDevSelection::Element() == plugPiece; })) << "the click selected the piece";
    Pump(600ms);
    input.MouseDblClick();
    ASSERT_TRUE(PumpUntil([] { return CPropDialog::Get() && CPropDialog::Get()->IsWindowVisible(); }))
        << "the double click shows the piece's pages";
    typePage = ShowPage<CElementTypePage>();
    ASSERT_NE(typePage, nullptr);
    CWnd* toggle = typePage->GetDlgItem(CElementTypePage::kToggleMark);
    ASSERT_TRUE(toggle && toggle->IsWindowVisible()) << "a calculated plug-in piece can turn its outlets over";
    ASSERT_NO_FATAL_FAILURE(Click(*toggle, CPoint(8, 8)));
    EXPECT_TRUE(PumpUntil([&] { return (plugPiece->m_nCode & 0x1000) != 0; })) << "the joint mark's side bit";
    ASSERT_GT(pieceBox->GetAnchorPoint(-1, 0).m_x, 1) << "outlets on the faces seen";
    ActivateMainWindow();
    Screenshot("06-outlets.png");

    const std::vector<std::wstring> calculated = Bill(*doc);
    bool tapOffAnswered = false;
    host.OnNextModal([&](CDialog& d) {
        wxWindow* window = CWxWindowPeer::WindowOf(&d);
        Click(*d.GetDlgItem(CTapOffDlg::kKindButtons[0]), CPoint(8, 8));
        for (const int list : {CTapOffDlg::IDC_VARIANTS, CTapOffDlg::IDC_IP_POLES}) {
            auto* items = dynamic_cast<CComboBox*>(d.GetDlgItem(list));
            EXPECT_TRUE(items && items->GetCurSel() >= 0) << "list " << list << " shows a choice";
        }
        const int unit = CTapOffDlg::kUnitButtons[0];
        PumpUntil([&] { return d.GetDlgItem(unit)->IsWindowVisible(); }, 5s);
        Click(*d.GetDlgItem(unit), CPoint(8, 8));
        Screenshot("06-tap-off-dialog.png");
        Click(*d.GetDlgItem(IDOK), CPoint(8, 8));
        tapOffAnswered = PumpUntil([&] { return !window->IsShown(); }, 5s);
        if (!tapOffAnswered)
            d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(MenuByKeys('R', CPavinView::ID_TAP_OFF)) << "Run > Tap-off unit by the keyboard";
    EXPECT_TRUE(PumpUntil([&] { return doc->GetEditMode() == 15; })) << "the view waits for the unit's place";
    host.OnNextModal(nullptr);
    ASSERT_TRUE(tapOffAnswered) << "the dialog's OK took the choice";
    const auto units = [&] {
        return std::count_if(doc->GetCurrentRun()->GetElements().begin(), doc->GetCurrentRun()->GetElements().end(),
                             [](const auto& e) { return e->m_nType == CDev::typeTapOff; });
    };
    // The outlets near the piece's joints may leave no room for the unit:
    // the middle one first.
    const int outlets = static_cast<int>(pieceBox->GetAnchorPoint(-1, 0).m_x);
    for (int i : {outlets / 2, 0, outlets - 1}) {
        pieceBox->GetAnchorPoint(-1, 0);
        const C3DPoint outlet = pieceBox->GetAnchorPoint(i, 0);
        ASSERT_NO_FATAL_FAILURE(Click(*view, view->ToDevice(doc->GetScene().Project(outlet))));
        if (PumpUntil([&] { return units() == 1; }, 2s))
            break;
    }
    ASSERT_TRUE(PumpUntil([&] { return units() == 1; })) << "the click on the outlet placed a unit";
    Pump(300ms);
    const std::vector<std::wstring> withUnit = Bill(*doc);
    EXPECT_EQ(Quantity(withUnit, L"JTB0630SE"), 1) << "the unit's row in the bill of materials";
    Screenshot("06-tap-off-placed.png");

    // 7. Undo and redo by Ctrl+Z and Ctrl+Y: the bill of materials as it
    // was before each, nothing of another rating in it.
    Key('Z', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return Bill(*doc) == calculated; })) << "undo takes the unit back";
    EXPECT_EQ(References(*doc), References(calculated));
    Screenshot("07-undone.png");
    Key('Y', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return Bill(*doc) == withUnit; })) << "redo brings it again";
    EXPECT_EQ(References(*doc), References(withUnit));
    EXPECT_FALSE(BillNames(Bill(*doc), L"JTA1000"));
    Screenshot("07-redone.png");

    // 8. Saved by Ctrl+S, closed by File > Close, and opened again through
    // File > Open and the file dialog: GTK's chooser takes a typed path in
    // its location entry, which Ctrl+L opens once the dialog is the active
    // window. The same bill of materials.
    Key('S', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return !doc->IsModified(); })) << "Ctrl+S saved the design";
    ASSERT_TRUE(MenuByKeys('F', ID_FILE_CLOSE)) << "File > Close by the keyboard";
    ASSERT_TRUE(PumpUntil([this] { return Main().GetMode() == CMainFrame::kModeIdle; })) << "closed: the idle frame";
    Screenshot("08-closed.png");
    const std::string idleTitle = Title();
    std::string chooser;
    int stage = 0;
    auto stageStart = std::chrono::steady_clock::now();
    wxTimer opening;
    opening.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto since = std::chrono::steady_clock::now() - stageStart;
        if (stage == 0) {
            const std::string active = qlm::test::ActiveTitle();
            if (active.empty() || active == idleTitle)
                return;
            chooser = active;
            Screenshot("08-open-dialog.png");
            input.Char('L', wxMOD_CONTROL);
        } else if (stage == 1 && since > 700ms) {
            input.Text(saved.string().c_str());
        } else if (stage == 2 && since > 500ms) {
            Screenshot("08-open-typed.png");
            input.Char(WXK_RETURN);
            opening.Stop();
        } else {
            return;
        }
        ++stage;
        stageStart = std::chrono::steady_clock::now();
    });
    opening.Start(200);
    ASSERT_TRUE(MenuByKeys('F', ID_FILE_OPEN)) << "File > Open by the keyboard";
    ASSERT_TRUE(PumpUntil([this] { return ActiveDesign() != nullptr; })) << "the typed path opened the design";
    opening.Stop();
    EXPECT_FALSE(chooser.empty()) << "the file dialog became the active window";
    doc = ActiveDesign();
    view = DesignView(*doc);
    ASSERT_NE(view, nullptr);
    Settle();
    EXPECT_EQ(Bill(*doc), withUnit) << "reopened: the same bill of materials";
    EXPECT_FALSE(BillNames(Bill(*doc), L"JTA1000"));
    Screenshot("08-reopened.png");

    // 9. The article data from Catalogue > Refresh, the price coefficients
    // it shows closed by a click beside them; a quantity of the bill typed
    // into the editor F2 opens on its cell, Enter taking it: the totals above
    // the grid stay filled.
    ASSERT_TRUE(MenuByKeys('C', CPavinDoc::kRefreshArticlesCommand)) << "Catalogue > Refresh by the keyboard";
    ASSERT_TRUE(PumpUntil([&] { return qlm::test::PriceCoefDlgOf(*doc).IsWindowVisible(); }))
        << "the refresh shows the price coefficients";
    Screenshot("09-refreshed.png");
    ActivateMainWindow();
    EXPECT_TRUE(PumpUntil([&] { return !qlm::test::PriceCoefDlgOf(*doc).IsWindowVisible(); }, 5s))
        << "the price coefficients close as the main window takes the activation";
    bom = BomView(*doc);
    ASSERT_NE(bom, nullptr);
    const auto totals = [&] {
        return std::make_pair(bom->GetDlgItemText(CBOMView::kTotalPrice), bom->GetDlgItemText(CBOMView::kBaseDate));
    };
    const auto priced = totals();
    EXPECT_FALSE(priced.first.empty()) << "the refresh priced the bill";
    EXPECT_FALSE(priced.second.empty());
    CBOMGrid* grid = bom->GetShownGrid();
    ASSERT_NE(grid, nullptr);
    int quantityColumn = -1;
    for (int col = 0; col < grid->GetColumnCount(); ++col)
        if (grid->GetColumn(col)->m_nKind == CBOMGrid::kindQuantity)
            quantityColumn = col;
    ASSERT_GT(quantityColumn, 0);
    const int feedRow = 1;
    const int feeds = grid->GetRow(feedRow)->m_nQuantity;
    ASSERT_TRUE(PumpUntil([&] { return grid->IsCellVisible(feedRow, quantityColumn); }, 5s));
    bool edited = false;
    host.OnNextModal([&](CDialog& d) {
        Pump(300ms);
        Key('A', wxMOD_CONTROL);
        input.Text(std::to_string(feeds + 1).c_str());
        Pump(100ms);
        Screenshot("09-quantity.png");
        Key(WXK_RETURN);
        edited = PumpUntil([&] { return d.IsEnded(); }, 5s);
        if (!edited)
            d.EndDialog(IDCANCEL);
    });
    ASSERT_NO_FATAL_FAILURE(
        Click(*grid, CPoint(grid->GetColLeft(quantityColumn) + 10, grid->GetRowTop(feedRow) + 5)));
    Key(WXK_F2);
    EXPECT_TRUE(PumpUntil([&] { return edited; }, 10s)) << "F2 opened the cell's editor and Enter took the number";
    host.OnNextModal(nullptr);
    EXPECT_TRUE(PumpUntil([&] { return grid->GetRow(feedRow)->m_nQuantity == feeds + 1; }));
    Settle();
    const auto after = totals();
    EXPECT_FALSE(after.first.empty()) << "the total price stays shown";
    EXPECT_FALSE(after.second.empty()) << "so does the price basis";
    EXPECT_NE(after.first, priced.first) << "the total counts the quantity typed";
    Screenshot("09-edited.png");

    // 10. File > Export > Design as a picture: the dialog proposes a name
    // beside the design, Enter takes it; the picture shows the drawing.
    const auto pictures = [&] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".jpg" || entry.path().extension() == ".bmp")
                found.push_back(entry.path());
        return found;
    };
    const std::string designTitle = Title();
    bool exportAnswered = false;
    wxTimer exporting;
    exporting.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const std::string active = qlm::test::ActiveTitle();
        if (active.empty() || active == designTitle)
            return;
        exporting.Stop();
        exportAnswered = true;
        Screenshot("10-picture-dialog.png");
        input.Char(WXK_RETURN);
    });
    exporting.Start(300);
    ASSERT_TRUE(MenuByKeys('F', kPictureCommand)) << "File > Export > Design as a picture by the keyboard";
    ASSERT_TRUE(PumpUntil([&] { return !pictures().empty(); })) << "the picture is written";
    exporting.Stop();
    EXPECT_TRUE(exportAnswered);
    Pump(500ms);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(pictures().front().string())) << pictures().front();
    std::set<unsigned long> colours;
    for (int y = 0; y < picture.GetHeight(); y += 2)
        for (int x = 0; x < picture.GetWidth(); x += 2)
            colours.insert((static_cast<unsigned long>(picture.GetRed(x, y)) << 16) |
                           (static_cast<unsigned long>(picture.GetGreen(x, y)) << 8) | picture.GetBlue(x, y));
    EXPECT_GT(colours.size(), 3u) << "the picture shows the drawing, not one colour";
    std::filesystem::copy_file(pictures().front(), Artifacts(artifactArea) / ("10-" + pictures().front().filename().string()),
                               std::filesystem::copy_options::overwrite_existing);
    Screenshot("10-exported.png");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
} // namespace qlm::test
