/*
 * Stores panes by index and works out the text a user would see.
 */
#include "platform/headless/CHeadlessStatusBar.h"

#include "platform/framework/CStatusBar.h"

void CHeadlessStatusBar::SetPane(int index, const CStatusPane& pane)
{
    // An index outside the panes is ignored; only SetPanes changes how many there are.
    if (index >= 0 && index < static_cast<int>(m_panes.size()))
        m_panes[static_cast<std::size_t>(index)] = pane;
}

std::wstring CHeadlessStatusBar::ShownText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return {};
    const CStatusPane& pane = m_panes[static_cast<std::size_t>(index)];
    return (pane.style & SBPS_DISABLED) ? std::wstring() : pane.text;
}
