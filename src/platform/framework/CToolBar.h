#pragma once
// A tool bar: buttons of one size (16 x 15 by default) with pictures from
// the bitmap of the tool-bar resource, separators between groups. Each
// button's tool tip and status-bar prompt come from the string-table entry
// of its command ("prompt\ntool tip"). A click sends the command to the
// frame; the frame's update handlers enable and check the buttons.

#include "platform/framework/CControlBar.h"
#include "platform/framework/FramePeers.h"

#include <vector>

// Button styles (GetButtonStyle / SetButtonInfo).
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_DISABLED = 0x0400;
constexpr UINT TBBS_HIDDEN = 0x0800;

class CToolBar : public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    bool Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // Reads the tool-bar resource: button size, the buttons and their
    // pictures (the bitmap of the same id); false when it is missing.
    bool LoadToolBar(UINT resourceId);
    // Sets the buttons (0 a separator); pictures in order, separators
    // taking none.
    bool SetButtons(const std::vector<UINT>& ids);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    // The index of the button of command id; -1 when none.
    int CommandToIndex(UINT id) const;
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    // Hides or shows the button of command id.
    bool HideButton(UINT id, bool hide = true);
    bool IsButtonHidden(UINT id) const;
    const CToolButton& GetButton(int index) const { return m_buttons.at(static_cast<std::size_t>(index)); }
    CSize GetButtonSize() const { return m_sizeButton; }
    UINT GetBitmapId() const { return m_nBitmapId; }

    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;

    // For the update of one button (CToolCmdUI).
    void SetButtonState(int index, bool enabled, bool checked);

private:
    void ShowButtons();
    void ShowButton(int index);

    std::vector<CToolButton> m_buttons;
    CSize m_sizeButton{16, 15};
    UINT m_nBitmapId = 0;
};
