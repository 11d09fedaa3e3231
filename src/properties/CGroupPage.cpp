/*
 * Shows an element's catalogue reference and writes an edited one back. DoDataExchange drives both
 * directions: to fill the controls it calls Load first, to save it reads the controls and then
 * calls Save. Load picks the reference to show and decides whether it may be edited, and Save
 * relies on that decision through the enabled state of the edit control. Between the two, the
 * group suffix stays out of the control, in m_strSuffix.
 */
#include "properties/CGroupPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/EditModes.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CView.h"
#include "platform/framework/DataExchange.h"
#include "properties/CGroupRules.h"
#include "runs/CDev.h"
#include "bomdata/CBillOfMaterials.h"
#include "runs/CRun.h"

CGroupPage::CGroupPage(CRun* run) : CElementPage(L"CGroupPage", kTemplate, run)
{
    MapControl(BN_CLICKED, kTapOff, [this] { OnTapOff(); });
}

bool CGroupPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const CDev* element = Element();
    const bool tapOff = element && element->m_nType == CDev::typeTapOff;
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(kTapOff)); button && tapOff)
        button->SetBitmap(kTapOffBitmap);
    ShowItem(kTapOff, tapOff);
    ApplyLanguageFont(this);
    return true;
}

void CGroupPage::DoDataExchange(CDataExchange* pDX)
{
    // Zero only while the exchange runs, so the early exit below has to raise it again as well.
    m_bReady = 0;
    if (!Element()) {
        m_bReady = 1;
        return;
    }
    if (!pDX->m_bSaveAndValidate)
        Load();
    DDX_Check(pDX, kApplyAll, m_bApplyAll);
    DDX_Text(pDX, kReference, m_strRef);
    if (pDX->m_bSaveAndValidate)
        Save();
    m_bReady = 1;
}

std::wstring CGroupPage::DefaultReference(bool body) const
{
    const CDev* element = Element();
    // The search may return the element itself, which does not count as a neighbour.
    if (const CDev* line = element->FindNonGenericNeighbour(); line && line != element)
        return line->m_strRef;
    return body ? m_pRun->GetDeviceLabel(element->m_nType, element->GetSubtype())
                : m_pRun->GetDeviceLabel(CDev::typeStraight, element->GetVariant());
}

void CGroupPage::Load()
{
    const CDev* element = Element();
    m_bApplyAll = 0;
    std::wstring text = element->m_strRef;
    const int type = element->m_nType;
    const bool ownLine = type == CDev::typeJoint || type == CDev::typeStraight;
    const std::wstring generic = m_pRun->GetDeviceLabel(type, element->GetSubtype());
    bool editable = true;
    if (BodySelected()) {
        // A joint or straight selected by its body is not editable here; only the text shown
        // varies.
        if (ownLine) {
            editable = false;
            if (Calculated())
                text = generic;
            else if (type == CDev::typeJoint && !element->IsPlaced())
                text = m_pRun->GetDeviceLabel(CDev::typeJoint2, 0);
        } else if (Calculated() && (type == CDev::typeElbow || type == CDev::typeKit) && text == generic) {
            editable = false;
            text = DefaultReference(true);
        }
    } else if (!ownLine || text == generic) {
        editable = false;
        text = DefaultReference(false);
    }
    // A reference without a row in the bill, or an element kept out of it, is shown but locked,
    // whatever was decided above.
    if (m_pRun->GetBill().FindRow(text) < 0 || !element->m_bInBom)
        editable = false;
    const CGroupRules::Parts parts = CGroupRules::Split(text);
    m_strRef = parts.reference;
    m_strSuffix = parts.suffix;
    EnableItem(kReference, editable);
}

void CGroupPage::Save()
{
    CDev* element = Element();
    const std::wstring reference = CGroupRules::Join(m_strRef, m_strSuffix);
    const CWnd* edit = GetDlgItem(kReference);
    // Load must have left the edit enabled and the stored reference must still have its row. An
    // unchanged text takes no undo step.
    if (edit && edit->IsWindowEnabled() && m_pRun->GetBill().FindRow(element->m_strRef) >= 0 &&
        element->m_nType != CDev::typeStraight && reference != element->m_strRef) {
        TakeUndoStep(kUndoElement);
        element->SetRef(reference);
        // Read back from the element, so the kept suffix matches what SetRef stored.
        m_strSuffix = CGroupRules::Split(element->m_strRef).suffix;
    }
    m_pRun->PostProcessBom();
    CDev::SyncBomSelection(1);
    UpdateTotals();
}

void CGroupPage::OnTapOff()
{
    CDev* element = Element();
    CPavinDoc* doc = m_pRun->GetDocument();
    if (!element || element->m_nType != CDev::typeTapOff || !doc)
        return;
    // The document was fetched beforehand: after this message only locals are used, not the
    // element or the page's members.
    element->NotifyPropWindow(CPropWindowLink::msgGone);
    doc->SetEditMode(edit_mode::kTapOff);
    if (doc->GetViews().empty())
        return;
    CView* view = doc->GetViews().front();
    const WPARAM command = MAKEWPARAM(kTapOffCommand, 0);
    view->SendMessage(WM_COMMAND, command, 0);
    view->PostMessage(WM_COMMAND, command, 0);
}
