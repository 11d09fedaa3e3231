// The reference form's options panel over its results area.

#include "pricing/reference/CRefDlg.h"

#include <algorithm>

bool CRefDlg::OpenEditPanel(bool root)
{
    // The label panel of a line is not part of this program yet.
    if (!root)
        return false;
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.DestroyWindow();
    m_optionsPanel.m_pForm = this;
    if (!m_optionsPanel.Create(CRefOptionsPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        ScreenToClient(&area);
        if (CWnd* next = GetDlgItem(IDC_NEXT)) {
            CRect button;
            next->GetWindowRect(&button);
            ScreenToClient(&button);
            area.bottom = std::max(area.bottom, button.bottom + 1);
        }
        m_optionsPanel.MoveWindow(area);
    }
    m_optionsPanel.ShowWindow(SW_SHOW);
    return true;
}

void CRefDlg::CloseEditPanel()
{
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.DestroyWindow();
}

bool CRefDlg::RunLineDetails(int /*which*/)
{
    return false;
}
