#pragma once
// A child frame on wx: a wxAuiMDIChildFrame (a tab of the client) whose
// title is the tab's text; its close box asks the frame (WM_CLOSE).

#include "platform/wx/CWxWindowPeer.h"

class CWxMDIChildPeer : public CWxWindowPeer {
public:
    CWxMDIChildPeer(CWxHost& host, CWnd& wnd, wxWindow* child);

    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;
    void Activate() override;
    // The tab's picture.
    void SetIcon(UINT iconId) override;
    // A tab is neither minimised nor maximised on its own.
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }
    void Minimize() override {}
    void Maximize() override {}
    void Restore() override {}
};
