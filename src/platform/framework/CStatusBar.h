#pragma once
// A status bar: a row of panes. Pane 0 (ID_SEPARATOR) is the message pane,
// which stretches and shows the frame's prompts; the others have an id whose
// string-table entry is their text (the Caps Lock, Num Lock and Scroll Lock
// indicators), or show what the program puts in. A pane whose update
// handler disables it shows no text.

#include "platform/framework/CControlBar.h"
#include "platform/framework/FramePeers.h"

#include <vector>

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
public:
    CStatusBar();
    ~CStatusBar() override;

    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id, in order.
    bool SetIndicators(const std::vector<UINT>& ids);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    // The index of the pane of id; -1 when none.
    int CommandToIndex(UINT id) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    std::wstring GetPaneText(int index) const;
    bool SetPaneText(int index, const std::wstring& text, bool update = true);
    // Shows the icon resource in the pane, at the given size.
    void SetPaneIcon(int index, UINT iconId, CSize size);
    void SetMinHeight(int height);
    int GetMinHeight() const { return m_nMinHeight; }
    const CStatusPane& GetPane(int index) const { return m_panes.at(static_cast<std::size_t>(index)); }

    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

private:
    void ShowPanes();
    void ShowPane(int index);
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<CStatusPane> m_panes;
    int m_nMinHeight = 0;
};
