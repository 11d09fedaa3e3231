/*
 * Opens the host's font dialog on m_cf and keeps the answer for the getters.
 */
#include "platform/framework/CFontDialog.h"

#include "platform/framework/CHost.h"
#include "platform/core/MessageBoxFlags.h"

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CWnd* parent)
{
    if (initial)
        m_cf.font = *initial;
    m_cf.flags = flags;
    m_cf.owner = parent;
    // Before a choice, or after a cancelled first run, GetCurrentFont gives the initial font.
    m_answer.font = m_cf.font;
}

int CFontDialog::DoModal()
{
    const auto answer = AfxGetHost().Dialogs().ChooseFont(m_cf);
    if (!answer)
        return IDCANCEL;
    m_answer = *answer;
    m_cf.font = m_answer.font;
    m_cf.color = m_answer.color;
    return IDOK;
}
