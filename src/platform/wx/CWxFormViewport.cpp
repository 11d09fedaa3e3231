/*
 * Keeps a scrolling window as large as its frame's client area and moves the form inside it.
 * ShowWhole works out in pixels how far a control lies outside the view and scrolls by whole
 * units. TakeWheelFrom sends a control's wheel events here unless ScrollsItself finds that the
 * control has rows to scroll.
 */
#include "platform/wx/CWxFormViewport.h"

#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>

CWxFormViewport::CWxFormViewport(wxWindow* frame)
    : wxScrolledWindow(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize(),
                       wxHSCROLL | wxVSCROLL | wxBORDER_NONE | wxTAB_TRAVERSAL)
{
    SetScrollRate(8, 8);
    // Beside a form narrower or shorter than its frame the frame shows the
    // colour forms have, not the toolkit's white of a scrolled window.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The handler holds a plain pointer to this viewport, which must live as long as the frame
    // sends size events.
    frame->Bind(wxEVT_SIZE, [this, frame](wxSizeEvent& event) {
        event.Skip();
        SetSize(frame->GetClientSize());
    });
}

void CWxFormViewport::ShowWhole(wxWindow* window)
{
    // (Nothing moves before the form shows: the toolkit lays out no hidden
    // window.)
    if (!window || !window->IsShownOnScreen())
        return;
    const wxSize view = GetClientSize();
    // Relative to the visible area, so the current scroll position is already counted in.
    const wxRect rect(ScreenToClient(window->GetScreenPosition()), window->GetSize());
    const auto shift = [](int low, int high, int size) {
        constexpr int kMargin = 6;
        // With a view of 300, a control from 290 to 320 gives min(26, 284) = 26. One from 50 to
        // 500 gives min(206, 44) = 44, which stops with its top 6 pixels inside the view.
        if (high > size)
            return std::min(high - size + kMargin, low - kMargin);
        return low < 0 ? low - kMargin : 0;
    };
    const int dx = shift(rect.GetLeft(), rect.GetRight() + 1, view.x);
    const int dy = shift(rect.GetTop(), rect.GetBottom() + 1, view.y);
    if (dx == 0 && dy == 0)
        return;
    int unitX = 1;
    int unitY = 1;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    unitX = std::max(unitX, 1);
    unitY = std::max(unitY, 1);
    const auto units = [](int pixels, int unit) {
        // Rounds away from zero so that the scroll never falls short: with units of 8, 26 pixels
        // become 4 units and -16 become -2.
        return pixels >= 0 ? (pixels + unit - 1) / unit : -((-pixels + unit - 1) / unit);
    };
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    Scroll(std::max(0, x + units(dx, unitX)), std::max(0, y + units(dy, unitY)));
}

bool CWxFormViewport::ShouldScrollToChildOnFocus(wxWindow*)
{
    return false;
}

CWxFormViewport* CWxFormViewport::Holding(wxWindow* window)
{
    // The search starts at the parent, so a viewport does not find itself, and ends at a top-level
    // window, so a dialog opened from a form does not count as lying on it.
    for (wxWindow* holder = window ? window->GetParent() : nullptr; holder; holder = holder->GetParent()) {
        if (auto* viewport = dynamic_cast<CWxFormViewport*>(holder))
            return viewport;
        if (holder->IsTopLevel())
            return nullptr;
    }
    return nullptr;
}

void CWxFormViewport::TakeWheelFrom(wxWindow* control)
{
    control->Bind(wxEVT_MOUSEWHEEL, [this, control](wxMouseEvent& event) {
        if (ScrollsItself(control)) {
            event.Skip();
            return;
        }
        HandleOnMouseWheel(event);
    });
}

bool CWxFormViewport::ScrollsItself(wxWindow* control)
{
    const bool rows = dynamic_cast<wxTreeCtrl*>(control) || dynamic_cast<wxListBox*>(control) ||
                      dynamic_cast<wxListCtrl*>(control) ||
                      (dynamic_cast<wxTextCtrl*>(control) && control->HasFlag(wxTE_MULTILINE));
    // Range is the whole length and thumb the visible part; when everything fits, the wheel is
    // left to the form.
    return rows && control->GetScrollRange(wxVERTICAL) > control->GetScrollThumb(wxVERTICAL);
}
