// Dialog 277 made from the program's template on the headless host, driven
// as a user would: typing, buttons, Enter and Escape.
#include "services/CFontFinder.h"
#include "services/CLanguageUi.h"
#include "app/CFrameworkMessageBoxes.h"
#include "app/CMessageBoxRunner.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/CWinApp.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"

#include <gtest/gtest.h>

namespace {

// A copy of what the box showed, taken because its controls can no longer be asked once the modal
// call has returned.
struct BoxState {
    bool ok = false, yes = false, no = false, cancel = false, edit = false;
    std::wstring caption, message;
    UINT icon = 0;
    CWnd* focus = nullptr;
    CRect client;
};

// Has to run while the box is open. All the buttons and the edit field exist in each box, and
// their visibility tells which ones it offers, so the lookups are used without a null test.
BoxState Observe(CDialog& box)
{
    BoxState s;
    s.ok = box.GetDlgItem(IDOK)->IsWindowVisible();
    s.yes = box.GetDlgItem(IDYES)->IsWindowVisible();
    s.no = box.GetDlgItem(IDNO)->IsWindowVisible();
    s.cancel = box.GetDlgItem(IDCANCEL)->IsWindowVisible();
    s.edit = box.GetDlgItem(1485)->IsWindowVisible();
    s.caption = box.GetWindowText();
    s.message = box.GetDlgItemText(1326);
    s.icon = dynamic_cast<CStatic*>(box.GetDlgItem(1459))->GetIcon();
    s.focus = CWnd::GetFocus();
    box.GetClientRect(&s.client);
    return s;
}

struct MessageBoxWnd : testing::Test {
    CHeadlessHost host;
    CWinApp app{L"Quillmar"};
    CLanguageUi ui{1252};
    CMessageBoxRunner runner;
    CFrameworkMessageBoxes shell;
    BoxState seen;

    void SetUp() override
    {
        ui.SetMessageDialogRunner(&runner);
        ui.SetShellMessageBoxes(&shell);
    }
    // The next box: look at it, then let act drive it.
    void Next(std::function<void(CDialog&)> act)
    {
        // Must be registered before the call that opens the box. The state is recorded before act
        // runs, since act closes the box, and act is captured by copy because the handler runs
        // after Next has returned.
        host.OnNextModal([this, act](CDialog& box) {
            seen = Observe(box);
            act(box);
        });
    }
};

TEST_F(MessageBoxWnd, InputBoxTakesTheTypedTextOnOK)
{
    Next([](CDialog& box) {
        CHeadlessUser::TypeDlgItem(box, 1485, L"Site B");
        CHeadlessUser::ClickDlgItem(box, IDOK);
    });
    std::wstring text;
    EXPECT_EQ(ui.InputBox(text, L"Name of the run?"), IDOK);
    EXPECT_EQ(text, L"Site B");
    EXPECT_TRUE(seen.ok && seen.cancel && seen.edit);
    EXPECT_FALSE(seen.yes || seen.no);
    // No caption was passed, so the application's name is used.
    EXPECT_EQ(seen.caption, L"Quillmar");
    EXPECT_EQ(seen.message, L"Name of the run?");
    EXPECT_EQ(seen.icon, IDI_QUESTION);
    ASSERT_EQ(host.Modals().size(), 1u);
    EXPECT_EQ(host.Modals()[0].templateId, 277u);
}

TEST_F(MessageBoxWnd, InputBoxStartsWithTheCallersTextAndCancelKeepsIt)
{
    std::wstring shown;
    Next([&shown](CDialog& box) {
        shown = box.GetDlgItemText(1485);
        CHeadlessUser::TypeDlgItem(box, 1485, L"changed");
        // Escape is pressed in the edit field after its text was changed, so the typed text is in
        // the box but must not reach the caller.
        CHeadlessUser::PressKey(*box.GetDlgItem(1485), VK_ESCAPE);
    });
    std::wstring text = L"Run 1";
    EXPECT_EQ(ui.InputBox(text, L"Name?", L"Rename"), IDCANCEL);
    EXPECT_EQ(shown, L"Run 1");
    EXPECT_EQ(text, L"Run 1");
    EXPECT_EQ(seen.caption, L"Rename");
}

TEST_F(MessageBoxWnd, EmptyInputShowsAnEmptyEditAndEnterIsOK)
{
    // Starts with a text the field cannot show, so the empty result proves that the handler read
    // the field.
    std::wstring shown = L"?";
    Next([&shown](CDialog& box) {
        shown = box.GetDlgItemText(1485);
        // The key goes to the edit field and not to a button, so the box itself has to turn Enter
        // into OK.
        CHeadlessUser::PressKey(*box.GetDlgItem(1485), VK_RETURN);
    });
    std::wstring text;
    EXPECT_EQ(ui.InputBox(text, L"Name?"), IDOK);
    EXPECT_EQ(shown, L"");
    EXPECT_EQ(text, L"");
}

TEST_F(MessageBoxWnd, KeysOfAYesNoBox)
{
    ui.m_bActive = true; // the language's own font: messages go through dialog 277
    struct Case {
        UINT type;
        UINT key;
        int expected;
        bool cancelShown;
    };
    // The second default button is the second one shown: No beside Yes, Cancel beside OK. Escape
    // answers IDCANCEL in a Yes/No box even though its Cancel button is hidden, so callers have to
    // expect a third answer there.
    const Case cases[] = {
        {MB_YESNO, VK_RETURN, IDYES, false},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO, false},
        {MB_YESNO, VK_ESCAPE, IDCANCEL, false},
        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL, true},
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL, true},
        {MB_OK | MB_ICONEXCLAMATION, VK_RETURN, IDOK, false},
    };
    for (const Case& c : cases) {
        Next([&c](CDialog& box) {
            // The key is sent to the window with the focus, so the focus must already lie inside
            // the box. A failed check leaves only this handler, not the whole test.
            ASSERT_TRUE(CWnd::GetFocus() != nullptr && box.IsChild(CWnd::GetFocus()));
            CHeadlessUser::PressKey(*CWnd::GetFocus(), c.key);
        });
        EXPECT_EQ(ui.MessageBox(L"First line\nsecond\nthird", c.type), c.expected) << c.type << " " << c.key;
        EXPECT_EQ(seen.cancel, c.cancelShown) << c.type;
        // Rules out that the host closed the box by itself, which the IDCANCEL of the Escape cases
        // could otherwise hide.
        EXPECT_FALSE(host.Modals().back().cancelledByHost);
    }
}

TEST_F(MessageBoxWnd, ShortMessageNarrowsTheBoxButNotBelowItsButtons)
{
    ui.m_bActive = true;
    // The click only closes the box; its size was recorded before that.
    Next([](CDialog& box) { CHeadlessUser::ClickDlgItem(box, IDYES); });
    EXPECT_EQ(ui.MessageBox(L"Go?", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Template: 446 units wide; Yes (7) to No (63 + 50): span 106 units.
    const int span = (113 * CHeadlessHost::kBaseUnitX + 2) / 4 - (7 * CHeadlessHost::kBaseUnitX + 2) / 4;
    // Each edge is turned into pixels separately, with 2 added to round the division by 4. With a
    // base unit of 8, for example, the edges are 226 and 14, the span is 212 and the client width
    // 252. The 40 pixels are the room left beside the buttons, which keeps a text as short as this
    // from cutting them off.
    EXPECT_EQ(seen.client.Width(), span + 40);
    EXPECT_EQ(seen.icon, IDI_QUESTION);
}

} // namespace
