#pragma once
// A frame on wx: a wxFrame (for a multiple-document frame a
// wxAuiMDIParentFrame, whose client shows the child frames as tabs) with an
// AUI manager that docks the tool bars around the client window, the menu
// bar built from the frame's menu, and the status bar. Menu commands, tool
// bar clicks and menu highlighting come back to the frame as WM_COMMAND and
// WM_MENUSELECT; an opening pop-up first gets WM_INITMENUPOPUP.
//
// A frame not yet on the screen gets its menu bar once it is, and once the
// toolkit has laid it out as wide as the bar's titles (or as the frame was
// made, when that is narrower): the window manager maps a first window at a
// few pixels while it tells the decorations, the toolkit lays the window out
// at that size until the frame's own size comes back, and a menu bar in it
// then has less room than its titles.
//
// The bars' layout record is the AUI perspective. While the frame's redraw
// is off the bars are laid out once, when it is on again.

#include "platform/framework/CWindowSpec.h"
#include "platform/framework/FramePeers.h"
#include "platform/wx/CWxMenuBuilder.h"
#include "platform/wx/CWxWindowPeer.h"

#include "platform/wx/CWxAuiLayout.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <optional>

class CWxFramePeer : public CWxWindowPeer, public IFramePeer {
public:
    static wxFrame* Make(const CWindowSpec& spec, bool multipleDocuments);
    CWxFramePeer(CWxHost& host, CWnd& wnd, wxFrame* frame);
    ~CWxFramePeer() override;

    IFramePeer* Frame() override { return this; }
    wxFrame* GetFrame() const;
    CWxAuiLayout& GetAui() { return m_aui; }

    void SetIcon(UINT iconId) override;
    void Maximize() override;
    void Restore() override;
    void Show(bool show) override;
    // Off: the bars' layouts wait until it is on again.
    void SetRedraw(bool redraw) override;

    void SetMenuBar(CMenu* menu) override;
    void SetClientWindow(CWnd* wnd) override;
    void AddControlBar(CControlBar& bar) override;
    void RemoveControlBar(CControlBar& bar) override;
    void RecalcLayout() override;
    CRect GetInsideRect() const override;
    std::wstring SaveBarLayout() const override;
    bool LoadBarLayout(const std::wstring& layout) override;
    CRect GetNormalRect() const override;
    void SetNormalRect(const CRect& rect) override;

private:
    void ForwardMenus();
    void RememberNormalRect();
    void KeepFirstRect();
    // The waiting bar, once the frame is on the screen and has its room.
    void AttachWaitingBar();
    void AttachMenuBar(wxMenuBar* bar);
    // Gives the bar's menus the items the program lists in them now.
    void PrepareMenus(wxMenuBar& bar);

    CWxAuiLayout m_aui;
    CWxMenuBuilder m_menus;
    CMenu* m_pMenu = nullptr;
    // The menu bar waiting for the frame's first show, and whether it came.
    std::unique_ptr<wxMenuBar> m_pWaitingBar;
    bool m_bOnScreen = false;
    // The width the frame is laid out at before the waiting bar comes.
    int m_barRoom = 0;
    // Where and how large the program made the frame before its first show.
    std::optional<CRect> m_firstRect;
    wxWindow* m_pClient = nullptr;
    CRect m_normal;
};
