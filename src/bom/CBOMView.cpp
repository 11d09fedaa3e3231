/*
 * Keeps one grid for each tab and passes the single placeholder window between them as tabs
 * change. m_grids and the strip share one numbering, with the project's grid at 0, so a change to
 * one has to be matched in the other. A tab change has two halves: OnTabChanging stores the design
 * view's zoom and angles in the bill of the grid being left, then OnTabChanged hands over the
 * window, makes the tab's run current and can bring back its stored view. Grids without a tab wait
 * in m_attached, where AddGrid looks before making a new one.
 */
#include "bom/CBOMView.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "bom/CBOMGrid.h"
#include "bomdata/CBomSettings.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/Messages.h"
#include "platform/framework/SystemSettings.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include <algorithm>

namespace {

constexpr UINT kProjectText = 30043;
constexpr UINT kPrintCommands[] = {57607, 32860};
constexpr UINT kPreviewCommands[] = {57609, 32864};

} // namespace

// The project's grid is made here, and RemoveGrid and ForgetGrid both refuse tab 0, so m_grids has
// a first element until the destructor clears it. AddGrid and GetShownGrid call front() untested
// on the strength of this.
CBOMView::CBOMView() : CFormView(kTemplate), m_pTotalRun(std::make_unique<CRun>())
{
    const std::wstring project = AfxLoadString(kProjectText);
    m_grids.push_back(MakeGrid(*m_pTotalRun));
    CBOMGrid& total = *m_grids.front();
    total.SetTotalGrid(true);
    m_strip.AddTab(project);
    m_pTotalRun->SetProp(L"Name", project);
    total.SetName(project);

    MapNotify(COngletControl::codeChanging, kStripId, &CBOMView::OnTabChanging);
    MapNotify(COngletControl::codeChanged, kStripId, &CBOMView::OnTabChanged);
    for (UINT id : kPrintCommands)
        MapCommand(id, [this] { OnFilePrint(); });
    for (UINT id : kPreviewCommands)
        MapCommand(id, [this] { OnFilePrintPreview(); });
    MapCommand(kRefreshCommand, &CBOMView::OnRefresh);
    MapUpdate(kRefreshCommand, [](CCmdUI* ui) { ui->Enable(true); });
}

CBOMView::~CBOMView()
{
    // The grids go before the project's run: they let their bills go.
    for (auto& grid : m_grids)
        grid->SetView(nullptr);
    for (auto& grid : m_attached)
        grid->SetView(nullptr);
    // Members are destroyed in reverse order of declaration, so m_pTotalRun would go before both
    // grid lists. Clearing them here keeps the project's grid from outliving the bill it shows.
    m_grids.clear();
    m_attached.clear();
}

std::unique_ptr<CBOMGrid> CBOMView::MakeGrid(CRun& run)
{
    auto grid = std::make_unique<CBOMGrid>(run.GetBill());
    grid->SetView(this);
    return grid;
}

CPavinDoc* CBOMView::Doc() const { return dynamic_cast<CPavinDoc*>(GetDocument()); }

CBillOfMaterials& CBOMView::GetProjectBill() { return m_pTotalRun->GetBill(); }

CBOMGrid* CBOMView::GetProjectGrid() { return m_grids.empty() ? nullptr : m_grids.front().get(); }

// Having the project tab chosen is not enough: OnTabChanged hides the grid's window while a run is
// still uncalculated, and this then returns false.
bool CBOMView::IsProjectGridShown() const
{
    const CBOMGrid* grid = m_grids.empty() ? nullptr : m_grids.front().get();
    return grid && grid->HasWindow() && grid->IsWindowVisible();
}

// An index out of range gives null, so callers can pass the strip's current selection straight in,
// even when it is -1.
CBOMGrid* CBOMView::GetGrid(int tab) const
{
    return tab >= 0 && tab < GetTabCount() ? m_grids[static_cast<std::size_t>(tab)].get() : nullptr;
}

CBOMGrid* CBOMView::GetRunGrid(const CRun& run) const
{
    for (const auto* grids : {&m_grids, &m_attached})
        for (const auto& grid : *grids)
            if (grid->GetRun() == &run)
                return grid.get();
    return nullptr;
}

int CBOMView::OnCreate()
{
    CFormView::OnCreate();
    // The size is provisional; OnSize puts the strip at the bottom edge.
    m_strip.Create(WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, CRect(0, 0, 100, 25), this, kStripId, 0);
    return 0;
}

void CBOMView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    LOGFONT description;
    description.lfHeight = -11;
    description.lfWeight = 400;
    m_pStripFont = std::make_unique<CFont>();
    m_pStripFont->CreateFontIndirect(&description);
    const std::unique_ptr<CFont> languageFont = theLanguageUi.m_bActive ? MakeLanguageFont() : nullptr;
    m_strip.SetFont(languageFont ? languageFont.get() : m_pStripFont.get(), false);
    m_strip.SetBrushes(std::make_unique<CBrush>(GetSysColor(COLOR_BTNFACE)),
                       std::make_unique<CBrush>(GetSysColor(COLOR_BTNFACE)));
    m_strip.SetTextColors(GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNTEXT));
    if (CBomSettings::Split() != 1)
        SetDlgItemText(kNotCalculatedNote, L"");
    // The price basis keeps the form's own font under the language's: a copy,
    // since the form lets its font go when it takes the language's.
    const CFont* formFont = GetFont();
    const std::unique_ptr<CFont> own =
        formFont && formFont->IsCreated() ? CFont::FromDescription(formFont->GetDescription()) : nullptr;
    ApplyLanguageFont(this);
    for (UINT id : {kBaseDate, kBaseMoney})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)); item && own)
            item->SetFont(own.get(), false);
    // The project grid is shown until a run's tab is chosen. A document read
    // from its file chose its tab before its runs had their catalogues, and
    // its grids came back without their automatic columns: the shown one
    // gets its own now, the others when their tabs are chosen.
    CBOMGrid* shown = GetGrid(m_strip.GetCurSel());
    if (!shown)
        return;
    if (!shown->HasWindow() && shown->AttachToDlgItem(kGridPlaceholder, this)) {
        shown->NumberItems(0);
        CRect client;
        GetClientRect(&client);
        // Taking over the placeholder does not change the view's own size, so no size message
        // follows to lay out the grid. OnSize is called by hand for that.
        OnSize(0, client.Width(), client.Height());
    }
    shown->UpdateWeightColumn();
}

void CBOMView::OnSize(UINT type, int cx, int cy)
{
    const int stripHeight = m_strip.GetStripHeight();
    CBOMGrid* grid = GetGrid(m_strip.GetCurSel());
    if (grid && grid->HasWindow()) {
        int y = 0;
        if (CWnd* price = GetDlgItem(static_cast<int>(kTotalPrice))) {
            CRect rect;
            price->GetWindowRect(&rect);
            ScreenToClient(&rect);
            // Bottom plus top repeats the gap above the price control below it: a control from 4
            // to 24 puts the grid at 28, again 4 pixels away.
            y = rect.bottom + rect.top;
        }
        // With cy 300, a strip of 20 and y 28 the grid is 250 high and ends at 278, just where the
        // strip's window starts. A pane too low for both gives height 0, not a negative one.
        grid->MoveWindow(0, y, cx, std::max(0, cy - stripHeight - y - 2));
    }
    if (m_strip.HasWindow())
        m_strip.MoveWindow(0, cy - stripHeight - 2, cx, stripHeight + 2);
    CFormView::OnSize(type, cx, cy);
}

void CBOMView::AddGrid(CRun& run, const std::wstring& text, int flag)
{
    // A bill is shown by one grid: a run has one tab at most.
    if (FindGrid(&run) >= 0)
        return;
    std::unique_ptr<CBOMGrid> made;
    const auto attached =
        std::find_if(m_attached.begin(), m_attached.end(), [&run](const auto& grid) { return grid->GetRun() == &run; });
    if (attached != m_attached.end()) {
        // A run copied without a tab already has a grid. It is moved over rather than made anew,
        // which keeps its state and leaves the bill with one grid.
        made = std::move(*attached);
        m_attached.erase(attached);
    } else {
        made = MakeGrid(run);
    }
    CBOMGrid* grid = made.get();
    // The strip and m_grids both grow before SelectTab: it checks the index against m_grids, and
    // OnTabChanged looks the grid up there.
    m_strip.AddTab(text);
    m_grids.push_back(std::move(made));
    // OnTabChanged reads this when the run becomes current: with a flag of 0 the property window
    // is not notified. It goes back to 1 after the selection, for later changes.
    m_nUserChange = flag;
    const int tab = GetTabCount() - 1;
    SelectTab(tab);
    m_nUserChange = 1;
    // Tab 1 is the first run. It lends the project's run its document, without which
    // ShowPriceHeader shows no price, and gives the project's grid its column layout. Later runs
    // leave both alone.
    if (tab == 1) {
        m_pTotalRun->SetDocument(run.GetDocument());
        m_grids.front()->CopyLayout(*grid);
    }
    grid->NumberItems(1);
}

void CBOMView::AttachGrid(CRun& run)
{
    if (GetRunGrid(run))
        return;
    m_attached.push_back(MakeGrid(run));
}

// The grid is destroyed when this returns, so the caller must not use the pointer afterwards. A
// pointer found in neither list is ignored.
void CBOMView::ForgetGrid(CBOMGrid* grid)
{
    const auto attached =
        std::find_if(m_attached.begin(), m_attached.end(), [grid](const auto& own) { return own.get() == grid; });
    if (attached != m_attached.end()) {
        std::unique_ptr<CBOMGrid> gone = std::move(*attached);
        m_attached.erase(attached);
        gone->SetView(nullptr);
        return;
    }
    const auto found =
        std::find_if(m_grids.begin(), m_grids.end(), [grid](const auto& own) { return own.get() == grid; });
    if (found == m_grids.end())
        return;
    // The project's grid stays: its bill is the view's own and goes with it.
    const int tab = static_cast<int>(found - m_grids.begin());
    if (tab == 0)
        return;
    std::unique_ptr<CBOMGrid> gone = TakeGrid(tab);
    m_grids.erase(m_grids.begin() + tab);
    m_strip.RemoveTab(tab);
    KeepMarkAfterRemoving(tab);
}

// For a mark on tab 3, removing tab 1 moves it to 2, removing tab 3 clears it to -1 and removing
// tab 5 leaves it. A mark of -1 stays, since removed tabs are above 0.
void CBOMView::KeepMarkAfterRemoving(int tab)
{
    const int marked = m_strip.GetMarkedTab();
    if (marked == tab)
        m_strip.SetMarkedTab(-1);
    else if (marked > tab)
        m_strip.SetMarkedTab(marked - 1);
}

std::unique_ptr<CBOMGrid> CBOMView::TakeGrid(int tab)
{
    // The slot in m_grids is left null; both callers erase it themselves.
    std::unique_ptr<CBOMGrid> taken = std::move(m_grids[static_cast<std::size_t>(tab)]);
    taken->SetView(nullptr);
    return taken;
}

// A null run asks for the current tab. Grids in m_attached are not searched, so a run that has one
// but no tab gives -1, and AddGrid can go on to give it a tab.
int CBOMView::FindGrid(const CRun* run) const
{
    if (!run)
        return m_strip.GetCurSel();
    const auto found =
        std::find_if(m_grids.begin(), m_grids.end(), [run](const auto& grid) { return grid->GetRun() == run; });
    return found == m_grids.end() ? -1 : static_cast<int>(found - m_grids.begin());
}

void CBOMView::RemoveGrid(int tab)
{
    if (tab <= 0 || tab >= GetTabCount())
        return;
    // The removed grid stays alive in this local until the end, so the next grid takes the
    // placeholder over while its former holder still exists.
    std::unique_ptr<CBOMGrid> removed = TakeGrid(tab);
    const bool shown = removed->HasWindow();
    m_strip.RemoveTab(tab);
    m_grids.erase(m_grids.begin() + tab);
    // The placeholder window stays with the view: the grid of the tab that
    // is current now takes it over from the removed grid.
    if (shown) {
        CBOMGrid* next = GetGrid(m_strip.GetCurSel());
        if (next && next->AttachToDlgItem(kGridPlaceholder, this)) {
            next->NumberItems(0);
            CRect client;
            GetClientRect(&client);
            OnSize(0, client.Width(), client.Height());
        }
    }
    KeepMarkAfterRemoving(tab);
}

void CBOMView::RenameTab(int tab, const std::wstring& text)
{
    if (tab < 0 || tab >= GetTabCount())
        return;
    m_strip.SetTabText(tab, text);
    m_grids[static_cast<std::size_t>(tab)]->SetName(text);
}

int CBOMView::SelectTab(int tab)
{
    if (tab < 0 || tab >= GetTabCount())
        return 0;
    m_strip.SetCurSel(tab, 0);
    return 1;
}

void CBOMView::SyncColumns(CBOMGrid& from)
{
    // Grids in m_attached do not take the columns, though one of them can be the source.
    for (int tab = GetTabCount() - 1; tab >= 0; --tab) {
        CBOMGrid* grid = m_grids[static_cast<std::size_t>(tab)].get();
        if (grid != &from)
            grid->TakeColumns(from);
    }
}

void CBOMView::SyncColumns(const CRun& from)
{
    if (CBOMGrid* grid = GetRunGrid(from))
        SyncColumns(*grid);
}

void CBOMView::MoveTab(int from, int to)
{
    // Tab 0 can neither move nor be pushed aside, so the project's grid keeps its index.
    if (from <= 0 || to <= 0 || from >= GetTabCount() || to >= GetTabCount() || from == to)
        return;
    std::unique_ptr<CBOMGrid> moved = std::move(m_grids[static_cast<std::size_t>(from)]);
    m_grids.erase(m_grids.begin() + from);
    // The target counts places after the removal. Moving 1 to 3 in P A B C D gives P B C A D, with
    // A at index 3.
    m_grids.insert(m_grids.begin() + to, std::move(moved));
    if (CPavinDoc* doc = Doc()) {
        // The document's runs do not count the project tab, so tab 1 is run 0.
        doc->MoveRun(from - 1, to - 1);
        // The new order is the document's: it is saved, or asked about on close.
        doc->SetModifiedFlag(true);
    }
}

// Off tab 0 the document's current run decides, even if the strip is on another tab. The strip's
// tab is the fallback when there is no current run or it has no grid.
CBOMGrid* CBOMView::GetShownGrid() const
{
    if (m_strip.GetCurSel() == 0)
        return m_grids.front().get();
    const CPavinDoc* doc = Doc();
    const CRun* run = doc ? doc->GetCurrentRun() : nullptr;
    CBOMGrid* shown = run ? GetRunGrid(*run) : nullptr;
    return shown ? shown : GetGrid(m_strip.GetCurSel());
}

void CBOMView::OnRefresh()
{
    if (CBOMGrid* grid = GetGrid(m_strip.GetCurSel()))
        grid->NumberItems(1);
    Invalidate();
}

void CBOMView::ShowItem(UINT id, bool show)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The count starts after the project tab, so a view without runs gives true.
bool CBOMView::AllRunsCalculated() const
{
    for (int tab = 1; tab < GetTabCount(); ++tab) {
        const CRun* run = m_grids[static_cast<std::size_t>(tab)]->GetRun();
        if (run && run->m_nState == 0)
            return false;
    }
    return true;
}

void CBOMView::OnTabChanging(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* record = reinterpret_cast<const COngletNotify*>(header);
    CPavinDoc* doc = Doc();
    CBOMGrid* leaving = GetGrid(m_strip.GetCurSel());
    // The strip still reports the old tab here. A change made by code stores nothing, which leaves
    // the framing of the user's last visit in place.
    if (!record->userFlag || !doc || !leaving)
        return;
    const CPoint centre = doc->GetViewCentre();
    const CSize extent = doc->GetViewExtent();
    // The right edge is built from the left one, so the width survives the halving: centre 500 and
    // extent 201 give 400 to 601.
    const int left = centre.x - extent.cx / 2;
    const int top = centre.y - extent.cy / 2;
    leaving->GetBill().Framing().m_rcZoom = CRect(left, top, left + extent.cx, top + extent.cy);
    const auto& angles = doc->GetScene().GetAngles();
    leaving->GetBill().Framing().m_nRotation = {angles[0], angles[1], angles[2]};
}

void CBOMView::OnTabChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* record = reinterpret_cast<const COngletNotify*>(header);
    const int tab = m_strip.GetCurSel();
    CBOMGrid* grid = GetGrid(tab);
    if (!grid)
        return;
    if (tab == 0 && m_nDetail == 0)
        UpdateTotals(false, false);
    ShowItem(kPackagingNote, tab == 0 && m_nDetail == kTotalsWithDetails);
    // The grids share one window, so it is hidden before the hand-over and has to be shown again
    // below, even for a grid that already held it.
    for (const auto& other : m_grids)
        if (other->HasWindow())
            other->ShowWindow(SW_HIDE);
    if (!grid->HasWindow())
        grid->AttachToDlgItem(kGridPlaceholder, this);
    grid->UpdateWeightColumn();
    // Totals over uncalculated runs would be incomplete, so the note takes the project grid's
    // place. Run tabs are not hidden this way.
    const bool hidden = tab == 0 && !AllRunsCalculated();
    if (grid->HasWindow())
        grid->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    ShowItem(kNotCalculatedNote, hidden);
    SyncSelection(*grid, tab);
    grid->NumberItems(0);
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    Invalidate();

    CPavinDoc* doc = Doc();
    if (!doc)
        return;
    CRun* run = grid->GetRun();
    doc->SetSingleRunDisplay(tab > 0 && run && run->m_nFlags != 0);
    if (tab > 0 && run && run != doc->GetCurrentRun()) {
        doc->SetCurrentRun(run);
        if (m_nUserChange)
            run->NotifyPropWindow(run->m_nFlags != 0 ? 1025 : 1026);
    }
    // With the project and a single run there is no second run to switch from, so the design view
    // is left as it is.
    if (GetTabCount() > 2 && record->userFlag)
        RestoreDesignView(*grid);
    doc->RebuildRuns();
    doc->UpdateAllViews(nullptr);
    // The design view ends up active, not this pane, so commands and keys go to it after a tab
    // change.
    if (CFrameWnd* frame = GetParentFrame())
        if (auto* design = dynamic_cast<CView*>(doc->GetView(0)))
            frame->SetActiveView(design, true);
}

// The document is used untested: OnTabChanged has already returned if there is none.
void CBOMView::RestoreDesignView(CBOMGrid& grid)
{
    CPavinDoc* doc = Doc();
    const CBillFraming& framing = grid.GetBill().Framing();
    doc->GetScene().SetRotation(framing.m_nRotation[0], framing.m_nRotation[1], framing.m_nRotation[2], false, false);
    auto* design = dynamic_cast<CDesignViewLink*>(doc->GetView(0));
    if (design)
        design->SetViewPreset(-1);
    // An empty rectangle means no zoom was stored for this bill, so the whole drawing is asked for
    // instead. The command is posted, not sent, and so runs after this tab change has finished.
    if (framing.m_rcZoom.IsRectEmpty()) {
        if (auto* view = dynamic_cast<CView*>(doc->GetView(0)))
            view->UpdateWindow();
        CWinApp* app = AfxGetApp();
        auto* main = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
        CFrameWnd* active = main ? main->GetActiveFrame() : nullptr;
        if (!active)
            active = GetParentFrame();
        CWnd* target = active ? active : GetTopLevelParent();
        if (target)
            target->PostMessage(WM_COMMAND, kZoomAllCommand, 0);
    } else if (design) {
        design->ZoomToRect(framing.m_rcZoom);
    }
}

void CBOMView::SyncSelection(CBOMGrid& grid, int tab)
{
    const CDev* element = CDevSelection::Element();
    const CRun* run = element ? element->m_pRun : nullptr;
    // SyncBomSelection is tried just when the selected element belongs to this grid's run or the
    // project tab is shown. Otherwise, or if it fails, no row is selected and the grid scrolls to
    // the top.
    if (run && (grid.GetRun() == run || tab == 0) && CDev::SyncBomSelection(1))
        return;
    grid.SetSelection(CGridRange{-1, 1, -1, grid.GetColumnCount()}, true);
    if (grid.HasWindow())
        grid.PostMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
}

// A null run means the project's grid, and a negative row clears the selection.
void CBOMView::SelectGridRow(const CRun* run, int row)
{
    CBOMGrid* shown = run ? GetRunGrid(*run) : GetProjectGrid();
    if (!shown)
        return;
    CBOMGrid& grid = *shown;
    grid.SetSelection(row < 0 ? CGridRange{-1, 0, -1, grid.GetColCount() - 1}
                              : CGridRange{row, 0, row, grid.GetColCount() - 1},
                      true);
    // The position leaves out the fixed rows and stops one row short, so the row above stays in
    // sight: row 10 under one fixed row scrolls to 8.
    if (row >= 0 && grid.HasWindow() && !grid.IsCellVisible(row, grid.GetFixedColCount()))
        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, std::max(row - 1 - grid.GetFixedRowCount(), 0)), 0);
}

void CBOMView::SetRedraw(bool on)
{
    SendMessage(WM_SETREDRAW, on ? 1 : 0);
    // WM_SETREDRAW does not repaint what was missed while drawing was off.
    if (on)
        Invalidate();
}

void CBOMView::OnDraw(CDC* dc)
{
    if (dc->IsPrinting()) {
        PrintPart(dc, nullptr);
        return;
    }
    // The grid's own window paints the cells, so on screen just the price controls need work.
    ShowPriceHeader();
}

void CBOMView::ShowPriceHeader()
{
    std::wstring price, date, money;
    const CPavinDoc* doc = Doc();
    const CBOMGrid* grid = GetShownGrid();
    const CRun* run = grid ? grid->GetRun() : nullptr;
    if (m_nDetail != 0 && doc && run && run->GetDocument()) {
        if (const CPriceLine* line = doc->GetPriceLine(m_strip.GetCurSel())) {
            price = qlm::FormatText(L"%.2f", line->m_dSaleCoef);
            if (const std::wstring* value = doc->GetDocProp(L"BaseDate"))
                date = *value;
            if (const std::wstring* value = doc->GetDocProp(L"BaseMoney"))
                money = *value;
        }
    }
    // This runs from OnDraw, and setting a text repaints its control, so unchanged texts are left
    // alone. Texts not filled in above clear their controls.
    for (const auto& [id, text] : {std::pair{kTotalPrice, price}, std::pair{kBaseDate, date}, std::pair{kBaseMoney, money}})
        if (GetDlgItem(static_cast<int>(id)) && GetDlgItemText(static_cast<int>(id)) != text)
            SetDlgItemText(static_cast<int>(id), text);
}
