/*
 * Shows a bill of materials as a grid and keeps window and bill in step. Operations on rows and
 * references go down to the bill, which answers through the listener methods; these take in the
 * new row count, measure what may have changed size and repaint. The bill is either borrowed or
 * the grid's own, and the pointer to it becomes null once the bill reports its end. Before a
 * reference changes, the view is asked to update its totals, except from the project grid itself.
 */
#include "bom/CBOMGrid.h"

#include "app/LanguageWindows.h"
#include "bom/CBomGridOwner.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"
#include "platform/core/FrameworkText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/CRunBillOwner.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

CBOMGrid::CBOMGrid() : CBOMGrid(nullptr, std::make_unique<CBillOfMaterials>()) {}

CBOMGrid::CBOMGrid(CBillOfMaterials& bill) : CBOMGrid(&bill, nullptr) {}

// Exactly one of the two arguments is set. The base is initialised first, so `own` still holds the
// bill when its sheet is taken; only then is it moved into m_ownBill, which must stay declared
// before m_pBill because m_pBill reads it.
CBOMGrid::CBOMGrid(CBillOfMaterials* bill, std::unique_ptr<CBillOfMaterials> own)
    : CGridControl((bill ? *bill : *own).Sheet()), m_ownBill(std::move(own)), m_pBill(bill ? bill : m_ownBill.get())
{
    m_pBill->SetListener(this);
    if (m_menu.LoadMenu(kContextMenu)) {
        MakeMenuOwnerDrawn(&m_menu, true);
        SetContextMenu(&m_menu);
    }
    MapEditingCommands();
    SetEditable(true);
    LookApplied();
}

CBOMGrid::~CBOMGrid()
{
    // The listener is cleared only while it is still this grid, so another grid that has taken
    // over the bill keeps its place. After BillGone the pointer is null and the bill is left
    // alone.
    if (m_pBill && m_pBill->GetListener() == this)
        m_pBill->SetListener(nullptr);
    // m_menu is destroyed before the base class, so the base must let go of it here.
    SetContextMenu(nullptr);
}

void CBOMGrid::BillGone()
{
    m_pBill = nullptr;
    // The view owns the grid: it goes now, and nothing of it is touched
    // afterwards.
    if (m_pView)
        m_pView->ForgetGrid(this);
}

CRun* CBOMGrid::GetRun() const
{
    // A bill without an owner, or with an owner that is not a run's, gives null; callers must
    // expect that.
    const auto* owner = m_pBill ? dynamic_cast<const CRunBillOwner*>(m_pBill->GetOwner()) : nullptr;
    return owner ? &owner->GetRun() : nullptr;
}

void CBOMGrid::SetName(const std::wstring& name)
{
    m_pBill->Rename(name);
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

std::optional<std::wstring> CBOMGrid::GetCellText(int row, int kind) const { return m_pBill->GetCellText(row, kind); }

void CBOMGrid::RefreshTotalsFirst()
{
    if (!m_pView || IsTotalGrid() || !GetTotalGrid())
        return;
    m_pView->UpdateTotals(false, true);
}

void CBOMGrid::MarkModified()
{
    if (!IsTotalGrid())
        m_pBill->MarkModified();
}

int CBOMGrid::AddReference(const std::wstring& reference, int quantity)
{
    return m_pBill->AddReference(reference, quantity);
}

int CBOMGrid::RemoveReference(const std::wstring& reference, int quantity)
{
    return m_pBill->RemoveReference(reference, quantity);
}

int CBOMGrid::RemoveAllReferences() { return m_pBill->RemoveAllReferences(); }

int CBOMGrid::ReplaceReference(const std::wstring& oldReference, const std::wstring& newReference)
{
    return m_pBill->ReplaceReference(oldReference, newReference);
}

int CBOMGrid::DeleteRow(int row) { return m_pBill->DeleteRow(row); }

// --- What the bill tells its grid ---

void CBOMGrid::BeforeReferenceChange() { RefreshTotalsFirst(); }

void CBOMGrid::RowAdded(int index)
{
    // The grid takes in the new count before anything is measured. The append row is measured
    // apart, since SizeRow covers only the row at the index.
    CountsChanged(false);
    if (!m_bDeferAutoSize) {
        if (Rows().back().m_bAutoSize)
            AutoSizeRow(RowCount() - 1);
        SizeRow(index);
        if (Columns()[1].m_bAutoSize)
            AutoSizeColumn(1);
    }
    RepaintAll();
}

void CBOMGrid::RowErased(int row)
{
    CountsChanged(true);
    // Every row below the erased one has moved up by one: after row 3 of rows 0 to 6 goes, rows 3
    // to 5 are measured at their new places.
    for (int i = row; i < RowCount(); ++i)
        if (Rows()[static_cast<std::size_t>(i)].m_bAutoSize && !m_bDeferAutoSize)
            AutoSizeRow(i);
    RepaintAll();
}

void CBOMGrid::RowChanged(int row)
{
    SizeRow(row);
    RepaintAll();
}

void CBOMGrid::QuantityChanged(int row)
{
    SizeQuantityCells(row);
    RepaintAll();
}

void CBOMGrid::AllRowsChanged()
{
    for (int row = 0; row < RowCount(); ++row)
        SizeRow(row);
    RepaintAll();
}

bool CBOMGrid::IsShown() const { return HasWindow(); }

bool CBOMGrid::IsVisible() const { return HasWindow() && IsWindowVisible(); }

void CBOMGrid::InsertRowAfter(int row)
{
    // Only the sheet gains a row here; the caller must add the matching record to Rows() itself,
    // as AddAppendedReference does.
    m_pBill->Cells().InsertRowAfter(row);
    CountsChanged(false);
}
