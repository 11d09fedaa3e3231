// The reference form's options panel over its results area, and the
// sections editor of a JDP line.

#include "pricing/reference/CLineSectionsDlg.h"
#include "pricing/reference/CRefDlg.h"

#include <algorithm>

bool CRefDlg::OpenEditPanel(bool root)
{
    // A line's edit tab shows the label panel (OpenLabelPanel).
    if (!root)
        return false;
    // An open panel is destroyed first, so Create never runs on an object that still owns a
    // window.
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.DestroyWindow();
    // The form pointer is set before Create because the dialog's initialisation runs inside that
    // call.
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
            // The area grows to take in the IDC_NEXT button as well: a bottom of 300 with the
            // button ending at 310 becomes 311, while a button inside the area changes nothing.
            area.bottom = std::max(area.bottom, button.bottom + 1);
            area.right = std::max(area.right, button.right + 1);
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

void CRefDlg::RefreshOptionsPanel()
{
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.FillPriceLists();
}

// Only 0 opens the dialog. It works on the current line through a pointer, so the line must stay
// in place until DoModal returns, and true means it was closed with OK.
bool CRefDlg::RunLineDetails(int which)
{
    if (which != 0)
        return false;
    CRefLine& line = CurLine();
    CLineSectionsDlg dialog(this);
    dialog.m_pLine = &line;
    dialog.m_nTotal = static_cast<int>(GetDlgItemInt(IDC_NUMBER));
    dialog.m_pRow = m_model.GetParamBlock(1);
    dialog.m_pTable = m_model.m_config.m_nSectionSlots.data();
    dialog.m_nVariant = line.m_nVariant;
    dialog.m_chDecimal = m_model.m_chDecimal;
    // Arrangement code 7 gives note 2 in special mode 3 and note 1 in other modes; other codes
    // keep the dialog's own default.
    if (m_header.ListData(IDC_ARRANGEMENT, line.m_nArrangement) == 7)
        dialog.m_nNote = m_model.m_nSpecialMode == 3 ? 2 : 1;
    return dialog.DoModal() == IDOK;
}
