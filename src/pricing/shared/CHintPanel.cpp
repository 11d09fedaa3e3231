/*
 * Turns a mode number into a hint window: the mode picks the title, the text, whether the icon
 * shows, and the setting that silences the hint. OnOK writes the same section and key that
 * IsWanted reads, so both have to go through SettingSection and SettingKey.
 */
#include "pricing/shared/CHintPanel.h"

#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CStatic.h"
#include "platform/core/FrameworkText.h"

namespace {

bool IsLineEditMode(int mode) { return mode == 2 || mode == 4; }

// The hint window is titled after the pricing window it helps.
constexpr UINT kLinearTitle = 31000;
constexpr UINT kReferenceTitle = 32000;

} // namespace

std::wstring CHintPanel::HintText(int mode)
{
    if (IsLineEditMode(mode))
        return AfxLoadString(32183) + L"\n" + AfxLoadString(mode == 2 ? 31038 : 32184) + L"\n\n" +
               AfxLoadString(32185);
    // Modes 2 and 4 have returned by now, so only mode 3 takes the reference texts and any other
    // number falls to the linear ones.
    const bool linear = mode != 3;
    return AfxLoadString(31004) + L"\n\n" + L" 1 - " + AfxLoadString(linear ? 31060 : 31097) + L"\n\n" + L" 2 - " +
           AfxLoadString(linear ? 31061 : 31098);
}

std::wstring CHintPanel::Title(int mode)
{
    return AfxLoadString(mode == 3 || mode == 4 ? kReferenceTitle : kLinearTitle);
}

std::wstring CHintPanel::SettingSection(int mode) { return mode == 3 || mode == 4 ? L"Ref" : L"Linear"; }

std::wstring CHintPanel::SettingKey(int mode) { return IsLineEditMode(mode) ? L"Hlp2" : L"Hlp"; }

bool CHintPanel::IsWanted(const CSettingsAccess& settings, int mode)
{
    // The default "0" makes a hint show as long as nothing was stored for it.
    return settings.GetSetting(SettingSection(mode), SettingKey(mode), L"0") != L"1";
}

bool CHintPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(Title(m_nMode));
    SetDlgItemText(IDC_TEXT, HintText(m_nMode));
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_ICON))) {
        icon->SetIcon(IDI_HINT);
        icon->ShowWindow(IsLineEditMode(m_nMode) ? SW_SHOW : SW_HIDE);
    }
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

void CHintPanel::OnOK()
{
    // An unchecked box leaves the setting as it was. With no settings object at hand the choice is
    // dropped, but the window still closes.
    if (IsDlgButtonChecked(IDC_DONT_SHOW) == BST_CHECKED) {
        CSettingsAccess* settings = m_pSettings ? m_pSettings : CQuillmarApp::Get();
        if (settings)
            settings->WriteSetting(SettingSection(m_nMode), SettingKey(m_nMode), L"1");
    }
    CDialog::OnOK();
}
