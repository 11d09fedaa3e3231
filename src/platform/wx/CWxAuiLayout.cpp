/*
 * Folds the layout requests made during a hold into one Update when Release ends it.
 */
#include "platform/wx/CWxAuiLayout.h"

void CWxAuiLayout::Relayout()
{
    if (m_bHeld) {
        m_bPending = true;
        return;
    }
    Update();
}

void CWxAuiLayout::Release()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    if (m_bPending) {
        m_bPending = false;
        Update();
    }
}
