/*
 * Shows an element's mounting side and, by its code, a short-circuit or polarity list, and writes
 * each choice back to the element's properties as soon as it is made. Opening the page reads the
 * properties into the controls; the click and selection handlers go the other way, with
 * CMountingRules translating between choices and stored texts. The switch button only changes the
 * side buttons and then takes the same path as a click on one of them.
 */
#include "properties/CMountingPage.h"

#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "properties/CMountingRules.h"
#include "properties/PageTexts.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

namespace {

constexpr UINT kShortCircuitCaption = 30270;

} // namespace

CMountingPage::CMountingPage(CRun* run) : CElementPage(L"CMountingPage", kTemplate, run)
{
    for (int id : {kSideA, kSideB, kThirdSide})
        MapControl(BN_CLICKED, static_cast<UINT>(id), [this] { OnSide(); });
    MapControl(BN_CLICKED, kSwitch, [this] { OnSwitch(); });
    MapControl(CBN_SELCHANGE, kShortCircuit, [this] { OnShortCircuit(); });
    MapControl(CBN_SELCHANGE, kPolarity, [this] { OnPolarity(); });
}

bool CMountingPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(kSwitch)))
        button->SetBitmap(kSwitchBitmap);
    const CDev* element = Element();
    if (!element)
        return true;
    // The third button depends on the call with -1, while the checks below use the call with 0. A
    // side other than 0 and 2 counts as side A, so one button ends up checked.
    ShowItem(kThirdSide, m_pRun->GetMountSide(*element, -1) == 2);
    const int side = m_pRun->GetMountSide(*element, 0);
    CheckDlgButton(kSideA, side != 0 && side != 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSideB, side == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kThirdSide, side == 2 ? BST_CHECKED : BST_UNCHECKED);
    // The rating list needs both a range that offers it and element code 4; it then takes the
    // place of the switch button. Code 5 gets the polarity list instead.
    const bool shortCircuit = RunPageTraitsOf(RunProp(L"Catalog")).shortCircuitChoice;
    if (shortCircuit && element->GetCode() == 4) {
        FillShortCircuits();
        SetDlgItemText(kShortCircuitLabel, qlm::props::PageText(kShortCircuitCaption));
        ShowItem(kShortCircuitLabel, true);
        ShowItem(kSwitch, false);
        SetWindowText(GetDlgItemText(kCaptionText));
    } else if (element->GetCode() == 5) {
        FillPolarities();
    }
    ApplyLanguageFont(this);
    return true;
}

void CMountingPage::FillShortCircuits()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kShortCircuit));
    if (!list)
        return;
    list->ResetContent();
    for (const CMountingRules::Choice& choice : CMountingRules::ShortCircuits())
        list->SetItemData(list->AddString(choice.text), static_cast<DWORD_PTR>(choice.value));
    // A rating of 50 or more picks the second item, so this relies on the order of
    // ShortCircuits(); an empty "INT" shows the first. Setting the selection from code sends no
    // CBN_SELCHANGE, so filling the list writes nothing.
    list->SetCurSel(qlm::TextToInt(ElementProp(L"INT")) >= 50 && list->GetCount() > 1 ? 1 : 0);
    list->ShowWindow(SW_SHOW);
}

void CMountingPage::FillPolarities()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPolarity));
    if (!list)
        return;
    list->ResetContent();
    for (const CMountingRules::Choice& choice : CMountingRules::Polarities())
        list->SetItemData(list->AddString(choice.text), static_cast<DWORD_PTR>(choice.value));
    list->SetCurSel(CMountingRules::PolarityIndex(qlm::TextToInt(ElementProp(L"POL"))));
    list->ShowWindow(SW_SHOW);
    ShowItem(kPolarityLabel, true);
}

void CMountingPage::OnSide()
{
    CDev* element = Element();
    if (!element)
        return;
    const int wanted = IsDlgButtonChecked(kThirdSide) ? 2 : IsDlgButtonChecked(kSideA) ? 1 : 0;
    // The default side is the one the element has without "MOUNT".
    const std::wstring old = ElementProp(L"MOUNT");
    // "MOUNT" is emptied just long enough to ask for the default side, and put back before the
    // write so that the write starts from the old value.
    element->SetProp(L"MOUNT", L"");
    const int fallback = m_pRun->GetMountSide(*element, 0);
    element->SetProp(L"MOUNT", old);
    if (WriteElementProp(L"MOUNT", CMountingRules::MountText(wanted, fallback))) {
        element->RealignSubtree();
        RefreshViews();
    }
}

void CMountingPage::OnSwitch()
{
    // From the third side this goes to side A, since A was not checked. CheckDlgButton raises no
    // click, hence the direct call of OnSide at the end.
    const bool wasA = IsDlgButtonChecked(kSideA) != 0;
    CheckDlgButton(kSideA, wasA ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kSideB, wasA ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kThirdSide, BST_UNCHECKED);
    OnSide();
}

void CMountingPage::OnShortCircuit()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kShortCircuit));
    // A missing list or an empty selection gives -1 and leaves the property alone.
    if (const int index = list ? list->GetCurSel() : -1; index >= 0)
        WriteElementProp(L"INT", CMountingRules::ShortCircuitText(static_cast<int>(list->GetItemData(index))));
}

void CMountingPage::OnPolarity()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPolarity));
    if (const int index = list ? list->GetCurSel() : -1; index >= 0)
        WriteElementProp(L"POL", qlm::FormatText(L"%d", static_cast<int>(list->GetItemData(index))));
}
