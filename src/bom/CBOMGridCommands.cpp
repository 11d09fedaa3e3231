// The deletions and column commands of a bill-of-materials grid's context
// menu: rows the drawing allows to go, columns inserted, deleted and given
// their export properties.
#include "bom/CBOMGrid.h"

#include "services/CLanguageUi.h"
#include "bom/CBOMColumnDlg.h"
#include "bomdata/CBomSettings.h"
#include "bom/CBomGridOwner.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CView.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CRun.h"

#include <algorithm>

namespace {

constexpr UINT kDrawnRows = 31453;
constexpr UINT kDrawnRowsCaption = 31454;
constexpr UINT kReferenceTitle = 31446;

} // namespace

void CBOMGrid::DeleteRowsAsked(int top, int bottom)
{
    // Rows go from the bottom up, so an erased row never shifts one still to be visited. The range
    // is cut to the item rows: with 7 rows, a selection of 0 to 6 visits 5 down to 1, leaving out
    // the title and append rows.
    for (int row = std::min(bottom, RowCount() - 2); row >= std::max(top, 1); --row) {
        // This is a copy, because RemoveReference can erase the record while its values are still
        // needed.
        const CBOMRow line = Rows()[static_cast<std::size_t>(row)];
        const int drawn = GetRun() ? GetRun()->CountElements(line.m_strRef) : 0;
        if (drawn == 0) {
            // A row with quantity 0 still asks for one piece to be removed.
            RemoveReference(line.m_strRef, std::max<int>(line.m_nQuantity, 1));
            continue;
        }
        // Two parts: all pieces drawn, then some of them drawn.
        const std::wstring text = MessageText(kDrawnRows, GetCellString(row, 1), drawn);
        const std::size_t first = text.find(L'\n');
        const std::size_t last = text.rfind(L'\n');
        // With 5 pieces listed and 2 drawn, OK sets the run to 2 and removes 3, so the row stays
        // with the 2 drawn pieces. Cancel skips this row only. When all pieces are drawn the user
        // is just told, and the row stays.
        if (drawn < line.m_nQuantity) {
            const std::wstring part = first == std::wstring::npos ? text : text.substr(first + 1);
            if (Ask(part, kDrawnRowsCaption, MB_OKCANCEL) != IDOK)
                continue;
            GetRun()->SetQuantity(line.m_strRef, drawn);
            RemoveReference(line.m_strRef, line.m_nQuantity - drawn);
            UpdateRow(row);
        } else {
            Ask(last == std::wstring::npos ? text : text.substr(0, last), kDrawnRowsCaption, MB_OK);
        }
    }
    NumberItems(1);
    if (HasWindow())
        Invalidate();
    MarkModified();
}

void CBOMGrid::OnDeleteRow()
{
    const int row = GetSelection().top;
    DeleteRowsAsked(row, row);
    // The grid's own view is passed as the sender, so the document updates the other views. The
    // cast gives null when the owner is not a CView.
    if (GetRun() && GetRun()->GetDocument())
        GetRun()->GetDocument()->UpdateAllViews(dynamic_cast<CView*>(m_pView));
}

void CBOMGrid::OnDeleteRows() { DeleteRowsAsked(GetSelection().top, GetSelection().bottom); }

void CBOMGrid::OnDeleteAll()
{
    // The selection is copied before the rows go, so the columns deleted next are still the ones
    // the user had selected.
    const CGridRange selection = GetSelection();
    DeleteRowsAsked(selection.top, selection.bottom);
    DeleteSelectedColumns(selection);
}

void CBOMGrid::DeleteSelectedColumns(const CGridRange& selection)
{
    // Each deletion moves the next column into the left one's place.
    for (int i = selection.left; i <= selection.right; ++i)
        DeleteColumn(selection.left);
    SyncColumns();
    MarkModified();
}

void CBOMGrid::OnDeleteColumns() { DeleteSelectedColumns(GetSelection()); }

void CBOMGrid::OnDeleteColumn()
{
    const int column = GetSelection().left;
    const CBOMColumn* record = GetColumn(column);
    // The record must be read before DeleteColumn, which removes it.
    if (record && record->m_nSheet < 0)
        CBomSettings::HoldSupportAtOne(); // the automatic weight column stays away
    DeleteColumn(column);
    SyncColumns();
    MarkModified();
}

void CBOMGrid::OnInsertColumn()
{
    const int left = GetSelection().left;
    // The column comes in as a reference column for the time being, and the format dialog then
    // settles what it is. With column 2 selected the new one is 3; if the dialog is cancelled it
    // is deleted again and the other grids never see it.
    if (InsertColumn(left, kindRef, AfxLoadString(kReferenceTitle))) {
        if (FormatColumn(left + 1))
            SyncColumns();
        else
            DeleteColumn(left + 1);
    }
    MarkModified();
}

void CBOMGrid::OnFormatColumn()
{
    if (FormatColumn(GetSelection().left))
        SyncColumns();
    MarkModified();
}

void CBOMGrid::OnColumnProperties()
{
    const int column = GetSelection().left;
    CBOMColumn* record = GetColumn(column);
    if (column <= 0 || !record)
        return;
    CBOMColumnDlg dialog;
    dialog.m_strWidth = qlm::FormatText(L"%d", record->m_nExportWidth);
    dialog.m_nCsv = record->m_nCsv > 0 ? 1 : 0;
    dialog.m_nSheet = record->m_nSheet > 0 ? 1 : 0;
    // A negative export flag means that the choice is not open to the user: it shows as off and
    // disabled.
    dialog.m_bCsvEnabled = record->m_nCsv >= 0;
    dialog.m_bSheetEnabled = record->m_nSheet >= 0;
    dialog.m_nKind = record->m_nKind;
    if (dialog.DoModal() != IDOK)
        return;
    // The record is looked up again because the columns may have changed while the dialog was
    // open.
    record = GetColumn(column);
    if (!record)
        return;
    if (column <= 1)
        dialog.m_nCsv = 0;
    const long width = qlm::ParseLongPrefix(dialog.m_strWidth);
    // Text without a number and negative widths become 0, and larger ones stop at 65535, so
    // "70000" is stored as 65535.
    record->m_nExportWidth = width > 0 ? static_cast<int>(std::min<long>(width, 0xFFFF)) : 0;
    if (dialog.m_bCsvEnabled || column <= 1)
        record->m_nCsv = dialog.m_nCsv;
    // A negative sheet flag is left as it is, since OnDeleteColumn recognises the automatic weight
    // column by it.
    if (dialog.m_bSheetEnabled)
        record->m_nSheet = dialog.m_nSheet;
    SyncColumns();
}
