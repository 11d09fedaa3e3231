/*
 * Shows one check box for the element's special state and applies a click at once. The run's
 * CheckSpecialElement does both jobs: called with the element alone it gives the state, and called
 * with 1 or -1 it asks for a change. A change refreshes the bill of materials, the totals, the
 * element states and the views when the element has a non-generic neighbour.
 */
#include "properties/COptionPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

COptionPage::COptionPage(CRun* run) : CElementPage(L"COptionPage", kTemplate, run)
{
    MapControl(BN_CLICKED, kOption, [this] { OnOptionClicked(); });
}

bool COptionPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const int state = Element() ? m_pRun->CheckSpecialElement(Element()) : 0;
    // State 0, also used when there is no element, disables the box; a nonzero state other than 1
    // leaves it enabled but unchecked.
    EnableItem(kOption, state != 0);
    CheckDlgButton(kOption, state == 1 ? BST_CHECKED : BST_UNCHECKED);
    ApplyLanguageFont(this);
    return true;
}

// The page changes nothing on a commit: every change is made by its box.
void COptionPage::DoDataExchange(CDataExchange*) { m_bReady = 1; }

void COptionPage::OnOptionClicked()
{
    CDev* element = Element();
    if (!element)
        return;
    // The box already holds its new state when the click arrives, so a checked box asks for 1 and
    // an unchecked one for -1. A result of 0 skips the refresh below.
    const int changed = m_pRun->CheckSpecialElement(element, IsDlgButtonChecked(kOption) ? 1 : -1);
    CDev* part = changed != 0 ? element->FindNonGenericNeighbour() : nullptr;
    if (part) {
        if (CRun* run = part->m_pRun)
            run->PostProcessBom();
        CDev::SyncBomSelection(1);
        UpdateTotals();
        element->UpdateState(1);
        for (CDev* neighbour : element->m_pNeighbour)
            if (neighbour)
                neighbour->UpdateState(1);
        element->MarkModified();
        m_pRun->m_nModified = 1;
        if (CPavinDoc* doc = m_pRun->GetDocument())
            doc->SetModifiedFlag(true);
        RefreshViews();
    }
    element->NotifyPropWindow(CPropWindowLink::msgPostShow);
}
