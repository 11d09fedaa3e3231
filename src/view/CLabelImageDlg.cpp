/*
 * Lets the user choose a picture label's file, scale and sheet binding. OnInitDialog copies the
 * label into the controls, and OnOK alone writes path and scale back, so leaving by cancel keeps
 * both as they were. OK is enabled only while a path is entered.
 */
#include "view/CLabelImageDlg.h"

#include "document/CBomViewLink.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"

CLabelImageDlg::CLabelImageDlg(CLabelEx& label, bool isNew, CWnd* parent)
    : CLabelDlgBase(IDD, label, parent), m_bNew(isNew)
{
    MapCommand(IDC_BROWSE, [this] { Browse(); });
    MapControl(EN_CHANGE, IDC_PATH, [this] { OnPathChanged(); });
}

bool CLabelImageDlg::OnInitDialog()
{
    const bool result = CLabelDlgBase::OnInitDialog();
    SetDlgItemText(IDC_PATH, m_label.m_strText);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SCALE))) {
        combo->ResetContent();
        for (int scale : kScales) {
            const int item = combo->AddString(qlm::FormatText(L"%d %%", scale));
            combo->SetItemData(item, static_cast<DWORD_PTR>(scale));
            // The label keeps its scale as a percentage in its colour fields: an m_clrBack of 50
            // selects "50 %". A value outside kScales selects nothing.
            if (static_cast<COLORREF>(scale) == m_label.m_clrBack)
                combo->SetCurSel(item);
        }
    }
    CheckDlgButton(IDC_BOUND, (m_label.m_nFlags & CLabel::flagBoundRun) ? 1 : 0);
    OnPathChanged();
    // Browse comes after the controls are filled because OnOK reads path, scale and binding back
    // from them.
    if (m_bNew) {
        if (Browse())
            OnOK();
        else
            EndDialog(IDCANCEL);
    }
    return result;
}

void CLabelImageDlg::OnPathChanged()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!GetDlgItemText(IDC_PATH).empty());
}

bool CLabelImageDlg::Browse()
{
    CFileDialog dialog(true, L"bmp", GetDlgItemText(IDC_PATH), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       L"BMP (*.BMP) |*.BMP||", this);
    if (dialog.DoModal() != IDOK)
        return false;
    SetDlgItemText(IDC_PATH, dialog.GetPathName());
    OnPathChanged();
    return true;
}

void CLabelImageDlg::OnOK()
{
    const std::wstring path = GetDlgItemText(IDC_PATH);
    if (path.empty())
        return;
    m_label.m_strText = path;
    // Without a selected scale both colour fields keep their values, so a scale outside the list
    // survives an edit of the path.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SCALE)); combo && combo->GetCurSel() >= 0) {
        const auto scale = static_cast<COLORREF>(combo->GetItemData(combo->GetCurSel()));
        m_label.m_clrText = m_label.m_clrBack = scale;
    }
    ApplyBound(IsDlgButtonChecked(IDC_BOUND) != 0);
    EndDialog(IDOK);
}
