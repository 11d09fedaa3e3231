#pragma once
// A status bar on wx: the frame's wxStatusBar with one field per pane
// (the stretching pane takes what is left, a pane without width fits its
// text), flat fields for panes without borders, and pane icons shown by
// pictures placed over their fields.

#include "platform/framework/FramePeers.h"
#include "platform/core/FrameworkIds.h"
#include "platform/wx/CWxWindowPeer.h"

#include <map>
#include <vector>

class wxStaticBitmap;
class wxStatusBar;

class CWxStatusBarPeer : public CWxWindowPeer, public IStatusBarPeer, public IControlBarPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId);
    CWxStatusBarPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    IStatusBarPeer* StatusBar() override { return this; }
    IControlBarPeer* ControlBar() override { return this; }

    void Show(bool show) override;
    void SetPanes(const std::vector<CStatusPane>& panes) override;
    void SetPane(int index, const CStatusPane& pane) override;
    void SetMinHeight(int height) override;
    void Dock(UINT) override {}
    UINT GetDockSide() const override { return AFX_IDW_DOCKBAR_BOTTOM; }
    void SetCaption(const std::wstring&) override {}

private:
    wxStatusBar* Bar() const;
    void ApplyFields();
    // The panes' texts, once the bar is wide enough for its fixed panes: a
    // text set on a narrower bar repaints a pane of negative width.
    void ApplyTexts();
    bool FieldsFit() const;
    void PlaceIcons();
    // The frame lays its client area out again (after the bar came, went or
    // grew).
    void RelayoutFrame();

    std::vector<CStatusPane> m_panes;
    int m_nFixedWidth = 0; // of the panes that do not stretch
    std::map<int, wxStaticBitmap*> m_icons;
};
