/*
 * Fills the two lists of an element's adapter page and stores what is chosen in them. The page
 * traits pick one of two modes at opening: with arrangements the second list holds the choice and
 * the first only shows a title; otherwise the first holds the adapters and the second, for subtype
 * 9 alone, the facing. The same flag later decides how a change is stored: an arrangement goes
 * through the data exchange into a property, a facing straight into the element's code bits.
 */
#include "properties/CAdapterPage.h"

#include "app/LanguageWindows.h"
#include "document/Ports.h"
#include "platform/framework/CComboBox.h"
#include "properties/CAdapterRules.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

namespace {

constexpr UINT kArrangementTitle = 30068;
constexpr UINT kFacingAway = 30179;
constexpr UINT kFacingBack = 30180;
constexpr std::uint32_t kMirrorBit = 0x4000u;

} // namespace

CAdapterPage::CAdapterPage(CRun* run) : CElementPage(L"CAdapterPage", kTemplate, run)
{
    MapControl(CBN_SELCHANGE, kSecond, [this] { OnSecondChoiceChanged(); });
}

bool CAdapterPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    // Has to be set before the lists are filled, as the change handler and the data exchange rely
    // on it to know which list means what.
    m_bArrangements = PageTraits().adapterArrangement;
    if (Element()) {
        if (m_bArrangements)
            FillArrangements();
        else
            FillAdapters();
    }
    ApplyLanguageFont(this);
    return true;
}

bool CAdapterPage::NoNeighbourOpposite() const
{
    const CDev* element = Element();
    const int back = OppositePort(element->GetEntryPort());
    // The caller must have checked that there is an element. A negative port counts as having no
    // neighbour, and testing it first keeps it from being used as an index.
    return back < 0 || !element->m_pNeighbour[static_cast<std::size_t>(back)];
}

void CAdapterPage::FillArrangements()
{
    SetDlgItemText(kTitle, qlm::props::PageText(kArrangementTitle));
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAdapter))) {
        list->ResetContent();
        list->AddString(CAdapterRules::JrTitle(RunProp(L"Catalog"), qlm::TextToInt(RunProp(L"Calibre"))));
        list->SetCurSel(0);
        list->EnableWindow(false);
    }
    auto* second = dynamic_cast<CComboBox*>(GetDlgItem(kSecond));
    if (!second)
        return;
    second->ResetContent();
    const int stored = qlm::TextToInt(ElementProp(L"JRACC"));
    // A stored value that matches no choice falls back to the first entry.
    int selected = 0;
    for (const CAdapterRules::Choice& choice : CAdapterRules::Arrangements(RunProp(L"Neutral"))) {
        const int index = second->AddString(choice.text);
        // The value travels with the entry, because the data exchange reads it back from there and
        // not from the index.
        second->SetItemData(index, static_cast<DWORD_PTR>(choice.value));
        if (choice.value == stored)
            selected = index;
    }
    second->SetCurSel(second->GetCount() > 0 ? selected : -1);
    second->ShowWindow(SW_SHOW);
    second->EnableWindow(!Calculated());
}

void CAdapterPage::FillAdapters()
{
    CDev& element = *Element();
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kAdapter));
    if (!list)
        return;
    list->ResetContent();
    int position = 0;
    const std::wstring codes = m_pRun->GetAdapterRef(element, position);
    // A position of -1 still lists the codes but selects none. A lower one, or codes that do not
    // start with "J", leave the list empty and so disabled.
    if (position >= -1 && codes.starts_with(L"J")) {
        for (const std::wstring& code : CAdapterRules::SplitCodes(codes))
            list->AddString(CAdapterRules::AdapterText(code));
        list->SetCurSel(position >= 0 && position < list->GetCount() ? position : -1);
    }
    // A single adapter leaves nothing to choose, so the list is only enabled from two entries on.
    list->EnableWindow(list->GetCount() > 1);
    if (element.GetSubtype() != 9 || list->GetCount() == 0)
        return;
    if (auto* second = dynamic_cast<CComboBox*>(GetDlgItem(kSecond))) {
        second->ResetContent();
        second->AddString(qlm::props::PageText(kFacingAway));
        second->AddString(qlm::props::PageText(kFacingBack));
        const bool mirrored = (element.m_nCode & kMirrorBit) != 0;
        // The bit's meaning flips with the neighbour. Without one opposite, a clear bit selects
        // entry 1 and a set bit entry 0; with one, a set bit selects entry 1 and a clear bit entry
        // 0.
        second->SetCurSel(NoNeighbourOpposite() != mirrored ? 1 : 0);
        second->ShowWindow(SW_SHOW);
        second->EnableWindow(!Calculated());
    }
}

void CAdapterPage::OnSecondChoiceChanged()
{
    CDev* element = Element();
    auto* second = dynamic_cast<CComboBox*>(GetDlgItem(kSecond));
    const int index = second ? second->GetCurSel() : -1;
    if (!element || index < 0)
        return;
    if (!m_bArrangements) {
        const bool set = CAdapterRules::MirrorBit(index == 1, NoNeighbourOpposite());
        // Code and base code are both compared, so choosing the entry already in force makes no
        // undo step, while a difference in either one is still written.
        if (((element->m_nCode & kMirrorBit) != 0) != set || ((element->m_nBaseCode & kMirrorBit) != 0) != set) {
            // The undo step comes before the bits change, so that it can keep the old state; the
            // subtree is realigned after the change and the views are refreshed last.
            TakeUndoStep(kUndoElement);
            element->SetCodeBits(kMirrorBit, set ? kMirrorBit : 0);
            element->RealignSubtree();
            RefreshViews();
        }
        return;
    }
    // Runs the data exchange in its saving direction, which reads the second list in this mode.
    UpdateData(true);
}

void CAdapterPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    if (pDX->m_bSaveAndValidate && Element()) {
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(m_bArrangements ? kSecond : kAdapter));
        const int index = list ? list->GetCurSel() : -1;
        // With no entry selected the stored property stays as it is.
        if (index >= 0) {
            std::wstring value;
            if (m_bArrangements)
                value = list->GetItemData(index) == 5 ? L"5" : L"";
            else
                value = CAdapterRules::AdapterCode(list->GetLBText(index));
            WriteElementProp(L"JRACC", value);
        }
    }
    m_bReady = 1;
}
