/*
 * Lets the user settle the path of the model design, which is held in m_strModel and passes to the
 * edit and back through DoDataExchange. Browsing updates both the member and the edit at once.
 */
#include "app/CModelDlg.h"

#include "app/LanguageWindows.h"
#include "app/NewFromModel.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"

CModelDlg::CModelDlg(const std::wstring& programFolder, CWnd* parent)
    : CDialog(IDD, parent), m_strModel(DefaultModelPath(programFolder))
{
    MapCommand(IDC_BROWSE, [this] { OnBrowse(); });
}

bool CModelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyLanguageFont(this, &m_strCaption, false);
    return true;
}

void CModelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MODEL, m_strModel);
}

void CModelDlg::OnBrowse()
{
    // The member may lag behind what was typed, so the edit is read first; a cancelled browse
    // leaves the edit as it was.
    m_strModel = GetDlgItemText(IDC_MODEL);
    CFileDialog dialog(true, L"run", m_strModel, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       L"Quillmar Files (*.run)|*.run||", this);
    dialog.m_ofn.title = AfxLoadString(IDS_BROWSE_TITLE);
    if (dialog.DoModal() != IDOK)
        return;
    m_strModel = dialog.GetPathName();
    SetDlgItemText(IDC_MODEL, m_strModel);
}
