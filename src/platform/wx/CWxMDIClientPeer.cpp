/*
 * Ties the tab notebook to the framework's client window: a page change in wx reaches the client
 * as WM_MDIACTIVATE, and ActivateChild goes the other way and activates the child's frame.
 */
#include "platform/wx/CWxMDIClientPeer.h"

#include "platform/framework/CWnd.h"
#include "platform/wx/CWxHost.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>

CWxMDIClientPeer::CWxMDIClientPeer(CWxHost& host, CWnd& wnd, wxWindow* notebook) : CWxWindowPeer(host, wnd, notebook)
{
    ForwardSize(notebook);
    On(notebook, wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
        event.Skip();
        auto* book = static_cast<wxAuiNotebook*>(GetWxWindow());
        const int page = event.GetSelection();
        // With no page selected the event carries -1, which would become a huge index in the
        // size_t cast below.
        if (!book || page < 0 || page >= static_cast<int>(book->GetPageCount()))
            return;
        if (CWnd* child = Host().FindWnd(book->GetPage(static_cast<size_t>(page))))
            Wnd().SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child));
    });
}

CWxMDIClientPeer::~CWxMDIClientPeer()
{
    ReleaseWindow(); // the frame's own window
}

void CWxMDIClientPeer::ActivateChild(CWnd& child)
{
    if (auto* frame = dynamic_cast<wxAuiMDIChildFrame*>(CWxWindowPeer::WindowOf(&child)))
        frame->Activate();
}
