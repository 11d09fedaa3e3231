#pragma once
// What a bill-of-materials grid asks of the view that owns it: the project
// grid and its totals, the columns given to the other grids, and letting
// the grid go when its bill goes. The bill-of-materials view implements it.

class CBOMGrid;

class CBomGridOwner {
public:
    // The grid of the project's bill; null for none.
    virtual CBOMGrid* GetProjectGrid() = 0;
    // Rebuilds the project's bill from every run's.
    virtual void UpdateTotals(bool details, bool skip) = 0;
    // Gives the grid's column layout to every other grid.
    virtual void SyncColumns(CBOMGrid& from) = 0;
    // The grid's bill is going: the owner lets the grid go (deletes it).
    virtual void ForgetGrid(CBOMGrid* grid) = 0;

protected:
    ~CBomGridOwner() = default;
};
