// A user's day with a design, headless: the whole program on a data folder
// seeded from the sample catalogue, a JT run given its catalogue on its
// property page, drawn through the design view's modes (a riser and a
// branch off a tee among its stretches, a length typed on a stretch's
// length page), calculated, undone
// and redone, saved, reopened and exported.
// The files it writes are left under test-artifacts/e2e/.

#include "DesignFlowFixture.h"

#include "document/CBox.h"
#include "document/CUndoManager.h"
#include "document/Ports.h"
#include "platform/core/FrameworkText.h"
#include "properties/CElementTypePage.h"
#include "properties/CLengthPage.h"
#include "properties/CTapOffDlg.h"
#include "properties/TapOffChoiceAccess.h"
#include "runs/CDevSelection.h"

#include <algorithm>

namespace {

using namespace qlm::test;

std::filesystem::path Artifacts() { return E2eArtifacts(); }

// The bill-of-materials export of every run as CSV.
constexpr UINT kExportCsvCommand = 32882;
// The view's picture and the DXF drawing.
constexpr UINT kPictureExport = 32953;
constexpr UINT kDrawingExport = 33004;

using DesignFlow = DesignFlowFixture;

// Brings the property window's page of a kind to the front, as a click on
// its tab does; null when the window shows no such page.
template <class Page>
Page* SelectPageOf(CPropDialog& window)
{
    Page* page = nullptr;
    for (std::size_t i = 0; i < window.GetPages().size(); ++i)
        if (auto* shown = dynamic_cast<Page*>(window.GetPages()[i])) {
            window.SelectPage(static_cast<int>(i));
            page = shown;
        }
    return page;
}

TEST_F(DesignFlow, ARunIsDrawnCalculatedSavedReopenedAndExported)
{
    // 1. The start-up's choice: a new design from the model file.
    ASSERT_TRUE(app.InitInstance());
    CPavinDoc* doc = ActiveDesign();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), AfxLoadString(AFX_IDS_UNTITLED)) << "the hidden start-up document spends no title";
    CPavinView* view = ViewOf(*doc);
    ASSERT_NE(view, nullptr);
    CRun* run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(doc->GetEditMode(), 10) << "a new design waits for its first run's start";

    // 2. The run's catalogue and rating on its catalogue page. Another
    // catalogue replaces the run; the window keeps showing its pages so that
    // the rating can be chosen next.
    CPropDialog::Show();
    CPropDialog* window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    run->NotifyPropWindow(CPropWindowLink::msgShow);
    CPropPage* page = window->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->DialogId(), CRunCatalogPage::kTemplate);
    auto* catalogs = dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kCatalog));
    ASSERT_NE(catalogs, nullptr);
    int jta = -1;
    for (int i = 0; i < catalogs->GetCount(); ++i)
        if (catalogs->GetLBText(i).starts_with(L"JTA : JT busway"))
            jta = i;
    ASSERT_GE(jta, 0) << "the catalogue list names its ranges";
    ASSERT_TRUE(CHeadlessUser::SelectItem(*catalogs, jta));
    host.PumpMessages();
    run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetCatalog(), L"JTA");
    page = window->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsWindowVisible()) << "the new run's pages are shown";
    auto* ratings = dynamic_cast<CComboBox*>(page->GetDlgItem(CRunCatalogPage::kRating));
    ASSERT_NE(ratings, nullptr);
    int rating = -1;
    for (int i = 0; i < ratings->GetCount(); ++i)
        if (ratings->GetLBText(i).starts_with(L"2500 A"))
            rating = i;
    ASSERT_GE(rating, 0) << "the rating 2500 A is offered";
    ASSERT_TRUE(CHeadlessUser::SelectItem(*ratings, rating)) << "the rating list can be used";
    host.PumpMessages();
    ASSERT_EQ(*run->GetProp(L"Calibre"), L"25");

    // The run is started below the focus and fixed with Enter, then drawn in
    // the extend mode: two stretches ahead and one to the side.
    auto at = [&](const C3DPoint& point) { return view->ToDevice(doc->GetScene().Project(point)); };
    auto click = [&](CPoint point) {
        CHeadlessUser::MouseMessage(*view, WM_LBUTTONDOWN, point, MK_LBUTTON);
        CHeadlessUser::MouseMessage(*view, WM_LBUTTONUP, point, 0);
    };
    const CPoint focus = at(doc->GetFocus());
    click(CPoint(focus.x, focus.y + 120));
    ASSERT_NE(run->GetStartMarker(), nullptr);
    CHeadlessUser::PressKey(*view, VK_RETURN);
    ASSERT_EQ(doc->GetEditMode(), 1);
    auto extend = [&](const C3DPoint& by) {
        const int beeps = host.BeepCount();
        const C3DPoint from = doc->GetFocus();
        click(at(from + by));
        EXPECT_EQ(host.BeepCount(), beeps);
        EXPECT_NE(doc->GetFocus(), from);
    };
    // Then up (a riser between two elbows on edge) and on.
    extend(C3DPoint(0, -3000, 0));
    extend(C3DPoint(0, -2000, 0));
    extend(C3DPoint(2500, 0, 0));
    extend(C3DPoint(0, 0, 2000));
    extend(C3DPoint(1500, 0, 0));
    ASSERT_GE(run->GetElements().size(), 5u);

    // A branch off the first stretch: the turn mode's right button puts an
    // elbow lying straight into the stretch, and the extend mode grows the
    // branch from it, which makes it a tee; the branch rises and turns.
    const C3DPoint origin = run->GetOrigin()->m_ptPos;
    view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_TURN, 0);
    const CPoint onStretch = at(origin + C3DPoint(0, -1500, 0));
    CHeadlessUser::MouseMessage(*view, WM_RBUTTONDOWN, onStretch, MK_RBUTTON);
    CHeadlessUser::MouseMessage(*view, WM_RBUTTONUP, onStretch, 0);
    ASSERT_TRUE(doc->HasPendingElement()) << "an elbow lying straight waits in the stretch";
    view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_EXTEND, 0);
    extend(C3DPoint(0, 0, 2000));
    extend(C3DPoint(-2000, 0, 0));
    EXPECT_FALSE(doc->HasPendingElement());
    const auto& elements = run->GetElements();
    EXPECT_EQ(std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e->m_nType == 3; }), 1)
        << "one tee";

    // The second stretch's length typed on its length page: selected by a
    // click in the select mode, its pages shown by the Properties command,
    // the length typed and entered.
    host.PumpMessages();
    view->SendMessage(WM_COMMAND, CPavinView::ID_MODE_SELECT, 0);
    ASSERT_EQ(doc->GetEditMode(), 0);
    click(at(origin + C3DPoint(0, -4000, 0)));
    CDev* stretch = CDevSelection::Element();
    ASSERT_NE(stretch, nullptr) << "the click selected the stretch";
    ASSERT_NE(CDevSelection::Part(), CDevSelection::partBody) << "the stretch, not an element's body";
    view->SendMessage(WM_COMMAND, CPavinView::ID_PROPERTIES, 0);
    host.PumpMessages();
    window = CPropDialog::Get();
    ASSERT_NE(window, nullptr) << "Properties opens the property window";
    CPropPage* lengthPage = SelectPageOf<CLengthPage>(*window);
    ASSERT_NE(lengthPage, nullptr) << "a stretch shows its length page";
    host.PumpMessages();
    EXPECT_EQ(lengthPage->GetDlgItemText(CLengthPage::kFirst), L"1m 99cm 6mm") << "the drawn length, rounded to 4 mm";
    const int steps = doc->GetUndoManager().GetPosition();
    ASSERT_TRUE(CHeadlessUser::TypeDlgItem(*lengthPage, CLengthPage::kFirst, L"2700"));
    ASSERT_TRUE(CHeadlessUser::PressKey(*lengthPage->GetDlgItem(CLengthPage::kFirst), VK_RETURN));
    host.PumpMessages();
    EXPECT_EQ(stretch->m_nLength, 2700);
    EXPECT_EQ(doc->GetUndoManager().GetPosition(), steps + 1) << "the typed length is one undo step";

    // The same stretch made a plug-in one on its element type page: the
    // pieces cut from it carry tap-off outlets.
    window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    CPropPage* typePage = SelectPageOf<CElementTypePage>(*window);
    ASSERT_NE(typePage, nullptr) << "a stretch shows its element type page";
    host.PumpMessages();
    auto* variants = dynamic_cast<CComboBox*>(typePage->GetDlgItem(CElementTypePage::kVariants));
    ASSERT_NE(variants, nullptr);
    int plugIn = -1;
    for (int i = 0; i < variants->GetCount(); ++i)
        if (variants->GetItemData(i) == 1)
            plugIn = i;
    ASSERT_GE(plugIn, 0) << "the plug-in straight length is offered";
    ASSERT_TRUE(CHeadlessUser::SelectItem(*variants, plugIn));
    host.PumpMessages();
    EXPECT_EQ(stretch->GetVariant(), 1);
    EXPECT_EQ(doc->GetUndoManager().GetPosition(), steps + 1)
        << "edits of one element on its pages, one after the other, are one undo step";

    // 3. Calculated: the parts come from the sample catalogue and the
    // article table is found (no database error); what no part fits is
    // shown in the calculation-errors dialog.
    std::vector<std::wstring> remarks;
    host.OnModal(CCalcErrorDlg::IDD, [&remarks](CDialog& d) {
        remarks.push_back(d.GetDlgItemText(CCalcErrorDlg::IDC_ERROR));
        d.EndDialog(IDCANCEL);
    });
    view->SendMessage(WM_COMMAND, CPavinView::ID_CALCULATE, 0);
    host.PumpMessages();
    for (const CMessageBoxRequest& box : host.Prompts().MessageBoxes())
        ADD_FAILURE() << "message: " << qlm::ToUtf8(box.text);
    EXPECT_NE(run->m_nState, 0);
    if (run->m_nState == 1) {
        EXPECT_FALSE(remarks.empty()) << "a calculation with remarks shows them";
    }
    // The design menu's article-data refresh gives the parts their
    // designations and prices from the article table, with no message.
    Command(*doc, CPavinDoc::kRefreshArticlesCommand);
    host.PumpMessages();
    for (const CMessageBoxRequest& box : host.Prompts().MessageBoxes())
        ADD_FAILURE() << "message: " << qlm::ToUtf8(box.text);

    const std::vector<std::wstring> bill = Bill(*doc);
    // A bill's line of a reference ("" without one).
    const auto lineOf = [](const std::vector<std::wstring>& rows, const std::wstring& reference) {
        for (const std::wstring& row : rows)
            if (row.find(L"0:" + reference + L" ") != std::wstring::npos ||
                row.find(L"0:" + reference + L"|") != std::wstring::npos)
                return row;
        return std::wstring();
    };
    const std::wstring pieceLine = lineOf(bill, L"JTA2500ED4203");
    EXPECT_NE(pieceLine.find(L"|14:Plug-in straight length 2 m 2500 A|"), std::wstring::npos) << qlm::ToUtf8(pieceLine);
    EXPECT_NE(pieceLine.find(L"|2:334.00|"), std::wstring::npos) << qlm::ToUtf8(pieceLine);
    EXPECT_TRUE(std::any_of(bill.begin(), bill.end(),
                            [](const std::wstring& row) { return row.find(L"JTA2500") != std::wstring::npos; }))
        << "catalogue parts of the run's range and rating";
    // The tee, the riser's two elbows on edge and the elbow at the top of
    // the branch are catalogue parts.
    const auto quantity = [&bill](const std::wstring& reference) {
        for (const std::wstring& row : bill)
            if (row.find(L"0:" + reference + L" ") != std::wstring::npos) {
                const std::size_t at = row.find(L"|1:");
                return at == std::wstring::npos ? -1 : std::stoi(row.substr(at + 3));
            }
        return 0;
    };
    EXPECT_EQ(quantity(L"JTA2500TC4"), 1);
    EXPECT_EQ(quantity(L"JTA2500LC4A"), 2);
    EXPECT_EQ(quantity(L"JTA2500LP4A1"), 1);
    EXPECT_EQ(quantity(L"JTA2500LP4A2"), 1);

    // The plug-in stretch gave a plug-in piece: the joint that ends it
    // carries its variant.
    const CDev* plugPiece = nullptr;
    for (const auto& e : elements)
        if (e->m_nType == 9 && e->GetVariant() == 1)
            plugPiece = e.get();
    ASSERT_NE(plugPiece, nullptr) << "a plug-in piece was cut";
    EXPECT_EQ(quantity(L"JTA2500ED4203"), 1);
    CBox* pieceBox = plugPiece->GetBox(OppositePort(plugPiece->m_nEntryPort));
    ASSERT_NE(pieceBox, nullptr);
    // Its outlets look away from the viewer: the piece, selected by a click,
    // turns them over with the joint-mark button of its element type page.
    EXPECT_EQ(pieceBox->GetAnchorPoint(-1, 0).m_x, 0) << "no outlet on the faces the viewer sees";
    const CDev* pieceStart = plugPiece->m_pNeighbour[OppositePort(plugPiece->m_nEntryPort)];
    ASSERT_NE(pieceStart, nullptr);
    // (Its length label sits at its middle.)
    const C3DPoint onPiece = pieceStart->m_ptPos + (plugPiece->m_ptPos - pieceStart->m_ptPos) * 0.3;
    click(at(onPiece));
    ASSERT_EQ(CDevSelection::Element(), plugPiece) << "the click selected the piece";
    view->SendMessage(WM_COMMAND, CPavinView::ID_PROPERTIES, 0);
    host.PumpMessages();
    window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    typePage = SelectPageOf<CElementTypePage>(*window);
    ASSERT_NE(typePage, nullptr);
    host.PumpMessages();
    ASSERT_TRUE(typePage->GetDlgItem(CElementTypePage::kToggleMark)->IsWindowVisible());
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(*typePage, CElementTypePage::kToggleMark));
    host.PumpMessages();
    EXPECT_EQ(plugPiece->m_nCode & 0x1000, 0x1000u) << "the joint mark's side bit";
    const int outlets = static_cast<int>(pieceBox->GetAnchorPoint(-1, 0).m_x);
    ASSERT_EQ(outlets, 3) << "a plug-in piece of 2 m has three outlets, now on the faces seen";
    const std::vector<std::wstring> calculated = Bill(*doc);

    // The tap-off command of the calculated run opens the tap-off selection
    // on the run's range; a unit chosen there, the view waits in the
    // tap-off mode for the unit's place, and a click on an outlet of the
    // plug-in piece puts the unit there.
    std::wstring unitText;
    std::wstring kinds;
    host.OnModal(CTapOffDlg::IDD, [&](CDialog& d) {
        kinds = d.GetDlgItemText(CTapOffDlg::kKindButtons[0]);
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, CTapOffDlg::kKindButtons[0]));
        for (const int list : {CTapOffDlg::IDC_VARIANTS, CTapOffDlg::IDC_IP_POLES}) {
            auto* items = dynamic_cast<CComboBox*>(d.GetDlgItem(list));
            ASSERT_TRUE(items && items->GetCount() > 0) << "list " << list << " offers a choice";
            // (A list of one item has it chosen already.)
            if (items->GetCurSel() != 0) {
                ASSERT_TRUE(CHeadlessUser::SelectItem(*items, 0));
            }
        }
        const int unit = CTapOffDlg::kUnitButtons[0];
        unitText = d.GetDlgItemText(unit);
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, unit));
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(d, IDOK));
    });
    view->SendMessage(WM_COMMAND, CPavinView::ID_TAP_OFF, 0);
    host.PumpMessages();
    EXPECT_EQ(kinds, L"Plug-in tap-off units");
    EXPECT_NE(unitText.find(L"JTB0630SE"), std::wstring::npos) << qlm::ToUtf8(unitText);
    EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"JTB0630SE");
    EXPECT_EQ(doc->GetEditMode(), 15) << "the view waits for the unit's place";
    host.PumpMessages();
    // The middle one: the outer ones lie too near the joints for this unit.
    pieceBox->GetAnchorPoint(-1, 0);
    const C3DPoint outlet = pieceBox->GetAnchorPoint(1, 0);
    const int beeps = host.BeepCount();
    // The mouse comes over the outlet, then clicks.
    CHeadlessUser::MouseMessage(*view, WM_MOUSEMOVE, at(outlet), 0);
    click(at(outlet));
    EXPECT_EQ(host.BeepCount(), beeps) << "the click finds the outlet";
    for (const CMessageBoxRequest& box : host.Prompts().MessageBoxes())
        ADD_FAILURE() << "message: " << qlm::ToUtf8(box.text);
    const auto unit = std::find_if(elements.begin(), elements.end(), [](const auto& e) { return e->m_nType == 14; });
    ASSERT_NE(unit, elements.end()) << "a tap-off unit was placed";
    EXPECT_EQ((*unit)->m_strRef, L"JTB0630SE");
    ASSERT_NE((*unit)->GetBox(CBoxOwner::kBodySlot), nullptr) << "the unit is drawn";
    EXPECT_LT((*unit)->m_ptPos.Distance(outlet), 400) << "the unit stands on the outlet";
    std::vector<std::wstring> withUnit = Bill(*doc);
    // Its line: the reference as chosen, one of it, and its weight from the
    // sample article table (6.2 kg).
    const auto unitLine = std::find_if(withUnit.begin(), withUnit.end(), [](const std::wstring& row) {
        return row.find(L"|0:JTB0630SE|") != std::wstring::npos;
    });
    ASSERT_NE(unitLine, withUnit.end()) << "the unit has its line in the bill of materials";
    EXPECT_NE(unitLine->find(L"|1:1|"), std::wstring::npos) << qlm::ToUtf8(*unitLine);
    EXPECT_NE(unitLine->find(L"|15:6.200|"), std::wstring::npos) << qlm::ToUtf8(*unitLine);
    EXPECT_EQ(lineOf(withUnit, L"JTA2500ED4203"), pieceLine) << "the other parts keep their article data";
    CHeadlessUser::PressKey(*view, VK_ESCAPE);
    EXPECT_EQ(doc->GetEditMode(), 0);
    EXPECT_EQ(Bill(*doc), withUnit);
    // The refresh again: the unit's designation and price from the article
    // table.
    Command(*doc, CPavinDoc::kRefreshArticlesCommand);
    host.PumpMessages();
    for (const CMessageBoxRequest& box : host.Prompts().MessageBoxes())
        ADD_FAILURE() << "message: " << qlm::ToUtf8(box.text);
    withUnit = Bill(*doc);
    const std::wstring refreshedUnit = lineOf(withUnit, L"JTB0630SE");
    EXPECT_NE(refreshedUnit.find(L"|14:Plug-in tap-off unit 63 A IP55|"), std::wstring::npos)
        << qlm::ToUtf8(refreshedUnit);
    EXPECT_NE(refreshedUnit.find(L"|2:246.00|"), std::wstring::npos) << qlm::ToUtf8(refreshedUnit);
    EXPECT_EQ(lineOf(withUnit, L"JTA2500ED4203"), pieceLine);

    // 4. Undo and redo the unit: the same bills of materials.
    doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, false);
    host.PumpMessages();
    EXPECT_EQ(Bill(*doc), calculated);
    doc->OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, nullptr, false);
    host.PumpMessages();
    EXPECT_EQ(Bill(*doc), withUnit);

    // 6. Saved, closed and opened again: the same bill of materials.
    const std::filesystem::path saved = Artifacts() / "design.run";
    ASSERT_TRUE(doc->OnSaveDocument(qlm::FromUtf8(saved.string())));
    if (CPropDialog* shown = CPropDialog::Get())
        shown->DestroyWindow();
    doc->OnCloseDocument();
    host.PumpMessages();
    doc = dynamic_cast<CPavinDoc*>(app.OpenDocumentFile(qlm::FromUtf8(saved.string())));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Bill(*doc), withUnit);

    // 7. The bill of materials as CSV.
    const std::filesystem::path csv = Artifacts() / "bom.csv";
    std::filesystem::remove(csv);
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(csv.string()));
    Command(*doc, kExportCsvCommand);
    ASSERT_TRUE(std::filesystem::exists(csv));
    EXPECT_GT(std::filesystem::file_size(csv), 2u);

    // The view as a picture (a name outside the document's naming pattern
    // is asked about first; JPEG needs the toolkit's encoder, not here) and
    // the drawing as DXF.
    const std::filesystem::path picture = Artifacts() / "view.bmp";
    std::filesystem::remove(picture);
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(picture.string()));
    host.Prompts().AnswerMessageBox(IDOK);
    Command(*doc, kPictureExport);
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(host.Prompts().PendingAnswers(), 0u);
    const std::filesystem::path drawing = Artifacts() / "drawing.dxf";
    std::filesystem::remove(drawing);
    host.Prompts().AnswerFileDialog(qlm::FromUtf8(drawing.string()));
    Command(*doc, kDrawingExport);
    ASSERT_TRUE(std::filesystem::exists(drawing));
    EXPECT_GT(std::filesystem::file_size(drawing), 100u);

    // 8. A design read from its file and written again is the same file, to
    // the byte, however often it goes round.
    const std::filesystem::path first = Artifacts() / "design-a.run";
    const std::filesystem::path second = Artifacts() / "design-b.run";
    const std::filesystem::path third = Artifacts() / "design-c.run";
    ASSERT_TRUE(doc->OnSaveDocument(qlm::FromUtf8(first.string())));
    const auto resave = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        if (CPropDialog* shown = CPropDialog::Get())
            shown->DestroyWindow();
        doc->OnCloseDocument();
        host.PumpMessages();
        doc = dynamic_cast<CPavinDoc*>(app.OpenDocumentFile(qlm::FromUtf8(from.string())));
        if (!doc)
            return false;
        host.PumpMessages();
        return doc->OnSaveDocument(qlm::FromUtf8(to.string()));
    };
    ASSERT_TRUE(resave(first, second));
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    ASSERT_TRUE(resave(second, third));
    EXPECT_EQ(FileBytes(third), FileBytes(second));
}

} // namespace
