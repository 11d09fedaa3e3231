/*
 * Answers the bill's questions by reference from the run's current elements and passes its
 * quantity edits back, keeping no counts of its own.
 */
#include "runs/CRunBillOwner.h"

#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

void CRunBillOwner::SetQuantity(const std::wstring& reference, int quantity) { m_run.SetQuantity(reference, quantity); }

int CRunBillOwner::CountElements(std::wstring_view reference) const { return m_run.CountElements(reference); }

const std::wstring* CRunBillOwner::GetElementProp(std::wstring_view reference, std::wstring_view name) const
{
    return m_run.GetElementProp(reference, name);
}

double CRunBillOwner::SpecialQuantity(const std::wstring& reference) const
{
    // Linear-length lines are not searched, and a matching element without the property adds
    // nothing: two matches holding "2.5" and "4" give 6.5.
    double sum = 0.0;
    for (const auto& dev : m_run.GetElements())
        if (dev->m_strRef == reference)
            if (const std::wstring* special = dev->GetProp(L"SPECIALQTY"))
                sum += qlm::ParseDoublePrefix(*special);
    return sum;
}

void CRunBillOwner::MarkModified()
{
    // A run may have no document, and then nothing is marked.
    if (CPavinDoc* document = m_run.GetDocument())
        document->SetModifiedFlag(true);
}

std::wstring CRunBillOwner::CatalogName() const
{
    const std::wstring* catalog = m_run.GetProp(L"Catalog");
    // The bill gets a copy, empty when the property is missing.
    return catalog ? *catalog : std::wstring();
}
