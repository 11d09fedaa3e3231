// The panels the linear form opens over its results area: the label panel
// of a line and the hint.
#include "pricing/linear/CLinearDlg.h"

std::wstring* CLinearDlg::CurrentLineLabel()
{
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur >= m_model.LineCount())
        return nullptr;
    return &m_model.Line(cur).m_strLabel;
}

std::wstring* CLinearDlg::CurrentLineRemark()
{
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur >= m_model.LineCount())
        return nullptr;
    return &m_model.Line(cur).m_strRemark;
}

bool CLinearDlg::OpenEditPanel(bool root)
{
    if (root)
        return false; // the options panel comes with the options of the form
    if (m_labelPanel.HasWindow())
        m_labelPanel.DestroyWindow();
    m_labelPanel.m_pOwner = this;
    m_labelPanel.m_bLinear = true;
    m_labelPanel.m_bEditable = IsLineHeaderOffered();
    if (!m_labelPanel.Create(CLineLabelPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        ScreenToClient(&area);
        if (CWnd* next = GetDlgItem(IDC_NEXT)) {
            CRect button;
            next->GetWindowRect(&button);
            ScreenToClient(&button);
            area.bottom = button.bottom + 1;
        }
        m_labelPanel.MoveWindow(area);
    }
    m_labelPanel.ShowWindow(SW_SHOW);
    return true;
}

void CLinearDlg::CloseEditPanel()
{
    if (m_labelPanel.HasWindow())
        m_labelPanel.DestroyWindow();
}

bool CLinearDlg::OpenHintPanel(int mode)
{
    if (m_hintPanel.HasWindow())
        m_hintPanel.DestroyWindow();
    m_hintPanel.m_nMode = mode;
    m_hintPanel.m_pBrush = nullptr;
    if (!m_hintPanel.Create(CHintPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        CRect hint;
        m_hintPanel.GetWindowRect(&hint);
        const int x = area.left + (area.Width() - hint.Width()) / 2;
        const int y = area.top + (area.Height() - hint.Height()) / 2;
        m_hintPanel.MoveWindow(x, y, hint.Width(), hint.Height());
    }
    m_hintPanel.ShowWindow(SW_SHOW);
    return true;
}
