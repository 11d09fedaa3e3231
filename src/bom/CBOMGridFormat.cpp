// The format commands of a bill-of-materials grid: the format dialog on a
// cell, cells, a row, rows, a column, columns or the whole grid, and what
// its fonts, alignments and sizes do to the cells.
#include "bom/CBOMGrid.h"

#include "bom/CBOMFormatDlg.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>

namespace {

// The text that stands for automatic size. SizeText puts it into the dialog and ApplySize
// recognises it by exact comparison, so both have to get it from here.
std::wstring AutoSizeText() { return AfxLoadString(CBOMFormatDlg::IDS_AUTO_SIZE); }

// A typed size in pixels: its leading number, 0 when none, within what the
// grid record files.
int TypedSize(const std::wstring& text)
{
    // Clamping comes before the cast, so a huge number can't wrap: "-5" gives 0 and "70000" gives
    // 65535, the largest value that fits the 16 bits Store writes for a width or height.
    return static_cast<int>(std::clamp<long>(qlm::ParseLongPrefix(text), 0, 0xFFFF));
}

// Turns a record's flag and present size into the text of a size field; ApplySize reads the same
// text back after OK.
std::wstring SizeText(bool automatic, int pixels)
{
    return automatic ? AutoSizeText() : qlm::FormatText(L"%d", pixels);
}

} // namespace

// Applies a size field from the dialog to one column or row. The automatic text sets the flag, a
// number clears it and sets the size, and an empty text leaves both alone. With zeroKeeps a size
// of 0 counts as empty too. So "120" on an automatic column gives flag 0 and width 120. The index
// isn't checked here; callers pass one within the grid.
void CBOMGrid::ApplySize(const std::wstring& text, bool column, int index, bool zeroKeeps)
{
    int* flag = column ? &Columns()[static_cast<std::size_t>(index)].m_bAutoSize
                       : &Rows()[static_cast<std::size_t>(index)].m_bAutoSize;
    if (text == AutoSizeText()) {
        *flag = 1;
    } else if (!text.empty() && !(zeroKeeps && TypedSize(text) == 0)) {
        *flag = 0;
        if (column)
            SetColWidth(index, TypedSize(text));
        else
            SetRowHeight(index, TypedSize(text));
    }
    // Tests the flag as it stands now, so an empty text on a row or column that was already
    // automatic still fits it again, for instance to a font just changed.
    if (*flag && column)
        AutoSizeColumn(index);
    else if (*flag)
        AutoSizeRow(index);
}

// The common end of the OnFormat handlers. FormatColumn does the scroll ranges and repainting
// itself but leaves out MarkModified.
void CBOMGrid::AfterFormat()
{
    UpdateScrollRanges();
    if (HasWindow())
        Invalidate();
    MarkModified();
}

// Formats one column from row 0's font, colour and title, and returns 1 after OK, 0 when the
// dialog is cancelled or the column is refused. Columns 0 and 1, the row header and the item mark,
// are refused.
int CBOMGrid::FormatColumn(int column)
{
    if (column < 2 || column >= GetColumnCount())
        return 0;
    LOGFONT font;
    GetCellLogFont(0, column, &font);
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeColumn;
    dialog.m_strColWidth = SizeText(Columns()[static_cast<std::size_t>(column)].m_bAutoSize, GetColWidth(column));
    // The dialog works on the local font through this pointer; the font is applied below if
    // m_bFontChosen is set.
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetCellTextColor(0, column);
    dialog.m_strTitle = GetCellString(0, column);
    dialog.m_nKind = Columns()[static_cast<std::size_t>(column)].m_nKind;
    dialog.m_nAlign = Columns()[static_cast<std::size_t>(column)].m_nAlign;
    if (dialog.DoModal() != IDOK)
        return 0;

    CBOMColumn& record = Columns()[static_cast<std::size_t>(column)];
    // A negative kind or alignment from the dialog means no choice, and the record keeps its own.
    if (dialog.m_nKind >= 0)
        record.m_nKind = dialog.m_nKind;
    // Zero rather than a negative number: Store leaves out columns whose m_nSheet is below 0, so a
    // picture column is still filed.
    if (record.m_nKind == kindPicture)
        record.m_nSheet = record.m_nCsv = 0;
    record.m_strTitle = dialog.m_strTitle;
    if (dialog.m_nAlign >= 0)
        record.m_nAlign = dialog.m_nAlign;
    // The title keeps alignment 1 whatever alignment the column's other cells take.
    SetCellText(0, column, record.m_strTitle, 1, false);
    if (dialog.m_bFontChosen) {
        SetCellLogFont(0, column, font);
        SetCellTextColor(0, column, dialog.m_clrText);
        SizeByFlags(0, -1);
    }
    // The last row is the append row, not an item, so UpdateRow below skips it and its cell is
    // filled here to suit the column's kind.
    const int last = RowCount() - 1;
    if (record.m_nKind == kindPicture) {
        SetPictureCell(last, column);
    } else {
        std::wstring shown;
        // Looks from the right for another column of the same kind and takes over its text in the
        // append row. With columns 3 and 5 of the kind and column 2 being formatted, column 5
        // supplies it; without a match the cell becomes empty.
        for (int c = GetColumnCount() - 1; c >= 2; --c)
            if (c != column && Columns()[static_cast<std::size_t>(c)].m_nKind == record.m_nKind) {
                shown = GetCellString(last, c);
                break;
            }
        SetCellText(last, column, shown, record.m_nAlign, false);
    }
    // Starts after the title row, done above, and includes the append row, which takes the font as
    // well.
    for (int row = 1; row <= last; ++row) {
        if (dialog.m_bFontChosen && record.m_nKind != kindPicture) {
            SetCellLogFont(row, column, font);
            SetCellTextColor(row, column, dialog.m_clrText);
        }
        if (IsItemRow(row))
            UpdateRow(row);
        SizeByFlags(row, -1);
    }
    // Comes after the cells have their new text and fonts, since an automatic width has to be
    // measured from them.
    ApplySize(dialog.m_strColWidth, true, column, false);
    UpdateScrollRanges();
    if (HasWindow())
        Invalidate();
    return 1;
}

// Formats the cell at the top left corner of the selection, whatever the selection's extent. The
// GetColumn test also guards the later index into Columns().
void CBOMGrid::OnFormatCell()
{
    const int row = GetSelection().top;
    const int column = GetSelection().left;
    if (!GetColumn(column) || row < 0 || row >= RowCount())
        return;
    LOGFONT font;
    GetCellLogFont(row, column, &font);
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeCell;
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetCellTextColor(row, column);
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_bFontChosen && Columns()[static_cast<std::size_t>(column)].m_nKind != kindPicture) {
        SetCellLogFont(row, column, font);
        SetCellTextColor(row, column, dialog.m_clrText);
    }
    // Done even when no font was chosen; OK alone leads to a fresh fit and a modified mark.
    SizeByFlags(row, column);
    AfterFormat();
}

// Formats the selected block. The dialog starts from the grid's font and colour, as the cells may
// differ among themselves.
void CBOMGrid::OnFormatCells()
{
    const CGridRange selection = GetSelection();
    LOGFONT font = GetGridLogFont();
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeCells;
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetGridTextColor();
    if (dialog.DoModal() != IDOK || !selection.IsValid())
        return;
    // The selection is cut to the grid: a range from -1 to 3 is walked from 0, and an end beyond
    // the last row or column stops there.
    for (int row = std::max(selection.top, 0); row <= selection.bottom && row < RowCount(); ++row)
        for (int c = std::max(selection.left, 0); c <= selection.right && c < GetColumnCount(); ++c)
            if (dialog.m_bFontChosen && Columns()[static_cast<std::size_t>(c)].m_nKind != kindPicture) {
                SetCellLogFont(row, c, font);
                SetCellTextColor(row, c, dialog.m_clrText);
            }
    // Sizes are fitted after the whole block has its font, so none is measured from a mix of old
    // and new cells.
    for (int c = std::max(selection.left, 0); c <= selection.right && c < GetColumnCount(); ++c)
        SizeByFlags(-1, c);
    for (int row = std::max(selection.top, 0); row <= selection.bottom && row < RowCount(); ++row)
        SizeByFlags(row, -1);
    AfterFormat();
}

// Formats the first selected row. Its cell in column 1 stands for the row and gives the dialog its
// font and colour.
void CBOMGrid::OnFormatRow()
{
    const int row = GetSelection().top;
    if (row < 0 || row >= RowCount())
        return;
    LOGFONT font;
    GetCellLogFont(row, 1, &font);
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeRow;
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetCellTextColor(row, 1);
    dialog.m_strRowHeight = SizeText(Rows()[static_cast<std::size_t>(row)].m_bAutoSize, GetRowHeight(row));
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_bFontChosen)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (Columns()[static_cast<std::size_t>(c)].m_nKind != kindPicture) {
                SetCellLogFont(row, c, font);
                SetCellTextColor(row, c, dialog.m_clrText);
            }
    // Outside the font test, so a new height counts even when the font was left as it was.
    ApplySize(dialog.m_strRowHeight, false, row, false);
    AfterFormat();
}

void CBOMGrid::OnFormatRows()
{
    const CGridRange selection = GetSelection();
    LOGFONT font = GetGridLogFont();
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeRows;
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetGridTextColor();
    if (dialog.DoModal() != IDOK || !selection.IsValid())
        return;
    for (int row = std::max(selection.top, 0); row <= selection.bottom && row < RowCount(); ++row) {
        if (dialog.m_bFontChosen)
            for (int c = 0; c < GetColumnCount(); ++c)
                if (Columns()[static_cast<std::size_t>(c)].m_nKind != kindPicture) {
                    SetCellLogFont(row, c, font);
                    SetCellTextColor(row, c, dialog.m_clrText);
                }
        // The dialog got no height to start with, since the rows may differ; an empty text keeps
        // the size setting of each row.
        ApplySize(dialog.m_strRowHeight, false, row, false);
    }
    AfterFormat();
}

// Formats the selected columns, titles included. Unlike FormatColumn it takes no title or kind
// from the dialog and doesn't refuse columns 0 and 1.
void CBOMGrid::OnFormatColumns()
{
    const CGridRange selection = GetSelection();
    LOGFONT font = GetGridLogFont();
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeColumns;
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetGridTextColor();
    if (dialog.DoModal() != IDOK || !selection.IsValid())
        return;
    for (int c = std::max(selection.left, 0); c <= selection.right && c < GetColumnCount(); ++c) {
        CBOMColumn& record = Columns()[static_cast<std::size_t>(c)];
        if (dialog.m_nAlign >= 0)
            record.m_nAlign = dialog.m_nAlign;
        SetCellText(0, c, GetCellString(0, c), 1, false);
        // The title cell takes the font even in a picture column; the picture test applies to the
        // rows below it.
        if (dialog.m_bFontChosen) {
            SetCellLogFont(0, c, font);
            SetCellTextColor(0, c, dialog.m_clrText);
        }
        for (int row = 1; row < RowCount(); ++row) {
            if (dialog.m_bFontChosen && record.m_nKind != kindPicture) {
                SetCellLogFont(row, c, font);
                SetCellTextColor(row, c, dialog.m_clrText);
            }
            // Refreshes the row after m_nAlign has changed, and before ApplySize measures the
            // column.
            UpdateRow(row);
        }
        ApplySize(dialog.m_strColWidth, true, c, false);
    }
    SyncColumns();
    AfterFormat();
}

// Formats the whole grid: first the grid's own font and colour, then sizes and alignments in the
// records, then the cells, and last the automatic sizes.
void CBOMGrid::OnFormatAll()
{
    LOGFONT font = GetGridLogFont();
    CBOMFormatDlg dialog;
    dialog.m_nMode = CBOMFormatDlg::modeAll;
    dialog.m_pLogFont = &font;
    dialog.m_clrText = GetGridTextColor();
    dialog.m_strTitle = GetName();
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_bFontChosen) {
        SetGridFont(font);
        SetGridTextColor(dialog.m_clrText);
    }
    const std::wstring automatic = AutoSizeText();
    // The bill holds the grid-wide automatic flags, which Store files apart from those of the rows
    // and columns.
    m_pBill->SetAutoSize(dialog.m_strRowHeight == automatic ? 1 : 0, dialog.m_strColWidth == automatic ? 1 : 0);
    // With zeroKeeps true, "0" leaves each row's height and flag alone, while "20" makes all rows
    // 20 pixels high and turns their automatic size off.
    for (int row = 0; row < RowCount(); ++row)
        ApplySize(dialog.m_strRowHeight, false, row, true);
    for (int c = 0; c < GetColumnCount(); ++c) {
        if (dialog.m_nAlign >= 0)
            Columns()[static_cast<std::size_t>(c)].m_nAlign = dialog.m_nAlign;
        ApplySize(dialog.m_strColWidth, true, c, true);
    }
    for (int row = 0; row < RowCount(); ++row)
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (dialog.m_bFontChosen && Columns()[static_cast<std::size_t>(c)].m_nKind != kindPicture) {
                SetCellLogFont(row, c, font);
                SetCellTextColor(row, c, dialog.m_clrText);
            }
            SetCellAlignment(row, c, row == 0 ? 1 : Columns()[static_cast<std::size_t>(c)].m_nAlign);
        }
    // ApplySize above measured before the cells had their new fonts, so the automatic sizes are
    // worked out again here.
    for (int c = 0; c < GetColumnCount(); ++c)
        SizeByFlags(-1, c);
    for (int row = 0; row < RowCount(); ++row)
        SizeByFlags(row, -1);
    AfterFormat();
}
