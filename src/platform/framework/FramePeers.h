#pragma once
// The kind-specific operations of the peers of frames and their parts: the
// frame itself (menu bar, the places of its bars, placement), the client of
// a multiple-document frame, tool bars, status bars and splitters. The
// framework keeps the state (which menu, which buttons, which panes, which
// child is active); the host shows it and reports what the user changes.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>
#include <vector>

class CControlBar;
class CMenu;
class CWnd;

// The show state and positions of a top-level window, as the window
// placement of the settings keeps them.
struct WINDOWPLACEMENT {
    UINT flags = 0;
    UINT showCmd = 1;      // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED
    CPoint ptMinPosition;  // the minimised window's place
    CPoint ptMaxPosition;  // the maximised window's place
    CRect rcNormalPosition; // the restored window's rectangle, on the screen
    friend bool operator==(const WINDOWPLACEMENT&, const WINDOWPLACEMENT&) = default;
};

constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

class IFramePeer {
public:
    virtual ~IFramePeer() = default;
    // Shows the menu as the frame's menu bar (null: none). Called again
    // after the program changed the menu (DrawMenuBar).
    virtual void SetMenuBar(CMenu* menu) = 0;
    // The window that fills what the bars leave (the view, the splitter or
    // the multiple-document client); null: none.
    virtual void SetClientWindow(CWnd* wnd) = 0;
    // A bar was made in the frame (its window exists), or goes.
    virtual void AddControlBar(CControlBar& bar) = 0;
    virtual void RemoveControlBar(CControlBar& bar) = 0;
    // Lays the bars and the client window out again after a change.
    virtual void RecalcLayout() = 0;
    // The part of the client area that the bars leave to the view, the
    // splitter or the multiple-document client, in client coordinates.
    virtual CRect GetInsideRect() const = 0;
    // The host's own record of where the bars are (docking sides, rows,
    // order, floating places), and putting it back; empty when it keeps
    // none. LoadBarLayout returns false for a record it cannot use.
    virtual std::wstring SaveBarLayout() const = 0;
    virtual bool LoadBarLayout(const std::wstring& layout) = 0;
    // The rectangle of the restored window (while it is minimised or
    // maximised too).
    virtual CRect GetNormalRect() const = 0;
    virtual void SetNormalRect(const CRect& rect) = 0;
};

// The client window of a multiple-document frame: it shows the child frames
// (one of them active) and tells the framework when the user activates one
// (WM_MDIACTIVATE to the client's window with wParam the child).
class IMDIClientPeer {
public:
    virtual ~IMDIClientPeer() = default;
    virtual void ActivateChild(CWnd& child) = 0;
    virtual void MaximizeChild(CWnd& child) = 0;
    virtual void RestoreChild(CWnd& child) = 0;
    virtual bool IsChildMaximized(const CWnd& child) const = 0;
};

// Where a bar sits: docked at a side of its frame, or floating.
class IControlBarPeer {
public:
    virtual ~IControlBarPeer() = default;
    // AFX_IDW_DOCKBAR_TOP, _LEFT, _RIGHT, _BOTTOM or _FLOAT.
    virtual void Dock(UINT side) = 0;
    virtual UINT GetDockSide() const = 0;
    virtual void SetCaption(const std::wstring& caption) = 0;
};

struct CToolButton {
    UINT id = 0;          // 0: a separator
    int image = -1;       // the button's picture in the bar's bitmap; -1 none
    int separatorWidth = 0; // pixels; 0 the usual width
    bool hidden = false;
    bool enabled = true;
    bool checked = false;
    bool checkBox = false;  // stays pressed while checked
    std::wstring toolTip;   // shown over the button
    std::wstring prompt;    // shown in the status bar while the pointer is over it
    friend bool operator==(const CToolButton&, const CToolButton&) = default;
};

// Tool bars: buttons with pictures from one bitmap resource (buttons side by
// side, each buttonSize wide). Clicks come back as WM_COMMAND with the
// button's id to the bar's owner frame.
class IToolBarPeer {
public:
    virtual ~IToolBarPeer() = default;
    virtual void SetButtons(UINT bitmapId, CSize buttonSize, const std::vector<CToolButton>& buttons) = 0;
    virtual void SetButton(int index, const CToolButton& button) = 0;
};

struct CStatusPane {
    UINT id = 0;       // 0 (ID_SEPARATOR) for the message pane
    UINT style = 0;    // SBPS_
    int width = 0;     // pixels; the stretching pane takes what is left
    std::wstring text;
    UINT iconId = 0;   // an icon resource shown in the pane, 0 none
    CSize iconSize;    // the icon's size, when one is shown
    friend bool operator==(const CStatusPane&, const CStatusPane&) = default;
};

class IStatusBarPeer {
public:
    virtual ~IStatusBarPeer() = default;
    virtual void SetPanes(const std::vector<CStatusPane>& panes) = 0;
    virtual void SetPane(int index, const CStatusPane& pane) = 0;
    virtual void SetMinHeight(int height) = 0;
};

// A static splitter of rows: the framework gives each row its height; the
// host places the panes (child windows in row order) and reports a bar the
// user moved with WM_ROWSMOVED to the splitter's window.
class ISplitterPeer {
public:
    virtual ~ISplitterPeer() = default;
    // heights: one per row, the last taking what is left; minimums likewise.
    virtual void LayoutRows(const std::vector<CWnd*>& panes, const std::vector<int>& heights,
                            const std::vector<int>& minimums) = 0;
    // The rows' heights as they are shown now.
    virtual std::vector<int> GetRowHeights() const = 0;
};
