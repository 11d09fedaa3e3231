/*
 * Keeps a one-line entry free of leading blanks while it is typed and of trailing blanks once it
 * is accepted. The first display and each later change run through the same handler, so a preset
 * text is treated like a typed one. The member text must be set before the dialog opens and is
 * replaced only on OK.
 */
#include "pricing/shared/CTextEntryDlg.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CEdit.h"
#include "pricing/shared/PanelText.h"

CTextEntryDlg::CTextEntryDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapControl(EN_CHANGE, IDC_TEXT, [this] { OnChangeText(); });
}

bool CTextEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText(L" << " + cancel->GetWindowText());
    SetDlgItemText(IDC_TEXT, m_strText);
    OnChangeText();
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_TEXT))) {
        edit->SetFocus();
        // Selects the whole preset, so that the first key typed replaces it.
        edit->SetSel(0, -1);
    } else if (CWnd* item = GetDlgItem(IDC_TEXT)) {
        item->SetFocus();
    }
    ApplyLanguageFont(this, &m_strCaption);
    // False keeps the focus set above; true would let the dialog manager move it to its default
    // control.
    return false;
}

void CTextEntryDlg::OnChangeText()
{
    CWnd* edit = GetDlgItem(IDC_TEXT);
    if (!edit)
        return;
    const std::wstring text = edit->GetWindowText();
    const std::wstring stripped = StripLeadingBlanks(text);
    // Writing the text back may raise the change notice again. The nested call finds nothing left
    // to strip, so it ends there; an unconditional write could go on calling itself.
    if (stripped != text)
        edit->SetWindowText(stripped);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(HasNonBlank(stripped));
}

void CTextEntryDlg::OnOK()
{
    m_strText = StripTrailingBlanks(GetDlgItemText(IDC_TEXT));
    CDialog::OnOK();
}
