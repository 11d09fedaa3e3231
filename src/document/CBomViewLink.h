#pragma once
// What the design document asks of its bill-of-materials view (its second
// view): a tab for each run, showing the run's bill, the project's bill and
// pseudo-run of tab 0, and the state of the project totals. The
// bill-of-materials view implements it; it makes and owns the grids that show
// the bills.

#include <string>

class CBillOfMaterials;
class CRun;

class CBomViewLink {
public:
    // The totals state after the totals were rebuilt with details.
    static constexpr int kTotalsWithDetails = 10;

    // Appends a tab showing the run's bill and selects it (`flag` is what
    // the view consults while that tab change runs).
    virtual void AddGrid(CRun& run, const std::wstring& text, int flag) = 0;
    // The run's tab, -1 when it has none; with null, the current tab.
    virtual int FindGrid(const CRun* run) const = 0;
    virtual void RemoveGrid(int tab) = 0;
    virtual void RenameTab(int tab, const std::wstring& text) = 0;
    // Selects a tab without the user-change handling; 0 outside the tabs.
    virtual int SelectTab(int tab) = 0;
    // Rebuilds the project's bill from every run's.
    virtual void UpdateTotals(bool details, bool skip) = 0;
    virtual int GetTotalsState() const = 0;
    virtual void SetTotalsState(int state) = 0;
    // Whether tab 0 shows the project's bill, and the run object that
    // stands for the project.
    virtual bool HasProjectGrid() const = 0;
    virtual CRun* GetProjectRun() = 0;
    // The project's bill (tab 0).
    virtual CBillOfMaterials& GetProjectBill() = 0;
    // Whether the grid of tab 0 exists and is shown on screen.
    virtual bool IsProjectGridShown() const = 0;
    // Gives the column layout of the run's bill to every other bill the
    // view shows.
    virtual void SyncColumns(const CRun& from) = 0;
    // Keeps the tab index of the current run's grid (-1 when it has none).
    virtual void RecordRunTab(int tab) = 0;
    // Shows the run's bill without a tab (a run copied for the document's
    // own use).
    virtual void AttachGrid(CRun& /*run*/) {}
    // Selects the whole row of the run's bill (the project's for null; -1:
    // no row) and, where its grid is shown and the row lies outside its
    // visible rows, scrolls so that the row before it is the first visible
    // one.
    virtual void SelectGridRow(const CRun* /*run*/, int /*row*/) {}
    // Stops the view's drawing (a whole document is read into it), or lets
    // it draw again and repaints it.
    virtual void SetRedraw(bool /*on*/) {}

protected:
    ~CBomViewLink() = default;
};
