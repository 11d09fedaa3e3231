/*
 * Passes the request in m_cc to the host's colour dialog and, when a colour is chosen, makes it
 * the next starting colour.
 */
#include "platform/framework/CColorDialog.h"

#include "platform/framework/CHost.h"
#include "platform/core/MessageBoxFlags.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_color(initial)
{
    m_cc.initial = initial;
    m_cc.flags = flags;
    m_cc.owner = parent;
}

int CColorDialog::DoModal()
{
    const auto answer = AfxGetHost().Dialogs().ChooseColor(m_cc);
    if (!answer)
        return IDCANCEL;
    m_color = *answer;
    m_cc.initial = m_color;
    return IDOK;
}
