#pragma once
// The client of a multiple-document frame on the headless host: the active
// child comes to the front; maximised children fill the client.

#include "platform/framework/CWnd.h"
#include "platform/framework/FramePeers.h"
#include "platform/headless/CHeadlessWindow.h"

class CHeadlessMDIClient : public CHeadlessWindow, public IMDIClientPeer {
public:
    using CHeadlessWindow::CHeadlessWindow;

    IMDIClientPeer* MDIClient() override { return this; }
    void SetRect(const CRect& rect) override;

    void ActivateChild(CWnd& child) override;
    void MaximizeChild(CWnd& child) override;
    void RestoreChild(CWnd& child) override;
    bool IsChildMaximized(const CWnd& child) const override;

    // The child the framework made active last.
    CWnd* GetShownChild() const { return m_shown.Get(); }

private:
    CWndRef m_shown;
};
