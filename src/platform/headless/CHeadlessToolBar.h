/*
 * Serves as window, tool bar peer and control bar peer in one object, so that buttons and docking
 * state live together. The setters only store, and the plain getters let a caller read back what
 * arrived.
 */
#pragma once
// A tool bar of the headless host: its buttons as the framework set them,
// where it docks and its caption.

#include "platform/framework/FramePeers.h"
#include "platform/headless/CHeadlessWindow.h"

#include <vector>

class CHeadlessToolBar : public CHeadlessWindow, public IToolBarPeer, public IControlBarPeer {
public:
    using CHeadlessWindow::CHeadlessWindow;

    // Points into this same object, so it lives no longer than the window does.
    IToolBarPeer* ToolBar() override { return this; }
    IControlBarPeer* ControlBar() override { return this; }

    void SetButtons(UINT bitmapId, CSize buttonSize, const std::vector<CToolButton>& buttons) override;
    void SetButton(int index, const CToolButton& button) override;
    void Dock(UINT side) override { m_nSide = side; }
    UINT GetDockSide() const override { return m_nSide; }
    void SetCaption(const std::wstring& caption) override { m_strCaption = caption; }

    // Refers to the live list: a later SetButtons or SetButton shows through it.
    const std::vector<CToolButton>& Buttons() const { return m_buttons; }
    UINT BitmapId() const { return m_nBitmapId; }
    CSize ButtonSize() const { return m_buttonSize; }
    const std::wstring& Caption() const { return m_strCaption; }

private:
    std::vector<CToolButton> m_buttons;
    UINT m_nBitmapId = 0;
    CSize m_buttonSize;
    UINT m_nSide = 0;
    std::wstring m_strCaption;
};
