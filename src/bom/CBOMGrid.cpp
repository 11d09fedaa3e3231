#include "bom/CBOMGrid.h"

#include "services/CLanguageUi.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "platform/framework/FrameworkText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

CBOMGrid::CBOMGrid() : CBOMGrid(nullptr, std::make_unique<CBillOfMaterials>()) {}

CBOMGrid::CBOMGrid(CBillOfMaterials& bill) : CBOMGrid(&bill, nullptr) {}

CBOMGrid::CBOMGrid(CBillOfMaterials* bill, std::unique_ptr<CBillOfMaterials> own)
    : CGridControl(2, 3, 1, 2), m_ownBill(std::move(own)), m_pBill(bill ? bill : m_ownBill.get())
{
    if (m_menu.LoadMenu(kContextMenu)) {
        theLanguageUi.MakeMenuOwnerDrawn(&m_menu, true);
        SetContextMenu(&m_menu);
    }
    MapEditingCommands();
    SetCellText(0, 0, L"", 1, false);
    SetCellText(0, 1, Columns()[1].m_strTitle, 1, false);
    SetCellText(0, 2, Columns()[2].m_strTitle, 1, false);
    SetCellText(1, 0, L"*", 1, false);
    SetCellText(1, 1, GetName() + L".1", Columns()[1].m_nAlign, false);
    SetCellText(1, 2, L"", 0, false);
    AutoSizeAllColumns();
    SetEditable(true);
    if (HasWindow())
        Invalidate();
    GetGridLogFont(&m_lfStored);
    ApplyLogFont(m_lfStored, true);
}

CBOMGrid::~CBOMGrid()
{
    if (m_pView)
        m_pView->ForgetGrid(this);
    SetContextMenu(nullptr);
}

void CBOMGrid::SetName(const std::wstring& name)
{
    m_pBill->SetName(name);
    NumberItems(1);
    if (HasWindow())
        Invalidate();
}

CBOMGrid* CBOMGrid::GetTotalGrid() const
{
    return m_pView ? m_pView->GetProjectGrid() : nullptr;
}

bool CBOMGrid::IsTotalGrid() const
{
    return m_pBill->IsProject() || (m_pView && GetTotalGrid() == this);
}

int CBOMGrid::FindRow(std::wstring_view reference) const { return m_pBill->FindRow(reference, IsTotalGrid()); }

double CBOMGrid::SpecialQuantity(const std::wstring& reference) const
{
    double sum = 0.0;
    if (m_pRun)
        for (const auto& dev : m_pRun->GetElements())
            if (dev->m_strRef == reference)
                if (const std::wstring* special = dev->GetProp(L"SPECIALQTY"))
                    sum += qlm::ParseDoublePrefix(*special);
    return sum;
}

std::optional<std::wstring> CBOMGrid::GetCellText(int row, int kind) const
{
    if (row < 0 || row >= RowCount() - 1)
        return std::nullopt;
    const CBOMRow& r = Rows()[static_cast<std::size_t>(row)];
    switch (kind) {
    case kindRef:
        return r.m_strRef;
    case kindQuantity:
        if (CBillOfMaterials::SuffixLetterOf(r.m_strRef) == L'c') {
            const double sum = SpecialQuantity(r.m_strRef);
            return sum > 0.0 ? qlm::FormatText(L"%.3f", sum * 0.001) : std::wstring();
        }
        return qlm::FormatText(L"%d", r.m_nQuantity);
    case kindPicture:
        return std::nullopt;
    case kindGroup:
        return qlm::FormatText(L"%d", CBillOfMaterials::GroupOf(r.m_strRef));
    case kindBareRef:
        return CBillOfMaterials::BareReference(r.m_strRef);
    case kindMark:
        return GetCellString(row, 1);
    case kindGroupLetter:
        return qlm::FormatText(L"%d%c", CBillOfMaterials::GroupOf(r.m_strRef), CBillOfMaterials::SuffixLetterOf(r.m_strRef));
    default:
        break;
    }
    if (r.m_strRef.empty())
        return std::wstring();
    const std::wstring* value = m_pRun ? m_pRun->GetElementProp(r.m_strRef, CBillOfMaterials::GetKindName(kind)) : nullptr;
    return value ? std::optional<std::wstring>(*value) : std::nullopt;
}

void CBOMGrid::RefreshTotalsFirst()
{
    if (!m_pView || IsTotalGrid() || !GetTotalGrid())
        return;
    m_pView->UpdateTotals(false, true);
}

void CBOMGrid::MarkModified()
{
    if (!IsTotalGrid() && m_pRun && m_pRun->GetDocument())
        m_pRun->GetDocument()->SetModifiedFlag(true);
}

int CBOMGrid::AddReference(const std::wstring& reference, int quantity)
{
    if (quantity < 1)
        return 0;
    RefreshTotalsFirst();
    const int found = FindRow(reference);
    if (found >= 0) {
        CBOMRow& row = Rows()[static_cast<std::size_t>(found)];
        // Past 65535 pieces the quantity stays at the most a row can hold.
        row.m_nQuantity = static_cast<std::uint16_t>(std::min(row.m_nQuantity + quantity, 0xFFFF));
        WriteBackQuantity(row);
        UpdateQuantityCells(found);
    } else {
        const int index = RowCount() - 1;
        CBOMRow appended = Rows().back();
        appended.m_nNumber = static_cast<std::uint16_t>(RowCount());
        Rows().push_back(std::move(appended));
        InsertRowAfter(GetRowCount() - 1);
        const int last = RowCount() - 1;
        SetCellText(last, 0, L"*", 1, false);
        SetCellText(last, 1, GetName() + L".?", Columns()[1].m_nAlign, true);
        if (Rows().back().m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeRow(last);

        CBOMRow& row = Rows()[static_cast<std::size_t>(index)];
        row.m_strRef = reference;
        row.m_nQuantity = static_cast<std::uint16_t>(std::min(quantity, 0xFFFF));
        row.m_nNumber = static_cast<std::uint16_t>(index);
        row.m_bAutoSize = m_bAutoSizeRows;
        m_pBill->AddToIndex(reference, index);
        SetCellText(index, 0, L"", 0, false);
        WriteBackQuantity(row);
        UpdateRow(index);
        if (Columns()[1].m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeColumn(1);
    }
    NumberItems(2);
    if (HasWindow())
        Invalidate();
    return 1;
}

void CBOMGrid::WriteBackQuantity(const CBOMRow& row)
{
    // The run's quantity elements follow the row; a run whose elements were
    // changed first already matches it, and nothing changes.
    if (m_pRun)
        m_pRun->SetQuantity(row.m_strRef, row.m_nQuantity);
}

int CBOMGrid::RemoveReference(const std::wstring& reference, int quantity)
{
    const int found = FindRow(reference);
    if (found < 0)
        return 0;
    // A reference that begins with a character other than a blank is not
    // blank: only the others are trimmed to tell.
    const bool blank = reference.empty() || (qlm::IsBlank(reference.front()) && qlm::TrimmedView(reference).empty());
    if (blank)
        quantity = Rows()[static_cast<std::size_t>(found)].m_nQuantity + 1;
    if (quantity < 1)
        return 0;
    RefreshTotalsFirst();
    CBOMRow& row = Rows()[static_cast<std::size_t>(found)];
    row.m_nQuantity = static_cast<std::uint16_t>(row.m_nQuantity - std::min<int>(quantity, row.m_nQuantity));
    if (row.m_nQuantity == 0)
        return DeleteRow(found);
    UpdateQuantityCells(found);
    if (HasWindow())
        Invalidate();
    return 1;
}

int CBOMGrid::RemoveAllReferences()
{
    int result = 1;
    for (int row = RowCount() - 2; row >= 1; --row) {
        const CBOMRow& record = Rows()[static_cast<std::size_t>(row)];
        if (!RemoveReference(record.m_strRef, record.m_nQuantity))
            result = 0;
    }
    MarkModified();
    return result;
}

int CBOMGrid::ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference)
{
    const int found = FindRow(oldReference);
    if (found < 0)
        return 0;
    RefreshTotalsFirst();
    const std::wstring oldRowReference = Rows()[static_cast<std::size_t>(found)].m_strRef;
    Rows()[static_cast<std::size_t>(found)].m_strRef = newReference;
    m_pBill->RenameInIndex(found, oldRowReference);
    UpdateRow(found);
    if (HasWindow())
        Invalidate();
    MarkModified();
    return 1;
}

int CBOMGrid::DeleteRow(int row)
{
    // The title row is never deleted, nor the append row.
    if (row < 1 || row >= RowCount() - 1)
        return 0;
    const CBOMRow& record = Rows()[static_cast<std::size_t>(row)];
    if (record.m_nQuantity != 0 && m_pRun && m_pRun->CountElements(record.m_strRef) != 0)
        return 0;
    if (m_pRun) {
        const std::wstring reference = record.m_strRef;
        m_pRun->SetQuantity(reference, 0);
    }
    DeleteGridRow(row);
    m_pBill->EraseRow(row);
    for (int i = row; i < RowCount(); ++i)
        if (Rows()[static_cast<std::size_t>(i)].m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeRow(i);
    NumberItems(2);
    if (HasWindow())
        Invalidate();
    return 1;
}

void CBOMGrid::InsertRowAfter(int row)
{
    if (!InsertGridRow(row))
        return;
    for (int column = 2; column < GetColumnCount(); ++column)
        SetCellText(row + 1, column, L"", Columns()[static_cast<std::size_t>(column)].m_nAlign, false);
}
