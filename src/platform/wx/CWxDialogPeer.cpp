#include "platform/wx/CWxDialogPeer.h"

#include "platform/framework/WindowStyles.h"
#include "platform/wx/CWxFormViewport.h"

#include <wx/aui/tabmdi.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

namespace {

// Tab and Shift+Tab move the focus through the form's own controls, in
// their template order, round from the last to the first: the frame and
// the tabs holding the form would otherwise take the focus out of it.
void TabThroughControls(wxWindow* form, wxKeyEvent& event)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown() || !focus || focus == form) {
        event.Skip();
        return;
    }
    while (focus && focus->GetParent() != form)
        focus = focus->GetParent();
    std::vector<wxWindow*> stops;
    for (wxWindow* child : form->GetChildren())
        if (child == focus || (child->IsShown() && child->IsEnabled() && child->CanAcceptFocusFromKeyboard()))
            stops.push_back(child);
    const auto at = std::find(stops.begin(), stops.end(), focus);
    if (at == stops.end() || stops.size() < 2) {
        event.Skip();
        return;
    }
    const std::size_t here = static_cast<std::size_t>(at - stops.begin());
    const std::size_t next = event.ShiftDown() ? (here + stops.size() - 1) % stops.size() : (here + 1) % stops.size();
    stops[next]->SetFocus();
}

} // namespace

wxWindow* CWxDialogPeer::Make(wxWindow* parent, const CDialogSpec& spec)
{
    const wxString caption(spec.caption);
    if (spec.style & WS_CHILD) {
        const bool fillsFrame = dynamic_cast<wxAuiMDIChildFrame*>(parent) != nullptr;
        wxWindow* holder = fillsFrame ? new CWxFormViewport(parent) : parent;
        auto* panel = new wxPanel(holder, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | ((spec.style & WS_BORDER) ? wxBORDER_SIMPLE : wxBORDER_NONE));
        if (fillsFrame) {
            panel->Bind(wxEVT_SIZE, [holder, panel](wxSizeEvent& event) {
                event.Skip();
                holder->SetVirtualSize(panel->GetSize());
            });
            panel->Bind(wxEVT_CHAR_HOOK, [panel](wxKeyEvent& event) { TabThroughControls(panel, event); });
            panel->Bind(wxEVT_CHILD_FOCUS, [panel](wxChildFocusEvent& event) {
                event.Skip();
                // A control taking the focus under the pointer (pressed with
                // the mouse) stays where it is: moving it away from the
                // pointer would lose the press's release and so the click.
                wxWindow* focus = wxWindow::FindFocus();
                if (focus && focus != panel && !focus->GetScreenRect().Contains(wxGetMousePosition()))
                    if (auto* viewport = dynamic_cast<CWxFormViewport*>(panel->GetParent()))
                        viewport->ShowWhole(focus);
            });
        }
        return panel;
    }
    return new wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                        TopLevelStyle(spec.style, spec.exStyle));
}

long CWxDialogPeer::TopLevelStyle(DWORD windowStyle, DWORD exStyle)
{
    long style = 0;
    if ((windowStyle & WS_CAPTION) == WS_CAPTION)
        style |= wxCAPTION;
    if (windowStyle & WS_SYSMENU)
        style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (windowStyle & WS_THICKFRAME)
        style |= wxRESIZE_BORDER;
    if (windowStyle & WS_MINIMIZEBOX)
        style |= wxMINIMIZE_BOX;
    if (windowStyle & WS_MAXIMIZEBOX)
        style |= wxMAXIMIZE_BOX;
    if (!(windowStyle & (WS_CAPTION | WS_BORDER | WS_THICKFRAME)))
        style |= wxBORDER_NONE;
    if (exStyle & WS_EX_TOOLWINDOW)
        style |= wxFRAME_TOOL_WINDOW;
    return style;
}

CWxDialogPeer::CWxDialogPeer(CWxHost& host, CWnd& wnd, wxWindow* window, const CDialogSpec& spec,
                             CWxDialogUnits::CHeights& heights, wxWindow*)
    : CWxWindowPeer(host, wnd, window), m_units(window, spec, heights)
{
    const CRect rect = m_units.Map(spec.rect);
    window->SetClientSize(rect.Width(), rect.Height());
    if (spec.style & WS_CHILD) {
        window->Move(rect.left, rect.top);
        m_bPlaced = true;
    }
    ForwardInput(window);
    if (!(spec.style & WS_CHILD))
        ForwardCharHook();
}

void CWxDialogPeer::PlaceFirstTime()
{
    wxWindow* window = GetWxWindow();
    if (m_bPlaced || !window)
        return;
    m_bPlaced = true;
    // Centred once it has its size: the program sizes a dialog as it opens.
    window->CentreOnParent();
}

void CWxDialogPeer::Show(bool show)
{
    if (show)
        PlaceFirstTime();
    CWxWindowPeer::Show(show);
}

void CWxDialogPeer::SetRect(const CRect& rect)
{
    // A pop-up the program moves before it shows keeps that place.
    if (!m_bPlaced && GetWxWindow() && !GetWxWindow()->IsShown() && rect.TopLeft() != GetRect().TopLeft())
        m_bPlaced = true;
    CWxWindowPeer::SetRect(rect);
}

wxDialog* CWxDialogPeer::GetDialog() const
{
    return dynamic_cast<wxDialog*>(GetWxWindow());
}
