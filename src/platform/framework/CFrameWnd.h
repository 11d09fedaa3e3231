#pragma once
// A frame window: the window around one or more views, with its title,
// menu, accelerators, control bars (tool bars, status bar) and the active
// view. Commands reach the active view (and through it the document) first,
// then the frame, then the application.
//
// Frames made by document templates and the program's main frame belong to
// their window: they are handed over with OwnSelf and deleted once the window
// is destroyed.

#include "platform/framework/CMenu.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/FramePeers.h"
#include "platform/core/FrameworkIds.h"
#include "platform/resources/CAcceleratorTable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CCreateContext;
class CControlBar;
class CDocument;
class CStatusBar;
class CView;

// The frame's title shows the active document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// WM_NOTIFY code asking for the text of a tool tip (TOOLTIPTEXT).
constexpr int TTN_NEEDTEXTW = -530;
constexpr UINT TTF_IDISHWND = 0x0001;

// The request of TTN_NEEDTEXTW: hdr.idFrom is the command of the tool (or
// a window, with TTF_IDISHWND); the handler puts the text in.
struct TOOLTIPTEXT {
    NMHDR hdr;
    std::wstring text;
    UINT uFlags = 0;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The default rectangle: the host places the window.
    static const CRect rectDefault;

    // Makes the frame from resource id: the first field of its string-table
    // entry is the title; the menu and the accelerators of that id are the
    // frame's when they exist. The context's views are made in the frame.
    virtual bool LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    // Makes the frame with a title; menuId, when not 0, is loaded as its menu.
    virtual bool CreateFrame(const std::wstring& title, DWORD style, const CRect& rect, CWnd* parent,
                             CCreateContext* context = nullptr, UINT menuId = 0);

    // The window owns this object from now on (self is this frame).
    void OwnSelf(std::unique_ptr<CFrameWnd> self);

    // --- views and documents --------------------------------------------------
    CView* GetActiveView() const;
    // Makes view the active view (null: none); with notify the views hear of
    // it (OnActivateView) and the view gets the focus.
    virtual void SetActiveView(CView* view, bool notify = true);
    // The active view's document.
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this one, or the active child of a
    // multiple-document frame.
    virtual CFrameWnd* GetActiveFrame();
    // The frame this one is a part of (a child frame's main frame); null for
    // a top-level frame.
    CFrameWnd* GetParentFrame() const;
    // Makes the context's view in this frame with this id.
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // The first update of the frame's views (OnInitialUpdate), then the frame
    // is shown and activated when makeVisible.
    void InitialUpdateFrame(CDocument* doc, bool makeVisible);
    // Shows the frame (SW_SHOW unless cmdShow says otherwise).
    virtual void ActivateFrame(int cmdShow = -1);

    // --- title ----------------------------------------------------------------
    const std::wstring& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::wstring& title) { m_strTitle = title; }
    // Renews the window's text from the title and the active document.
    virtual void OnUpdateFrameTitle(bool addToTitle);

    // --- menu and accelerators --------------------------------------------------
    // The menu the frame shows (not owned; null: none).
    virtual bool SetMenu(CMenu* menu);
    CMenu* GetMenu() const { return m_pMenu; }
    // Shows the menu again after it changed.
    void DrawMenuBar();
    // The menu loaded with the frame, if any.
    CMenu* GetDefaultMenu() const { return m_pLoadedMenu.get(); }
    void SetAccelerators(std::optional<CAcceleratorTable> table) { m_accelerators = std::move(table); }
    // A key message that one of the frame's accelerators binds becomes that
    // command (sent to the top-level frame); false when none does.
    bool TranslateAccelerator(const MSG* msg);
    // Before a pop-up of the frame's menu opens: its items' states from the
    // update handlers.
    virtual void OnInitMenuPopup(CMenu* popup, UINT index, bool sysMenu);

    // --- control bars -------------------------------------------------------------
    // Bars register themselves when they are made.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    CControlBar* GetControlBar(UINT id) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    // The sides where bars may dock (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle; }
    // Docks the bar at a side (AFX_IDW_DOCKBAR_*); 0: the first side the bar
    // and the frame both allow, top first.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0);
    void FloatControlBar(CControlBar* bar);
    void ShowControlBar(CControlBar* bar, bool show, bool delay);
    // The bars' places and visibility in the settings file, in sections
    // "<name>-Summary" and "<name>-Bar<n>"; LoadBarState does nothing when
    // none was saved.
    void SaveBarState(const std::wstring& profileName) const;
    void LoadBarState(const std::wstring& profileName);
    // Lays the bars and the client window out again.
    virtual void RecalcLayout(bool notify = true);

    // --- status bar messages --------------------------------------------------------
    // The status bar showing this frame's messages (a child frame's is its
    // main frame's).
    CStatusBar* GetMessageBar();
    void SetMessageText(const std::wstring& text);
    void SetMessageText(UINT id);
    // The prompt of a command: its string-table entry up to the line feed.
    virtual std::wstring GetMessageString(UINT id) const;
    // WM_SETMESSAGESTRING: wParam a string id (AFX_IDS_IDLEMESSAGE for the
    // idle prompt), or lParam the text itself.
    virtual LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    UINT GetLastMessageId() const { return m_nIDLastMessage; }
    // TTN_NEEDTEXTW: by default the tool tip part of the command's string.
    virtual bool OnToolTipText(TOOLTIPTEXT* tip);

    // --- window placement ----------------------------------------------------------
    bool GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    bool SetWindowPlacement(const WINDOWPLACEMENT* placement);

    // The active view's route, then the frame's own handlers, then the
    // application's (for a top-level frame).
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override;
    bool PreTranslateMessage(MSG* msg) override;

    // Command handlers of the bars' toggles (59392, 59393 mapped here).
    bool OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* ui);
    void OnUpdateKeyIndicator(CCmdUI* ui);

protected:
    // Makes the client area's windows: by default the context's view.
    virtual bool OnCreateClient(CCreateContext* context);
    int OnCreate() override;
    void OnClose() override;
    // Dropped files open through the application, one after the other.
    void OnDropFiles(const CDroppedFiles& files) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    IFramePeer* FramePeer() const { return GetPeer() ? GetPeer()->Frame() : nullptr; }
    // The window class the frame is made with (FramePartKind.h).
    virtual const wchar_t* GetFrameClassName() const;
    // The window that fills the space left by the bars.
    CWnd* GetClientPane() const;

    std::wstring m_strTitle;
    UINT m_nIDResource = 0;
    CMenu* m_pMenu = nullptr;
    std::unique_ptr<CMenu> m_pLoadedMenu;
    std::optional<CAcceleratorTable> m_accelerators;

private:
    // Loads menu and accelerators of resource id (when present).
    void LoadFrameResources(UINT resourceId);

    CWndRef m_activeView;
    CCreateContext* m_pCreateContext = nullptr; // during creation only
    std::unique_ptr<CFrameWnd> m_pSelf;
    std::vector<CControlBar*> m_bars;
    DWORD m_dwDockStyle = 0;
    UINT m_nIDLastMessage = 0;
};
