/*
 * Keeps the button records in m_buttons and mirrors them to the tool-bar peer: the whole set after
 * SetButtons or Create, a single button after a change of its state. Records may be filled before
 * a peer exists; Create then shows them. During a command update each button that is not a
 * separator is wrapped in a CToolCmdUI, whose answers come back through SetButtonState. An index
 * out of range is ignored or answered with a neutral value, except in GetButton, which throws.
 */
#include "platform/framework/CToolBar.h"

#include "platform/core/CCmdUI.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FramePartKind.h"
#include "platform/core/FrameworkText.h"
#include "platform/resources/CToolBarTemplate.h"

namespace {

// The update of one button: its handler's answers go to the button.
class CToolCmdUI : public CCmdUI {
public:
    CToolCmdUI(CToolBar& bar, int index) : CCmdUI(bar.GetItemID(index)), m_bar(bar), m_index(index)
    {
        m_nIndex = static_cast<UINT>(index);
        // The update starts from the button's present state, so m_bEnabled and m_nCheck are right
        // even before a handler has answered.
        const CToolButton& button = bar.GetButton(index);
        m_bEnabled = button.enabled;
        m_nCheck = button.checked ? 1 : 0;
    }
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        // SetButtonState writes both flags at once, so the stored check mark is passed along
        // unchanged; SetCheck does the same with the enabled flag.
        m_bar.SetButtonState(m_index, on, m_bar.GetButton(m_index).checked);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        m_bar.SetButtonState(m_index, m_bar.GetButton(m_index).enabled, check != 0);
    }
    void SetRadio(bool on) override { SetCheck(on ? 1 : 0); }
    void SetText(const std::wstring&) override {}

private:
    CToolBar& m_bar;
    int m_index;
};

} // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() = default;

bool CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!CreateBar(AFX_WNDTOOLBAR, parent, style, id))
        return false;
    // Buttons set before the bar had a window were only stored, so they are sent now.
    ShowButtons();
    return true;
}

bool CToolBar::LoadToolBar(UINT resourceId)
{
    CWinApp* app = AfxGetApp();
    CToolBarTemplate toolBar;
    if (!app || !app->LoadToolBarResource(resourceId, toolBar))
        return false;
    // Size and bitmap id must be in place before SetButtons, because its ShowButtons call sends
    // them to the peer together with the buttons.
    m_sizeButton = CSize(toolBar.width, toolBar.height);
    m_nBitmapId = resourceId;
    std::vector<UINT> ids(toolBar.buttons.begin(), toolBar.buttons.end());
    return SetButtons(ids);
}

bool CToolBar::SetButtons(const std::vector<UINT>& ids)
{
    m_buttons.clear();
    // Counts pictures, not positions: the ids 10, 0, 11 give the first button image 0 and the last
    // image 1, since the separator takes none.
    int image = 0;
    for (UINT id : ids) {
        CToolButton button;
        button.id = id;
        if (id != ID_SEPARATOR) {
            button.image = image++;
            const std::wstring text = AfxLoadString(id);
            const std::size_t lineFeed = text.find(L'\n');
            // "Open a file\nOpen" gives the prompt "Open a file" and the tool tip "Open". Without
            // a line feed the whole text is the prompt and the tool tip stays empty.
            button.prompt = text.substr(0, lineFeed);
            if (lineFeed != std::wstring::npos)
                button.toolTip = text.substr(lineFeed + 1);
        }
        m_buttons.push_back(button);
    }
    ShowButtons();
    return true;
}

UINT CToolBar::GetItemID(int index) const
{
    if (index < 0 || index >= GetCount())
        return ID_SEPARATOR;
    return m_buttons[static_cast<std::size_t>(index)].id;
}

int CToolBar::CommandToIndex(UINT id) const
{
    // A separator never matches, so looking up its id gives -1; with duplicate ids the first
    // button wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<std::size_t>(i)].id == id && id != ID_SEPARATOR)
            return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    const CToolButton& b = m_buttons[static_cast<std::size_t>(index)];
    UINT style = b.id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
    if (b.checkBox)
        style |= TBBS_CHECKBOX;
    if (b.checked)
        style |= TBBS_CHECKED;
    if (!b.enabled)
        style |= TBBS_DISABLED;
    if (b.hidden)
        style |= TBBS_HIDDEN;
    return style;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    CToolButton& b = m_buttons[static_cast<std::size_t>(index)];
    // The separator bit is not read here: whether a button is a separator depends on its id alone,
    // which only SetButtonInfo and SetButtons change.
    b.checkBox = (style & TBBS_CHECKBOX) != 0;
    b.checked = (style & TBBS_CHECKED) != 0;
    b.enabled = (style & TBBS_DISABLED) == 0;
    b.hidden = (style & TBBS_HIDDEN) != 0;
    ShowButton(index);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    id = GetItemID(index);
    style = GetButtonStyle(index);
    image = index >= 0 && index < GetCount() ? m_buttons[static_cast<std::size_t>(index)].image : -1;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    CToolButton& b = m_buttons[static_cast<std::size_t>(index)];
    b.id = (style & TBBS_SEPARATOR) ? ID_SEPARATOR : id;
    // A separator's image is its width.
    b.image = (style & TBBS_SEPARATOR) ? -1 : image;
    b.separatorWidth = (style & TBBS_SEPARATOR) ? image : 0;
    // Comes last because it also sends the button to the peer, which must see the new id, image
    // and width.
    SetButtonStyle(index, style);
}

bool CToolBar::HideButton(UINT id, bool hide)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return false;
    m_buttons[static_cast<std::size_t>(index)].hidden = hide;
    ShowButton(index);
    return true;
}

bool CToolBar::IsButtonHidden(UINT id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && m_buttons[static_cast<std::size_t>(index)].hidden;
}

void CToolBar::SetButtonState(int index, bool enabled, bool checked)
{
    if (index < 0 || index >= GetCount())
        return;
    CToolButton& b = m_buttons[static_cast<std::size_t>(index)];
    // Command updates repeat often and mostly change nothing, so an equal state does not reach the
    // peer.
    if (b.enabled == enabled && b.checked == checked)
        return;
    b.enabled = enabled;
    b.checked = checked;
    ShowButton(index);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<std::size_t>(i)].id == ID_SEPARATOR)
            continue;
        CToolCmdUI ui(*this, i);
        ui.DoUpdate(target, disableIfNoHandler);
        // The checked flag is read afresh, as a handler may have changed it through SetCheck
        // during DoUpdate.
        if (ui.m_bEnableChanged)
            SetButtonState(i, ui.m_bEnabled, m_buttons[static_cast<std::size_t>(i)].checked);
    }
}

void CToolBar::ShowButtons()
{
    // Without a peer the change stays in m_buttons until Create sends the whole set.
    if (IToolBarPeer* peer = GetPeer() ? GetPeer()->ToolBar() : nullptr)
        peer->SetButtons(m_nBitmapId, m_sizeButton, m_buttons);
}

void CToolBar::ShowButton(int index)
{
    if (IToolBarPeer* peer = GetPeer() ? GetPeer()->ToolBar() : nullptr)
        peer->SetButton(index, m_buttons[static_cast<std::size_t>(index)]);
}
