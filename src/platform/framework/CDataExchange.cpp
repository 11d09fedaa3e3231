/*
 * Carries out one pass of data between a window and its controls, using an exception as the way
 * out. The callback prepares each control before using it, so that Fail knows where to put the
 * focus, and Run turns the throw into false.
 */
#include "platform/framework/CDataExchange.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/ControlPeers.h"

bool CDataExchange::Run(CWnd* window, bool saveAndValidate, const std::function<void(CDataExchange*)>& exchange)
{
    CDataExchange state(window, saveAndValidate);
    try {
        exchange(&state);
    } catch (const CDataExchangeFailure&) {
        return false;
    }
    return true;
}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = false;
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* control = PrepareCtrl(id);
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_pDlgWnd) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->SetFocus();
            if (m_bEditLastControl)
                if (IEditPeer* edit = control->GetPeer()->Edit())
                    edit->SetSel(0, -1);
        }
    }
    // Unwinds through the callback, so the fields after the refused one are not reached.
    throw CDataExchangeFailure{};
}
