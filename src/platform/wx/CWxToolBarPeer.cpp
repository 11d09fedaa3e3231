/*
 * Shows the program's buttons in a wxAuiToolBar, which AttachTo makes a pane of the frame's AUI
 * layout. Until then side and caption are only kept in members, and showing acts on the window
 * itself; afterwards they are changed on the pane, followed by a Relayout. m_buttons is the list
 * from which Rebuild makes the tools, while SetButton changes a tool in place when its state alone
 * differs. Moving the mouse over a tool asks the program for its message and tip.
 */
#include "platform/wx/CWxToolBarPeer.h"

#include "platform/framework/CControlBar.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/wx/CWxAuiLayout.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/WxResourceImage.h"

#include <wx/aui/auibar.h>

#include <algorithm>

namespace {

// A side that is not listed, such as 0 or the floating one, counts as the top.
int DirectionOf(UINT side)
{
    switch (side) {
    case AFX_IDW_DOCKBAR_LEFT:
        return wxAUI_DOCK_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT:
        return wxAUI_DOCK_RIGHT;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return wxAUI_DOCK_BOTTOM;
    default:
        return wxAUI_DOCK_TOP;
    }
}

// The row after the last tool bar docked in that direction: each bar docked
// at a side starts a row of its own there.
int NextRow(wxAuiManager& aui, int direction, const wxWindow* except)
{
    int row = 0;
    wxAuiPaneInfoArray& panes = aui.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        // The bar about to be placed is left out, so its own present row does not push it further.
        // With other bars in rows 0 and 1 the result is 2, with none it is 0.
        if (pane.window != except && pane.IsToolbar() && pane.IsDocked() && pane.dock_direction == direction)
            row = std::max(row, pane.dock_row + 1);
    }
    return row;
}

} // namespace

wxWindow* CWxToolBarPeer::Make(wxWindow* parent, int wxId)
{
    return new wxAuiToolBar(parent, wxId, wxDefaultPosition, wxDefaultSize,
                            wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
}

CWxToolBarPeer::CWxToolBarPeer(CWxHost& host, CWnd& wnd, wxWindow* window) : CWxWindowPeer(host, wnd, window)
{
    On(window, wxEVT_MOTION, [this](wxMouseEvent& event) {
        // Skipped so that the tool bar still does its own mouse handling.
        event.Skip();
        wxAuiToolBarItem* tool = Bar() ? Bar()->FindToolByPosition(event.GetX(), event.GetY()) : nullptr;
        Hover(tool && tool->GetKind() != wxITEM_SEPARATOR ? tool->GetId() : -1);
    });
    On(window, wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        Hover(-1);
    });
}

wxAuiToolBar* CWxToolBarPeer::Bar() const
{
    return static_cast<wxAuiToolBar*>(GetWxWindow());
}

void CWxToolBarPeer::Hover(int wxId)
{
    if (wxId == m_nHover)
        return;
    // Set before the messages go out, so a nested call for the same tool ends at the test above.
    m_nHover = wxId;
    const UINT id = wxId >= 0 ? Host().CommandIds().ToProgram(wxId) : 0;
    // The handlers of the messages sent below may destroy the window; self is asked after each of
    // them before the window is used again.
    const CWndRef self = Wnd().GetRef();
    Wnd().SendMessage(WM_SETMESSAGESTRING, id);
    if (id == 0 || !self.Get())
        return;
    auto* bar = dynamic_cast<CControlBar*>(&Wnd());
    CFrameWnd* frame = bar ? bar->GetDockingFrame() : nullptr;
    if (!frame || !(bar->GetBarStyle() & CBRS_TOOLTIPS))
        return;
    TOOLTIPTEXT tip;
    tip.hdr.hwndFrom = &Wnd();
    tip.hdr.idFrom = id;
    tip.hdr.code = TTN_NEEDTEXTW;
    // Sent, not posted: the handler fills tip, which lives on this stack, before the call returns.
    // The text is asked for at each new hover, so it can follow the program's state.
    frame->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&tip));
    if (self.Get() && Bar())
        Bar()->SetToolShortHelp(wxId, wxString(tip.text));
}

void CWxToolBarPeer::AttachTo(CWxAuiLayout& aui)
{
    // The layout is kept by pointer and must stay valid while this peer uses it. The wx window
    // must exist by now.
    m_pAui = &aui;
    const UINT side = m_nSide ? m_nSide : AFX_IDW_DOCKBAR_TOP;
    const int row = NextRow(aui, DirectionOf(side), GetWxWindow());
    wxAuiPaneInfo info;
    // The layout tells its panes apart by name, so bars need control ids of their own.
    info.Name(wxString::Format("bar%d", Wnd().GetDlgCtrlID()))
        .Caption(wxString(m_strCaption))
        .ToolbarPane()
        .Direction(DirectionOf(side))
        .Row(row)
        .LeftDockable(true)
        .RightDockable(true)
        .Show(GetWxWindow()->IsShown());
    aui.AddPane(GetWxWindow(), info);
    // Only now is there a pane for Dock to work on. It floats the bar if that was asked for
    // earlier, sets the best size and lays out; a docked bar keeps the row given above.
    Dock(side);
}

void CWxToolBarPeer::SetText(const std::wstring& text)
{
    CWxWindowPeer::SetText(text);
    if (text != m_strCaption)
        SetCaption(text);
}

void CWxToolBarPeer::Show(bool show)
{
    if (!m_pAui) {
        CWxWindowPeer::Show(show);
        return;
    }
    wxAuiPaneInfo& pane = m_pAui->GetPane(GetWxWindow());
    // For a window it does not know GetPane returns an invalid pane, which IsOk tells. An
    // unchanged state causes no layout.
    if (pane.IsOk() && pane.IsShown() != show) {
        pane.Show(show);
        m_pAui->Relayout();
    }
}

bool CWxToolBarPeer::IsVisible() const
{
    if (!m_pAui)
        return CWxWindowPeer::IsVisible();
    // Once attached, the pane's flag counts and not the window's.
    const wxAuiPaneInfo& pane = m_pAui->GetPane(GetWxWindow());
    return pane.IsOk() && pane.IsShown();
}

void CWxToolBarPeer::SetButtons(UINT bitmapId, CSize buttonSize, const std::vector<CToolButton>& buttons)
{
    m_nBitmapId = bitmapId;
    m_buttonSize = buttonSize;
    m_buttons = buttons;
    Rebuild();
}

void CWxToolBarPeer::SetButton(int index, const CToolButton& button)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    CToolButton& old = m_buttons[static_cast<std::size_t>(index)];
    // These are compared before the assignment below, since old refers to the stored button
    // itself. Enabled state, check mark and tip need no rebuild.
    const bool rebuild = old.hidden != button.hidden || old.id != button.id || old.image != button.image ||
                         old.checkBox != button.checkBox || old.separatorWidth != button.separatorWidth;
    old = button;
    if (rebuild) {
        Rebuild();
        return;
    }
    wxAuiToolBar* bar = Bar();
    // A separator (id 0) or a hidden button has no tool to change.
    if (!bar || button.id == 0 || button.hidden)
        return;
    const int wxId = Host().CommandIds().ToWx(button.id);
    bar->EnableTool(wxId, button.enabled);
    if (button.checkBox || button.checked)
        bar->ToggleTool(wxId, button.checked);
    bar->SetToolShortHelp(wxId, wxString(button.toolTip));
    bar->Refresh(false);
}

void CWxToolBarPeer::Rebuild()
{
    wxAuiToolBar* bar = Bar();
    if (!bar)
        return;
    bar->Clear();
    const wxImage strip = qlm::LoadResourceImage(ResourceType::Bitmap, m_nBitmapId);
    const wxSize size(std::max(1, m_buttonSize.cx), std::max(1, m_buttonSize.cy));
    // True at the start, so a leading separator is dropped and a run of them becomes one:
    // separator, A, separator, separator, C shows as A, separator, C.
    bool lastWasSeparator = true;
    for (const CToolButton& button : m_buttons) {
        if (button.hidden)
            continue;
        if (button.id == 0) {
            if (!lastWasSeparator)
                bar->AddSeparator();
            lastWasSeparator = true;
            continue;
        }
        wxImage picture;
        // The pictures lie side by side in the strip: image 3 at 16 by 15 covers x 48 to 63, so
        // the strip must be at least 64 wide. Without such a part the tool gets an image filled
        // with zeros, which still holds its place.
        const wxRect part(button.image * size.x, 0, size.x, size.y);
        if (strip.IsOk() && button.image >= 0 && part.GetRight() < strip.GetWidth() && part.GetBottom() < strip.GetHeight())
            picture = strip.GetSubImage(part);
        else
            picture = wxImage(size.x, size.y, true);
        const int wxId = Host().CommandIds().ToWx(button.id);
        bar->AddTool(wxId, wxEmptyString, wxBitmap(picture), wxString(button.toolTip),
                     button.checkBox || button.checked ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->EnableTool(wxId, button.enabled);
        if (button.checked)
            bar->ToggleTool(wxId, true);
        lastWasSeparator = false;
    }
    // The tools are laid out here, so the pane's best size can be taken only afterwards.
    bar->Realize();
    UpdatePane();
}

void CWxToolBarPeer::UpdatePane()
{
    if (!m_pAui)
        return;
    wxAuiPaneInfo& pane = m_pAui->GetPane(GetWxWindow());
    if (!pane.IsOk())
        return;
    // The pane keeps its own copy of the size and would hold the old one after the buttons
    // changed.
    pane.BestSize(Bar()->GetBestSize());
    m_pAui->Relayout();
}

void CWxToolBarPeer::Dock(UINT side)
{
    // Kept even without a window or a layout, so that AttachTo can apply it later.
    m_nSide = side;
    wxAuiToolBar* bar = Bar();
    if (!bar)
        return;
    if (!m_pAui)
        return;
    wxAuiPaneInfo& pane = m_pAui->GetPane(bar);
    if (!pane.IsOk())
        return;
    if (side == AFX_IDW_DOCKBAR_FLOAT) {
        pane.Float();
    } else if (pane.IsFloating() || pane.dock_direction != DirectionOf(side)) {
        // Reached only when the bar really changes sides or stops floating; otherwise its row and
        // position stay as they are. Moved to a side whose row 0 is taken, it gets row 1.
        pane.Dock().Direction(DirectionOf(side)).Row(NextRow(*m_pAui, DirectionOf(side), bar)).Position(0);
    }
    pane.BestSize(bar->GetBestSize());
    m_pAui->Relayout();
}

UINT CWxToolBarPeer::GetDockSide() const
{
    if (!m_pAui)
        return m_nSide;
    // The pane is asked first, because the user can drag the bar elsewhere without a call to Dock;
    // m_nSide is the answer only while there is no valid pane.
    const wxAuiPaneInfo& pane = m_pAui->GetPane(GetWxWindow());
    if (!pane.IsOk())
        return m_nSide;
    // Tested before the direction, which a floating pane still carries from its last docking.
    if (pane.IsFloating())
        return AFX_IDW_DOCKBAR_FLOAT;
    switch (pane.dock_direction) {
    case wxAUI_DOCK_LEFT:
        return AFX_IDW_DOCKBAR_LEFT;
    case wxAUI_DOCK_RIGHT:
        return AFX_IDW_DOCKBAR_RIGHT;
    case wxAUI_DOCK_BOTTOM:
        return AFX_IDW_DOCKBAR_BOTTOM;
    default:
        return AFX_IDW_DOCKBAR_TOP;
    }
}

void CWxToolBarPeer::SetCaption(const std::wstring& caption)
{
    // Kept for AttachTo, which gives it to the new pane.
    m_strCaption = caption;
    if (!m_pAui)
        return;
    wxAuiPaneInfo& pane = m_pAui->GetPane(GetWxWindow());
    if (pane.IsOk()) {
        pane.Caption(wxString(caption));
        m_pAui->Relayout();
    }
}
