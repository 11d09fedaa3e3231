// What the user types into a bill-of-materials grid: which cells may be
// edited, the reference editor and the in-place editor, and how a typed
// reference, quantity or value reaches the run and the rows.
#include "bom/CBOMGrid.h"

#include "services/CLanguageUi.h"
#include "bom/CBOMListEditDlg.h"
#include "bomdata/CGridTextCell.h"
#include "bom/CBomGridOwner.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/framework/CView.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CRun.h"

#include <algorithm>

namespace {

constexpr UINT kAlreadyListed = 31447;
constexpr UINT kAlreadyListedCaption = 31448;
constexpr UINT kDrawnReference = 31449;
constexpr UINT kDrawnReferenceCaption = 31450;
constexpr UINT kBelowDrawing = 31451;
constexpr UINT kBelowDrawingCaption = 31452;

// A typed quantity: its leading decimal number, 0 when there is none, kept
// within what a row holds.
std::uint16_t TypedQuantity(const std::wstring& text)
{
    // The number is limited before it is narrowed: "70000" gives 65535, where a bare cast would
    // wrap to 4464. "-3" and "abc" give 0.
    return static_cast<std::uint16_t>(std::clamp<long>(qlm::ParseLongPrefix(text), 0, 0xFFFF));
}

} // namespace

bool CBOMGrid::MayEdit() const
{
    // A grid without a run may be edited; with a run, a catalogue status of 0 forbids it.
    return !IsTotalGrid() && (!GetRun() || GetRun()->m_nCatalogStatus != 0);
}

int CBOMGrid::CanEditCell(int row, int column)
{
    const CBOMColumn* record = GetColumn(column);
    // The const GetRow is chosen on purpose: the other one makes the bill rebuild its look-up of
    // rows by reference, which a mere check does not need.
    const CBOMRow* line = static_cast<const CBOMGrid*>(this)->GetRow(row);
    if (!record || !line || record->m_nKind == kindPicture)
        return 0;
    if (record->m_nKind != kindRef && record->m_nKind != kindDesignation && CBillOfMaterials::IsDependentLine(line->m_strRef))
        return 0;
    // A yes has side effects that the edit relies on: the place now holds a text cell, and
    // m_strBeforeEdit holds the text that OnCellEdited compares with and that refused edits
    // restore.
    MakeTextCell(row, column);
    m_strBeforeEdit = GetCellString(row, column);
    return 1;
}

void CBOMGrid::BeginEdit()
{
    if (!MayEdit() || !IsEditable() || !CanBeginEdit())
        return;
    const CGridRange& selection = GetSelection();
    const CBOMColumn* record = GetColumn(selection.left);
    // The title of a reference column is edited in place like any other cell; only rows below it
    // open the reference editor.
    if (record && record->m_nKind == kindRef && selection.top > 0)
        EditReference(selection.top, selection.left);
    else
        CGridControl::BeginEdit();
}

void CBOMGrid::EditReference(int row, int column)
{
    // The editing state is set before the check and must be cleared on each way out.
    SetEditing(true);
    if (!CanEditCell(row, column)) {
        SetEditing(false);
        return;
    }
    LOGFONT font;
    CGridControl::GetGridLogFont(&font);
    COLORREF colour = GetGridTextColor();
    // The cast holds because CanEditCell has just made this a text cell.
    auto* cell = static_cast<CGridTextCell*>(GetCell(row, column));
    if (cell->HasFont())
        cell->GetLogFont(&font);
    if (cell->HasTextColor())
        colour = cell->GetTextColor();
    const int left = GetColLeft(column);
    const int top = GetRowTop(row);
    const CRect rect(left, top, left + GetColWidth(column), top + GetRowHeight(row));
    CBOMListEditDlg editor(rect, font, colour, GetRun(), this);
    editor.m_strText = cell->GetText();
    const INT_PTR answer = editor.DoModal();
    // OnCellEdited reads the new text from the cell, so OK stores it there first. Any other answer
    // but 0 passes the column number with the cell's text as it was, and OnCellEdited then stops
    // at its comparison with the text before the edit.
    int result = column;
    if (answer == IDOK) {
        result = 1;
        cell->SetText(editor.m_strText);
    } else if (answer == 0) {
        result = 0;
    }
    OnCellEdited(row, column, result);
    if (HasWindow())
        Invalidate();
    SetEditing(false);
}

void CBOMGrid::OnCellEdited(int row, int column, int result)
{
    if (result == 0)
        return;
    const CGridCell* cell = GetCell(row, column);
    const CBOMColumn* record = GetColumn(column);
    // Title cells stop here: a new title changes neither the run nor the rows.
    if (!cell || cell->GetKind() != CGridCell::kindText || !record || row < 1 || row >= RowCount())
        return;
    const std::wstring& shown = static_cast<const CGridTextCell*>(cell)->GetText();
    if (shown == m_strBeforeEdit)
        return;
    // The indentation and option text the row shows are not part of the value.
    std::wstring text = Undecorated(row, column, shown);
    const int kind = record->m_nKind;
    SizeByFlags(row, column);
    // This is settled before the edit, because a reference typed in the append row adds another
    // row below it.
    const bool append = row == RowCount() - 1;
    // The edit may change `text`, for example back to the old text after a refusal, so the refresh
    // must use it afterwards. A result of -1 means that the row is gone and there is nothing to
    // refresh.
    const int refresh = append ? EditAppendRow(row, kind, text) : EditItemRow(row, kind, text);
    if (refresh >= 0)
        RefreshEditedRow(refresh, kind, text);
    FinishEdit(true);
}

int CBOMGrid::EditAppendRow(int row, int kind, std::wstring& text)
{
    CBOMRow& line = Rows()[static_cast<std::size_t>(row)];
    // The quantity waits in the append row's record until a reference is typed;
    // AddAppendedReference then uses it, or 1 if it is still 0.
    if (kind == kindQuantity) {
        line.m_nQuantity = TypedQuantity(text);
        return row;
    }
    if (kind != kindRef)
        return row; // kept in the cell until a reference is typed
    // A blank reference adds nothing, and the cell gets its former text back.
    if (qlm::Trim(text).empty()) {
        text = m_strBeforeEdit;
        return row;
    }
    const int found = FindRow(text);
    if (found < 0)
        return AddAppendedReference(row, text);
    if (!AskMerge(row, found))
        text = m_strBeforeEdit;
    // After a merge the listed row has the new pieces and needs the refresh; after a refusal it is
    // the append row, to show its former text.
    return text == m_strBeforeEdit ? row : found;
}

int CBOMGrid::AddAppendedReference(int row, const std::wstring& reference)
{
    // The append row itself becomes the item row and a new append row follows it. `line` refers
    // into the vector, so it must not be used after the push_back below, which may move the
    // records.
    CBOMRow& line = Rows()[static_cast<std::size_t>(row)];
    line.m_strRef = reference;
    if (line.m_nQuantity == 0)
        line.m_nQuantity = 1;
    // The reference was written straight into the record, so the bill's look-up by reference is
    // out of date and must be dropped.
    m_pBill->ForgetIndex();
    if (GetRun()) {
        GetRun()->SetQuantity(reference, line.m_nQuantity);
        GiveRowTexts(row, reference, true);
    }
    // A new, empty append row below.
    Rows().push_back(CBOMRow{L"", 0, static_cast<std::uint16_t>(RowCount()), m_pBill->GetAutoSizeRows()});
    // The records already count the new row while the sheet does not: with 6 records the sheet has
    // 5 rows, and the new one goes in after row 4.
    InsertRowAfter(GetRowCount() - 1);
    const int last = RowCount() - 1;
    // The "*" moves from the old append row to the new one, whose item mark is the grid's name
    // followed by ".?".
    SetCellText(row, 0, L"", 1, false);
    SetCellText(last, 0, L"*", 1, false);
    SetCellText(last, 1, GetName() + L".?", Columns()[1].m_nAlign, true);
    if (Columns()[1].m_bAutoSize)
        AutoSizeColumn(1);
    if (Rows().back().m_bAutoSize)
        AutoSizeRow(last);
    return row;
}

void CBOMGrid::GiveRowTexts(int row, const std::wstring& reference, bool emptyToo)
{
    if (!GetRun())
        return;
    for (int c = 2; c < GetColumnCount(); ++c) {
        const int kind = Columns()[static_cast<std::size_t>(c)].m_nKind;
        if (kind == kindRef || kind == kindQuantity || kind == kindPicture)
            continue;
        // The values come from the shown cells, since that is where texts typed before the
        // reference are kept.
        const std::wstring text = GetCellString(row, c);
        // An empty global discount or global coefficient is never passed on, even with emptyToo;
        // other kinds pass on an empty text only when emptyToo is set.
        const bool optional = kind == kindGlobalDiscount || kind == kindGlobalCoefficient || !emptyToo;
        if (text.empty() && optional)
            continue;
        GetRun()->SetPropByName(reference, CBillOfMaterials::GetKindName(kind), text);
    }
}

bool CBOMGrid::AskMerge(int from, int into)
{
    if (Ask(MessageText(kAlreadyListed, GetCellString(into, 1), -1), kAlreadyListedCaption, MB_OKCANCEL) != IDOK)
        return false;
    const bool append = from == RowCount() - 1;
    CBOMRow& source = Rows()[static_cast<std::size_t>(from)];
    CBOMRow& target = Rows()[static_cast<std::size_t>(into)];
    // The pieces add up: 3 merged into 4 gives 7, with 65535 as the limit. An append row without a
    // quantity counts as one piece.
    int pieces = source.m_nQuantity;
    if (append && pieces == 0)
        pieces = 1;
    target.m_nQuantity = static_cast<std::uint16_t>(std::min(target.m_nQuantity + pieces, 0xFFFF));
    const std::wstring reference = target.m_strRef;
    if (GetRun())
        GetRun()->SetQuantity(reference, target.m_nQuantity);
    // Only the texts typed: an empty cell never wipes the listed row's values.
    GiveRowTexts(from, reference, false);
    // The append row must stay, so it is only emptied for the next entry instead of being removed.
    if (append) {
        for (int c = 2; c < GetColumnCount(); ++c)
            SetCellText(from, c, L"", Columns()[static_cast<std::size_t>(c)].m_nAlign, false);
        source.m_strRef.clear();
        source.m_nQuantity = 0;
        m_pBill->ForgetIndex();
    } else {
        // The row goes whole; its pieces now count under the other reference.
        const std::wstring old = source.m_strRef;
        // `old` is a copy because `source` refers to the very record that this call erases.
        RemoveReference(old, std::max<int>(source.m_nQuantity, 1));
    }
    return true;
}

int CBOMGrid::EditItemRow(int row, int kind, std::wstring& text)
{
    // The reference is copied since the record may be renamed or erased below, while the run still
    // needs the old name.
    const std::wstring reference = Rows()[static_cast<std::size_t>(row)].m_strRef;
    const std::wstring mark = GetCellString(row, 1);
    const int drawn = GetRun() ? GetRun()->CountElements(reference) : 0;
    if (kind == kindRef) {
        // A reference with drawn elements cannot be renamed here: the user is told and the old
        // text comes back.
        if (drawn > 0) {
            Ask(MessageText(kDrawnReference, mark, drawn), kDrawnReferenceCaption, MB_OK);
            text = m_strBeforeEdit;
            return row;
        }
        const int found = FindRow(text);
        // Finding the row itself, for instance after only blanks at the ends were added, is no
        // merge but a plain rename.
        if (found >= 0 && found != row) {
            if (!AskMerge(row, found)) {
                text = m_strBeforeEdit;
                return row;
            }
            // The merge erased the edited row, so a target below it has moved up: row 2 merged
            // into row 5 leaves the target at 4.
            return row < found ? found - 1 : found;
        }
        // The run is addressed by the old reference and given the new one as its value, before the
        // row takes it over.
        if (GetRun())
            GetRun()->SetPropByName(reference, CBillOfMaterials::GetKindName(kindRef), text);
        Rows()[static_cast<std::size_t>(row)].m_strRef = text;
        m_pBill->ForgetIndex();
        return row;
    }
    if (kind == kindQuantity) {
        const int typed = TypedQuantity(text);
        const CBOMRow& line = Rows()[static_cast<std::size_t>(row)];
        // The quantity cannot fall below what is drawn. With 4 drawn and 2 typed, OK sets 4 and
        // Cancel keeps the former quantity. A typed 0 also ends here while anything is drawn.
        if (drawn > typed) {
            if (Ask(MessageText(kBelowDrawing, mark, drawn), kBelowDrawingCaption, MB_OKCANCEL) == IDOK) {
                m_pBill->SetQuantity(row, drawn);
            } else {
                text = m_strBeforeEdit;
            }
            return row;
        }
        if (typed != 0) {
            m_pBill->SetQuantity(row, typed);
            return row;
        }
        // With 0 typed and nothing drawn the whole row goes, so all its pieces are removed and -1
        // tells the caller to refresh nothing.
        RemoveReference(reference, std::max<int>(line.m_nQuantity, 1));
        return -1;
    }
    if (GetRun())
        GetRun()->SetPropByName(reference, CBillOfMaterials::GetKindName(kind), text);
    return row;
}

void CBOMGrid::RefreshEditedRow(int row, int kind, const std::wstring& text)
{
    // This rewrites the cells from the record and the run, which do not hold texts typed in the
    // append row; the loop below puts those back. A quantity is in the record, and a former append
    // row that became an item is no longer last, so both leave early.
    UpdateRow(row);
    if (row != RowCount() - 1 || kind == kindQuantity)
        return;
    // The append row shows what was typed (or what it showed before) in
    // every column of the edited kind.
    for (int c = 2; c < GetColumnCount(); ++c)
        if (Columns()[static_cast<std::size_t>(c)].m_nKind == kind)
            SetCellText(row, c, text, Columns()[static_cast<std::size_t>(c)].m_nAlign, false);
    SizeByFlags(row, -1);
}

void CBOMGrid::FinishEdit(bool updateTotals)
{
    if (HasWindow())
        Invalidate();
    MarkModified();
    CPavinDoc* doc = GetRun() ? GetRun()->GetDocument() : nullptr;
    if (m_pView && updateTotals) {
        // With a document, an edited run is repriced through it; otherwise the view updates its
        // totals directly.
        if (doc && !IsTotalGrid())
            doc->RepriceEditedRun(*GetRun());
        else
            m_pView->UpdateTotals(false, true);
    }
    // The items are numbered after the totals and before the other views are told, so that those
    // see the final marks.
    NumberItems(1);
    if (doc)
        doc->UpdateAllViews(dynamic_cast<CView*>(m_pView));
}

void CBOMGrid::SizeByFlags(int row, int column)
{
    if (m_bDeferAutoSize)
        return;
    // Each half skips an index out of range, so -1 for the column sizes the row alone. Unlike
    // SizeRow, this measures one column at most.
    if (row >= 0 && row < RowCount() && Rows()[static_cast<std::size_t>(row)].m_bAutoSize)
        AutoSizeRow(row);
    if (column >= 0 && column < GetColumnCount() && Columns()[static_cast<std::size_t>(column)].m_bAutoSize)
        AutoSizeColumn(column);
}

std::wstring CBOMGrid::MessageText(UINT textId, const std::wstring& mark, int n)
{
    std::wstring text = AfxLoadString(textId);
    // The count is passed twice because a message may name it in two places; AskMerge has no count
    // and passes -1.
    CLanguageUi::FormatMessage(text, "sdd", qlm::FormatArg(mark), qlm::FormatArg(n), qlm::FormatArg(n));
    return text;
}

int CBOMGrid::Ask(const std::wstring& text, UINT captionId, UINT type)
{
    return theLanguageUi.WndMessageBox(this, text, AfxLoadString(captionId), type);
}
