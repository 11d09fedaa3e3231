#include "bom/CGridControl.h"

#include "bomdata/CGridTextCell.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CScreenDC.h"
#include "platform/framework/CStockObjects.h"
#include "platform/core/GdiConstants.h"

#include <algorithm>

namespace {

// The desktop's default font: its text height and average character width.
CSize DesktopFontMetrics()
{
    CScreenDC dc;
    TEXTMETRIC metrics;
    if (dc.HasBackend()) {
        dc.SelectStockObject(SYSTEM_FONT);
        if (dc.GetTextMetrics(&metrics))
            return CSize(metrics.tmAveCharWidth, metrics.tmHeight);
    }
    return CSize(7, 16);
}

} // namespace

CGridControl::CGridControl(int rows, int columns, int fixedRows, int fixedColumns)
    : m_cells(std::max(rows, 0), std::max(columns, 0)), m_nRows(std::max(rows, 0)), m_nCols(std::max(columns, 0))
{
    m_nFixedRows = std::clamp(fixedRows, 0, m_nRows);
    m_nFixedCols = std::clamp(fixedColumns, 0, m_nCols);
    const CSize font = DesktopFontMetrics();
    m_nDefRowHeight = font.cy + 2 * m_nMargin;
    m_nDefColWidth = 2 * (m_nMargin + 6 * font.cx);
    m_rowHeights.assign(static_cast<std::size_t>(m_nRows), static_cast<unsigned>(m_nDefRowHeight));
    m_colWidths.assign(static_cast<std::size_t>(m_nCols), static_cast<unsigned>(m_nDefColWidth));
    LOGFONT grid;
    grid.lfHeight = font.cy;
    grid.SetFaceName(L"System");
    m_pFont = std::make_unique<CFont>();
    m_pFont->CreateFontIndirect(&grid);
    m_sel = CGridRange{m_nFixedRows, m_nFixedCols, m_nFixedRows, m_nFixedCols};
}

CGridControl::~CGridControl()
{
    if (HasWindow())
        DestroyWindow();
}

ATOM CGridControl::RegisterGridControlClass()
{
    CWndClass wndClass;
    wndClass.name = kClassName;
    wndClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndClass.background = LTGRAY_BRUSH;
    return RegisterWindowClass(wndClass);
}

bool CGridControl::AttachToDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !parent->GetDlgItem(static_cast<int>(id)))
        return false;
    if (!parent->SubclassDlgItem(static_cast<int>(id), this))
        return false;
    UpdateScrollRanges();
    return true;
}

void CGridControl::ResizeSizeArray(std::vector<unsigned>& sizes, int count, int fill)
{
    sizes.resize(static_cast<std::size_t>(count), static_cast<unsigned>(fill));
}

void CGridControl::SetRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_nRows)
        return;
    const int old = m_nRows;
    ResizeSizeArray(m_rowHeights, rows, m_nDefRowHeight);
    m_nRows = rows;
    m_nFixedRows = std::min(m_nFixedRows, rows);
    if (rows < old)
        ClampSelection();
    if (HasWindow()) {
        UpdateScrollRanges();
        Invalidate();
    }
    m_cells.SetRowCount(rows);
    for (int r = old; r < rows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            m_cells.SetCell(r, c, std::make_unique<CGridCell>());
}

void CGridControl::SetColCount(int columns)
{
    columns = std::max(columns, 0);
    if (columns == m_nCols)
        return;
    const int old = m_nCols;
    ResizeSizeArray(m_colWidths, columns, m_nDefColWidth);
    m_nCols = columns;
    m_nFixedCols = std::min(m_nFixedCols, columns);
    if (columns < old)
        ClampSelection();
    if (HasWindow()) {
        UpdateScrollRanges();
        Invalidate();
    }
    m_cells.SetColCount(columns);
    for (int c = old; c < columns; ++c)
        for (int r = 0; r < m_nRows; ++r)
            m_cells.SetCell(r, c, std::make_unique<CGridCell>());
}

void CGridControl::RepaintAll()
{
    if (HasWindow())
        Invalidate();
}

void CGridControl::SetCell(int row, int column, const CGridCell* cell, bool repaint)
{
    m_cells.SetCell(row, column, cell ? CGridCell::CopyOf(*cell) : std::make_unique<CGridCell>());
    if (repaint)
        RepaintAll();
}

void CGridControl::SetTextCell(int row, int column, const std::wstring& text, int alignment, bool repaint)
{
    CGridCell* cell = GetCell(row, column);
    if (!cell || cell->GetKind() != CGridCell::kindText) {
        m_cells.SetCell(row, column, std::make_unique<CGridTextCell>());
        cell = GetCell(row, column);
    }
    // Most rewrites of a row bring the text it already shows: only a changed
    // text is copied.
    auto* textCell = static_cast<CGridTextCell*>(cell);
    if (textCell->GetText() != text)
        textCell->SetText(text);
    cell->SetAlignment(alignment);
    if (repaint)
        RepaintAll();
}

void CGridControl::SetBitmapCell(int row, int column, const CGridBitmapDesc& desc, bool repaint)
{
    m_cells.SetCell(row, column, std::make_unique<CGridBitmapCell>(desc));
    if (repaint)
        RepaintAll();
}

bool CGridControl::InsertGridRow(int row)
{
    if (row < m_nFixedRows - 1 || row >= m_nRows)
        return false;
    SetRowCount(m_nRows + 1);
    for (int r = m_nRows - 1; r >= row + 2; --r) {
        for (int c = 0; c < m_nCols; ++c) {
            const CGridCell* above = GetCell(r - 1, c);
            m_cells.SetCell(r, c, above ? CGridCell::CopyOf(*above) : nullptr);
        }
        m_rowHeights[r] = m_rowHeights[r - 1];
    }
    for (int c = 0; c < m_nCols; ++c)
        m_cells.SetCell(row + 1, c, std::make_unique<CGridCell>());
    RepaintAll();
    return true;
}

bool CGridControl::InsertGridCol(int column)
{
    if (column < m_nFixedCols - 1 || column >= m_nCols)
        return false;
    SetColCount(m_nCols + 1);
    for (int c = m_nCols - 1; c >= column + 2; --c) {
        for (int r = 0; r < m_nRows; ++r) {
            const CGridCell* left = GetCell(r, c - 1);
            m_cells.SetCell(r, c, left ? CGridCell::CopyOf(*left) : nullptr);
        }
        m_colWidths[c] = m_colWidths[c - 1];
    }
    for (int r = 0; r < m_nRows; ++r)
        m_cells.SetCell(r, column + 1, std::make_unique<CGridCell>());
    RepaintAll();
    return true;
}

bool CGridControl::DeleteGridRow(int row)
{
    if (row < m_nFixedRows || row >= m_nRows)
        return false;
    // The cells below move up a row as they are; the table keeps the
    // grid's row count until the count change below drops the last place.
    m_cells.RemoveRow(row);
    m_cells.AddRow();
    for (int r = row; r + 1 < m_nRows; ++r)
        m_rowHeights[r] = m_rowHeights[r + 1];
    // The count change clamps the selection to the rows left.
    SetRowCount(m_nRows - 1);
    RepaintAll();
    return true;
}

bool CGridControl::DeleteGridCol(int column)
{
    if (column < m_nFixedCols || column >= m_nCols)
        return false;
    for (int c = column; c + 1 < m_nCols; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            const CGridCell* right = GetCell(r, c + 1);
            m_cells.SetCell(r, c, right ? CGridCell::CopyOf(*right) : nullptr);
        }
        m_colWidths[c] = m_colWidths[c + 1];
    }
    SetColCount(m_nCols - 1);
    RepaintAll();
    return true;
}

void CGridControl::SetSelection(const CGridRange& range, bool repaint)
{
    m_sel = range;
    if (repaint)
        RepaintAll();
}

void CGridControl::ClampSelection()
{
    m_sel.top = std::max(m_sel.top, 0);
    m_sel.left = std::max(m_sel.left, 0);
    m_sel.bottom = std::min(m_sel.bottom, m_nRows - 1);
    m_sel.right = std::min(m_sel.right, m_nCols - 1);
    if (!m_sel.IsValid() || m_sel.IsEmpty())
        m_sel = CGridRange{m_nFixedRows, m_nFixedCols, m_nFixedRows, m_nFixedCols};
}

void CGridControl::InvalidateRange(const CGridRange& range)
{
    if (!HasWindow())
        return;
    const CGridRange visible = GetVisibleRange();
    CGridRange cut{std::max(range.top, visible.top), std::max(range.left, visible.left),
                   std::min(range.bottom, visible.bottom), std::min(range.right, visible.right)};
    if (cut.IsEmpty() || cut.top < 0 || cut.left < 0)
        return;
    const CRect rect = GetRangeRect(cut);
    InvalidateRect(&rect, true);
}

void CGridControl::GetGridLogFont(LOGFONT* font) const
{
    m_pFont->GetLogFont(font);
}

void CGridControl::SetGridFont(const LOGFONT& font)
{
    m_pFont = std::make_unique<CFont>();
    m_pFont->CreateFontIndirect(&font);
}

void CGridControl::SelectGridFont(CDC* dc)
{
    m_pOldFont = dc->SelectObject(m_pFont.get());
    m_clrOldText = dc->SetTextColor(m_clrText);
}

void CGridControl::DeselectGridFont(CDC* dc)
{
    if (m_pOldFont)
        dc->SelectObject(m_pOldFont);
    m_pOldFont = nullptr;
    dc->SetTextColor(m_clrOldText);
}

LRESULT CGridControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_CTLCOLOREDIT) {
        // A child edit shows the selected cell's own colour, else the grid's.
        COLORREF colour = m_clrText;
        if (m_sel.top >= 0 && m_sel.left >= 0 && m_sel.top < m_nRows && m_sel.left < m_nCols) {
            const CGridCell* cell = GetCell(m_sel.top, m_sel.left);
            if (cell && cell->GetKind() == CGridCell::kindText &&
                static_cast<const CGridTextCell*>(cell)->HasTextColor())
                colour = static_cast<const CGridTextCell*>(cell)->GetTextColor();
        }
        if (auto* dc = reinterpret_cast<CDC*>(wParam))
            dc->SetTextColor(colour);
    }
    return result;
}
