/*
 * Gives the element pages their common access to the shown element, its run and its document.
 * Properties are read as text and written through one path, which takes an undo step only for a
 * real change. Lengths go through the document's unit system, with plain number handling when
 * there is no document. The lookups test for a missing element, run or document before using it.
 */
#include "properties/CElementPage.h"

#include "document/CBomViewLink.h"
#include "document/CBox.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CEdit.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include <cmath>

CDev* CElementPage::Element() const { return dynamic_cast<CDev*>(m_pObject); }

std::wstring CElementPage::ElementProp(std::wstring_view name) const
{
    const CDev* element = Element();
    const std::wstring* value = element ? element->GetProp(name) : nullptr;
    return value ? *value : std::wstring();
}

bool CElementPage::WriteElementProp(const std::wstring& name, const std::wstring& value)
{
    CDev* element = Element();
    // An absent property reads as "", so writing "" to it counts as no change: no undo step is
    // taken and the result is false.
    if (!element || ElementProp(name) == value)
        return false;
    TakeUndoStep(kUndoElement);
    element->SetProp(name, value);
    return true;
}

bool CElementPage::Calculated() const { return m_pRun && m_pRun->m_nState != 0; }

CRangeElementPageTraits CElementPage::PageTraits() const { return ElementPageTraitsOf(RunProp(L"Catalog")); }

bool CElementPage::BodySelected() { return CDevSelection::Part() >= CDevSelection::partBody; }

const CDimension* CElementPage::Units() const
{
    const CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr;
    return doc ? &doc->GetUnitSystem() : nullptr;
}

std::wstring CElementPage::FormatCompound(double length) const
{
    const CDimension* units = Units();
    // Without a unit system the cast drops the fraction, so 12.7 is shown as "12".
    return units ? units->FormatCompound(length) : qlm::FormatText(L"%d", static_cast<int>(length));
}

std::wstring CElementPage::FormatMain(double length) const
{
    const CDimension* units = Units();
    return units ? units->Format(length) : qlm::FormatText(L"%d", static_cast<int>(length));
}

bool CElementPage::ParseLength(std::wstring_view text, double& length) const
{
    bool valid = false;
    if (const CDimension* units = Units())
        length = units->Parse(text, nullptr, &valid);
    else {
        std::wstring copy(text);
        wchar_t* end = nullptr;
        length = std::wcstod(copy.c_str(), &end);
        // The number must fill the whole text: wcstod alone would read "12 mm" as 12 and stop at
        // the space.
        valid = end && end != copy.c_str() && *end == L'\0';
    }
    // wcstod also accepts "inf" and "nan", hence the finite test. The length may already be
    // overwritten when the result is false, so callers must look at the result first.
    return valid && std::isfinite(length);
}

void CElementPage::SelectAndFocus(int id)
{
    if (Deactivating())
        return;
    if (CWnd* control = GetDlgItem(id)) {
        if (auto* edit = dynamic_cast<CEdit*>(control))
            edit->SetSel(0, -1);
        control->SetFocus();
    }
}

int CElementPage::BodySize(const CDev& element, int port)
{
    const CBox* body = element.GetBox(CBoxOwner::kBodySlot);
    if (!body)
        return 0;
    switch (port) {
    case 1:
    case 5:
        return body->GetLength();
    case 0:
    case 4:
        return body->GetWidth();
    case 2:
    case 3:
        return body->GetHeight();
    default:
        return 0;
    }
}

void CElementPage::UpdateTotals() const
{
    CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr;
    if (CBomViewLink* view = doc ? doc->GetBomView() : nullptr)
        view->UpdateTotals(false, false);
}
