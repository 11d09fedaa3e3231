/*
 * Applies an update handler's requests to one menu item, addressed by position through m_nIndex.
 * Each override calls the base first and then changes the menu.
 */
#include "platform/framework/CMenuCmdUI.h"

#include "platform/core/CCmdUI.h"
#include "platform/framework/CMenu.h"

// The base gets the item's command id, which is MENU_ITEM_NOT_FOUND for a pop-up.
CMenuCmdUI::CMenuCmdUI(CMenu& menu, UINT index) : CCmdUI(menu.GetMenuItemID(static_cast<int>(index))), m_pMenu(&menu)
{
    m_nIndex = index;
}

void CMenuCmdUI::Enable(bool on)
{
    CCmdUI::Enable(on);
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CMenuCmdUI::SetCheck(int check)
{
    CCmdUI::SetCheck(check);
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(bool on)
{
    CCmdUI::SetRadio(on);
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetText(const std::wstring& text)
{
    CCmdUI::SetText(text);
    // ModifyMenu overwrites the flags, so the present state is read and passed back; otherwise a
    // new text would enable and uncheck the item.
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_OWNERDRAW)),
                        m_nID, text);
}
