/*
 * Shows the projects folder and lets the folder browser replace it, writing both the member and
 * the field directly instead of through a data exchange.
 */
#include "app/CPageDir.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CFolderDialog.h"

CPageDir::CPageDir() : CTranslatedPage(IDD)
{
    MapCommand(IDC_BROWSE, [this] { OnBrowse(); });
}

bool CPageDir::OnInitDialog()
{
    CTranslatedPage::OnInitDialog();
    SetDlgItemText(IDC_FOLDER, m_strProjects);
    ApplyLanguageFont(this);
    return true;
}

void CPageDir::OnBrowse()
{
    CFolderDialog dialog(GetDlgItemText(IDC_LABEL), GetDlgItemText(IDC_FOLDER), GetParent() ? GetParent() : this);
    // Cancelling, or an empty path, keeps the former folder.
    if (dialog.DoModal() != IDOK || dialog.GetFolderPath().empty())
        return;
    m_strProjects = dialog.GetFolderPath();
    SetDlgItemText(IDC_FOLDER, m_strProjects);
}
