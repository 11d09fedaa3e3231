#include "properties/COptionPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "ranges/CRunJS.h"
#include "runs/CDev.h"

COptionPage::COptionPage(CRun* run) : CElementPage(L"COptionPage", kTemplate, run)
{
    MapControl(BN_CLICKED, kOption, [this] { OnOptionClicked(); });
}

bool COptionPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const int state = Element() ? m_pRun->CheckSpecialElement(Element()) : 0;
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
    auto* js = dynamic_cast<CRunJS*>(m_pRun);
    if (!element || !js)
        return;
    const int changed = js->CheckSpecialElement(element, IsDlgButtonChecked(kOption) ? 1 : -1);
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
        element->m_bModified = 1;
        m_pRun->m_nModified = 1;
        if (CPavinDoc* doc = m_pRun->GetDocument())
            doc->SetModifiedFlag(true);
        RefreshViews();
    }
    element->NotifyPropWindow(CPropWindowLink::msgPostShow);
}
