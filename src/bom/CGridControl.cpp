/*
 * Ties a grid window to the sheet it shows: the changes made here go to the sheet first, and then
 * the selection, scroll ranges and picture follow. Changes of the row or column count all end in
 * CountsChanged, which clamps the selection after a shrink and touches the window only if one is
 * attached. The sheet may therefore be filled before AttachToDlgItem, which computes the scroll
 * ranges itself. The font object is a cache made from the sheet's description, lent to a context
 * between SelectGridFont and DeselectGridFont.
 */
#include "bom/CGridControl.h"

#include "bomdata/CGridTextCell.h"

#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"

#include <algorithm>

// m_pSheet is read from m_ownSheet, which works because m_ownSheet is declared first and so is
// initialised first.
CGridControl::CGridControl(int rows, int columns, int fixedRows, int fixedColumns)
    : m_ownSheet(std::make_unique<CGridSheet>(CGridSheet::ForSystemFont(rows, columns, fixedRows, fixedColumns))),
      m_pSheet(m_ownSheet.get())
{
    m_sel = CGridRange{GetFixedRowCount(), GetFixedColCount(), GetFixedRowCount(), GetFixedColCount()};
}

// The sheet is only pointed to, so it must outlive the grid; m_ownSheet stays null.
CGridControl::CGridControl(CGridSheet& sheet) : m_pSheet(&sheet)
{
    m_sel = CGridRange{GetFixedRowCount(), GetFixedColCount(), GetFixedRowCount(), GetFixedColCount()};
}

CGridControl::~CGridControl()
{
    // The window goes while the members still exist, since messages sent during its destruction
    // still reach this class's handlers.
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

void CGridControl::SetRowCount(int rows)
{
    const int old = GetRowCount();
    // A negative count is compared as 0, so asking an empty grid for -3 rows changes nothing.
    if (std::max(rows, 0) == old)
        return;
    m_pSheet->SetRowCount(rows);
    CountsChanged(rows < old);
}

void CGridControl::SetColCount(int columns)
{
    const int old = GetColCount();
    if (std::max(columns, 0) == old)
        return;
    m_pSheet->SetColCount(columns);
    CountsChanged(columns < old);
}

void CGridControl::CountsChanged(bool shrunk)
{
    if (shrunk)
        ClampSelection();
    if (HasWindow()) {
        UpdateScrollRanges();
        Invalidate();
    }
}

void CGridControl::RepaintAll()
{
    if (HasWindow())
        Invalidate();
}

void CGridControl::SetCell(int row, int column, const CGridCell* cell, bool repaint)
{
    m_pSheet->SetCell(row, column, cell ? CGridCell::CopyOf(*cell) : nullptr);
    if (repaint)
        RepaintAll();
}

void CGridControl::SetTextCell(int row, int column, const std::wstring& text, int alignment, bool repaint)
{
    m_pSheet->SetTextCell(row, column, text, alignment);
    if (repaint)
        RepaintAll();
}

void CGridControl::SetBitmapCell(int row, int column, const CGridBitmapDesc& desc, bool repaint)
{
    m_pSheet->SetCell(row, column, std::make_unique<CGridBitmapCell>(desc));
    if (repaint)
        RepaintAll();
}

bool CGridControl::InsertGridRow(int row)
{
    if (!m_pSheet->InsertRowAfter(row))
        return false;
    // The selection keeps its indices, so a row inserted above it leaves it covering different
    // content.
    CountsChanged(false);
    return true;
}

bool CGridControl::InsertGridCol(int column)
{
    if (!m_pSheet->InsertColAfter(column))
        return false;
    CountsChanged(false);
    return true;
}

bool CGridControl::DeleteGridRow(int row)
{
    if (!m_pSheet->DeleteRow(row))
        return false;
    CountsChanged(true);
    return true;
}

bool CGridControl::DeleteGridCol(int column)
{
    if (!m_pSheet->DeleteCol(column))
        return false;
    CountsChanged(true);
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
    m_sel.bottom = std::min(m_sel.bottom, GetRowCount() - 1);
    m_sel.right = std::min(m_sel.right, GetColCount() - 1);
    // If rows 8 to 9 are selected and 5 rows remain, bottom becomes 4, above top, and the
    // selection falls back to the first cell beyond the headers.
    if (!m_sel.IsValid() || m_sel.IsEmpty())
        m_sel = CGridRange{GetFixedRowCount(), GetFixedColCount(), GetFixedRowCount(), GetFixedColCount()};
}

void CGridControl::InvalidateRange(const CGridRange& range)
{
    if (!HasWindow())
        return;
    const CGridRange visible = GetVisibleRange();
    // Cutting to the visible range matters because GetRangeRect places rows and columns scrolled
    // out of view at the edge of the headers. Header cells lie outside that range and are not
    // repainted by this call.
    CGridRange cut{std::max(range.top, visible.top), std::max(range.left, visible.left),
                   std::min(range.bottom, visible.bottom), std::min(range.right, visible.right)};
    if (cut.IsEmpty() || cut.top < 0 || cut.left < 0)
        return;
    const CRect rect = GetRangeRect(cut);
    InvalidateRect(&rect, true);
}

CFont& CGridControl::GridFont()
{
    // Comparing descriptions lets a font changed directly in the sheet take effect at the next
    // use. A rebuild destroys the old font object, so the description must not change while that
    // object is selected into a context.
    if (!m_pFont || m_fontMadeFrom != m_pSheet->GetFont()) {
        m_fontMadeFrom = m_pSheet->GetFont();
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFontIndirect(&m_fontMadeFrom);
    }
    return *m_pFont;
}

void CGridControl::SelectGridFont(CDC* dc)
{
    // There is one slot for the old font and colour, so calls must be paired with DeselectGridFont
    // and not nested.
    m_pOldFont = dc->SelectObject(&GridFont());
    m_clrOldText = dc->SetTextColor(GetGridTextColor());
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
    // Answered before the base class, so that the dialog leaves arrow keys and characters to the
    // grid instead of moving the focus with them.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_CTLCOLOREDIT) {
        // A child edit shows the selected cell's own colour, else the grid's.
        COLORREF colour = GetGridTextColor();
        // The bounds need checking because SetSelection stores anything, and a grid with only
        // header rows has its default selection past the last row.
        if (m_sel.top >= 0 && m_sel.left >= 0 && m_sel.top < GetRowCount() && m_sel.left < GetColCount()) {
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
