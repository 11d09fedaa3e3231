#pragma once
// A control bar: a tool bar or status bar of a frame. The bar docks at a
// side of its frame (or floats), may be hidden by the user, and refreshes
// the states of its items from the frame's update handlers when the
// application is idle (WM_IDLEUPDATECMDUI).

#include "platform/framework/CWnd.h"
#include "platform/core/FrameworkIds.h"

class CFrameWnd;

// Bar styles (kept in the bar's own style word, GetBarStyle).
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;

class CControlBar : public CWnd {
public:
    CControlBar();
    ~CControlBar() override;

    // The frame the bar was made in.
    CFrameWnd* GetDockingFrame() const;
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD style) { m_dwBarStyle = style & CBRS_ALL; }
    // The sides the bar may dock at (CBRS_ALIGN_ bits); 0: it stays where it
    // was made.
    void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY; }
    DWORD GetEnabledAlignment() const { return m_dwDockStyle; }
    // AFX_IDW_DOCKBAR_TOP .. _BOTTOM, or _FLOAT.
    UINT GetDockSide() const;
    bool IsFloating() const { return GetDockSide() == AFX_IDW_DOCKBAR_FLOAT; }
    // The bar's caption while it floats.
    void SetCaption(const std::wstring& caption);
    const std::wstring& GetCaption() const { return m_strCaption; }

    // Refreshes the items' states from target's update handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) = 0;

    // For the frame: the side the bar was docked at.
    void SetDockSide(UINT side);

protected:
    // Makes the bar's window in parent (a frame): the CBRS_ bits of style go
    // to the bar's style word, the others to the window.
    bool CreateBar(const std::wstring& className, CWnd* parent, DWORD style, UINT id);
    // The frame whose handlers decide the items' states.
    CFrameWnd* GetTarget() const;
    // Shows the prompt of command id (0: the idle prompt) in the frame's
    // status bar, when the bar has fly-by help.
    void ShowFlyBy(UINT id);

    void OnDestroy() override;

private:
    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
    UINT m_nDockSide = AFX_IDW_DOCKBAR_TOP;
    std::wstring m_strCaption;
};
