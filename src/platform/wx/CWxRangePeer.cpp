/*
 * Keeps the program's range, position and page for three kinds of widget and translates them to
 * what wx expects. The setters store a value and call Show, which writes it to a scroll bar or
 * gauge with the range shifted to start at 0. User input goes the other way: scroll events become
 * messages to the parent, and spin clicks become steps of the control. The widget's own position
 * is therefore never the source of GetPos.
 */
#include "platform/wx/CWxRangePeer.h"

#include "platform/framework/CSpinButtonCtrl.h"

#include <wx/gauge.h>
#include <wx/scrolbar.h>
#include <wx/spinbutt.h>

#include <algorithm>

wxWindow* CWxRangePeer::Make(wxWindow* parent, int wxId, Kind kind, DWORD style)
{
    switch (kind) {
    case Kind::ScrollBar:
        return new wxScrollBar(parent, wxId, wxDefaultPosition, wxDefaultSize,
                               (style & SBS_VERT) ? wxSB_VERTICAL : wxSB_HORIZONTAL);
    case Kind::Spin: {
        auto* spin = new wxSpinButton(parent, wxId, wxDefaultPosition, wxDefaultSize,
                                      (style & UDS_HORZ) ? wxSP_HORIZONTAL : wxSP_VERTICAL);
        // The widget's own value stays in the middle: every click is a step.
        spin->SetRange(-1000000, 1000000);
        spin->SetValue(0);
        return spin;
    }
    case Kind::Progress:
        return new wxGauge(parent, wxId, 100, wxDefaultPosition, wxDefaultSize,
                           (style & PBS_VERTICAL) ? wxGA_VERTICAL : wxGA_HORIZONTAL);
    }
    return nullptr;
}

// A spin button starts with the reversed range 100 to 0, the others with 0 to 100. A reversed
// range is legal here, so code that needs the bounds must sort them first.
CWxRangePeer::CWxRangePeer(CWxHost& host, CWnd& wnd, wxWindow* window, Kind kind)
    : CWxWindowPeer(host, wnd, window), m_kind(kind), m_nMin(kind == Kind::Spin ? 100 : 0),
      m_nMax(kind == Kind::Spin ? 0 : 100), m_nPos(kind == Kind::Spin ? 0 : 0)
{
    if (kind == Kind::Spin) {
        const auto step = [this](int delta) {
            return [this, delta](wxSpinEvent& event) {
                // Refusing the move leaves the widget at its middle value, so it does not run into
                // the end of its range.
                event.Veto();
                if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(&Wnd()))
                    spin->Step(delta);
            };
        };
        On(window, wxEVT_SPIN_UP, step(+1));
        On(window, wxEVT_SPIN_DOWN, step(-1));
    } else if (kind == Kind::ScrollBar) {
        struct Code {
            wxEventType type;
            UINT code;
        };
        const Code codes[] = {
            {wxEVT_SCROLL_LINEUP, SB_LINEUP},         {wxEVT_SCROLL_LINEDOWN, SB_LINEDOWN},
            {wxEVT_SCROLL_PAGEUP, SB_PAGEUP},         {wxEVT_SCROLL_PAGEDOWN, SB_PAGEDOWN},
            {wxEVT_SCROLL_TOP, SB_TOP},               {wxEVT_SCROLL_BOTTOM, SB_BOTTOM},
            {wxEVT_SCROLL_THUMBTRACK, SB_THUMBTRACK}, {wxEVT_SCROLL_THUMBRELEASE, SB_THUMBPOSITION},
            {wxEVT_SCROLL_CHANGED, SB_ENDSCROLL},
        };
        for (const Code& c : codes) {
            const UINT code = c.code;
            // The widget counts from 0, the program from m_nMin: in a range of 10 to 50, widget
            // position 20 is reported as 30.
            On(window, wxEventTypeTag<wxScrollEvent>(c.type),
               [this, code](wxScrollEvent& event) { ReportScroll(code, event.GetPosition() + m_nMin); });
        }
    }
    Show();
}

void CWxRangePeer::SetRect(const CRect& rect)
{
    CRect fitted = rect;
    if (m_kind == Kind::Spin && GetWxWindow()) {
        const wxSize best = GetWxWindow()->GetBestSize();
        fitted.right = fitted.left + std::max(fitted.Width(), best.x);
        fitted.bottom = fitted.top + std::max(fitted.Height(), best.y);
        // GTK's spin buttons are much wider than the templates' (two buttons
        // side by side): one that the template puts at a dialog's right edge
        // would be cut there, so the dialog grows to hold it, keeping the
        // margin the template gave it.
        wxWindow* dialog = GetWxWindow()->GetParent();
        if (dialog && dialog->IsTopLevel()) {
            const wxSize client = dialog->GetClientSize();
            // Applies where the template's rectangle fitted but the enlarged one does not. With a
            // client width of 300, a right edge of 290 that grows to 330 makes the dialog 330 + 10
            // = 340 wide.
            if (rect.right <= client.x && fitted.right > client.x)
                dialog->SetClientSize(fitted.right + (client.x - rect.right), client.y);
        }
    }
    CWxWindowPeer::SetRect(fitted);
}

void CWxRangePeer::ReportScroll(UINT code, int pos)
{
    // Resetting before the message goes out lets a SetPos made by the parent in reply have the
    // last word. During tracking the thumb is left alone, so it follows the mouse.
    if (code != SB_THUMBTRACK)
        Show(); // the thumb waits for the program
    CWnd* parent = Wnd().GetParent();
    if (!parent)
        return;
    const UINT message = (Wnd().GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    parent->SendMessage(message, MAKEWPARAM(code, static_cast<unsigned>(pos)), reinterpret_cast<LPARAM>(&Wnd()));
}

// Writes the stored values to the widget. A spin button matches neither branch, as its range and
// position live in the members alone.
void CWxRangePeer::Show()
{
    wxWindow* window = GetWxWindow();
    if (!window)
        return;
    const int low = std::min(m_nMin, m_nMax);
    const int high = std::max(m_nMin, m_nMax);
    if (auto* bar = dynamic_cast<wxScrollBar*>(window)) {
        const int page = std::max(m_nPage, 1);
        // Both ends of the range count, hence the + 1, and the page takes up part of it: 0 to 100
        // with a page of 10 gives 101 units and a last thumb position of 91.
        bar->SetScrollbar(m_nPos - low, page, high - low + 1, page);
    } else if (auto* gauge = dynamic_cast<wxGauge*>(window)) {
        // An empty range still gets a length of 1 for the gauge.
        gauge->SetRange(std::max(high - low, 1));
        // SetPos stores its value unchecked, so the clamp happens here for the gauge.
        gauge->SetValue(std::clamp(m_nPos, low, high) - low);
    }
}

void CWxRangePeer::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
    // The position is pulled into the new range, whichever way round its ends are given.
    m_nPos = std::clamp(m_nPos, std::min(minimum, maximum), std::max(minimum, maximum));
    Show();
}

void CWxRangePeer::GetRange(int& minimum, int& maximum) const
{
    minimum = m_nMin;
    maximum = m_nMax;
}

void CWxRangePeer::SetPos(int pos)
{
    m_nPos = pos;
    Show();
}

void CWxRangePeer::SetPage(int page)
{
    m_nPage = page;
    Show();
}
