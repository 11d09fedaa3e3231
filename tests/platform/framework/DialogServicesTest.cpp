// Message boxes and standard dialogs through the headless host's script.
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CColorDialog.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CFolderDialog.h"
#include "platform/framework/CFontDialog.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An application with a one-entry string table; other ids give an empty string.
class StringTableApp : public CWinApp {
public:
    StringTableApp() : CWinApp(L"Quillmar") {}
    std::wstring LoadResourceString(UINT id) const override
    {
        return id == 31000 ? L"Delete the run?" : std::wstring();
    }
};

TEST(MessageBox, GoesToTheHostWithTheApplicationNameAsCaption)
{
    CHeadlessHost host;
    StringTableApp app;
    // Answers are queued before the box opens, since AfxMessageBox returns the scripted button at
    // once and waits for nobody.
    host.Prompts().AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox(31000, MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    const CMessageBoxRequest& asked = host.Prompts().MessageBoxes()[0];
    EXPECT_EQ(asked.text, L"Delete the run?");
    EXPECT_EQ(asked.caption, L"Quillmar");
    EXPECT_EQ(asked.type, MB_YESNO | MB_ICONQUESTION);
    // A box asked for by string id passes that id on as its help id.
    EXPECT_EQ(asked.helpId, 31000u);
}

TEST(MessageBox, FrameworkPromptFallsBackToItsOwnTextWithoutAStringTable)
{
    CHeadlessHost host;
    // This application does not override the string lookup, so the prompt has to come from the
    // framework's own texts.
    CWinApp app(L"Quillmar");
    AfxMessageBox(AFX_IDP_PARSE_REAL);
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, L"Please enter a number.");
}

TEST(MessageBox, UnscriptedBoxesAnswerWithTheirDefaultButton)
{
    struct Case {
        UINT type;
        int expected;
    };
    // With nothing scripted, the MB_DEFBUTTON flag picks the answer by position among the buttons
    // of that box: the second is Cancel for retry/cancel but Retry for abort/retry/ignore.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // no second button: the first one
    };
    CHeadlessHost host;
    for (const Case& c : cases)
        EXPECT_EQ(AfxMessageBox(L"?", c.type), c.expected) << c.type;
}

TEST(MessageBox, ScriptedButtonTheBoxDoesNotHaveIsRefused)
{
    CHeadlessHost host;
    host.Prompts().AnswerMessageBox(IDYES);
    // The box has only OK, so an answer of Yes is a mistake in the script. Throwing makes it
    // visible instead of returning a button the caller could never get.
    EXPECT_THROW(AfxMessageBox(L"Saved.", MB_OK), std::logic_error);
}

TEST(MessageBox, HandlerSeesEveryBoxBeforeTheScript)
{
    CHeadlessHost host;
    // Returning 0 leaves the box to the script; another value is the answer. The first box
    // therefore must not use up the queued IDNO, which the second one takes, and no answer is left
    // pending.
    host.Prompts().SetMessageBoxHandler(
        [](const CMessageBoxRequest& r) { return r.text == L"first" ? IDCANCEL : 0; });
    host.Prompts().AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox(L"first", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox(L"second", MB_YESNO), IDNO);
    EXPECT_EQ(host.Prompts().PendingAnswers(), 0u);
}

TEST(FileDialog, ChosenPathGetsTheDefaultExtensionAndSplitsIntoParts)
{
    CHeadlessHost host;
    // The path is given without an extension, so the default "run" is added after the answer
    // arrives. The 2 is the chosen filter and comes back as filterIndex.
    host.Prompts().AnswerFileDialog(L"/home/u/Projects/site plan", 2);
    CFileDialog dlg(false, L"run", L"old.run", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    L"Runs (*.run)|*.run|All files|*.*||");
    // Settings made here must precede DoModal, which copies them into the request checked below.
    dlg.m_ofn.initialDir = L"/home/u/Projects";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), L"/home/u/Projects/site plan.run");
    EXPECT_EQ(dlg.GetFileName(), L"site plan.run");
    EXPECT_EQ(dlg.GetFileTitle(), L"site plan");
    EXPECT_EQ(dlg.GetFileExt(), L"run");
    EXPECT_EQ(dlg.GetFolderPath(), L"/home/u/Projects");
    EXPECT_EQ(dlg.m_ofn.filterIndex, 2);
    // The request holds what the dialog was opened with, so it still shows the proposed name and
    // not the chosen one.
    const CFileDialogRequest& asked = host.Prompts().FileDialogs().at(0);
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.fileName, L"old.run");
    EXPECT_EQ(asked.initialDir, L"/home/u/Projects");
    EXPECT_EQ(asked.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
}

TEST(FileDialog, DefaultExtensionRules)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* ext;
        const wchar_t* expected;
    };
    // An extension already present wins, even when it differs from the default. An empty default
    // adds nothing, and a wildcard or a path ending in a slash is left as it is, since neither
    // names a file to extend.
    const Case cases[] = {
        {L"/a/b", L"run", L"/a/b.run"},
        {L"/a/b.lin", L"run", L"/a/b.lin"},
        {L"/a.dir/b", L"run", L"/a.dir/b.run"}, // a dot in the folder is no extension
        {L"/a/b", L"", L"/a/b"},
        {L"/a/*", L"run", L"/a/*"},
        {L"/a/", L"run", L"/a/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileDialog::AddDefaultExtension(c.path, c.ext), c.expected) << c.path;
}

TEST(FileDialog, UnscriptedDialogIsCancelledAndKeepsNothing)
{
    CHeadlessHost host;
    CFileDialog dlg(true, L"t0p");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), L"");
    // A cancelled dialog is recorded too, so a test can see that the program asked.
    EXPECT_EQ(host.Prompts().FileDialogs().size(), 1u);
}

TEST(ColorAndFolderDialogs, AnswersAndCancels)
{
    CHeadlessHost host;
    // Answers to the same kind of dialog are used in the order they were queued: the first colour
    // dialog gets the colour, the second the cancel.
    host.Prompts().AnswerColor(RGB(10, 20, 30));
    host.Prompts().CancelColor();
    host.Prompts().AnswerFolder(L"/home/u/Quotes");

    CColorDialog color(RGB(1, 2, 3));
    ASSERT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(10, 20, 30));
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // After a cancel the dialog still reports the colour it was opened with.
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(host.Prompts().ColorDialogs().at(0).initial, RGB(1, 2, 3));

    CFolderDialog folder(L"Projects", L"/home/u");
    ASSERT_EQ(folder.DoModal(), IDOK);
    EXPECT_EQ(folder.GetFolderPath(), L"/home/u/Quotes");
    EXPECT_EQ(host.Prompts().FolderDialogs().at(0).title, L"Projects");
}

TEST(FontDialog, ChosenFontColourAndSizeComeBack)
{
    CHeadlessHost host;
    CFontDialogAnswer chosen;
    chosen.font.SetFaceName(L"Liberation Sans");
    chosen.font.lfHeight = -16;
    chosen.color = RGB(0, 0, 255);
    // The size is reported as the answer gives it and is not worked out from lfHeight.
    chosen.pointSize = 120;
    host.Prompts().AnswerFont(chosen);
    LOGFONT start;
    start.SetFaceName(L"Arial");
    start.lfHeight = -12;
    // The font passed in is only the starting choice. It must reach the host as Arial, while
    // GetCurrentFont returns the chosen face.
    CFontDialog dlg(&start);
    dlg.m_cf.color = RGB(1, 2, 3);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    LOGFONT font;
    dlg.GetCurrentFont(&font);
    EXPECT_EQ(font.FaceName(), L"Liberation Sans");
    EXPECT_EQ(dlg.GetSize(), 120);
    EXPECT_EQ(dlg.GetColor(), RGB(0, 0, 255));
    const CFontDialogRequest& asked = host.Prompts().FontDialogs().at(0);
    EXPECT_EQ(asked.font.FaceName(), L"Arial");
    EXPECT_EQ(asked.color, RGB(1, 2, 3));
    // The single font answer has been used up, so this one is unscripted and cancelled.
    CFontDialog cancelled(&start);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
}

TEST(FrameworkText, FormatPutsArgumentsIntoNumberedPlaceholders)
{
    EXPECT_EQ(AfxFormatStrings(L"between %1 and %2.", {L"1", L"200"}), L"between 1 and 200.");
    // Placeholders go by number, not by position, and one argument may be used several times.
    EXPECT_EQ(AfxFormatStrings(L"%2-%1-%1", {L"a", L"b"}), L"b-a-a");
    // A number without a matching argument stays in the text, as does a percent sign with no digit
    // after it.
    EXPECT_EQ(AfxFormatStrings(L"%3 stays, 100%", {L"a"}), L"%3 stays, 100%");
}

} // namespace
