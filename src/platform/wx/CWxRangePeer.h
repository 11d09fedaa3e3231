#pragma once
// Scroll bars (wxScrollBar), spin buttons (wxSpinButton) and progress bars
// (wxGauge): the range, position and page are the program's, kept here and
// shown by the widget.
//
// A scroll bar reports the user's moves to its parent as WM_HSCROLL or
// WM_VSCROLL and stays where it was until the program moves it, as the
// system's does. A spin button's clicks go through CSpinButtonCtrl::Step.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

class CWxRangePeer : public CWxWindowPeer, public IRangePeer {
public:
    enum class Kind { ScrollBar, Spin, Progress };
    static wxWindow* Make(wxWindow* parent, int wxId, Kind kind, DWORD style);
    CWxRangePeer(CWxHost& host, CWnd& wnd, wxWindow* window, Kind kind);

    IRangePeer* Range() override { return this; }
    void SetRange(int minimum, int maximum) override;
    void GetRange(int& minimum, int& maximum) const override;
    void SetPos(int pos) override;
    int GetPos() const override { return m_nPos; }
    void SetPage(int page) override;
    int GetPage() const override { return m_nPage; }
    // A spin button gets at least the size GTK draws its arrows in.
    void SetRect(const CRect& rect) override;

private:
    void Show();
    void ReportScroll(UINT code, int pos);

    Kind m_kind;
    int m_nMin;
    int m_nMax;
    int m_nPos;
    int m_nPage = 0;
};
