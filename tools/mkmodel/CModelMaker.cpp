/*
 * Builds the model document in memory and returns its serialized bytes. Make starts a new
 * document, sets its unit system, name and comment, adds the columns of kColumns to the bill of
 * the first run and stores the result through an archive. Meanwhile the object answers the
 * document code's questions to the application, mostly with empty or default values.
 */
#include "CModelMaker.h"

#include "services/CDeviceEntry.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"
#include "platform/base/TextFormat.h"
#include "runs/CRun.h"

#include <stdexcept>

namespace {

// The kinds of the unit price and the total price of a part.
constexpr int kUnitPriceKind = 2;
constexpr int kTotalPriceKind = 3;

} // namespace

// Used twice: Make inserts the columns in this order, and LoadResourceString finds their titles
// here by number.
const std::array<CModelMaker::Column, 4> CModelMaker::kColumns{{
    {CBillOfMaterials::kindDesignation, 61451, L"Designation"},
    {CBillOfMaterials::kindQuantity, 31456, L"Quantity"},
    {kUnitPriceKind, 31457, L"Unit price"},
    {kTotalPriceKind, 31515, L"Total price"},
}};

CModelMaker::CModelMaker() : CWinApp(L"mkmodel")
{
    // Only the number of the unit system goes into the file.
    CDimUnitEntry entry;
    entry.m_strIdd = qlm::FormatText(L"%d", kUnitSystem);
    m_units.push_back(entry);
}

std::string CModelMaker::Make()
{
    CPavinDoc doc;
    // Comes first: the code below relies on the run 0 that a new document has.
    doc.OnNewDocument();
    doc.SetUnitSystem(kUnitSystem);
    doc.SetDocProp(L"Name", kName);
    doc.SetDocProp(L"Comment", kComment);
    CBillOfMaterials& bill = doc.GetRun(0)->GetBill();
    for (const Column& column : kColumns)
        if (!bill.InsertColumn(bill.GetColumnCount() - 1, column.kind, CBillOfMaterials::GetKindTitle(column.kind)))
            throw std::logic_error("the model's bill refused a column");
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
    // Closed before Detach, so that nothing the archive still buffers is missing from the bytes.
    ar.Close();
    return file.Detach();
}

std::wstring CModelMaker::LoadResourceString(UINT id) const
{
    if (id == 31462)
        return kItemTitle;
    if (id == 31446)
        return kReferenceTitle;
    for (const Column& column : kColumns)
        if (id == column.titleId)
            return column.title;
    // An unknown number gives an empty text, not an error.
    return {};
}

std::wstring CModelMaker::GetSetting(const std::wstring&, const std::wstring&, const std::wstring& defaultValue) const
{
    return defaultValue;
}

void CModelMaker::WriteSetting(const std::wstring&, const std::wstring&, const std::wstring&) {}

// A view of m_units, which is filled in the constructor and not changed afterwards; it must not
// outlive the maker.
std::span<const CDimUnitEntry> CModelMaker::GetUnitEntries() const { return m_units; }

std::span<const CDeviceEntry> CModelMaker::GetDeviceEntries() const { return {}; }

bool CModelMaker::IsRangeInstalled(std::wstring_view) const { return false; }

std::wstring CModelMaker::GetUserName() const { return {}; }

bool CModelMaker::GetPackaging() const { return false; }

std::wstring CModelMaker::GetShortDate() const { return {}; }

void CModelMaker::SetIdleUpdate() {}

std::wstring CModelMaker::GetDataDir() const { return {}; }
