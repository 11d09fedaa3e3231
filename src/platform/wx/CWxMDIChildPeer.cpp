/*
 * Passes title, icon and activation from the framework to a tab's wxAuiMDIChildFrame, casting the
 * peer's window afresh on each call, so that a null window or one of another kind makes a setter
 * do nothing and GetText return an empty string.
 */
#include "platform/wx/CWxMDIChildPeer.h"

#include "platform/wx/WxResourceImage.h"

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

void CWxMDIChildPeer::SetIcon(UINT iconId)
{
    auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetWxWindow());
    const wxImage picture = qlm::LoadResourceImage(ResourceType::Icon, iconId);
    if (!frame || !picture.IsOk())
        return;
    // The picture is scaled to 16 by 16 pixels whatever its own size.
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture.Scale(16, 16, wxIMAGE_QUALITY_HIGH)));
    frame->SetIcon(icon);
}

void CWxMDIChildPeer::Activate()
{
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(GetWxWindow()))
        frame->Activate();
}
