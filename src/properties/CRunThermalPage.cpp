/*
 * Turns the run's THERMAL text into a mode and three numbers and back, with ThermalSetting doing
 * the parsing and formatting. OnModeChange shows, hides and resets the edits for the selected
 * mode, both at start and on each selection by the user.
 */
#include "properties/CRunThermalPage.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/DataExchange.h"
#include "properties/PageTexts.h"
#include "properties/ThermalSetting.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

CRunThermalPage::CRunThermalPage(CRun* run) : CPropPage(kTemplate, run)
{
    MapControl(CBN_SELCHANGE, kMode, [this] { OnModeChange(); });
}

bool CRunThermalPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kMode))) {
        list->ResetContent();
        // The order matters: an entry's list index is the mode number.
        for (UINT text : {2753u, 2754u, 2755u})
            list->AddString(qlm::props::PageText(text));
    }
    const qlm::props::ThermalSetting setting = qlm::props::ThermalSetting::Parse(RunProp(L"THERMAL"));
    m_nMode = setting.mode;
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kMode)))
        list->SetCurSel(m_nMode);
    // SetCurSel sends no CBN_SELCHANGE, so the call is made by hand. It must precede the stored
    // numbers, because switching from the initial -1 to mode 2 resets the edits to 0.
    OnModeChange();
    if (setting.mode == 2) {
        SetDlgItemInt(kFirst, static_cast<UINT>(setting.values[0]));
        SetDlgItemInt(kSecond, static_cast<UINT>(setting.values[1]));
        SetDlgItemInt(kThird, static_cast<UINT>(setting.values[2]));
    }
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

void CRunThermalPage::OnModeChange()
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(kMode));
    const int mode = list ? list->GetCurSel() : -1;
    for (int id : {kFirst, kSecond, kThird}) {
        ShowItem(id, mode == 2);
        EnableItem(id, mode == 2);
    }
    ShowItem(kLabelA, mode == 2);
    ShowItem(kLabelB, mode == 2);
    ShowItem(kNote, mode > 0);
    // Picking the same mode again keeps the typed numbers; going from 2 to 1 and back restarts
    // them at 0.
    if (mode != m_nShownMode) {
        for (int id : {kFirst, kSecond, kThird})
            SetDlgItemText(id, mode == 2 ? L"0" : L"");
        m_nShownMode = mode;
    }
}

void CRunThermalPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    DDX_CBIndex(pDX, kMode, m_nMode);
    if (pDX->m_bSaveAndValidate) {
        qlm::props::ThermalSetting setting;
        setting.mode = m_nMode;
        // Mode 0 keeps the numbers ThermalSetting starts with; in mode 1 the edits are blank.
        if (m_nMode > 0) {
            // An empty or unreadable edit counts 0.
            setting.values = {qlm::TextToInt(GetDlgItemText(kFirst)), qlm::TextToInt(GetDlgItemText(kSecond)),
                              qlm::TextToInt(GetDlgItemText(kThird))};
        }
        WriteRunProp(L"THERMAL", setting.Text());
    }
    m_bReady = 1;
}
