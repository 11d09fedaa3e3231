#pragma once
// What the design document asks of its bill-of-materials view (its second
// view): the tabs of the run grids, the project grid and pseudo-run of tab 0,
// and the state of the project totals. The bill-of-materials view implements
// it.

#include <string>

class CBillOfMaterials;
class CBOMGrid;
class CRun;

class CBomViewLink {
public:
    // The totals state after the totals were rebuilt with details.
    static constexpr int kTotalsWithDetails = 10;

    // Appends a tab for the grid and selects it (`flag` is what the view
    // consults while that tab change runs).
    virtual void AddGrid(CBOMGrid* grid, const std::wstring& text, int flag) = 0;
    // The grid's tab, -1 when it has none; with null, the current tab.
    virtual int FindGrid(const CBOMGrid* grid) const = 0;
    virtual void RemoveGrid(int tab) = 0;
    virtual void RenameTab(int tab, const std::wstring& text) = 0;
    // Selects a tab without the user-change handling; 0 outside the tabs.
    virtual int SelectTab(int tab) = 0;
    // Rebuilds the project grid from every run grid.
    virtual void UpdateTotals(bool details, bool skip) = 0;
    virtual int GetTotalsState() const = 0;
    virtual void SetTotalsState(int state) = 0;
    // The grid of tab 0 and the run object that stands for the project.
    virtual CBOMGrid* GetProjectGrid() = 0;
    virtual CRun* GetProjectRun() = 0;
    // The bill the project grid shows.
    virtual CBillOfMaterials& GetProjectBill() = 0;
    // Whether the grid of tab 0 exists and is shown on screen.
    virtual bool IsProjectGridShown() const = 0;
    // Gives the grid's column layout to every other grid of the view.
    virtual void SyncColumns(CBOMGrid& from) = 0;
    // Keeps the tab index of the current run's grid (-1 when it has none).
    virtual void RecordRunTab(int tab) = 0;
    // Gives the grid this view without a tab (a run copied for the
    // document's own use).
    virtual void AttachGrid(CBOMGrid* /*grid*/) {}
    // The grid is being deleted (with its run): the view lets it go without
    // touching it.
    virtual void ForgetGrid(CBOMGrid* /*grid*/) {}
    // Selects the whole row of the grid (-1: no row) and, where the grid is
    // shown and the row lies outside its visible rows, scrolls so that the
    // row before it is the first visible one.
    virtual void SelectGridRow(CBOMGrid& /*grid*/, int /*row*/) {}
    // Stops the view's drawing (a whole document is read into it), or lets
    // it draw again and repaints it.
    virtual void SetRedraw(bool /*on*/) {}

protected:
    ~CBomViewLink() = default;
};
