#pragma once
// A tool bar on wx: a wxAuiToolBar docked by its frame's AUI manager (pane
// "bar<id>"); AUI turns it vertical at the left and right sides. Buttons take their
// pictures from the bitmap resource, one button width each; hidden buttons
// are left out. The pointer over a button shows its prompt in the status
// bar (WM_SETMESSAGESTRING to the bar) and asks the frame for its tool tip
// (TTN_NEEDTEXTW); clicks reach the frame as menu commands.

#include "platform/framework/FramePeers.h"
#include "platform/wx/CWxWindowPeer.h"

#include <vector>

class CWxAuiLayout;
class wxAuiToolBar;

class CWxToolBarPeer : public CWxWindowPeer, public IToolBarPeer, public IControlBarPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId);
    CWxToolBarPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    IToolBarPeer* ToolBar() override { return this; }
    IControlBarPeer* ControlBar() override { return this; }

    // The frame's AUI manager takes the bar.
    void AttachTo(CWxAuiLayout& aui);

    // The window text of a bar is its caption.
    void SetText(const std::wstring& text) override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void SetButtons(UINT bitmapId, CSize buttonSize, const std::vector<CToolButton>& buttons) override;
    void SetButton(int index, const CToolButton& button) override;
    void Dock(UINT side) override;
    UINT GetDockSide() const override;
    void SetCaption(const std::wstring& caption) override;

private:
    wxAuiToolBar* Bar() const;
    void Rebuild();
    void UpdatePane();
    void Hover(int wxId);

    CWxAuiLayout* m_pAui = nullptr;
    std::vector<CToolButton> m_buttons;
    UINT m_nBitmapId = 0;
    CSize m_buttonSize{16, 15};
    UINT m_nSide = 0;
    std::wstring m_strCaption;
    int m_nHover = -1;
};
