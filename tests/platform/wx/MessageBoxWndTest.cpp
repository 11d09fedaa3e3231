// Dialog 277 under a display: made by the wx host from the program's
// template as the language file patched it, found by its control ids and
// driven through its widgets.
#include "services/CLanguageMapping.h"
#include "services/CLanguageUi.h"
#include "app/CFrameworkMessageBoxes.h"
#include "app/CMessageBoxRunner.h"
#include "services/LanguageTestHost.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CDialogSpec.h"
#include "platform/framework/CWinApp.h"
#include "platform/resources/ProgramResourceTable.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The program's resources, copied and patched from a French language file.
class PatchedResources : public CLanguageTestHost {
public:
    // The order matters: the registry is filled from the program's table first, because the
    // mapping takes this object as its host and patches what is already there. Loading before the
    // copy would find no templates to translate.
    PatchedResources()
    {
        // A null name means the resource is keyed by its ordinal. The image bytes go into a new
        // vector, so patching changes this fixture's copy and leaves the program's table as it was
        // for the next test.
        for (const CProgramResource& r : ProgramResourceTable()) {
            CNameOrOrdinal name = r.name ? CNameOrOrdinal(r.name) : CNameOrOrdinal(r.ordinal);
            m_resources.Add(r.type, name, std::vector<std::uint8_t>(r.image, r.image + r.size));
        }
        WriteLanguageFile(L"033", qlm::EncodeUtf16LE(L"[LANG]\r\n00000=Fran\u00e7ais\r\nCHARS=LATIN\r\n[MSG]\r\n"
                                                     L"02710=OK\r\n02711=&Oui\r\n02712=&Non\r\n02713=Annuler\r\n",
                                                     true));
        // The mapping is gone when the constructor ends; the tests see what Load left in the
        // registry.
        CLanguageMapping mapping(*this);
        mapping.Load(L"033");
    }
};

// Keeps a reference to the registry, which must therefore outlive the app.
class PatchedApp : public CWinApp {
public:
    explicit PatchedApp(CResourceRegistry& resources) : CWinApp(L"Quillmar"), m_resources(resources) {}
    bool LoadDialogTemplate(UINT id, CDialogSpec& spec) const override
    {
        // Dialog ordinals are 16 bits wide, so the id is narrowed before the lookup. The caller's
        // spec is written only when the template is found.
        const auto found = m_resources.LoadDialog(CNameOrOrdinal(static_cast<std::uint16_t>(id)));
        if (!found)
            return false;
        spec = MakeDialogSpec(*found);
        return true;
    }

private:
    CResourceRegistry& m_resources;
};

// Gives null when the control's widget is not a T, so a test notices a template item that was made
// as the wrong kind of widget.
template <class T>
T* Widget(CWnd& dialog, int id)
{
    return dynamic_cast<T*>(CWxWindowPeer::WindowOf(dialog.GetDlgItem(id)));
}

// A null window gives an empty rectangle at 0,0 instead of a crash inside an expectation. For a
// child the rectangle is relative to its parent, so controls of one dialog compare directly.
wxRect RectOf(wxWindow* window)
{
    return window ? window->GetRect() : wxRect();
}

// Members are built in the order they are declared: the resources must come before the app that
// refers to them.
struct InputBoxOnWx : testing::Test {
    CWxHost host;
    PatchedResources resources;
    PatchedApp app{resources.m_resources};
    CLanguageUi ui{1252};
    CMessageBoxRunner runner;
    CFrameworkMessageBoxes shell;
    void SetUp() override
    {
        ui.SetMessageDialogRunner(&runner);
        ui.SetShellMessageBoxes(&shell);
    }
};

TEST_F(InputBoxOnWx, TheRealDialogTakesTheTypedText)
{
    // Queued before InputBox is called, since that call is modal and returns only after the
    // handler has ended the dialog.
    host.OnNextModal([](CDialog& box) {
        auto* dialog = dynamic_cast<wxDialog*>(CWxWindowPeer::WindowOf(&box));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(dialog->GetTitle(), wxT("Quillmar"));
        auto* ok = Widget<wxButton>(box, IDOK);
        auto* cancel = Widget<wxButton>(box, IDCANCEL);
        auto* edit = Widget<wxTextCtrl>(box, 1485);
        auto* message = Widget<wxStaticText>(box, 1326);
        ASSERT_TRUE(ok && cancel && edit && message);
        EXPECT_EQ(ok->GetLabel(), wxT("OK"));
        EXPECT_EQ(cancel->GetLabel(), wxT("Annuler"));
        EXPECT_EQ(message->GetLabel(), wxT("Nom du tron\u00e7on ?"));
        EXPECT_EQ(wxWindow::FindWindowById(wxID_OK, dialog), ok) << "IDOK is wx's OK";
        EXPECT_TRUE(ok->IsShown() && cancel->IsShown() && edit->IsShown());
        EXPECT_FALSE(Widget<wxButton>(box, IDYES)->IsShown());
        EXPECT_FALSE(Widget<wxButton>(box, IDNO)->IsShown());
        EXPECT_TRUE(Widget<wxStaticBitmap>(box, 1459)->GetBitmap().IsOk()) << "the question icon";
        // The edit sits under the message; OK and Cancel under the edit, all
        // inside the dialog.
        const wxSize client = dialog->GetClientSize();
        // These compare relative places, not fixed pixels, because the sizes depend on the
        // toolkit's fonts and theme.
        EXPECT_GE(RectOf(edit).GetTop(), RectOf(message).GetBottom());
        EXPECT_GE(RectOf(ok).GetTop(), RectOf(edit).GetBottom());
        EXPECT_LE(RectOf(ok).GetBottom(), client.y);
        EXPECT_LE(RectOf(cancel).GetRight(), client.x);
        EXPECT_EQ(edit->GetValue(), wxT("Run 1"));

        edit->SetValue(wxT("Site B"));
        // ProcessWindowEvent runs the button's handlers at once, so no real mouse or focus is
        // needed.
        wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    });
    // The same string carries the starting text in and the typed text out.
    std::wstring text = L"Run 1";
    EXPECT_EQ(ui.InputBox(text, L"Nom du tron\u00e7on ?"), IDOK);
    EXPECT_EQ(text, L"Site B");
}

TEST_F(InputBoxOnWx, EscapeCancelsAndKeepsTheStartingText)
{
    host.OnNextModal([](CDialog& box) {
        auto* edit = Widget<wxTextCtrl>(box, 1485);
        ASSERT_NE(edit, nullptr);
        edit->SetValue(wxT("typed"));
        // The key goes to the dialog with the edit as its source, the way wx offers a char hook to
        // the top-level window before the focused control.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(edit);
        CWxWindowPeer::WindowOf(&box)->ProcessWindowEvent(escape);
    });
    std::wstring text;
    EXPECT_EQ(ui.InputBox(text, L"Nom ?"), IDCANCEL);
    // The edit held "typed" when Escape came, so an empty string shows that cancelling does not
    // copy the edit back.
    EXPECT_EQ(text, L"");
}

TEST_F(InputBoxOnWx, YesNoBoxOfTheLanguageFontAnswersNo)
{
    ui.m_bActive = true;
    host.OnNextModal([](CDialog& box) {
        EXPECT_EQ(Widget<wxButton>(box, IDYES)->GetLabel(), wxT("&Oui"));
        EXPECT_FALSE(Widget<wxButton>(box, IDOK)->IsShown());
        EXPECT_FALSE(Widget<wxTextCtrl>(box, 1485)->IsShown());
        auto* no = Widget<wxButton>(box, IDNO);
        wxCommandEvent click(wxEVT_BUTTON, no->GetId());
        click.SetEventObject(no);
        no->ProcessWindowEvent(click);
    });
    EXPECT_EQ(ui.MessageBox(L"Supprimer ?", MB_YESNO | MB_ICONQUESTION), IDNO);
}

} // namespace
