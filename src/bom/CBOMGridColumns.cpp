// The columns of the bill-of-materials grid and the layout that one grid
// gives another.

#include "bom/CBOMGrid.h"

#include "bom/CBomSettings.h"
#include "bomdata/CGridTextCell.h"
#include "document/CBomViewLink.h"
#include "platform/base/TextFormat.h"
#include "runs/CRun.h"

#include <algorithm>

int CBOMGrid::InsertColumn(int after, int kind, const std::wstring& title)
{
    return m_pBill->InsertColumn(after, kind, title);
}

void CBOMGrid::ColumnInserted(int c)
{
    InsertGridCol(c - 1);
    for (int i = c + 1; i < GetColumnCount(); ++i)
        if (Columns()[static_cast<std::size_t>(i)].m_bAutoSize)
            AutoSizeColumn(i);
    const CBOMColumn& column = Columns()[static_cast<std::size_t>(c)];
    const int kind = column.m_nKind;
    SetCellText(0, c, column.m_strTitle, 1, false);
    if (Rows()[0].m_bAutoSize)
        AutoSizeRow(0);

    const int last = RowCount() - 1;
    for (int row = 1; row <= last; ++row) {
        const CBOMRow& line = Rows()[static_cast<std::size_t>(row)];
        if (kind == kindPicture) {
            SetPictureCell(row, c);
        } else if (row == last) {
            std::wstring text;
            for (int other = GetColumnCount() - 1; other >= 2; --other)
                if (other != c && Columns()[static_cast<std::size_t>(other)].m_nKind == kind) {
                    text = GetCellString(row, other);
                    break;
                }
            if (kind == kindRef)
                text = line.m_strRef;
            SetCellText(row, c, text, 0, false);
        } else {
            std::wstring text;
            if (kind == kindRef)
                text = line.m_strRef;
            else if (kind == kindQuantity)
                text = qlm::FormatText(L"%d", line.m_nQuantity);
            else if (m_pRun)
                if (const std::wstring* value = m_pRun->GetElementProp(line.m_strRef, CBillOfMaterials::GetKindName(kind)))
                    text = *value;
            SetCellText(row, c, text, 0, false);
        }
        if (line.m_bAutoSize)
            AutoSizeRow(row);
    }
    if (column.m_bAutoSize)
        AutoSizeColumn(c);
    if (HasWindow())
        Invalidate();
}

int CBOMGrid::DeleteColumn(int column)
{
    if (!m_pBill->DeleteColumn(column))
        return 0;
    MarkModified();
    return 1;
}

void CBOMGrid::ColumnErased(int column)
{
    DeleteGridCol(column);
    if (HasWindow())
        Invalidate();
}

void CBOMGrid::UpdateWeightColumn()
{
    bool wanted = false;
    if (CBomSettings::Support() >= 2 && !IsTotalGrid() && m_pRun) {
        const std::wstring* catalog = m_pRun->GetProp(L"Catalog");
        wanted = catalog && (catalog->starts_with(L"JT") || catalog->starts_with(L"JR"));
    }
    int automatic = -1;
    int any = -1;
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
        const CBOMColumn& column = Columns()[static_cast<std::size_t>(c)];
        if (column.m_nKind != kindUnitWeight)
            continue;
        if (any < 0)
            any = c;
        if (column.m_nSheet < 0 && automatic < 0)
            automatic = c;
    }
    if (wanted && any < 0) {
        if (InsertColumn(GetColumnCount() - 1, kindUnitWeight, CBillOfMaterials::GetKindTitle(kindUnitWeight))) {
            Columns().back().m_nSheet = -1;
            Columns().back().m_nCsv = 0;
        }
    } else if (!wanted && automatic >= 0) {
        DeleteColumn(automatic);
    }
}

void CBOMGrid::CopyColumnsFrom(const CBOMGrid& other)
{
    for (int i = 2; i < other.GetColumnCount(); ++i) {
        const CBOMColumn& source = other.Columns()[static_cast<std::size_t>(i)];
        if (source.m_nSheet < 0)
            continue;
        if (!InsertColumn(GetColumnCount() - 1, source.m_nKind, source.m_strTitle))
            continue;
        const int at = GetColumnCount() - 1;
        Columns().back() = source;
        Columns().back().m_nNumber = static_cast<std::uint16_t>(at);
        SetColWidth(at, other.GetColWidth(i));
    }
}

void CBOMGrid::CopyLayout(const CBOMGrid& other)
{
    m_pBill->DeleteColumnsFrom(2);
    m_pBill->SetAutoSize(other.m_pBill->GetAutoSizeRows(), other.m_pBill->GetAutoSizeColumns());
    m_pBill->SetStoredFont(other.GetBill().GetStoredFont());
    SetGridFont(other.GetGridLogFont());
    SetGridTextColor(other.GetGridTextColor());
    CopyColumnsFrom(other);
    const int columns = std::min(GetColumnCount(), other.GetColumnCount());
    for (int row = 0; row < std::min(RowCount(), other.RowCount()); ++row) {
        SetRowHeight(row, other.GetRowHeight(row));
        Rows()[static_cast<std::size_t>(row)].m_bAutoSize = other.Rows()[static_cast<std::size_t>(row)].m_bAutoSize;
        for (int c = 0; c < columns; ++c) {
            const CGridCell* source = other.GetCell(row, c);
            if (!source)
                continue;
            if (!GetCell(row, c))
                SetCellText(row, c, L"", AlignmentAt(row, c), false);
            if (source->GetKind() != CGridCell::kindText)
                continue;
            const auto* text = static_cast<const CGridTextCell*>(source);
            if (text->HasTextColor())
                SetCellTextColor(row, c, text->GetTextColor());
            LOGFONT font;
            if (text->GetLogFont(&font))
                SetCellLogFont(row, c, font);
        }
    }
    UpdateScrollRanges();
}

void CBOMGrid::TakeLayout(const CBillListener& from)
{
    // Every listener of a bill is a grid.
    if (const auto* other = dynamic_cast<const CBOMGrid*>(&from))
        CopyLayout(*other);
}

void CBOMGrid::TakeColumns(const CBOMGrid& other)
{
    m_pBill->DeleteColumnsFrom(2);
    CopyColumnsFrom(other);
    for (int c = 0; c < 2 && c < other.GetColumnCount(); ++c)
        SetColWidth(c, other.GetColWidth(c));
    UpdateScrollRanges();
    if (HasWindow())
        Invalidate();
}

void CBOMGrid::SyncColumns()
{
    if (m_pView)
        m_pView->SyncColumns(*this);
}
