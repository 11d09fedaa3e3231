#include "platform/wx/CWxMDIChildPeer.h"

#include <wx/aui/tabmdi.h>

CWxMDIChildPeer::CWxMDIChildPeer(CWxHost& host, CWnd& wnd, wxWindow* child) : CWxWindowPeer(host, wnd, child)
{
    ForwardSize(child);
    ForwardClose();
}

void CWxMDIChildPeer::SetText(const std::wstring& text)
{
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetWxWindow()))
        frame->SetTitle(wxString(text));
}

std::wstring CWxMDIChildPeer::GetText() const
{
    auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetWxWindow());
    return frame ? frame->GetTitle().ToStdWstring() : std::wstring();
}

void CWxMDIChildPeer::Activate()
{
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetWxWindow()))
        frame->Activate();
}
