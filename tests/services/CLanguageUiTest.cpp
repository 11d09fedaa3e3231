/*
 * The tests cover message formatting, the choice of a font for a language's script, menu text
 * slots and the route a message box takes. A font made for a script the system does not serve
 * makes the language object active. Active objects send messages to the program's own dialog
 * through a runner, inactive ones to the framework's boxes, and input boxes need the runner in
 * either state. A headless host records the boxes that reach it, while a scripted runner plays the
 * user on the real dialog class, so each route can be told from the other.
 */
#include "LanguageTestHost.h"
#include "app/CFrameworkMessageBoxes.h"
#include "app/CMessageBoxDlg.h"
#include "services/CFontFinder.h"
#include "services/CLanguageUi.h"
#include "services/CMessageDialogRunner.h"
#include "services/LanguageCharSet.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(LanguageUiFormat, PutsArgumentsIntoThePlaceholders)
{
    struct Case {
        std::function<void(std::wstring&)> format;
        std::wstring text;
        std::wstring expected;
    };
    // Placeholders are filled one after another in the same text, so a %2 that arrives as the
    // value of %1 is filled in the next step. A value that contains its own placeholder is not
    // searched again, or "<%1>" would never end. Letters and arguments pair by position: in "sxs"
    // the x uses up "b", and %3 has no argument left. Four values are the limit, so %5 stays.
    const Case cases[] = {
        {[](std::wstring& t) { CLanguageUi::FormatMessageSS(t, L"3", L"7"); }, L"%1 of %2", L"3 of 7"},
        {[](std::wstring& t) { CLanguageUi::FormatMessageDD(t, 3, -7); }, L"%1 of %2", L"3 of -7"},
        {[](std::wstring& t) { CLanguageUi::FormatMessageS(t, L"x"); }, L"%1 and %1", L"x and x"},
        {[](std::wstring& t) { CLanguageUi::FormatMessageSS(t, L"%2", L"y"); }, L"%1", L"y"},
        {[](std::wstring& t) { CLanguageUi::FormatMessageS(t, L"%1"); }, L"<%1>", L"<%1>"},
        {[](std::wstring& t) { CLanguageUi::FormatMessageD(t, 5); }, L"No placeholder", L"No placeholder"},
        {[](std::wstring& t) { CLanguageUi::FormatMessageSSS(t, L"a", L"b", L"c"); }, L"%3%2%1%4", L"cba%4"},
        {[](std::wstring& t) { CLanguageUi::FormatMessage(t, "cdus", L'Z', -2, 4000000000u, L"txt"); },
         L"%1|%2|%3|%4", L"Z|-2|4000000000|txt"},
        // Missing arguments and unknown letters give empty values.
        {[](std::wstring& t) { CLanguageUi::FormatMessage(t, "sxs", L"a", L"b"); }, L"[%1][%2][%3]", L"[a][][]"},
        {[](std::wstring& t) { CLanguageUi::FormatMessage(t, "", L"a"); }, L"%1", L"%1"},
        {[](std::wstring& t) { CLanguageUi::FormatMessage(t, "sssss", L"1", L"2", L"3", L"4"); }, L"%4%5",
         L"4%5"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        c.format(text);
        EXPECT_EQ(text, c.expected);
    }
}

CLanguageUi MakeUi(int systemCodePage)
{
    // The fake finder knows a face for "en" and one for "ru", so a request for another script
    // finds nothing.
    return CLanguageUi(systemCodePage, std::make_unique<CFakeFontFinder>(std::map<std::string, std::wstring>{
                                           {"en", L"Western Sans"}, {"ru", L"Cyrillic Sans"}}));
}

TEST(LanguageUiFonts, TheLanguageFontIsMadeOnlyWhenTheSystemFontDoesNotServeTheScript)
{
    struct Case {
        int systemCodePage;
        int charSet;
        bool found;
        bool active;
        const wchar_t* face;
    };
    // Found and active are separate results: when the system's code page already serves the
    // script, a font is returned but none is kept. The character set is stored in every case here,
    // even for Thai, where no face is found.
    const Case cases[] = {
        {1252, LanguageCharSet::Ansi, true, false, L""},                 // Western on a Western system
        {1251, LanguageCharSet::Ansi, true, true, L"Western Sans"},      // Western on a Cyrillic system
        {1252, LanguageCharSet::Russian, true, true, L"Cyrillic Sans"},
        {1251, LanguageCharSet::Russian, true, false, L""},
        {1252, LanguageCharSet::Thai, false, false, L""},                // no face has the script
    };
    for (const Case& c : cases) {
        CLanguageUi ui = MakeUi(c.systemCodePage);
        const CLanguageFont* font = ui.CreateCharsetFont(c.charSet, true);
        EXPECT_EQ(font != nullptr, c.found) << c.charSet;
        EXPECT_EQ(ui.m_nCharSet, c.charSet);
        EXPECT_EQ(ui.m_bActive, c.active);
        EXPECT_EQ(ui.m_bHasBoldFont, c.active);
        EXPECT_EQ(ui.m_font.faceName, c.face);
        EXPECT_EQ(ui.GetWindowFont() != nullptr, c.active);
        if (c.active) {
            EXPECT_EQ(ui.m_font.pointSize, 8);
            EXPECT_EQ(ui.m_font.charSet, c.charSet);
            EXPECT_EQ(ui.m_fontBold.weight, 700);
            EXPECT_EQ(ui.m_fontBold.faceName, c.face);
            EXPECT_EQ(ui.GetWindowFont()->FaceName(), c.face);
            // At 96 dots per inch, 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The
            // minus sign asks for the height of the characters rather than of the whole cell.
            EXPECT_EQ(ui.GetWindowFont()->lfHeight, -11) << "8 points";
        }
    }
}

TEST(LanguageUiFonts, WithoutKeepOnlyTheFoundFontIsReturned)
{
    CLanguageUi ui(1252, std::make_unique<CFakeFontFinder>(std::map<std::string, std::wstring>{
                             {"ru", L"Cyrillic Sans"}}));
    // With false as the second argument the font is handed back, but the object's character set
    // and active state stay as they were.
    const CLanguageFont* font = ui.CreateCharsetFont(LanguageCharSet::Russian, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->faceName, L"Cyrillic Sans");
    EXPECT_EQ(font->charSet, LanguageCharSet::Russian);
    EXPECT_FALSE(ui.m_bActive);
    EXPECT_EQ(ui.m_nCharSet, 0);
}

TEST(LanguageUiFonts, FontconfigFindsAFaceForCyrillic)
{
    CFontFinder finder;
    // This asks the fonts installed on the machine, so the test depends on its setup, unlike those
    // with the fake finder.
    auto face = finder.FindFace(L"", "ru");
    ASSERT_TRUE(face) << "a font with Cyrillic glyphs is installed (fonts-dejavu-core)";
    EXPECT_FALSE(face->empty());
    EXPECT_FALSE(finder.FindFace(L"", "zz"));
}

TEST(LanguageUiMenus, MenuTextsComeFromTheirSlots)
{
    CLanguageUi ui(1252);
    ui.m_strMenuTexts[3] = L"&Open\tCtrl+O";
    std::wstring text = L"unchanged";
    EXPECT_EQ(ui.GetMenuItemText(text, 3), 0);
    EXPECT_EQ(text, L"&Open\tCtrl+O");
    // The low part of the number picks the slot and the high part comes back as the result. Slot
    // 149 is the last: it is still empty here, so the text is cleared. Slot 150 gives -1 and
    // leaves the text alone.
    EXPECT_EQ(ui.GetMenuItemText(text, 0x10000 | 149), 0x10000);
    EXPECT_EQ(text, L"");
    text = L"unchanged";
    EXPECT_EQ(ui.GetMenuItemText(text, 0x10000 | 150), -1);
    EXPECT_EQ(text, L"unchanged");

    ui.KeepMenuText(149, L"&Last");
    ui.KeepMenuText(150, L"beyond the slots");
    EXPECT_EQ(ui.GetMenuItemText(text, 149), 0);
    EXPECT_EQ(text, L"&Last");
}

// Dialog 277 as created, one pixel per dialog unit.
CMessageBoxDlg::CLayout Box277()
{
    // The expected rectangles below are worked out from these: the message is 398 by 17, and Yes
    // and No together span 7 to 113. OK and No share one place, since no type shows both.
    CMessageBoxDlg::CLayout l;
    l.dialog = CSize(446, 58);
    l.ok = CRect(63, 37, 113, 51);
    l.yes = CRect(7, 37, 57, 51);
    l.no = CRect(63, 37, 113, 51);
    l.cancel = CRect(121, 37, 171, 51);
    l.message = CRect(41, 12, 439, 29);
    l.edit = CRect(188, 36, 268, 48);
    return l;
}

TEST(MessageBoxDlg, AYesNoBoxShrinksToItsLinesAndCentresItsButtons)
{
    CMessageBoxDlg dlg(L"One\nTwo\nThree", L"Caption", L"", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(dlg.MessageLines(), (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    auto setup = dlg.InitDialog(Box277(), CSize(60, 24));
    EXPECT_TRUE(setup.yesShown);
    EXPECT_TRUE(setup.noShown);
    EXPECT_FALSE(setup.okShown);
    EXPECT_FALSE(setup.cancelShown);
    EXPECT_EQ(setup.icon, CMessageBoxDlg::IDI_QUESTION);
    // 446 - (398 - 60) is narrower than the buttons' span (106) + 40.
    EXPECT_EQ(setup.layout.dialog, CSize(146, 58 + 7));
    // The text is 24 high where the control has 17, so the message, the buttons and the dialog's
    // lower edge move by 7. The width becomes 106 + 40 = 146, because 446 - 338 = 108 would be too
    // narrow. The span then starts at (146 - 106) / 2 = 20, which moves each button right by 13.
    EXPECT_EQ(setup.layout.message.bottom, 29 + 7);
    EXPECT_EQ(setup.layout.yes, CRect(20, 44, 70, 58));
    EXPECT_EQ(setup.layout.no, CRect(76, 44, 126, 58));
    EXPECT_EQ(setup.layout.cancel, CRect(134, 44, 184, 58)); // hidden, moved with the group
    EXPECT_FALSE(setup.editShown);
    // Enter presses the default button, OK, which answers Yes in this box.
    EXPECT_EQ(setup.defaultButton, IDOK);
    EXPECT_TRUE(setup.result);
    EXPECT_EQ(dlg.OnOK(L"", setup.okShown), IDYES);
}

TEST(MessageBoxDlg, TheSecondButtonCanBeTheDefault)
{
    struct Case {
        UINT type;
        int defaultButton;
    };
    const Case cases[] = {
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_OK | MB_DEFBUTTON2, IDOK},
    };
    for (const Case& c : cases) {
        CMessageBoxDlg dlg(L"Text", L"", L"", c.type);
        auto setup = dlg.InitDialog(Box277(), CSize(400, 10));
        EXPECT_EQ(setup.defaultButton, c.defaultButton) << c.type;
        // When another button than OK is the default, the dialog sets the focus itself and must
        // return false, or the system would move the focus again. With OK as default no focus is
        // set and the result is true. A box with one button ignores the flag for the second.
        EXPECT_EQ(setup.focus, c.defaultButton == IDOK ? 0 : c.defaultButton) << c.type;
        EXPECT_EQ(setup.result, c.defaultButton == IDOK) << c.type;
    }
}

TEST(MessageBoxDlg, IconsAndButtonsByType)
{
    struct Case {
        UINT type;
        int icon;
        bool ok, yes, no, cancel;
    };
    // A type without an icon flag, or with an unknown one, shows the exclamation mark. A button
    // set the dialog does not know shows none of the four buttons.
    const Case cases[] = {
        {MB_OK, CMessageBoxDlg::IDI_EXCLAMATION, true, false, false, false},
        {MB_OKCANCEL | MB_ICONHAND, CMessageBoxDlg::IDI_HAND, true, false, false, true},
        {MB_YESNOCANCEL | MB_ICONASTERISK, CMessageBoxDlg::IDI_ASTERISK, false, true, true, true},
        {MB_OK | MB_ICONEXCLAMATION, CMessageBoxDlg::IDI_EXCLAMATION, true, false, false, false},
        {MB_RETRYCANCEL | 0x50, CMessageBoxDlg::IDI_EXCLAMATION, false, false, false, false},
    };
    for (const Case& c : cases) {
        CMessageBoxDlg dlg(L"Text", L"", L"", c.type);
        auto setup = dlg.InitDialog(Box277(), CSize(398, 17));
        EXPECT_EQ(setup.icon, c.icon) << c.type;
        EXPECT_EQ(setup.okShown, c.ok) << c.type;
        EXPECT_EQ(setup.yesShown, c.yes) << c.type;
        EXPECT_EQ(setup.noShown, c.no) << c.type;
        EXPECT_EQ(setup.cancelShown, c.cancel) << c.type;
        EXPECT_EQ(setup.layout.dialog, CSize(446, 58)) << c.type; // the message fills its control
    }
}

TEST(MessageBoxDlg, AnInputBoxShowsItsEditBelowTheMessage)
{
    CMessageBoxDlg dlg(L"Name?", L"", L" ", MB_OKCANCEL | MB_ICONQUESTION);
    auto setup = dlg.InitDialog(Box277(), CSize(398, 17));
    EXPECT_TRUE(setup.editShown);
    EXPECT_EQ(dlg.m_strEdit, L""); // the blank only marked an input box
    // The edit keeps its size of 80 by 12 and moves to the message's left and bottom edges, 41 and
    // 29. Its height is what the dialog grows by.
    EXPECT_EQ(setup.layout.edit, CRect(41, 29, 121, 41));
    EXPECT_EQ(setup.layout.dialog.cy, 58 + 12);
    // OK and Cancel centred (span 108 in 446: from 169) and moved below the edit.
    EXPECT_EQ(setup.layout.ok, CRect(169, 49, 219, 63));
    EXPECT_EQ(setup.layout.cancel, CRect(227, 49, 277, 63));
    EXPECT_EQ(dlg.OnOK(L"typed", setup.okShown), IDOK);
    EXPECT_EQ(dlg.m_strEdit, L"typed");
}

// Runs dialog 277 as a host would, then presses a key or a button.
class CScriptedRunner : public CMessageDialogRunner {
public:
    // What the user does: IDOK, IDYES, IDNO, IDCANCEL (Escape), or 0 for Enter.
    int press = 0;
    std::wstring typed;
    std::vector<CMessageDialogRequest> seen;

    int Run(CMessageDialogRequest& request) override
    {
        // The copy is taken before the dialog's text is written back, so it shows what the
        // language object sent.
        seen.push_back(request);
        CMessageBoxDlg dialog(request.text, request.caption, request.edit, request.type);
        auto setup = dialog.InitDialog(Box277(), CSize(100, 10));
        int button = press == 0 ? setup.defaultButton : press;
        // Only OK goes through OnOK, which takes over the typed text and answers Yes when the OK
        // button is hidden. Other buttons end the dialog with its starting text.
        if (button == IDOK)
            button = dialog.OnOK(setup.editShown ? typed : std::wstring(), setup.okShown);
        request.edit = dialog.m_strEdit;
        return button;
    }
};

class LanguageUiBoxes : public ::testing::Test {
protected:
    class CTestApp : public CWinApp {
    public:
        CTestApp() : CWinApp(L"Quillmar") {}
        // The id appears in the text, so a test can see that the string was loaded by number.
        std::wstring LoadResourceString(UINT id) const override { return L"string " + std::to_wstring(id); }
    };

    LanguageUiBoxes() { ui.SetShellMessageBoxes(&shell); }

    CHeadlessHost host;
    CTestApp app;
    CLanguageUi ui = MakeUi(1252);
    CScriptedRunner runner;
    CFrameworkMessageBoxes shell;
};

TEST_F(LanguageUiBoxes, InactiveMessagesGoToTheFrameworksBoxes)
{
    ui.SetMessageDialogRunner(&runner);
    // The answer is used up by the first box; the ones after it are answered with OK.
    host.Prompts().AnswerMessageBox(IDNO);
    EXPECT_EQ(ui.MessageBox(L"Save?", MB_YESNO), IDNO);
    EXPECT_EQ(ui.MessageBoxId(31000, MB_OK | MB_ICONHAND), IDOK);
    // The address of an int stands for a window: it can be compared, but must not be used as one.
    int owner = 0;
    EXPECT_EQ(ui.WndMessageBox(reinterpret_cast<CWnd*>(&owner), L"Text", L"Own caption", MB_OKCANCEL), IDOK);
    const auto& boxes = host.Prompts().MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, L"Save?");
    EXPECT_EQ(boxes[0].caption, L"Quillmar");
    EXPECT_EQ(boxes[0].helpId, 0u);
    EXPECT_EQ(boxes[1].text, L"string 31000");
    EXPECT_EQ(boxes[1].helpId, 31000u);
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONHAND);
    EXPECT_EQ(boxes[2].caption, L"Own caption");
    EXPECT_EQ(boxes[2].owner, reinterpret_cast<CWnd*>(&owner));
    EXPECT_TRUE(runner.seen.empty());
}

TEST_F(LanguageUiBoxes, ActiveMessagesUseTheProgramsOwnBox)
{
    ASSERT_TRUE(ui.CreateCharsetFont(LanguageCharSet::Russian, true));
    ASSERT_TRUE(ui.m_bActive);
    ui.SetMessageDialogRunner(&runner);
    runner.press = 0; // Enter
    // Enter gives No because the second button is the default. With the first as default it would
    // press the hidden OK and answer Yes.
    EXPECT_EQ(ui.MessageBox(L"Delete?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    runner.press = IDYES;
    EXPECT_EQ(ui.MessageBoxId(31000, MB_YESNO), IDYES);
    runner.press = IDCANCEL; // Escape, also in a Yes/No box
    EXPECT_EQ(ui.WndMessageBox(nullptr, L"Text", L"Own caption", MB_YESNO), IDCANCEL);
    ASSERT_EQ(runner.seen.size(), 3u);
    EXPECT_EQ(runner.seen[0].caption, L"Quillmar");
    EXPECT_EQ(runner.seen[1].text, L"string 31000");
    EXPECT_EQ(runner.seen[2].caption, L"Own caption");
    for (const auto& request : runner.seen)
        EXPECT_EQ(request.edit, L"");
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

TEST_F(LanguageUiBoxes, InputBoxesAlwaysUseTheProgramsOwnBox)
{
    ui.SetMessageDialogRunner(&runner);
    std::wstring text = L"start";
    runner.press = IDOK;
    runner.typed = L"typed";
    EXPECT_EQ(ui.InputBox(text, L"Name?"), IDOK);
    EXPECT_EQ(text, L"typed");
    // After Cancel the caller's text must stay as it was, so "typed" remains from the box before.
    runner.press = IDCANCEL;
    EXPECT_EQ(ui.InputBox(text, L"Name?", L"Title"), IDCANCEL);
    EXPECT_EQ(text, L"typed");
    text.clear();
    EXPECT_EQ(ui.InputBox(text, L"Name?"), IDCANCEL);
    EXPECT_EQ(text, L"");
    ASSERT_EQ(runner.seen.size(), 3u);
    EXPECT_EQ(runner.seen[0].type, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(runner.seen[0].caption, L"Quillmar");
    EXPECT_EQ(runner.seen[0].text, L"Name?");
    EXPECT_EQ(runner.seen[1].caption, L"Title");
    // An empty edit text means a plain message, so an empty input is sent as one blank to get the
    // edit shown. The caller still has an empty text after Cancel, not the blank.
    EXPECT_EQ(runner.seen[2].edit, L" ");
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

TEST_F(LanguageUiBoxes, WithoutARunnerMessagesFallBackAndInputIsCancelled)
{
    // The object is active now, which would send messages to the runner, but none is set. The
    // message then takes the framework's route, while an input box has no other route and counts
    // as cancelled.
    ui.CreateCharsetFont(LanguageCharSet::Russian, true);
    host.Prompts().AnswerMessageBox(IDYES);
    EXPECT_EQ(ui.MessageBox(L"Go on?", MB_YESNO), IDYES);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].caption, L"Quillmar");
    std::wstring text;
    EXPECT_EQ(ui.InputBox(text, L"Name?"), IDCANCEL);
    EXPECT_EQ(text, L"");
}

TEST_F(LanguageUiBoxes, WithoutTheShellMessagesGoStraightToTheHostUnnamed)
{
    ui.SetShellMessageBoxes(nullptr);
    host.Prompts().AnswerMessageBox(IDNO);
    EXPECT_EQ(ui.MessageBox(L"Save?", MB_YESNO), IDNO);
    EXPECT_EQ(ui.MessageBoxId(31000, MB_OK), IDOK);
    // Being active changes nothing without a runner: this box reaches the host like the two before
    // it, with neither caption nor owner. Help ids are still passed on.
    ui.CreateCharsetFont(LanguageCharSet::Russian, true);
    EXPECT_EQ(ui.MessageBox(L"Go on?", MB_OK), IDOK);
    const auto& boxes = host.Prompts().MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, L"") << box.text;
        EXPECT_EQ(box.owner, nullptr) << box.text;
    }
    EXPECT_EQ(boxes[1].text, L"string 31000");
    EXPECT_EQ(boxes[1].helpId, 31000u);
}

} // namespace
