// The wx host under a display: windows, dialogs from templates with their
// controls, messages, timers and the message loop.
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/wx/CWxHost.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"

#include "support/TemplateItems.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using qlm::test::TemplateItem;

// Places are in dialog units, not pixels. The spin button comes right after the edit because
// UDS_AUTOBUDDY takes the control before it as its buddy. With another control between them it
// would step the wrong one.
CDialogSpec Template()
{
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    spec.rect = CRect(0, 0, 220, 140);
    spec.caption = L"Controls";
    spec.items = {
        TemplateItem(L"Edit", 1001, WS_TABSTOP | ES_AUTOHSCROLL, CRect(10, 10, 70, 22)),
        TemplateItem(L"msctls_updown32", 1002, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, CRect(70, 10, 80, 22)),
        TemplateItem(L"ComboBox", 1003, CBS_DROPDOWNLIST | WS_TABSTOP, CRect(10, 30, 90, 90)),
        TemplateItem(L"ListBox", 1004, LBS_NOTIFY | WS_VSCROLL, CRect(100, 10, 210, 60)),
        TemplateItem(L"SysTabControl32", 1005, 0, CRect(10, 50, 90, 64)),
        TemplateItem(L"SysTreeView32", 1006, TVS_HASBUTTONS, CRect(100, 66, 210, 110)),
        TemplateItem(L"Static", 0xFFFF, SS_LEFT, CRect(10, 70, 90, 80), L"&Label"),
        TemplateItem(L"Button", 1007, BS_AUTOCHECKBOX | WS_TABSTOP, CRect(10, 84, 90, 94), L"Check"),
        TemplateItem(L"Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(60, 118, 110, 132), L"OK"),
        TemplateItem(L"Button", IDCANCEL, WS_TABSTOP, CRect(120, 118, 170, 132), L"Cancel"),
    };
    return spec;
}

// A dialog whose members go to the controls and back through DoDataExchange, and whose log keeps
// the notices in the order they came. It can run modally from the template given in the
// constructor or be created without a loop by CreateIndirect.
class ControlsDialog : public CDialog {
public:
    ControlsDialog() { InitModalIndirect(Template()); }
    int m_nCount = 4;
    int m_nCombo = -1;
    int m_nCheck = 0;
    std::vector<std::string> log;

protected:
    // The base class shows the members in the controls, so it is called last. The combo box needs
    // its strings before an index can be selected, and the handlers have to be in place for the
    // first "change 4" to be logged.
    bool OnInitDialog() override
    {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(1003));
        combo->AddString(L"JTA");
        combo->AddString(L"JRC");
        // The range binds the spin button, not the text: the modal test types 12 into the edit and
        // gets 12 back.
        static_cast<CSpinButtonCtrl*>(GetDlgItem(1002))->SetRange(0, 10);
        MapControl(EN_CHANGE, 1001, [this] { log.push_back("change " + std::to_string(GetDlgItemInt(1001))); });
        MapControl(BN_CLICKED, 1007, [this] { log.push_back("check"); });
        return CDialog::OnInitDialog();
    }
    // One function serves both directions; the exchange object tells whether members go to
    // controls or come from them.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_nCount);
        DDX_CBIndex(pDX, 1003, m_nCombo);
        DDX_Check(pDX, 1007, m_nCheck);
    }
};

// Null when the control is not made of the wx class asked for, so the cast also checks which
// widget stands for a control.
template <class T>
T* Widget(CWnd& dialog, int id)
{
    return dynamic_cast<T*>(CWxWindowPeer::WindowOf(dialog.GetDlgItem(id)));
}

// Sends the event a button sends when pressed, without moving a mouse. The handlers have run when
// it returns, so a click on OK has already asked the dialog to end.
void Click(wxWindow* window)
{
    wxCommandEvent click(wxEVT_BUTTON, window->GetId());
    click.SetEventObject(window);
    window->ProcessWindowEvent(click);
}

TEST(WxHost, ModalDialogFromATemplateShowsAndReadsItsControls)
{
    CWxHost host;
    CWinApp app(L"Quillmar");
    ControlsDialog dlg;
    // Registered before DoModal, which does not return until the dialog ends. The function runs
    // while the dialog is shown, and its click on OK is what lets DoModal come back.
    host.OnNextModal([](CDialog& d) {
        auto* edit = Widget<wxTextCtrl>(d, 1001);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetValue(), wxT("4"));
        EXPECT_TRUE(CWxWindowPeer::WindowOf(&d)->IsShown());
        EXPECT_NE(Widget<wxChoice>(d, 1003), nullptr);
        // The spin button steps its buddy, from the number it shows.
        auto* spin = Widget<wxSpinButton>(d, 1002);
        ASSERT_NE(spin, nullptr);
        // The step goes from the 4 in the edit to 5, and the edit has to show it at once.
        wxSpinEvent up(wxEVT_SPIN_UP, spin->GetId());
        up.SetEventObject(spin);
        spin->ProcessWindowEvent(up);
        EXPECT_EQ(edit->GetValue(), wxT("5"));
        edit->SetValue(wxT("12"));
        // wx sends no event for a selection made in code; the index is read from the control when
        // OK is handled.
        Widget<wxChoice>(d, 1003)->SetSelection(1);
        Click(Widget<wxButton>(d, IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 12);
    EXPECT_EQ(dlg.m_nCombo, 1);
    // The check box was never clicked, so only the edit's changes are logged.
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"change 4", "change 5", "change 12"}))
        << "showing the member is a change too";
}

TEST(WxHost, ControlsAnswerTheFrameworkCalls)
{
    CWxHost host;
    CWinApp app(L"Quillmar");
    ControlsDialog dlg;
    CDialogSpec spec = Template();
    // Created without a modal loop, so the test goes on at once and calls the controls directly.
    ASSERT_TRUE(dlg.CreateIndirect(spec));
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(1004));
    list->AddString(L"b");
    // Inserting at 0 moves "b" to index 1, so the number 42 set next belongs to "b".
    list->InsertString(0, L"a");
    list->SetItemData(1, 42);
    list->SetCurSel(1);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetText(0), L"a");
    EXPECT_EQ(list->GetItemData(1), 42u);
    EXPECT_EQ(list->GetCurSel(), 1);

    auto* tabs = static_cast<CTabCtrl*>(dlg.GetDlgItem(1005));
    tabs->InsertItem(0, L" Name ");
    tabs->InsertItem(1, L" Rating ");
    EXPECT_EQ(tabs->GetItemCount(), 2);
    // The spaces around the title are kept as given.
    EXPECT_EQ(tabs->GetItemText(1), L" Rating ");
    tabs->SetCurSel(1);
    EXPECT_EQ(tabs->GetCurSel(), 1);

    auto* tree = static_cast<CTreeCtrl*>(dlg.GetDlgItem(1006));
    HTREEITEM root = tree->InsertItem(L"Runs");
    HTREEITEM b = tree->InsertItem(L"B", root);
    // TVI_FIRST puts A before B although B was inserted earlier, which the child and sibling
    // checks below confirm.
    HTREEITEM a = tree->InsertItem(L"A", root, TVI_FIRST);
    tree->SetItemData(b, 7);
    EXPECT_EQ(tree->GetChildItem(root), a);
    EXPECT_EQ(tree->GetNextSiblingItem(a), b);
    EXPECT_EQ(tree->GetParentItem(a), root);
    EXPECT_EQ(tree->GetRootItem(), root);
    EXPECT_EQ(tree->GetItemData(b), 7u);
    EXPECT_TRUE(tree->SelectItem(b));
    EXPECT_EQ(tree->GetSelectedItem(), b);
    EXPECT_EQ(tree->GetCount(), 3u);

    // An editable combo box selects characters of its edit field.
    CComboBox editable;
    ASSERT_TRUE(editable.Create(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE, CRect(10, 100, 90, 120), &dlg, 1010));
    editable.SetWindowText(L"JTA25");
    int start = -1;
    int end = -1;
    // From 0 to -1 means the whole text, which reads back as 0 and 5 for the five characters of
    // "JTA25". The end is the position after the last character, so 1 to 3 selects "TA".
    editable.SetEditSel(0, -1);
    editable.GetEditSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    editable.SetEditSel(1, 3);
    editable.GetEditSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);

    dlg.CheckDlgButton(1007, BST_CHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1007), BST_CHECKED);
    // The text comes back with its ampersand, though the screen shows an underlined letter
    // instead.
    EXPECT_EQ(dlg.GetDlgItemText(0xFFFF), L"&Label");
    dlg.GetDlgItem(1001)->EnableWindow(false);
    EXPECT_FALSE(dlg.GetDlgItem(1001)->IsWindowEnabled());
    // Only the windows go; the C++ object lives on and can still be asked whether it has one.
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.HasWindow());
}

TEST(WxHost, DialogUnitsFitGtkControlsWithoutClipping)
{
    CWxHost host;
    CWinApp app(L"Quillmar");
    ControlsDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(Template()));
    auto* edit = Widget<wxTextCtrl>(dlg, 1001);
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->GetSize().y, edit->GetBestSize().y) << "the edit has the height it needs";
    CRect ok;
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    // GetWindowRect gives screen places, so they are turned into the dialog's own before being
    // compared with its client area.
    dlg.ScreenToClient(&ok);
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_LE(ok.bottom, client.bottom) << "the buttons stay inside the dialog";
    // Four units across and eight down stand for one average character of the dialog's font.
    CRect units(0, 0, 4, 8);
    dlg.MapDialogRect(&units);
    EXPECT_GT(units.Width(), 0);
    // In whole numbers this comes to the width itself: for 9 pixels, 8 * 9 / 4 / 2 = 9. A
    // character cell must be at least as high as it is wide.
    EXPECT_GE(units.Height(), 8 * units.Width() / 4 / 2);
    dlg.DestroyWindow();
}

TEST(WxHost, ASpinAtTheDialogsRightEdgeIsNotCutOff)
{
    // An edit and its spin at the right edge of a 120-unit dialog (10 units
    // of margin), and the same pair in its middle.
    struct Case {
        const char* name;
        int spinRight;
        bool grows;
    };
    // With 110 the edit spans 74 to 100 and the spin 100 to 110, 10 units short of the edge. With
    // 70 they span 34 to 60 and 60 to 70, which leaves a wider spin room inside the dialog.
    const Case cases[] = {{"at the edge", 110, true}, {"in the middle", 70, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWxHost host;
        CWinApp app(L"Quillmar");
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        spec.rect = CRect(0, 0, 120, 40);
        spec.caption = L"Spin";
        spec.items = {
            TemplateItem(L"Edit", 1001, ES_NUMBER, CRect(c.spinRight - 36, 10, c.spinRight - 10, 22)),
            TemplateItem(L"msctls_updown32", 1002, UDS_SETBUDDYINT | UDS_ARROWKEYS,
                         CRect(c.spinRight - 10, 10, c.spinRight, 22)),
        };
        CDialog shown;
        shown.InitModalIndirect(spec);
        // Shows after DoModal that the checks ran at all.
        bool checked = false;
        host.OnNextModal([&](CDialog& dlg) {
            checked = true;
            auto* spin = Widget<wxSpinButton>(dlg, 1002);
            // Ends the dialog by hand, because leaving the function alone would keep DoModal
            // waiting.
            if (!spin) {
                ADD_FAILURE() << "no spin";
                dlg.EndDialog(IDCANCEL);
                return;
            }
            // The template's size in pixels, to tell whether the dialog was made wider than it
            // asked for.
            CRect templ(0, 0, 120, 40);
            dlg.MapDialogRect(&templ);
            CRect edit;
            dlg.GetDlgItem(1001)->GetWindowRect(&edit);
            dlg.ScreenToClient(&edit);
            CRect placed;
            dlg.GetDlgItem(1002)->GetWindowRect(&placed);
            dlg.ScreenToClient(&placed);
            CRect client;
            dlg.GetClientRect(&client);
            EXPECT_GE(placed.Width(), spin->GetBestSize().x) << "both of GTK's buttons show";
            EXPECT_EQ(placed.left, edit.right) << "the spin stays beside its edit";
            EXPECT_LE(placed.right, client.right) << "inside the dialog";
            // The spin needs more than its 10 units, so at the edge the dialog has to grow, while
            // in the middle it must keep its width.
            EXPECT_EQ(client.Width() > templ.Width(), c.grows);
            if (c.grows) {
                // The 10 units left of the 120 are turned into pixels, the measure of the client
                // area.
                CRect margin(0, 0, 120 - c.spinRight, 0);
                dlg.MapDialogRect(&margin);
                EXPECT_EQ(client.right - placed.right, margin.Width()) << "the template's margin is kept";
            }
            dlg.EndDialog(IDOK);
        });
        EXPECT_EQ(shown.DoModal(), IDOK);
        EXPECT_TRUE(checked);
    }
}

// The toolkit's log messages, kept while the recorder lives.
class CLogRecorder : public wxLog {
public:
    // wx hands back the earlier target when a new one is set. It is kept and put back at the end,
    // or wx would go on logging to an object that is gone.
    CLogRecorder() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CLogRecorder() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> m_messages;

protected:
    // Messages are only stored here and so do not reach the earlier target or a message box.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_messages.push_back(text.ToStdString()); }

private:
    wxLog* m_previous;
};

TEST(WxHost, WindowsOfATopLevelWindowNotYetShownHaveTheirPlacesOnTheScreen)
{
    // A window inside a panel inside a top-level window that was never
    // shown: a layout made before a dialog or a frame shows reads such
    // places (the control's window rectangle in its dialog's client area).
    CWxHost host;
    CWnd top;
    CWnd panel;
    CWnd inner;
    CWnd sibling;
    ASSERT_TRUE(top.CreateEx(0, L"Top", L"", WS_POPUP | WS_CAPTION, CRect(100, 80, 400, 300), nullptr, 0));
    ASSERT_TRUE(panel.Create(L"Panel", L"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 200, 150), &top, 1));
    ASSERT_TRUE(inner.Create(L"Inner", L"", WS_CHILD | WS_VISIBLE, CRect(5, 7, 50, 40), &panel, 2));
    // (The toolkit stretches a top-level window's only child over it.)
    ASSERT_TRUE(sibling.Create(L"Sibling", L"", WS_CHILD | WS_VISIBLE, CRect(210, 20, 250, 60), &top, 3));
    // The panel's corner at 10, 20 plus the inner window's 5, 7 gives 15, 27. The far corner is 10
    // + 50 and 20 + 40, which is 60, 60.
    const CRect expected(15, 27, 60, 60);
    // Goes by way of the screen and back, so the place of the top window itself drops out.
    const auto placeInTop = [&] {
        CRect rect;
        inner.GetWindowRect(&rect);
        top.ScreenToClient(&rect);
        return rect;
    };
    {
        const CLogRecorder log;
        const wxLogLevel level = wxLog::GetLogLevel();
        // Raised so that messages of low importance are recorded too. The former level is set
        // again before the messages are looked at.
        wxLog::SetLogLevel(wxLOG_Max);
        EXPECT_EQ(placeInTop(), expected) << "hidden";
        CPoint origin(0, 0);
        inner.ClientToScreen(&origin);
        inner.ScreenToClient(&origin);
        EXPECT_EQ(origin, CPoint(0, 0)) << "screen and client places are each other's inverse";
        wxLog::SetLogLevel(level);
        for (const std::string& message : log.m_messages)
            ADD_FAILURE() << "the toolkit says: " << message;
    }
    // Once shown and laid out by the toolkit, the places are the same.
    top.ShowWindow(SW_SHOW);
    wxTimer ticks;
    ticks.Start(20);
    const auto start = std::chrono::steady_clock::now();
    // Places on the screen may settle only after some events. The loop ends on the limit as well,
    // so the place is checked once more below.
    host.PumpUntil([&] {
        return placeInTop() == expected || std::chrono::steady_clock::now() - start > std::chrono::seconds(3);
    });
    EXPECT_EQ(placeInTop(), expected) << "shown";
    top.DestroyWindow();
}

TEST(WxHost, PostedMessagesAndTimersArriveThroughTheEventLoop)
{
    CWxHost host;
    struct Target : CWnd {
        int posted = 0;
        int ticks = 0;
        Target()
        {
            // The values of the messages are added up, so 2 and 3 give 5 only if both arrive.
            MapMessage(WM_USER + 1, [this](WPARAM w, LPARAM) {
                posted += static_cast<int>(w);
                return 0;
            });
        }
        void OnTimer(UINT_PTR id) override
        {
            // The timer stops itself at its third tick, from inside its own handler.
            if (++ticks == 3)
                KillTimer(id);
        }
    } target;
    ASSERT_TRUE(target.CreateEx(0, L"Target", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    target.PostMessage(WM_USER + 1, 2);
    target.PostMessage(WM_USER + 1, 3);
    // Posted messages wait for the loop, so none may have been handled yet.
    EXPECT_EQ(target.posted, 0);
    target.SetTimer(15, 20);
    const auto start = std::chrono::steady_clock::now();
    // Also true when the five seconds are over, so the two numbers are checked separately
    // afterwards.
    EXPECT_TRUE(host.PumpUntil([&] {
        return (target.posted == 5 && target.ticks == 3) ||
               std::chrono::steady_clock::now() - start > std::chrono::seconds(5);
    }));
    EXPECT_EQ(target.posted, 5);
    EXPECT_EQ(target.ticks, 3);
}

// A key is handled with the modifiers it was pressed with, whatever the
// keyboard holds by the time its event is handled (Ctrl may be up already).
TEST(WxHost, AKeysHandlerSeesTheModifiersTheKeyWasPressedWith)
{
    CWxHost host;
    struct Target : CWnd {
        bool control = false;
        bool shift = false;
        int keys = 0;
        // A local class cannot use the test's own local variables, so the host is handed over as a
        // pointer, set before the first key is sent.
        CWxHost* host = nullptr;
        Target()
        {
            MapMessage(WM_KEYDOWN, [this](WPARAM, LPARAM) {
                ++keys;
                control = host->IsKeyDown(VK_CONTROL);
                shift = host->IsKeyDown(VK_SHIFT);
                return 0;
            });
        }
    } target;
    target.host = &host;
    ASSERT_TRUE(target.CreateEx(0, L"Target", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    wxWindow* window = CWxWindowPeer::WindowOf(&target);
    ASSERT_NE(window, nullptr);
    const struct {
        bool control;
        bool shift;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        // The key is made in code and no real key is held, so a modifier that is reported down can
        // only come from the event.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'Z';
        key.SetControlDown(c.control);
        key.SetShiftDown(c.shift);
        key.SetEventObject(window);
        const int before = target.keys;
        window->ProcessWindowEvent(key);
        // Makes sure the handler ran exactly once for this key; otherwise the values left by the
        // case before would be compared.
        ASSERT_EQ(target.keys, before + 1);
        EXPECT_EQ(target.control, c.control) << "Ctrl " << c.control << ", Shift " << c.shift;
        EXPECT_EQ(target.shift, c.shift) << "Ctrl " << c.control << ", Shift " << c.shift;
    }
    // The modifiers of an event must not outlast it. The last case had none, and the keyboard is
    // asked again from here on.
    EXPECT_FALSE(host.IsKeyDown(VK_CONTROL)) << "after the event, the keyboard answers";
}

TEST(WxHost, PaintingGoesIntoTheWindowsBufferAfterItsBackground)
{
    CWxHost host;
    // Paints one red square from 10 to 20 and leaves the rest to the background.
    struct Canvas : CWnd {
        int paints = 0;
        void OnPaint() override
        {
            ++paints;
            CPaintDC dc(this);
            dc.FillSolidRect(CRect(10, 10, 20, 20), RGB(255, 0, 0));
        }
    } canvas;
    ASSERT_TRUE(canvas.CreateEx(0, L"View", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    canvas.Invalidate();
    canvas.UpdateWindow();
    const auto start = std::chrono::steady_clock::now();
    // Painting comes when wx handles its events, so the loop runs until the first call or for five
    // seconds.
    host.PumpUntil([&] { return canvas.paints > 0 || std::chrono::steady_clock::now() - start > std::chrono::seconds(5); });
    ASSERT_GT(canvas.paints, 0);
    auto* surface = dynamic_cast<CWxWindowSurface*>(canvas.GetPeer()->GetSurface());
    ASSERT_NE(surface, nullptr);
    // Read from the window's buffer, not from the screen. The point 15, 15 lies in the square and
    // 50, 50 well outside it.
    const wxImage pixels = surface->GetBuffer().ReadImage();
    EXPECT_EQ(pixels.GetRed(15, 15), 255);
    EXPECT_EQ(pixels.GetGreen(15, 15), 0);
    const wxColour back = CWxWindowPeer::WindowOf(&canvas)->GetBackgroundColour();
    EXPECT_EQ(pixels.GetRed(50, 50), back.Red()) << "the rest is the window's background";
    EXPECT_EQ(pixels.GetBlue(50, 50), back.Blue());
}

TEST(WxHost, AnOwnerDrawnStaticIsPaintedAgainWithItsNewText)
{
    CWxHost host;
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    spec.rect = CRect(0, 0, 160, 60);
    spec.caption = L"Banner";
    spec.items = {TemplateItem(L"Static", 1001, SS_OWNERDRAW, CRect(10, 10, 150, 30), L"First")};
    CDialog form;
    // Notes the text it has at each painting, so the test can tell which text was painted last.
    struct Banner : CStatic {
        std::vector<std::wstring> painted;
        void OnPaint() override
        {
            CPaintDC dc(this);
            painted.push_back(GetWindowText());
        }
    } banner;
    ASSERT_TRUE(form.CreateIndirect(spec, nullptr));
    // The control made from the template is handed to banner, whose OnPaint is called from then
    // on. The form has to exist first.
    ASSERT_TRUE(form.SubclassDlgItem(1001, &banner));
    const auto paintedWith = [&](const std::wstring& text) {
        wxTimer ticks; // (wakes the loop while nothing is painted)
        ticks.Start(20);
        const auto start = std::chrono::steady_clock::now();
        host.PumpUntil([&] {
            return (!banner.painted.empty() && banner.painted.back() == text) ||
                   std::chrono::steady_clock::now() - start > std::chrono::seconds(5);
        });
        // Asked again after the loop, which also ends when the time is up.
        return !banner.painted.empty() && banner.painted.back() == text;
    };
    // Asks for a painting through banner's own handler, as the control was made before banner took
    // it over.
    banner.Invalidate();
    ASSERT_TRUE(paintedWith(L"First"));
    // No Invalidate follows: the change of text alone has to bring the painting.
    form.SetDlgItemText(1001, L"Second");
    EXPECT_TRUE(paintedWith(L"Second")) << "the static is painted again when its text changes";
    form.DestroyWindow();
}

TEST(WxHost, PropertySheetShowsItsPagesOverTheTabs)
{
    CWxHost host;
    CWinApp app(L"Quillmar");
    CDialogSpec pageSpec;
    pageSpec.style = WS_CHILD;
    pageSpec.rect = CRect(0, 0, 231, 118);
    pageSpec.items = {TemplateItem(L"Edit", 1001, WS_TABSTOP, CRect(10, 10, 60, 22))};
    pageSpec.caption = L"Steps";
    // Both pages come from the same spec but keep their own value, so a change on one page cannot
    // be mistaken for the other's.
    struct Page : CPropertyPage {
        explicit Page(const CDialogSpec& spec) : CPropertyPage(spec) {}
        int value = 7;
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, value); }
    } first(pageSpec), second(pageSpec);
    CPropertySheet sheet(L"Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    host.OnNextModal([&](CDialog& d) {
        wxWindow* page = CWxWindowPeer::WindowOf(&first);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsShownOnScreen());
        // The page is a child of the sheet itself and not of the tab control.
        EXPECT_EQ(page->GetParent(), CWxWindowPeer::WindowOf(&d));
        // Changes the tab as a user would, which has to show the second page and hide the first.
        EXPECT_TRUE(sheet.GetTabControl()->UserSelect(1));
        EXPECT_TRUE(CWxWindowPeer::WindowOf(&second)->IsShown());
        EXPECT_FALSE(page->IsShown());
        // Edits the page now in front; OK then has to bring its text into that page's member.
        Widget<wxTextCtrl>(second, 1001)->SetValue(wxT("9"));
        Click(Widget<wxButton>(d, IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(second.value, 9);
}

TEST(WxHost, RadioButtonsThatTheProgramSetsShowOnlyWhatItSets)
{
    CWxHost host;
    CWinApp app(L"Quillmar");
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION;
    spec.rect = CRect(0, 0, 160, 80);
    spec.items = {
        TemplateItem(L"Button", 1332, BS_RADIOBUTTON | WS_TABSTOP, CRect(8, 8, 150, 18), L"One"),
        TemplateItem(L"Button", 1333, BS_RADIOBUTTON | WS_TABSTOP, CRect(8, 22, 150, 32), L"Two"),
        TemplateItem(L"Button", 1334, BS_RADIOBUTTON | WS_TABSTOP, CRect(8, 36, 150, 46), L"Three"),
    };
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(spec));
    const int ids[] = {1332, 1333, 1334};
    // Reads the wx widgets themselves, while IsDlgButtonChecked asks through the framework; the
    // two have to agree.
    const auto shown = [&] {
        std::vector<bool> set;
        for (int id : ids)
            set.push_back(Widget<wxRadioButton>(dlg, id)->GetValue());
        return set;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "none set yet";
    // The buttons are set one after the other. In the second round the first is cleared before the
    // second is set, so for a moment none is on, and that has to be possible too.
    for (int on : ids) {
        for (int id : ids)
            dlg.CheckDlgButton(id, id == on ? BST_CHECKED : BST_UNCHECKED);
        std::vector<bool> expected;
        for (int id : ids) {
            expected.push_back(id == on);
            EXPECT_EQ(dlg.IsDlgButtonChecked(id), id == on ? BST_CHECKED : BST_UNCHECKED) << id;
        }
        EXPECT_EQ(shown(), expected) << on;
    }
    // A click the program does not answer leaves the button as it was.
    wxRadioButton* first = Widget<wxRadioButton>(dlg, 1332);
    // The toolkit has already switched the button by the time it sends the click, so the test does
    // both. The loop above left the third button on, and that state has to come back.
    first->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, first->GetId());
    click.SetEventObject(first);
    first->ProcessWindowEvent(click);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    dlg.DestroyWindow();
}

TEST(WxHost, AnOwnerDrawnTabStripLongerThanItsControlScrolls)
{
    CWxHost host;
    CWinApp app(L"Quillmar");
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION;
    spec.rect = CRect(0, 0, 160, 80);
    spec.items = {TemplateItem(L"SysTabControl32", 1005, TCS_OWNERDRAWFIXED, CRect(4, 4, 156, 70))};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(spec));
    auto* tabs = static_cast<CTabCtrl*>(dlg.GetDlgItem(1005));
    // Places are relative to the control and lie outside it for a tab that is scrolled away, which
    // is how the test sees the scrolling.
    const auto tab = [&](int index) {
        CRect rect;
        EXPECT_TRUE(tabs->GetItemRect(index, &rect));
        return rect;
    };
    for (int i = 0; i < 12; ++i)
        tabs->InsertItem(i, L" Page " + std::to_wstring(i) + L" ");
    // Every tab is 70 wide, so the strip takes 12 * 70 = 840 pixels.
    tabs->SetItemSize(CSize(70, 0));
    CRect client;
    tabs->GetClientRect(&client);
    ASSERT_GT(12 * 70, client.Width()) << "the strip is longer than its control";
    EXPECT_EQ(tab(0).left, 2);

    // Selecting the last tab scrolls it into view, left of the arrows.
    tabs->SetCurSel(11);
    const CRect last = tab(11);
    EXPECT_GT(last.left, 0);
    EXPECT_LE(last.right, client.right - 20);
    EXPECT_LT(tab(0).right, 0) << "the first tabs went off to the left";

    // The left arrow brings the first tab back, one tab a click.
    wxWindow* strip = CWxWindowPeer::WindowOf(tabs);
    // A press alone is enough to scroll; no release is sent. The x picks the arrow: 30 from the
    // right edge is the left arrow and 5 is the right one.
    const auto press = [&](int x) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(x, 5));
        down.SetEventObject(strip);
        strip->ProcessWindowEvent(down);
    };
    const int before = tab(0).left;
    press(client.right - 30);
    EXPECT_EQ(tab(0).left, before + 70);
    // More presses than there are tabs, so the strip has to stop by itself with the first tab back
    // at 2.
    for (int i = 0; i < 20; ++i)
        press(client.right - 30);
    EXPECT_EQ(tab(0).left, 2);
    // The right arrow stops once the last tab is whole.
    for (int i = 0; i < 20; ++i)
        press(client.right - 5);
    EXPECT_LE(tab(11).right, client.right - 20);
    // The last tab may end at most two 18-pixel arrows and one tab width, 106 pixels, short of the
    // right edge. A strip that kept scrolling would leave it further left.
    EXPECT_GT(tab(11).right, client.right - 2 * 18 - 70) << "no further than the arrows need";
    dlg.DestroyWindow();
}

TEST(WxHost, ClosingTheMainWindowEndsTheApplication)
{
    CWxHost host;
    struct Main : CWnd {
        // The window deletes itself once it is destroyed, so it has to be made with new and not be
        // used after it closes.
        void PostNcDestroy() override { delete this; }
    };
    struct App : CWinApp {
        bool InitInstance() override
        {
            auto* main = new Main;
            if (!main->CreateEx(0, L"QLM77Class", L"Quillmar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0))
                return false;
            m_pMainWnd = main;
            main->ShowWindow(SW_SHOW);
            // Posted, not sent: the close waits until the message loop runs, so it is the loop
            // that has to end.
            main->PostMessage(WM_CLOSE);
            return true;
        }
        int ExitInstance() override
        {
            exited = true;
            return CWinApp::ExitInstance();
        }
        bool exited = false;
    } app;
    // Runs the start, the loop and the end of the application in one call and returns its exit
    // code.
    EXPECT_EQ(AfxRunApplication(app), 0);
    EXPECT_TRUE(app.exited);
    // The closed window has deleted itself, so the application must not keep a pointer to it.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

} // namespace
