#pragma once
// The widget of a child frame: a wxAuiMDIChildFrame (a tab of the frame's
// client) that is a plain child window on GTK, not a top-level one. The AUI
// child frame derives from wxFrame, whose realize handler treats the widget
// as a GtkWindow (its modal state, its resize grip) and makes GTK report
// criticals for every child frame; here the handler stops at the plain
// window's part.

#include <wx/frame.h>
#include <wx/aui/tabmdi.h>

class CWxAuiChildFrame : public wxAuiMDIChildFrame {
public:
    // Made in two steps, so that the widget's realization already reaches
    // this class's handler.
    CWxAuiChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title);

#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif
};
