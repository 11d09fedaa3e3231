#pragma once
// The lower pane of a design window: one bill-of-materials grid at a time
// in the form's placeholder (tab 0 the project total, rebuilt from every run
// grid; one tab per run), the total price of the shown tab above it, and the
// sheet tab strip below. Changing tabs makes the tab's run current and, when
// the user changed it, brings the design view back to that run's zoom and
// rotation. The view prints the shown grid over as many pages as it needs.
//
// The view owns the grids that show the runs' bills (one per tab, and those
// of runs copied without a tab) and the pseudo-run of the project with the
// project grid; a grid goes when its tab is removed or its run's bill goes.
// Only one grid window exists: the placeholder (control 1015), which each
// tab change hands to that tab's grid; the other grids keep their state
// without a window.

#include "bom/CBomGridOwner.h"
#include "bom/COngletControl.h"
#include "bom/COngletReorder.h"
#include "document/CBomViewLink.h"
#include "platform/framework/CFormView.h"

#include <memory>
#include <string>
#include <vector>

class CBOMGrid;
class CPavinDoc;
class CRun;

class CBOMView : public CFormView, public CBomViewLink, public CBomGridOwner, public COngletReorder {
public:
    static constexpr UINT kTemplate = 136;
    static constexpr UINT kStripId = 12320;
    static constexpr UINT kGridPlaceholder = 1015;
    static constexpr UINT kTotalPrice = 1007;
    static constexpr UINT kBaseDate = 1293;
    static constexpr UINT kBaseMoney = 1294;
    static constexpr UINT kPackagingNote = 1155;
    static constexpr UINT kNotCalculatedNote = 1481;
    static constexpr UINT kZoomAllCommand = 32785;
    static constexpr UINT kRefreshCommand = 32788;
    // Print margins in millimetres.
    static constexpr int kMarginLeft = 10;
    static constexpr int kMarginRight = 10;
    static constexpr int kMarginTop = 20;
    static constexpr int kMarginBottom = 20;

    CBOMView();
    ~CBOMView() override;

    // --- what the document asks ---
    void AddGrid(CRun& run, const std::wstring& text, int flag) override;
    int FindGrid(const CRun* run) const override;
    void RemoveGrid(int tab) override;
    void RenameTab(int tab, const std::wstring& text) override;
    int SelectTab(int tab) override;
    void UpdateTotals(bool details, bool skip) override;
    int GetTotalsState() const override { return m_nDetail; }
    void SetTotalsState(int state) override { m_nDetail = state; }
    bool HasProjectGrid() const override { return !m_grids.empty(); }
    CRun* GetProjectRun() override { return m_pTotalRun.get(); }
    CBillOfMaterials& GetProjectBill() override;
    bool IsProjectGridShown() const override;
    void SyncColumns(const CRun& from) override;
    void RecordRunTab(int tab) override { m_nRunTab = tab; }
    void AttachGrid(CRun& run) override;
    void SelectGridRow(const CRun* run, int row) override;
    void SetRedraw(bool on) override;

    // --- the grids ---
    // The grid of tab 0.
    CBOMGrid* GetProjectGrid() override;
    // The grid that shows the run's bill, with or without a tab; null when
    // none does.
    CBOMGrid* GetRunGrid(const CRun& run) const;
    // Gives the grid's column layout to every other grid of the view.
    void SyncColumns(CBOMGrid& from) override;
    // The grid's bill is going: the view lets the grid go (and its tab).
    void ForgetGrid(CBOMGrid* grid) override;

    // --- the tabs ---
    void MoveTab(int from, int to) override;
    int GetTabCount() const { return static_cast<int>(m_grids.size()); }
    CBOMGrid* GetGrid(int tab) const;
    COngletControl& GetStrip() { return m_strip; }
    int GetRunTab() const { return m_nRunTab; }
    // The grid OnDraw shows: the project grid on tab 0, else the current
    // run's.
    CBOMGrid* GetShownGrid() const;
    // Rewrites the shown grid's marks and cells (command 32788).
    void OnRefresh();

    // --- printing ---
    int GetPagesDown() const { return m_nPagesDown; }
    int GetPagesAcross() const { return m_nPagesAcross; }
    // Pages down a length of the grid in screen pixels, for a printable
    // length of the page in millimetres (at least one page).
    static int PagesFor(int pixels, double scale, double mmPerPixel, int printableMm);
    // The column band (x) and row band (y) of a page: pages run down first.
    static CPoint PageCell(int page, int pagesDown);
    void OnInitialUpdate() override;

protected:
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDraw(CDC* dc) override;
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;

private:
    CPavinDoc* Doc() const;
    // A new grid of this view showing the run's bill.
    std::unique_ptr<CBOMGrid> MakeGrid(CRun& run);
    // Takes the tab's grid out (the tab stays).
    std::unique_ptr<CBOMGrid> TakeGrid(int tab);
    // The strip's marked tab follows the removal of that tab.
    void KeepMarkAfterRemoving(int tab);
    void OnTabChanging(NMHDR* header, LRESULT* result);
    void OnTabChanged(NMHDR* header, LRESULT* result);
    // Selects the selected element's row in the grid, or no row.
    void SyncSelection(CBOMGrid& grid, int tab);
    void RestoreDesignView(CBOMGrid& grid);
    bool AllRunsCalculated() const;
    void ShowItem(UINT id, bool show);
    void AccumulateRow(CRun& run, int row, const CBOMGrid& grid);
    void DeriveTotals(bool allCalculated);
    void ShowPriceHeader();
    void PrintPart(CDC* dc, CPrintInfo* info);
    void PrintFrame(CDC* dc, CPrintInfo* info);

    // The grids of the tabs, in tab order; the grids of runs the document
    // copied for its own use (no tab).
    std::vector<std::unique_ptr<CBOMGrid>> m_grids;
    std::vector<std::unique_ptr<CBOMGrid>> m_attached;
    COngletControl m_strip;
    std::unique_ptr<CRun> m_pTotalRun;
    int m_nDetail = 0;
    int m_nUserChange = 1;
    int m_nRunTab = -1;
    std::unique_ptr<CFont> m_pStripFont;

    // Printing: millimetres per screen pixel, the page in screen pixels.
    double m_fMmPerPixel = 0.25;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nPagesDown = 1;
    int m_nPagesAcross = 1;
    int m_nCurPage = 1;
};
