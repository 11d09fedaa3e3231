#pragma once
// A splitter of two rows on wx: a wxSplitterWindow split horizontally, the
// bar placed at the first row's height. The bar does not move on a resize
// (the framework decides the rows' heights), cannot close a row, and tells
// the splitter when the user moved it (WM_ROWSMOVED).

#include "platform/framework/FramePeers.h"
#include "platform/wx/CWxWindowPeer.h"

class wxSplitterWindow;

class CWxSplitterPeer : public CWxWindowPeer, public ISplitterPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId);
    CWxSplitterPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    ISplitterPeer* Splitter() override { return this; }

    void LayoutRows(const std::vector<CWnd*>& panes, const std::vector<int>& heights,
                    const std::vector<int>& minimums) override;
    std::vector<int> GetRowHeights() const override;

private:
    wxSplitterWindow* Window() const;
};
