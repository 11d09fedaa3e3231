#pragma once
// The hint window of the pricing forms (dialog 260): shown over the results
// area when a form opens (modes 1 and 3, linear and reference) or a line
// edit starts (modes 2 and 4), with a box that keeps it from showing again.
// The form owns the object and creates its window while it is shown.

#include "platform/framework/CDialog.h"

#include <string>

class CBrush;
class CSettingsAccess;

class CHintPanel : public CDialog {
public:
    static constexpr UINT IDD = 260;
    static constexpr int IDC_TEXT = 1326;
    static constexpr int IDC_FRAME = 1070;
    static constexpr int IDC_ICON = 1436;
    static constexpr int IDC_DONT_SHOW = 1325;
    static constexpr UINT IDI_HINT = 267;

    CHintPanel() : CDialog(IDD) {}

    // The text of a mode, from the language's messages.
    static std::wstring HintText(int mode);
    // The window's title: the name of the pricing window of the mode.
    static std::wstring Title(int mode);
    // The setting that stops the hint of a mode from showing: section
    // "Linear" (modes 1, 2) or "Ref" (3, 4), key "Hlp" (1, 3) or "Hlp2".
    static std::wstring SettingSection(int mode);
    static std::wstring SettingKey(int mode);
    // Whether the hint of a mode is to show: its setting is not "1".
    static bool IsWanted(const CSettingsAccess& settings, int mode);

    int m_nMode = 1;
    CBrush* m_pBrush = nullptr;
    std::wstring m_strCaption;
    // Where "do not show again" is written; the application's settings
    // when not set.
    CSettingsAccess* m_pSettings = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
