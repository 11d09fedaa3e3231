// The label panel of the reference form: the label and remark of a saved
// line, or its deletion, over the results area.

#include "pricing/reference/CRefDlg.h"

#include <algorithm>

std::wstring* CRefDlg::CurrentLineLabel()
{
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur >= m_model.LineCount())
        return nullptr;
    return &m_model.Line(cur).m_strLabel;
}

std::wstring* CRefDlg::CurrentLineRemark()
{
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur >= m_model.LineCount())
        return nullptr;
    return &m_model.Line(cur).m_strRemark;
}

bool CRefDlg::OpenLabelPanel()
{
    if (m_labelPanel.HasWindow())
        m_labelPanel.DestroyWindow();
    m_labelPanel.m_pOwner = this;
    m_labelPanel.m_bLinear = false;
    m_labelPanel.m_bEditable = true;
    m_labelPanel.m_pBrush = &m_brBackground;
    if (!m_labelPanel.Create(CLineLabelPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        // From the results area's top left corner down to one pixel below
        // button >>, wide enough for the panel's buttons that line up with
        // << and >>.
        CRect area;
        results->GetWindowRect(&area);
        ScreenToClient(&area);
        if (CWnd* next = GetDlgItem(IDC_NEXT)) {
            CRect button;
            next->GetWindowRect(&button);
            ScreenToClient(&button);
            area.bottom = button.bottom + 1;
            area.right = std::max(area.right, button.right + 1);
        }
        m_labelPanel.MoveWindow(area);
    }
    m_labelPanel.ShowWindow(SW_SHOW);
    return true;
}
