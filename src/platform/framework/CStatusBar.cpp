/*
 * Keeps a status bar's panes in a table and pushes changes to the host's status bar peer when
 * there is one. Setters change the table first; ShowPane then sends one pane, or ShowPanes the
 * whole set, which Create also does for panes set before the window existed. In command updating,
 * a pane whose id is not ID_SEPARATOR is wrapped in a CStatusCmdUI, whose calls end in the same
 * setters.
 */
#include "platform/framework/CStatusBar.h"

#include "platform/core/CCmdUI.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/FramePartKind.h"
#include "platform/core/FrameworkText.h"

namespace {

// The update of one pane: disabled panes show no text.
class CStatusCmdUI : public CCmdUI {
public:
    // The pane's id serves as the command id, so the update handler for that id drives this pane.
    CStatusCmdUI(CStatusBar& bar, int index) : CCmdUI(bar.GetItemID(index)), m_bar(bar), m_index(index)
    {
        m_nIndex = static_cast<UINT>(index);
    }
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        const UINT style = m_bar.GetPaneStyle(m_index);
        // Changes the one bit and keeps the rest. SetPaneStyle ignores an equal style, so repeated
        // updates with the same state do not reach the peer.
        m_bar.SetPaneStyle(m_index, on ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        const UINT style = m_bar.GetPaneStyle(m_index);
        // A pane has no check mark; any non-zero check is shown as SBPS_POPOUT.
        m_bar.SetPaneStyle(m_index, check ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
    }
    void SetText(const std::wstring& text) override
    {
        CCmdUI::SetText(text);
        m_bar.SetPaneText(m_index, text);
    }

private:
    CStatusBar& m_bar;
    int m_index;
};

} // namespace

CStatusBar::CStatusBar() = default;

CStatusBar::~CStatusBar() = default;

bool CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!CreateBar(AFX_WNDSTATUSBAR, parent, style, id))
        return false;
    ShowPanes();
    return true;
}

bool CStatusBar::SetIndicators(const std::vector<UINT>& ids)
{
    // The old panes go entirely, with the texts, widths and icons set on them.
    m_panes.clear();
    for (UINT id : ids) {
        CStatusPane pane;
        pane.id = id;
        if (id == ID_SEPARATOR) {
            pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
        } else {
            pane.text = AfxLoadString(id);
        }
        m_panes.push_back(pane);
    }
    ShowPanes();
    return true;
}

UINT CStatusBar::GetItemID(int index) const
{
    // An index out of range reads as ID_SEPARATOR, the same answer as for a real separator pane.
    return IsValidIndex(index) ? m_panes[static_cast<std::size_t>(index)].id : ID_SEPARATOR;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    // With duplicate ids the first pane wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    id = GetItemID(index);
    style = GetPaneStyle(index);
    width = IsValidIndex(index) ? m_panes[static_cast<std::size_t>(index)].width : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (!IsValidIndex(index))
        return;
    CStatusPane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    ShowPane(index);
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return IsValidIndex(index) ? m_panes[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (!IsValidIndex(index) || m_panes[static_cast<std::size_t>(index)].style == style)
        return;
    m_panes[static_cast<std::size_t>(index)].style = style;
    ShowPane(index);
}

std::wstring CStatusBar::GetPaneText(int index) const
{
    return IsValidIndex(index) ? m_panes[static_cast<std::size_t>(index)].text : std::wstring();
}

bool CStatusBar::SetPaneText(int index, const std::wstring& text, bool update)
{
    if (!IsValidIndex(index))
        return false;
    CStatusPane& pane = m_panes[static_cast<std::size_t>(index)];
    // Unchanged text counts as success but sends nothing to the peer.
    if (pane.text == text)
        return true;
    pane.text = text;
    // With update false the text waits in the table until the next ShowPane or ShowPanes; only a
    // repaint is requested here.
    if (update)
        ShowPane(index);
    else if (HasWindow())
        Invalidate(false);
    return true;
}

void CStatusBar::SetPaneIcon(int index, UINT iconId, CSize size)
{
    if (!IsValidIndex(index))
        return;
    CStatusPane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.iconId = iconId;
    pane.iconSize = size;
    ShowPane(index);
}

void CStatusBar::SetMinHeight(int height)
{
    // Kept even without a peer, so that ShowPanes can pass it on once there is one.
    m_nMinHeight = height;
    if (IStatusBarPeer* peer = GetPeer() ? GetPeer()->StatusBar() : nullptr)
        peer->SetMinHeight(height);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, bool)
{
    for (int i = 0; i < GetCount(); ++i) {
        // Separators stand for no command, so the message pane's text is not touched by updating.
        if (m_panes[static_cast<std::size_t>(i)].id == ID_SEPARATOR)
            continue;
        CStatusCmdUI ui(*this, i);
        // The caller's disableIfNoHandler flag is not used; false is passed for each pane instead.
        ui.DoUpdate(target, false);
    }
}

void CStatusBar::ShowPanes()
{
    if (IStatusBarPeer* peer = GetPeer() ? GetPeer()->StatusBar() : nullptr) {
        peer->SetPanes(m_panes);
        if (m_nMinHeight > 0)
            peer->SetMinHeight(m_nMinHeight);
    }
}

void CStatusBar::ShowPane(int index)
{
    // The index is not checked here, so callers must have tested it with IsValidIndex.
    if (IStatusBarPeer* peer = GetPeer() ? GetPeer()->StatusBar() : nullptr)
        peer->SetPane(index, m_panes[static_cast<std::size_t>(index)]);
}
