#pragma once
// An owner-drawn tab strip on wx (TCS_OWNERDRAWFIXED): a tab bar the
// program paints, one WM_DRAWITEM per tab to the control's parent, over a
// framed page area (the toolkit's notebooks draw their own tabs). The
// control first gets WM_ERASEBKGND at each paint. A click on a tab goes
// through CTabCtrl::UserSelect. A strip longer than the control scrolls:
// two arrows at its right end move it by a tab, and the selected tab is
// scrolled into view.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"

#include <memory>
#include <string>
#include <vector>

class wxDC;

class CWxOwnerTabPeer : public CWxWindowPeer, public ITabPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId);
    CWxOwnerTabPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    ITabPeer* Tab() override { return this; }
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    int InsertItem(int index, const std::wstring& text) override;
    bool DeleteItem(int index) override;
    void DeleteAllItems() override;
    std::wstring GetItemText(int index) const override;
    bool SetItemText(int index, const std::wstring& text) override;
    int GetCurSel() const override { return m_nCurSel; }
    int SetCurSel(int index) override;
    CRect GetItemRect(int index) const override;
    CSize SetItemSize(CSize size) override;
    CRect GetDisplayRect() const override;
    // For client contexts (measuring the labels); the bar itself is drawn
    // at each paint.
    CWindowSurface* GetSurface() override;

private:
    void PaintBar();
    void PaintArrows(wxDC& dc);
    int TabWidth(int index) const;
    int TabHeight() const;
    // The width of the first `count` tabs.
    int StripWidth(int count) const;
    bool Overflows() const;
    int ArrowsLeft() const;
    int FirstShown() const;
    // -1 or 1 for the arrow under the point, 0 for none.
    int ArrowAt(CPoint point) const;
    void Scroll(int step);
    // Scrolls the strip so that the tab is whole left of the arrows.
    void ShowTab(int index);
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }

    std::vector<std::wstring> m_items;
    int m_nCurSel = -1;
    int m_nFirstShown = 0; // the first tab shown when the strip scrolls
    CSize m_itemSize; // 0: the tab's own size
    std::unique_ptr<CWxWindowSurface> m_pSurface;
};
