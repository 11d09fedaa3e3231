#pragma once
// The client of a multiple-document frame on wx: the tab notebook of the
// wxAuiMDIParentFrame, which belongs to the frame (the peer does not destroy
// it). A tab the user selects becomes the active child (WM_MDIACTIVATE to
// the client's window). Children are always shown filling the client.

#include "platform/framework/FramePeers.h"
#include "platform/wx/CWxWindowPeer.h"

class CWxMDIClientPeer : public CWxWindowPeer, public IMDIClientPeer {
public:
    CWxMDIClientPeer(CWxHost& host, CWnd& wnd, wxWindow* notebook);
    ~CWxMDIClientPeer() override;

    IMDIClientPeer* MDIClient() override { return this; }

    void ActivateChild(CWnd& child) override;
    void MaximizeChild(CWnd&) override {}
    void RestoreChild(CWnd&) override {}
    bool IsChildMaximized(const CWnd&) const override { return true; }
};
