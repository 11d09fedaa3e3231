#pragma once
// A status bar of the headless host: its panes as the framework set them;
// ShownText is what the user would read in a pane (nothing while it is
// disabled).

#include "platform/framework/FramePeers.h"
#include "platform/headless/CHeadlessWindow.h"

#include <vector>

class CHeadlessStatusBar : public CHeadlessWindow, public IStatusBarPeer, public IControlBarPeer {
public:
    using CHeadlessWindow::CHeadlessWindow;

    IStatusBarPeer* StatusBar() override { return this; }
    IControlBarPeer* ControlBar() override { return this; }

    void SetPanes(const std::vector<CStatusPane>& panes) override { m_panes = panes; }
    void SetPane(int index, const CStatusPane& pane) override;
    void SetMinHeight(int height) override { m_nMinHeight = height; }
    void Dock(UINT side) override { m_nSide = side; }
    UINT GetDockSide() const override { return m_nSide; }
    void SetCaption(const std::wstring&) override {}

    const std::vector<CStatusPane>& Panes() const { return m_panes; }
    std::wstring ShownText(int index) const;
    int MinHeight() const { return m_nMinHeight; }

private:
    std::vector<CStatusPane> m_panes;
    int m_nMinHeight = 0;
    UINT m_nSide = 0;
};
