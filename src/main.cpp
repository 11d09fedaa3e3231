// Entry point of the desktop program: hands control to the wx host.
#include <wx/wx.h>

namespace {

class QuillmarWxApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quillmar", wxDefaultPosition, wxSize(900, 640));
        frame->Show();
        SetTopWindow(frame);
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(QuillmarWxApp);
