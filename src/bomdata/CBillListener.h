#pragma once
// What a bill of materials tells the one view that shows it (the grid
// control): the rows and columns whose cells it wrote, after the change, so
// that the view sizes them to their texts and shows them. The bill knows its
// listener, never the listener's class.

class CBillListener {
public:
    // Before a reference is added to, taken off or replaced in the bill
    // (the totals built from every bill are brought up to date first).
    virtual void BeforeReferenceChange() = 0;
    // Item row `row` was added just before the append row.
    virtual void RowAdded(int row) = 0;
    // Item row `row` was erased; the rows below moved up.
    virtual void RowErased(int row) = 0;
    // The row's reference changed: every cell of it is written again.
    virtual void RowChanged(int row) = 0;
    // Only the row's quantity changed.
    virtual void QuantityChanged(int row) = 0;
    // Column `column` was inserted; the columns after it moved right.
    virtual void ColumnInserted(int column) = 0;
    // Column `column` was deleted; the columns after it moved left.
    virtual void ColumnErased(int column) = 0;
    // Every row is written again (the marks already written).
    virtual void AllRowsChanged() = 0;
    // Whether the rows are shown on screen (where each row written is
    // measured).
    virtual bool IsShown() const = 0;
    // Whether the rows are visible on the screen now.
    virtual bool IsVisible() const { return false; }
    // The bill is going: the listener lets it go (and may go itself); the
    // bill no longer knows it.
    virtual void BillGone() {}
    // The sheet took a look (font, colours, sizes) from a record or from
    // another bill.
    virtual void LookApplied() {}

protected:
    ~CBillListener() = default;
};
