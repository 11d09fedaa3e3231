#pragma once
// The state of one data exchange between a dialog's members and its
// controls (UpdateData). The DDX_ and DDV_ functions use it; Fail puts the
// focus on the control that failed and ends the exchange.

#include "platform/core/WinTypes.h"

#include <functional>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // Runs one exchange of window's controls (exchange: its DoDataExchange);
    // false when a field was refused.
    static bool Run(CWnd* window, bool saveAndValidate, const std::function<void(CDataExchange*)>& exchange);

    // The control with this id, remembered as the one a failure points at.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Ends the exchange (UpdateData returns false); the last prepared
    // control gets the focus, an edit with its whole text selected.
    [[noreturn]] void Fail();

    bool m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

// Thrown by CDataExchange::Fail; UpdateData catches it.
struct CDataExchangeFailure {};
