#pragma once
// A button of the headless host: its check state.

#include "platform/framework/ControlPeers.h"
#include "platform/headless/CHeadlessWindow.h"

class CHeadlessButton : public CHeadlessWindow, public IButtonPeer {
public:
    using CHeadlessWindow::CHeadlessWindow;

    IButtonPeer* Button() override { return this; }
    int GetCheck() const override { return m_nCheck; }
    void SetCheck(int check) override { m_nCheck = check; }

private:
    int m_nCheck = 0;
};
