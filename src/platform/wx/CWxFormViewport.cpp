#include "platform/wx/CWxFormViewport.h"

#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

CWxFormViewport::CWxFormViewport(wxWindow* frame)
    : wxScrolledWindow(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize(),
                       wxHSCROLL | wxVSCROLL | wxBORDER_NONE | wxTAB_TRAVERSAL)
{
    SetScrollRate(8, 8);
    frame->Bind(wxEVT_SIZE, [this, frame](wxSizeEvent& event) {
        event.Skip();
        SetSize(frame->GetClientSize());
    });
}

bool CWxFormViewport::ShouldScrollToChildOnFocus(wxWindow*)
{
    return false;
}

CWxFormViewport* CWxFormViewport::Holding(wxWindow* window)
{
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
    return rows && control->GetScrollRange(wxVERTICAL) > control->GetScrollThumb(wxVERTICAL);
}
