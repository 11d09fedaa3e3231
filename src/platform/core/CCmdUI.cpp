/*
 * Records what update handlers ask of an item, and bases its enabled state on the route's command
 * handlers when no Enable call was made.
 */
#include "platform/core/CCmdUI.h"

#include "platform/core/CCmdTarget.h"

void CCmdUI::Enable(bool on)
{
    m_bEnabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    m_bRadio = false;
    m_bCheckChanged = true;
}

void CCmdUI::SetRadio(bool on)
{
    m_nCheck = on ? 1 : 0;
    m_bRadio = true;
    m_bCheckChanged = true;
}

void CCmdUI::SetText(const std::wstring& text)
{
    m_strText = text;
    m_bTextChanged = true;
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    // Cleared so that the test below sees only this request; a handler that sets just a check mark
    // still gets the fallback.
    m_bEnableChanged = false;
    const bool handled = target != nullptr && target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, false);
    if (disableIfNoHandler && !m_bEnableChanged) {
        const bool hasHandler = target != nullptr && target->HasCommandHandler(m_nID);
        m_bEnabled = hasHandler;
        m_bEnableChanged = true;
    }
    return handled;
}
