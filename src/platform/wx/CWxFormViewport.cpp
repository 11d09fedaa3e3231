#include "platform/wx/CWxFormViewport.h"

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
