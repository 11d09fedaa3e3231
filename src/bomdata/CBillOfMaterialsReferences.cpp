// The bill's references and quantities: rows added, taken off, renamed and
// deleted as the run's elements change, each change told to the run that
// owns the bill and to the view that shows it, and the texts of a row.

#include "bomdata/CBillOfMaterials.h"

#include "bomdata/CBillListener.h"
#include "bomdata/CBillOwner.h"
#include "bomdata/CBomSettings.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "ranges/CRangeExportTraits.h"

#include <algorithm>
#include <cstdint>
#include <utility>

bool CBillOfMaterials::IsShown() const { return m_pListener && m_pListener->IsShown(); }

bool CBillOfMaterials::IsVisible() const { return m_pListener && m_pListener->IsVisible(); }

void CBillOfMaterials::LookApplied()
{
    if (m_pListener)
        m_pListener->LookApplied();
}

// The other bill must not be this one, as the columns from 2 on are gone before the copy starts.
void CBillOfMaterials::CopyLayout(const CBillOfMaterials& other)
{
    DeleteColumnsFrom(2);
    SetAutoSize(other.GetAutoSizeRows(), other.GetAutoSizeColumns());
    m_storedFont = other.m_storedFont;
    // Stored and shown font are copied separately. ApplyFont would store the font it is given, and
    // under a language font that is not the one the document asked for.
    m_sheet.SetFont(other.m_sheet.GetFont());
    m_sheet.SetTextColor(other.m_sheet.GetTextColor());
    m_cells.CopyColumnsFrom(other);
    m_cells.CopyLook(other);
    LookApplied();
}

void CBillOfMaterials::TakeColumns(const CBillOfMaterials& other)
{
    DeleteColumnsFrom(2);
    m_cells.CopyColumnsFrom(other);
    // Columns 0 and 1 stay this bill's own, so only their widths are taken over.
    for (int c = 0; c < 2 && c < other.GetColumnCount(); ++c)
        m_sheet.SetColWidth(c, other.m_sheet.GetColWidth(c));
    LookApplied();
}

// A negative m_nSheet marks the column as added here. A unit-weight column of any other origin
// stops the automatic one from being added, and is never removed here.
void CBillOfMaterials::UpdateWeightColumn()
{
    // The runs of ranges that show unit weights show them while the settings
    // ask for it.
    bool wanted = false;
    // Without an owner, or on the project's bill, wanted stays false, so an automatic column found
    // there is removed.
    if (CBomSettings::Support() >= 2 && !m_bProject && m_pOwner)
        wanted = ExportTraitsOf(m_pOwner->CatalogName()).showsUnitWeight;
    int automatic = -1;
    int any = -1;
    for (int c = GetColumnCount() - 1; c >= 0; --c) {
        const CBOMColumn& column = m_columns[static_cast<std::size_t>(c)];
        if (column.m_nKind != kindUnitWeight)
            continue;
        if (any < 0)
            any = c;
        if (column.m_nSheet < 0 && automatic < 0)
            automatic = c;
    }
    if (wanted && any < 0) {
        if (InsertColumn(GetColumnCount() - 1, kindUnitWeight, GetKindTitle(kindUnitWeight))) {
            // InsertColumn appended the column, so it is the last one. The listener has already
            // been told of it with the ordinary values; the mark follows only now.
            m_columns.back().m_nSheet = -1;
            m_columns.back().m_nCsv = 0;
        }
    } else if (!wanted && automatic >= 0 && DeleteColumn(automatic)) {
        MarkModified();
    }
}

int CBillOfMaterials::AddReference(const std::wstring& reference, int quantity)
{
    if (quantity < 1)
        return 0;
    if (m_pListener)
        m_pListener->BeforeReferenceChange();
    const int found = FindRow(reference);
    if (found >= 0) {
        // The sum is capped before it is narrowed: 65530 and 10 more give 65535, where a plain
        // cast of 65540 would leave 4.
        CBOMRow& row = m_rows[static_cast<std::size_t>(found)];
        // Past 65535 pieces the quantity stays at the most a row can hold.
        row.m_nQuantity = static_cast<std::uint16_t>(std::min(row.m_nQuantity + quantity, 0xFFFF));
        // The run's quantity elements follow the row; a run whose elements
        // were changed first already matches it, and nothing changes.
        if (m_pOwner)
            m_pOwner->SetQuantity(row.m_strRef, row.m_nQuantity);
        m_cells.WriteQuantityCells(found);
        if (m_pListener)
            m_pListener->QuantityChanged(found);
    } else {
        // The old append row becomes the new item row and a copy of it becomes the append row.
        // With 4 rows the item takes index 3 and the copy number 4.
        const int index = RowCount() - 1;
        CBOMRow appended = m_rows.back();
        appended.m_nNumber = static_cast<std::uint16_t>(RowCount());
        m_rows.push_back(std::move(appended));
        // Taken only after push_back, which may move the rows and leave earlier references
        // dangling.
        CBOMRow& row = m_rows[static_cast<std::size_t>(index)];
        row.m_strRef = reference;
        row.m_nQuantity = static_cast<std::uint16_t>(std::min(quantity, 0xFFFF));
        row.m_nNumber = static_cast<std::uint16_t>(index);
        row.m_bAutoSize = m_bAutoSizeRows;
        // Indexed before the owner and the listener are called, so that a look-up from either
        // finds the new row.
        m_index.Add(reference, index);
        if (m_pOwner)
            m_pOwner->SetQuantity(row.m_strRef, row.m_nQuantity);
        m_cells.RowAdded(index);
        if (m_pListener)
            m_pListener->RowAdded(index);
    }
    NumberItems(2);
    return 1;
}

int CBillOfMaterials::RemoveReference(const std::wstring& reference, int quantity)
{
    const int found = FindRow(reference);
    if (found < 0)
        return 0;
    // A reference that begins with a character other than a blank is not
    // blank: only the others are trimmed to tell.
    const bool blank = reference.empty() || (qlm::IsBlank(reference.front()) && qlm::TrimmedView(reference).empty());
    // One more than the row holds, so that even a row of quantity 0 passes the test below; the
    // subtraction then stops at 0 and the row is deleted.
    if (blank)
        quantity = m_rows[static_cast<std::size_t>(found)].m_nQuantity + 1;
    if (quantity < 1)
        return 0;
    if (m_pListener)
        m_pListener->BeforeReferenceChange();
    CBOMRow& row = m_rows[static_cast<std::size_t>(found)];
    row.m_nQuantity = static_cast<std::uint16_t>(row.m_nQuantity - std::min<int>(quantity, row.m_nQuantity));
    // The quantity is already 0 here, so DeleteRow skips its question about placed elements and
    // does not refuse the row on their account.
    if (row.m_nQuantity == 0)
        return DeleteRow(found);
    m_cells.WriteQuantityCells(found);
    if (m_pListener)
        m_pListener->QuantityChanged(found);
    return 1;
}

int CBillOfMaterials::RemoveAllReferences()
{
    int result = 1;
    // Runs from the last item row upwards, so an erased row does not shift those still to visit. A
    // refused removal sets the result to 0, but the loop goes on.
    for (int row = RowCount() - 2; row >= 1; --row) {
        const CBOMRow& record = m_rows[static_cast<std::size_t>(row)];
        if (!RemoveReference(record.m_strRef, record.m_nQuantity))
            result = 0;
    }
    MarkModified();
    return result;
}

// Only the text changes: the row keeps its place and quantity, and the owner hears of it just
// through MarkModified. Whether newReference already has a row is not checked.
int CBillOfMaterials::ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference)
{
    const int found = FindRow(oldReference);
    if (found < 0)
        return 0;
    if (m_pListener)
        m_pListener->BeforeReferenceChange();
    // The row's own text may differ from oldReference in outer white space or, in the project's
    // bill, in its group suffix. The look-up needs the text it was filed under.
    const std::wstring oldRowReference = m_rows[static_cast<std::size_t>(found)].m_strRef;
    m_rows[static_cast<std::size_t>(found)].m_strRef = newReference;
    RenameInIndex(found, oldRowReference);
    m_cells.WriteRow(found);
    if (m_pListener)
        m_pListener->RowChanged(found);
    MarkModified();
    return 1;
}

int CBillOfMaterials::DeleteRow(int row)
{
    // The title row is never deleted, nor the append row.
    if (!IsItemRow(row))
        return 0;
    const CBOMRow& record = m_rows[static_cast<std::size_t>(row)];
    // A row at 0 may go even while elements remain; any other row goes only when the owner counts
    // none, or when there is no owner.
    if (record.m_nQuantity != 0 && m_pOwner && m_pOwner->CountElements(record.m_strRef) != 0)
        return 0;
    if (m_pOwner) {
        // The record lies inside m_rows, so a copy keeps the text valid whatever happens to the
        // rows during the call.
        const std::wstring reference = record.m_strRef;
        m_pOwner->SetQuantity(reference, 0);
    }
    // From here on `record` no longer stands for the deleted row. The rows shrink first, then the
    // sheet, then the listener is told, so both work from the final rows.
    EraseRow(row);
    m_cells.RowErased(row);
    if (m_pListener)
        m_pListener->RowErased(row);
    NumberItems(2);
    return 1;
}

void CBillOfMaterials::SetQuantity(int row, int quantity)
{
    if (!IsItemRow(row))
        return;
    CBOMRow& line = m_rows[static_cast<std::size_t>(row)];
    // Clamped to what a row can hold: -3 becomes 0 and 70000 becomes 65535. A row set to 0 stays
    // in the bill, unlike in RemoveReference.
    line.m_nQuantity = static_cast<std::uint16_t>(std::clamp(quantity, 0, 0xFFFF));
    if (m_pOwner)
        m_pOwner->SetQuantity(line.m_strRef, line.m_nQuantity);
}

void CBillOfMaterials::MarkModified()
{
    if (!m_bProject && m_pOwner)
        m_pOwner->MarkModified();
}

double CBillOfMaterials::SpecialQuantity(const std::wstring& reference) const
{
    return m_pOwner ? m_pOwner->SpecialQuantity(reference) : 0.0;
}

std::wstring CBillOfMaterials::QuantityText(const CBOMRow& row) const
{
    if (SuffixLetterOf(row.m_strRef) == L'c') {
        const double sum = SpecialQuantity(row.m_strRef);
        // A sum of 2500 shows as "2.500". Without an owner the sum is 0 and the cell stays empty.
        return sum > 0.0 ? qlm::FormatText(L"%.3f", sum * 0.001) : std::wstring();
    }
    return row.m_nQuantity != 0 ? qlm::FormatText(L"%d", row.m_nQuantity) : std::wstring();
}

std::optional<std::wstring> CBillOfMaterials::GetCellText(int row, int kind) const
{
    // The title row passes this test and the append row does not.
    if (row < 0 || row >= RowCount() - 1)
        return std::nullopt;
    const CBOMRow& r = m_rows[static_cast<std::size_t>(row)];
    switch (kind) {
    case kindRef:
        return r.m_strRef;
    case kindQuantity:
        // A lettered line's metres as shown; any other line's count, 0 too.
        if (SuffixLetterOf(r.m_strRef) == L'c')
            return QuantityText(r);
        return qlm::FormatText(L"%d", r.m_nQuantity);
    case kindPicture:
        return std::nullopt;
    case kindMark:
        return m_cells.CellText(row, 1);
    case kindGroup:
        return qlm::FormatText(L"%d", GroupOf(r.m_strRef));
    case kindBareRef:
        return BareReference(r.m_strRef);
    case kindGroupLetter:
        // Group 12 with letter b gives "12b". Without a letter a blank follows the number, so a
        // plain reference gives "0 ".
        return qlm::FormatText(L"%d%c", GroupOf(r.m_strRef), SuffixLetterOf(r.m_strRef));
    default:
        break;
    }
    // A row without a reference yields an empty text, which callers can tell from the nullopt of a
    // value that no element holds.
    if (r.m_strRef.empty())
        return std::wstring();
    const std::wstring* value = GetElementValue(r.m_strRef, kind);
    // Copied, so the result does not depend on how long the owner keeps the string.
    return value ? std::optional<std::wstring>(*value) : std::nullopt;
}

const std::wstring* CBillOfMaterials::GetElementValue(std::wstring_view reference, int kind) const
{
    // Values are asked for by the kind's name, not its number; a kind missing from the table is
    // asked for as "?".
    return m_pOwner ? m_pOwner->GetElementProp(reference, GetKindName(kind)) : nullptr;
}
