#include "platform/wx/CWxAuiChildFrame.h"

CWxAuiChildFrame::CWxAuiChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title)
{
    Create(parent, id, title);
}

#ifdef __WXGTK__
void CWxAuiChildFrame::GTKHandleRealized()
{
    // The window's own part only: the top-level part works on a GtkWindow.
    wxWindow::GTKHandleRealized();
}
#endif
