#include "platform/wx/CWxDialogPeer.h"

#include "platform/framework/WindowStyles.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

wxWindow* CWxDialogPeer::Make(wxWindow* parent, const CDialogSpec& spec)
{
    const wxString caption(spec.caption);
    if (spec.style & WS_CHILD) {
        return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTAB_TRAVERSAL | ((spec.style & WS_BORDER) ? wxBORDER_SIMPLE : wxBORDER_NONE));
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
