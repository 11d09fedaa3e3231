/*
 * Takes over button data from the framework: the whole set at once, or one existing button by
 * index.
 */
#include "platform/headless/CHeadlessToolBar.h"

void CHeadlessToolBar::SetButtons(UINT bitmapId, CSize buttonSize, const std::vector<CToolButton>& buttons)
{
    m_nBitmapId = bitmapId;
    m_buttonSize = buttonSize;
    m_buttons = buttons;
}

void CHeadlessToolBar::SetButton(int index, const CToolButton& button)
{
    // An index outside the current set is ignored.
    if (index >= 0 && index < static_cast<int>(m_buttons.size()))
        m_buttons[static_cast<std::size_t>(index)] = button;
}
