// The columns of the bill-of-materials grid and the layout that one grid
// gives another.

#include "bom/CBOMGrid.h"

#include "bom/CBomGridOwner.h"

int CBOMGrid::InsertColumn(int after, int kind, const std::wstring& title)
{
    return m_pBill->InsertColumn(after, kind, title);
}

void CBOMGrid::ColumnInserted(int c)
{
    // The columns right of the new one have moved by one and are measured at their new places,
    // then the rows, and the new column last. With c = 3 of 6 columns that means 4 and 5, the
    // rows, then 3.
    CountsChanged(false);
    for (int i = c + 1; i < GetColumnCount(); ++i)
        if (Columns()[static_cast<std::size_t>(i)].m_bAutoSize)
            AutoSizeColumn(i);
    for (int row = 0; row < RowCount(); ++row)
        if (Rows()[static_cast<std::size_t>(row)].m_bAutoSize)
            AutoSizeRow(row);
    if (Columns()[static_cast<std::size_t>(c)].m_bAutoSize)
        AutoSizeColumn(c);
    RepaintAll();
}

int CBOMGrid::DeleteColumn(int column)
{
    // The document is marked as modified only when the bill did delete the column; a refusal
    // returns 0 and leaves everything as it was.
    if (!m_pBill->DeleteColumn(column))
        return 0;
    MarkModified();
    return 1;
}

void CBOMGrid::ColumnErased(int /*column*/)
{
    CountsChanged(true);
    RepaintAll();
}

void CBOMGrid::UpdateWeightColumn() { m_pBill->UpdateWeightColumn(); }

void CBOMGrid::CopyLayout(const CBOMGrid& other) { m_pBill->CopyLayout(other.GetBill()); }

void CBOMGrid::TakeColumns(const CBOMGrid& other) { m_pBill->TakeColumns(other.GetBill()); }

void CBOMGrid::SyncColumns()
{
    // The view passes the columns on to its other grids; a grid without a view has none to tell.
    if (m_pView)
        m_pView->SyncColumns(*this);
}
