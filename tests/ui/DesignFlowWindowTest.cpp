// A user's day with a design, on the toolkit: the program starts on a data
// folder seeded as an installer would, File New makes a design from the
// model file, a JT run is given its catalogue and rating on the property
// window's run page and drawn with pointer clicks and keys in the design
// view (an elbow, a riser, a branch off a tee, a stretch's length typed on
// its length page and the stretch made a plug-in one on its element type
// page), calculated (the bill of materials lists its parts, their article
// data refreshed from the article table), the plug-in
// piece's outlets turned toward the viewer, a tap-off unit chosen in its
// selection dialog and placed on an outlet by a click, undone and redone, joined by a JR run and visited through the sheet tabs, saved,
// closed, reopened from the recent-file list and exported (CSV, DXF, the
// view as BMP and JPEG, the design and the bill of materials printed into
// PDF files).
//
// Clicks and keys go through the X server (the toolkit's input simulator
// on XTest), so they reach the program exactly as a user's would; menu
// commands are the toolkit's menu events sent to the main frame, and a
// choice in a drop-down list is the toolkit's selection event (opening a
// GTK pop-up list under Xvfb is not reliable).
//
// Every step leaves a picture of the whole screen under
// test-artifacts/e2e/ (01-new.png, 02-run.png, ...), and the files the
// exports write beside them.

#include "ui/support/DesignFlowWindowFixture.h"

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "document/CBox.h"
#include "document/Ports.h"
#include "platform/core/FrameworkText.h"
#include "properties/CElementTypePage.h"
#include "properties/CTapOffDlg.h"
#include "properties/TapOffChoiceAccess.h"
#include "runs/CCalcRemark.h"
#include "view/CCalcErrorDlg.h"
#include "view/LabelPainting.h"

namespace {

using namespace qlm::test;

// The bill-of-materials export of every run as CSV, the view's picture and
// the DXF drawing.
constexpr UINT kExportCsvCommand = 32882;
constexpr UINT kPictureCommand = 32953;
constexpr UINT kDrawingCommand = 33004;

TEST_F(DesignFlowWindow, ADesignIsDrawnCalculatedSavedReopenedAndExportedThroughTheWindows)
{
    // 1. The program starts; the start-up's choice is cancelled, and File
    // New makes a design from the model file.
    host.OnNextModal([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_TRUE(PumpUntil([this] { return !app.m_splash.HasWindow(); })) << "the splash goes";
    ASSERT_EQ(Main().GetMode(), CMainFrame::kModeIdle);
    host.SetDialogs(&dialogs);
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    Command(ID_FILE_NEW);
    ASSERT_TRUE(PumpUntil([this] { return ActiveDesign() != nullptr; })) << "File New made a design";
    EXPECT_EQ(Main().GetMode(), CMainFrame::kModeDesign);
    CPavinDoc* doc = ActiveDesign();
    EXPECT_EQ(doc->GetTitle(), AfxLoadString(AFX_IDS_UNTITLED)) << "the hidden start-up document spends no title";
    CPavinView* view = DesignView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(BomView(*doc), nullptr);
    Screenshot("01-new.png");

    // 2. A JT run: started by a click and Enter, its catalogue and rating
    // chosen on the property window, then drawn by clicks.
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JTA", L"2500 A"));
    CRun* run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(*run->GetProp(L"Calibre"), L"25");
    // Two stretches ahead, one to the side (an elbow), then up (a riser
    // between two elbows on edge) and on.
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view,
                                      {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0),
                                       C3DPoint(0, 0, 2000), C3DPoint(1500, 0, 0)}));
    ASSERT_GE(run->GetElements().size(), 5u);
    Screenshot("02-run.png");
    // A branch off the first stretch, rising and turning: a tee.
    const C3DPoint origin = run->GetOrigin()->m_ptPos;
    ASSERT_NO_FATAL_FAILURE(DrawBranch(*doc, *view, origin + C3DPoint(0, -1500, 0),
                                       {C3DPoint(0, 0, 2000), C3DPoint(-2000, 0, 0)}));
    EXPECT_FALSE(doc->HasPendingElement());
    EXPECT_EQ(std::count_if(run->GetElements().begin(), run->GetElements().end(),
                            [](const auto& e) { return e->m_nType == 3; }),
              1)
        << "one tee";
    Screenshot("02-branch.png");
    // The second stretch made 2.7 m long on its length page, and a plug-in
    // one on its element type page.
    ASSERT_NO_FATAL_FAILURE(TypeLength(*doc, *view, origin + C3DPoint(0, -4000, 0), "2700"));
    CDev* stretch = CDevSelection::Element();
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(stretch->m_nLength, 2700);
    Screenshot("02-length.png");
    auto* typePage = ShowPage<CElementTypePage>();
    ASSERT_NE(typePage, nullptr) << "the stretch's pages list its element type page";
    auto* variants = dynamic_cast<CComboBox*>(typePage->GetDlgItem(CElementTypePage::kVariants));
    ASSERT_NE(variants, nullptr);
    ASSERT_TRUE(Choose(*variants, L"JT plug-in straight length")) << "the plug-in straight length is offered";
    EXPECT_TRUE(PumpUntil([&] { return stretch->GetVariant() == 1; })) << "the stretch is a plug-in one";
    Screenshot("02-plug-in.png");

    // 3. Calculated: the bill of materials lists the sample catalogue's
    // parts of the run's range and rating.
    std::vector<std::wstring> remarks;
    ASSERT_NO_FATAL_FAILURE(Calculate(*doc, remarks));
    if (doc->GetCurrentRun()->m_nState == 1) {
        EXPECT_FALSE(remarks.empty()) << "a calculation with remarks shows them";
    }
    // The Catalogue menu's article-data refresh gives the parts their
    // designations and prices from the article table, with no message.
    EXPECT_TRUE(MenuItemEnabled(CPavinDoc::kRefreshArticlesCommand)) << "a calculated run's articles can be refreshed";
    Command(CPavinDoc::kRefreshArticlesCommand);
    EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
    ASSERT_NO_FATAL_FAILURE(ClosePriceCoefficients(*doc));
    const std::vector<std::wstring> bill = Bill(*doc);
    const std::wstring pieceLine = Line(bill, L"JTA2500ED4203");
    EXPECT_NE(pieceLine.find(L"|14:Plug-in straight length 2 m 2500 A|"), std::wstring::npos) << qlm::ToUtf8(pieceLine);
    EXPECT_NE(pieceLine.find(L"|2:334.00|"), std::wstring::npos) << qlm::ToUtf8(pieceLine);
    EXPECT_TRUE(BillNames(bill, L"JTA2500")) << "catalogue parts of the run's range and rating";
    // The tee, the riser's two elbows on edge and the elbow at the top of
    // the branch are catalogue parts.
    EXPECT_EQ(Quantity(bill, L"JTA2500TC4"), 1);
    EXPECT_EQ(Quantity(bill, L"JTA2500LC4A"), 2);
    EXPECT_EQ(Quantity(bill, L"JTA2500LP4A1"), 1);
    EXPECT_EQ(Quantity(bill, L"JTA2500LP4A2"), 1);
    EXPECT_EQ(Quantity(bill, L"JTA2500ED4203"), 1) << "a plug-in piece of 2 m";
    CBOMView* bom = BomView(*doc);
    ASSERT_NE(bom->GetShownGrid(), nullptr);
    EXPECT_GT(bom->GetShownGrid()->GetItemCount(), 0) << "the bill-of-materials pane shows the parts";
    Screenshot("03-calculate.png");

    // The plug-in piece's outlets look away from the viewer: the piece,
    // selected by a click, turns them over with the joint-mark button of its
    // element type page.
    const CDev* plugPiece = nullptr;
    for (const auto& e : doc->GetCurrentRun()->GetElements())
        if (e->m_nType == 9 && e->GetVariant() == 1)
            plugPiece = e.get();
    ASSERT_NE(plugPiece, nullptr) << "the joint that ends the plug-in piece";
    CBox* pieceBox = plugPiece->GetBox(OppositePort(plugPiece->m_nEntryPort));
    const CDev* pieceStart = plugPiece->m_pNeighbour[OppositePort(plugPiece->m_nEntryPort)];
    ASSERT_TRUE(pieceBox && pieceStart);
    // A user clicks where the piece itself shows: not on a label drawn over
    // it (a click on a label grabs the label) nor where another element's
    // box lies in front of it.
    Command(CPavinView::ID_MODE_SELECT);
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
    typePage = ShowPage<CElementTypePage>();
    ASSERT_NE(typePage, nullptr);
    CWnd* toggle = typePage->GetDlgItem(CElementTypePage::kToggleMark);
    ASSERT_TRUE(toggle && toggle->IsWindowVisible()) << "a calculated plug-in piece can turn its outlets over";
    ASSERT_NO_FATAL_FAILURE(Click(*toggle, CPoint(8, 8)));
    EXPECT_TRUE(PumpUntil([&] { return (plugPiece->m_nCode & 0x1000) != 0; })) << "the joint mark's side bit";
    EXPECT_EQ(pieceBox->GetAnchorPoint(-1, 0).m_x, 3) << "three outlets on the faces seen";
    Screenshot("03-outlets.png");
    const std::vector<std::wstring> calculated = Bill(*doc);

    // The tap-off tool of the calculated run opens the tap-off selection on
    // the run's range: a kind, its first variant and poles, then a unit are
    // clicked, and OK sets the view waiting for the unit's place; the tool
    // clicked again leaves that mode with the run as it was.
    std::wstring unitText;
    bool tapOffShown = false;
    host.OnNextModal([&](CDialog& d) {
        wxWindow* window = CWxWindowPeer::WindowOf(&d);
        tapOffShown = window && window->IsShownOnScreen();
        Click(*d.GetDlgItem(CTapOffDlg::kKindButtons[0]), CPoint(8, 8));
        for (const int list : {CTapOffDlg::IDC_VARIANTS, CTapOffDlg::IDC_IP_POLES}) {
            auto* items = dynamic_cast<CComboBox*>(d.GetDlgItem(list));
            EXPECT_TRUE(items && (items->GetCurSel() == 0 || Choose(*items, L""))) << "list " << list;
        }
        const int unit = CTapOffDlg::kUnitButtons[0];
        PumpUntil([&] { return d.GetDlgItem(unit)->IsWindowVisible(); }, 5s);
        unitText = d.GetDlgItemText(unit);
        Click(*d.GetDlgItem(unit), CPoint(8, 8));
        Screenshot("03-tap-off.png");
        Click(*d.GetDlgItem(IDOK), CPoint(8, 8));
        if (!PumpUntil([&] { return !window->IsShown(); }, 5s))
            d.EndDialog(IDCANCEL);
    });
    Command(CPavinView::ID_TAP_OFF);
    EXPECT_TRUE(PumpUntil([&] { return doc->GetEditMode() == 15; })) << "the view waits for the unit's place";
    host.OnNextModal(nullptr);
    EXPECT_TRUE(tapOffShown);
    EXPECT_NE(unitText.find(L"JTB0630SE"), std::wstring::npos) << qlm::ToUtf8(unitText);
    EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"JTB0630SE");
    // A click on the piece's middle outlet (the outer ones lie too near the
    // joints for this unit) places the unit there.
    pieceBox->GetAnchorPoint(-1, 0);
    const C3DPoint outlet = pieceBox->GetAnchorPoint(1, 0);
    const auto unitOf = [&]() -> const CDev* {
        for (const auto& e : doc->GetCurrentRun()->GetElements())
            if (e->m_nType == CDev::typeTapOff)
                return e.get();
        return nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(Click(*view, view->ToDevice(doc->GetScene().Project(outlet))));
    ASSERT_TRUE(PumpUntil([&] { return unitOf() != nullptr; })) << "the click placed a tap-off unit";
    EXPECT_EQ(unitOf()->m_strRef, L"JTB0630SE");
    EXPECT_NE(unitOf()->GetBox(CBoxOwner::kBodySlot), nullptr) << "the unit is drawn";
    EXPECT_TRUE(dialogs.m_unexpected.empty());
    Pump(200ms);
    std::vector<std::wstring> withUnit = Bill(*doc);
    EXPECT_EQ(Quantity(withUnit, L"JTB0630SE"), 1) << "the unit's line in the bill of materials";
    EXPECT_EQ(Line(withUnit, L"JTA2500ED4203"), pieceLine) << "the other parts keep their article data";
    Screenshot("03-tap-off-placed.png");
    Command(CPavinView::ID_TAP_OFF);
    EXPECT_TRUE(PumpUntil([&] { return doc->GetEditMode() == 0; })) << "the tool again leaves the tap-off mode";
    EXPECT_EQ(Bill(*doc), withUnit);
    // The refresh again: the unit's designation and price from the article
    // table.
    Command(CPavinDoc::kRefreshArticlesCommand);
    EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
    ASSERT_NO_FATAL_FAILURE(ClosePriceCoefficients(*doc));
    withUnit = Bill(*doc);
    const std::wstring unitLine = Line(withUnit, L"JTB0630SE");
    EXPECT_NE(unitLine.find(L"|14:Plug-in tap-off unit 63 A IP55|"), std::wstring::npos) << qlm::ToUtf8(unitLine);
    EXPECT_NE(unitLine.find(L"|2:246.00|"), std::wstring::npos) << qlm::ToUtf8(unitLine);
    EXPECT_EQ(Line(withUnit, L"JTA2500ED4203"), pieceLine);

    // 4. Undo and redo the unit through the Edit menu: the bills of
    // materials before and after it.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(PumpUntil([&] { return Bill(*doc) == calculated; })) << "undo takes the unit back";
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(PumpUntil([&] { return Bill(*doc) == withUnit; })) << "redo brings it again";
    Screenshot("04-undo-redo.png");

    // 5. A second run, of range JR, beside the first; the sheet tabs switch
    // between the runs and the project's sheet lists the parts of both.
    // (Undo and redo rebuilt the runs: the first run is a new object.)
    CRun* first = doc->GetCurrentRun();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetCatalog(), L"JTA");
    const int runs = doc->GetRunCount();
    Command(CPavinView::ID_NEW_RUN);
    ASSERT_TRUE(PumpUntil([&] { return doc->GetRunCount() == runs + 1 && doc->GetCurrentRun() != first; }));
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JRA", L"1600 A"));
    CRun* second = doc->GetCurrentRun();
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view, {C3DPoint(0, -2000, 0), C3DPoint(3000, 0, 0)}));
    Screenshot("05-second-run.png");
    ASSERT_NO_FATAL_FAILURE(Calculate(*doc, remarks));
    const std::vector<std::wstring> both = Bill(*doc);
    EXPECT_TRUE(BillNames(both, L"JTA2500"));
    EXPECT_TRUE(BillNames(both, L"JRA")) << "the second run's parts";
    COngletControl& strip = bom->GetStrip();
    ASSERT_EQ(strip.GetItemCount(), doc->GetRunCount() + 1) << "the project's tab and one per run";
    ASSERT_NO_FATAL_FAILURE(ClickTab(strip, bom->FindGrid(first)));
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() == first; })) << "the first run's tab makes it current";
    EXPECT_EQ(bom->GetShownGrid(), bom->GetRunGrid(*first));
    Screenshot("05-first-tab.png");
    ASSERT_NO_FATAL_FAILURE(ClickTab(strip, 0));
    ASSERT_TRUE(PumpUntil([&] { return strip.GetCurSel() == 0; }));
    const CBOMGrid* total = bom->GetShownGrid();
    ASSERT_NE(total, nullptr);
    std::vector<std::wstring> totalRows;
    for (int row = 1; row <= total->GetItemCount(); ++row)
        for (int col = 0; col < total->GetColumnCount(); ++col)
            totalRows.push_back(total->GetCellString(row, col));
    EXPECT_TRUE(BillNames(totalRows, L"JTA2500")) << "the project's sheet holds the first run's parts";
    EXPECT_TRUE(BillNames(totalRows, L"JRA")) << "and the second run's";
    Screenshot("05-total-tab.png");
    ASSERT_NO_FATAL_FAILURE(ClickTab(strip, bom->FindGrid(second)));
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() == second; }));

    // 6. Saved as a ".run", closed, and opened again from the recent-file
    // list: the same runs and the same bill of materials.
    const std::filesystem::path saved = Artifacts() / "design.run";
    std::filesystem::remove(saved);
    dialogs.AnswerFile(saved);
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(doc->GetPathName(), qlm::FromUtf8(saved.string()));
    EXPECT_FALSE(doc->IsModified());
    std::vector<std::size_t> elements;
    for (int r = 0; r < doc->GetRunCount(); ++r)
        elements.push_back(doc->GetRun(r)->GetElements().size());
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(PumpUntil([this] { return Main().GetMode() == CMainFrame::kModeIdle; })) << "closed: the idle frame";
    Screenshot("06-closed.png");
    ASSERT_GE(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], qlm::FromUtf8(saved.string()));
    Command(ID_FILE_MRU_FILE1);
    ASSERT_TRUE(PumpUntil([this] { return ActiveDesign() != nullptr; })) << "the recent file opens";
    doc = ActiveDesign();
    view = DesignView(*doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(References(*doc), References(both));
    std::vector<std::size_t> reopened;
    for (int r = 0; r < doc->GetRunCount(); ++r)
        reopened.push_back(doc->GetRun(r)->GetElements().size());
    EXPECT_EQ(reopened, elements);
    Screenshot("06-reopened.png");

    // 7. Exports: the bill of materials as CSV, the drawing as DXF, the view
    // as BMP and JPEG (a name outside the document's naming pattern is asked
    // about first), the design and the bill of materials printed into PDF
    // files.
    const auto exported = [&](UINT command, const std::string& name, int boxes) {
        const std::filesystem::path path = Artifacts() / name;
        std::filesystem::remove(path);
        dialogs.AnswerFile(path);
        for (int i = 0; i < boxes; ++i)
            dialogs.AnswerBox(IDOK);
        Command(command);
        EXPECT_TRUE(dialogs.Done()) << name << ": the program asked less than expected";
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
        return path;
    };
    const std::filesystem::path csv = exported(kExportCsvCommand, "bom.csv", 0);
    const std::filesystem::path dxf = exported(kDrawingCommand, "drawing.dxf", 1);
    const std::filesystem::path bmp = exported(kPictureCommand, "view.bmp", 1);
    const std::filesystem::path jpg = exported(kPictureCommand, "view.jpg", 1);
    // The CSV (UTF-16LE with its mark): a title row, then one row per part
    // of both runs.
    const std::string csvBytes = FileBytes(csv);
    ASSERT_TRUE(qlm::HasUtf16Bom(csvBytes));
    const std::wstring table = qlm::DecodeUtf16LE(csvBytes);
    EXPECT_LT(table.find(L"Reference"), table.find(L'\n')) << "the title row names the columns";
    EXPECT_NE(table.find(L"A.2;JTA2500ET411;"), std::wstring::npos);
    EXPECT_NE(table.find(L";JRA1600LP4A;"), std::wstring::npos);
    EXPECT_GT(std::filesystem::exists(dxf) ? std::filesystem::file_size(dxf) : 0, 100u);
    EXPECT_EQ(FileBytes(bmp).substr(0, 2), "BM");
    EXPECT_EQ(FileBytes(jpg).substr(0, 3), "\xFF\xD8\xFF");
    wxImage picture;
    EXPECT_TRUE(picture.LoadFile(jpg.string(), wxBITMAP_TYPE_JPEG)) << "the JPEG decodes";
    const auto printed = [&](CView& printedView, const std::string& name) {
        const std::filesystem::path pdf = Artifacts() / name;
        std::filesystem::remove(pdf);
        app.m_printSettings.outputFile = qlm::FromUtf8(pdf.string());
        EXPECT_TRUE(CPrintJob::Print(printedView, false, true)) << name;
        app.m_printSettings.outputFile.clear();
        EXPECT_EQ(FileBytes(pdf).substr(0, 5), "%PDF-") << name;
    };
    printed(*view, "design.pdf");
    printed(*BomView(*doc), "bom.pdf");
    Screenshot("07-exported.png");
    EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
}

// A JT run whose last stretch, made a feed unit, leaves less straight length
// after the elbow than the elbow and the feed need: the calculation opens
// the calculation-errors dialog on the toolkit with the first remark, the
// element circled on the view behind it; JT lengths are not fixed from the
// dialog, so it offers no lengthening or shortening, and its OK leaves the
// run calculated with remarks.
TEST_F(DesignFlowWindow, ARunNoPartFitsShowsItsFirstRemarkInTheCalculationErrorsDialog)
{
    CPavinView* view = nullptr;
    CPavinDoc* doc = NewDesign(view);
    ASSERT_NE(doc, nullptr) << "File New made a design";
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JTA", L"2500 A"));
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(2500, 0, 0), C3DPoint(0, 500, 0)}));
    ASSERT_NO_FATAL_FAILURE(CloseRun(*doc, *view, C3DPoint(0, 500, 0)));
    CRun* run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);

    struct Shown {
        bool onScreen = false;
        std::wstring remark;
        const CDev* element = nullptr;
        int circle = 0;
        bool lengthen = true;
        bool shorten = true;
    };
    std::vector<Shown> shown;
    host.OnNextModal([&](CDialog& d) {
        auto& dialog = dynamic_cast<CCalcErrorDlg&>(d);
        Shown seen;
        wxWindow* window = CWxWindowPeer::WindowOf(&dialog);
        seen.onScreen = window && window->IsShownOnScreen();
        seen.remark = dialog.GetDlgItemText(CCalcErrorDlg::IDC_ERROR);
        if (dialog.m_pRemarks)
            seen.element = (*dialog.m_pRemarks)[static_cast<std::size_t>(dialog.m_nIndex)].m_pDev;
        seen.circle = view->GetHighlightRadius();
        seen.lengthen = dialog.GetDlgItem(CCalcErrorDlg::IDC_LENGTHEN)->IsWindowVisible();
        seen.shorten = dialog.GetDlgItem(CCalcErrorDlg::IDC_SHORTEN)->IsWindowVisible();
        shown.push_back(seen);
        Screenshot("03-calc-errors.png");
        // Closed by a click on its OK button, as a user does.
        Click(*dialog.GetDlgItem(IDOK), CPoint(8, 8));
        if (!PumpUntil([&] { return !window->IsShown(); }, 5s))
            dialog.EndDialog(IDCANCEL);
    });
    Command(CPavinView::ID_CALCULATE);
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() && doc->GetCurrentRun()->m_nState != 0; }));
    host.OnNextModal(nullptr);

    ASSERT_EQ(shown.size(), 1u) << "the dialog opened once";
    EXPECT_TRUE(shown[0].onScreen);
    EXPECT_NE(shown[0].remark.find(L"too short"), std::wstring::npos) << qlm::ToUtf8(shown[0].remark);
    ASSERT_NE(shown[0].element, nullptr);
    EXPECT_EQ(shown[0].element->m_pRun, doc->GetCurrentRun()) << "the remark is on an element of the run";
    EXPECT_GT(shown[0].circle, 0) << "the element is circled on the view";
    EXPECT_FALSE(shown[0].lengthen);
    EXPECT_FALSE(shown[0].shorten);
    EXPECT_EQ(doc->GetCurrentRun()->m_nState, 1) << "calculated with remarks";
    EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
}

} // namespace
