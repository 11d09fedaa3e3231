// The ".lin" file of the linear pricing window on the headless host:
// saving through a temporary file, errors that leave the old file and the
// window as they were, reading a whole file or nothing, and the recent-file
// list.

#include "LinFileBuilder.h"
#include "services/CLanguageUi.h"
#include "app/CMainFrame.h"
#include "app/CQuillmarApp.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "pricing/linear/CLinearWnd.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A file whose writes stop half-way with an error.
class CHalfWritingFile : public CFile {
public:
    // Really writes the first half before throwing, so a partial file exists on disk when the save
    // has to clean up. An error before any byte was written would not test that.
    void Write(const void* buffer, std::size_t count) override
    {
        CFile::Write(buffer, count / 2);
        ThrowFileException(CFileException::hardIO, GetFilePath());
    }
};

// A window whose writing can be made to fail half-way.
class CFailingLinearWnd : public CLinearWnd {
public:
    bool failHalfWay = false;

protected:
    // The flag is read each time a file is made, so one window can save properly first and fail on
    // a later save.
    std::unique_ptr<CFile> MakeFile() override
    {
        return failHalfWay ? std::make_unique<CHalfWritingFile>() : CLinearWnd::MakeFile();
    }
};

// Answers the new-document choice with 10, linear pricing, without a dialog, and supplies the
// window that can fail. Windows made by OnFileNew and by CreateLinearWnd both come from
// NewLinearWnd, which is what lets Window() cast them.
class CTestFrame : public CMainFrame {
protected:
    int ChooseNewDocKind() override { return 10; }
    std::unique_ptr<CPricingWnd> NewLinearWnd() override { return std::make_unique<CFailingLinearWnd>(); }
};

class LinearWndFileTest : public ::testing::Test {
protected:
    // Points the settings file and the folders at the temporary directory, so that a test neither
    // reads nor changes the user's own settings.
    LinearWndFileTest()
    {
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strProfileName = app.Path();
        app.m_strMyDocuments = dir.Folder();
        app.m_strAppDir = dir.Folder();
        app.m_strDataDir = dir.Folder();
        app.m_strDbfDir = dir.Folder();
        app.m_strPartnumDir = dir.Folder();
        // Creates the recent-file list, here with room for five names. It comes after SetPath
        // because the entries are read from the settings file.
        app.LoadStdProfileSettings(5);
        // The sample configuration offers every family.
        std::ifstream cfg(qlm::test::TestSourceDir() + "/../data/lin_conf.cfg", std::ios::binary);
        dir.WriteBytes(L"lin_conf.cfg", std::string(std::istreambuf_iterator<char>(cfg), {}));
        auto made = std::make_unique<CTestFrame>();
        // The plain pointer is taken before the move below, which leaves made empty. From then on
        // the frame owns itself and the fixture just observes it.
        frame = made.get();
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
    }
    ~LinearWndFileTest() override
    {
        // The destructor body runs before the members are destroyed, so the window goes while the
        // application and the host still exist.
        if (frame && frame->HasWindow())
            frame->DestroyWindow();
    }
    // Gives nullptr when no linear window is open, which callers must check after a failed or
    // closed window.
    CFailingLinearWnd* Window() { return dynamic_cast<CFailingLinearWnd*>(frame->m_pLinearWnd); }
    CFailingLinearWnd& NewWork()
    {
        frame->OnFileNew();
        EXPECT_NE(Window(), nullptr);
        return *Window();
    }
    // A window with the three lines of the golden project.
    CFailingLinearWnd& WithLines()
    {
        // The lines go straight into the model, past the form. The tree therefore has to be
        // rebuilt and the modified flag set by hand, as neither follows from AppendLine.
        CFailingLinearWnd& wnd = NewWork();
        std::wstring name;
        const CLinearProject project = lintest::ThreeLineProject(name);
        for (const CLinearLine& line : project.lines)
            wnd.Form().Model().AppendLine(line);
        wnd.Form().BuildTree(true);
        wnd.SetModified(true);
        return wnd;
    }
    CHeadlessPrompts& Prompts() { return host.Prompts(); }
    std::wstring LastMessage() const
    {
        // Prompts() is not a const member, hence the cast; the boxes are just read. Without any
        // box the result is an empty string, so a comparison fails instead of reading past the
        // end.
        const auto& boxes = const_cast<CHeadlessHost&>(host).Prompts().MessageBoxes();
        return boxes.empty() ? std::wstring() : boxes.back().text;
    }

    // Declared first so that it is constructed before the application and destroyed after it.
    CHeadlessHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    CTestFrame* frame = nullptr;
};

TEST_F(LinearWndFileTest, SavedProjectsOpenAgainWithTheirLinesAndLandInTheRecentList)
{
    CFailingLinearWnd& wnd = WithLines();
    const std::wstring path = dir.File(L"hall.lin");
    // The answer is queued before the save, since the headless dialog returns at once and cannot
    // wait for one.
    Prompts().AnswerFileDialog(path);
    ASSERT_TRUE(wnd.SaveFileAs());
    EXPECT_FALSE(wnd.IsModified());
    EXPECT_EQ(wnd.FileTitle(), L"hall.lin");
    ASSERT_EQ(Prompts().FileDialogs().size(), 1U);
    EXPECT_EQ(Prompts().FileDialogs()[0].filter, CLinearWnd::SaveFilter(AfxLoadString(129), AfxLoadString(61442), L"lin"));
    EXPECT_EQ(Prompts().FileDialogs()[0].defaultExt, L"lin");
    ASSERT_TRUE(app.GetRecentFileList());
    EXPECT_EQ((*app.GetRecentFileList())[0], path);
    // The save has cleared the modified flag, so the window may close without a question before
    // the file is opened again.
    ASSERT_TRUE(wnd.CanClose());

    ASSERT_TRUE(frame->CreateLinearWnd(&path));
    CFailingLinearWnd* again = Window();
    ASSERT_NE(again, nullptr);
    const CLinearFormModel& model = again->Form().Model();
    ASSERT_EQ(model.LineCount(), 3);
    // The line break inside the remark and the accented label further down are the texts most
    // easily damaged by a line-based or narrow file format.
    EXPECT_EQ(model.Line(0).m_strRemark, L"Feeds floors 1-4\r\nfrom the main board");
    EXPECT_EQ(model.Line(2).m_strLabel, L"Ligne \u00e9t\u00e9");
    EXPECT_EQ(again->PathName(), path);
    EXPECT_FALSE(again->IsModified());
    EXPECT_TRUE(again->IsUnicode());
    // Saving again without a change writes the same bytes but the date.
    const std::string first = dir.ReadBytes(L"hall.lin");
    ASSERT_TRUE(again->SaveFile());
    EXPECT_EQ(dir.ReadBytes(L"hall.lin"), first);
}

TEST(LinearWndFilterTest, TheSaveFilterNamesLinFilesAfterTheDesignFiles)
{
    EXPECT_EQ(CLinearWnd::SaveFilter(L"\nBusway designs\n\nBusway designs (*.run)\n.run", L"All files", L"lin"),
              L"Busway designs (*.lin)|*.lin|All files|*.*||");
    // The name in the filter comes from the fourth newline-separated field of the document string,
    // with the extension exchanged. If that field is absent, as here, or empty, as in the next
    // case, the pattern itself serves as the name; "b" in the second field is not used instead.
    EXPECT_EQ(CLinearWnd::SaveFilter(L"Busway designs", L"All files", L"lin"), L"*.lin|*.lin|All files|*.*||");
    EXPECT_EQ(CLinearWnd::SaveFilter(L"a\nb\nc\n", L"All", L"lin"), L"*.lin|*.lin|All|*.*||");
}

TEST_F(LinearWndFileTest, AFailedSaveLeavesTheOldFileAndTheWindowModified)
{
    CFailingLinearWnd& wnd = WithLines();
    const std::wstring path = dir.File(L"hall.lin");
    Prompts().AnswerFileDialog(path);
    ASSERT_TRUE(wnd.SaveFileAs());
    const std::string old = dir.ReadBytes(L"hall.lin");
    // A recognisable old date, set after the good save. A failing save that stamped the new date
    // too early would overwrite it, and the check below would show that.
    wnd.Props().SetProp(L"ModificationDate", L"01/01/2020");

    wnd.Form().Model().Line(0).m_strLabel = L"Changed";
    wnd.SetModified(true);
    wnd.failHalfWay = true;
    EXPECT_FALSE(wnd.SaveFile());
    EXPECT_EQ(dir.ReadBytes(L"hall.lin"), old);
    EXPECT_TRUE(wnd.IsModified());
    ASSERT_NE(wnd.Props().GetProp(L"ModificationDate"), nullptr);
    EXPECT_EQ(*wnd.Props().GetProp(L"ModificationDate"), L"01/01/2020");
    EXPECT_NE(LastMessage().find(L"hall.lin"), std::wstring::npos);
    // No temporary file is left beside it.
    int files = 0;
    // Counts files by extension or by name, so a temporary file called either "hall" with another
    // ending or anything with ".lin" would raise the count above the one expected.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.path().extension() == ".lin" || entry.path().filename().string().find("hall") != std::string::npos;
    EXPECT_EQ(files, 1);

    // A read-only target is refused, and the rename does not get round it.
    wnd.failHalfWay = false;
    // On POSIX systems a rename depends on the rights of the directory, not of the target, so
    // replacing a read-only file would succeed. The save has to look at the target itself.
    std::filesystem::permissions(dir.Path() / "hall.lin", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    // The failure above has already left a box, so the check counts from here and expects exactly
    // one more.
    const std::size_t before = Prompts().MessageBoxes().size();
    EXPECT_FALSE(wnd.SaveFile());
    EXPECT_EQ(dir.ReadBytes(L"hall.lin"), old);
    EXPECT_TRUE(wnd.IsModified());
    ASSERT_EQ(Prompts().MessageBoxes().size(), before + 1);
    std::wstring expected = AfxLoadString(61732);
    // Fills the name into the text in place: the same string is first the pattern and then the
    // expected message.
    CLanguageUi::FormatMessageS(expected, L"hall.lin");
    EXPECT_EQ(LastMessage(), expected);
}

TEST_F(LinearWndFileTest, AFailedReadLeavesANewProjectWithoutLines)
{
    // The helper also returns the project's name through its argument, which the codec needs for
    // writing. The lambda keeps that variable out of the test.
    const std::string golden = [] {
        std::wstring name;
        return CLinearFileCodec::Write(lintest::ThreeLineProject(name), name);
    }();
    // Cut in the last line: two lines could be read before the error.
    dir.WriteBytes(L"cut.lin", golden.substr(0, golden.size() - 40));
    const std::wstring path = dir.File(L"cut.lin");
    EXPECT_FALSE(frame->CreateLinearWnd(&path));
    std::wstring expected = AfxLoadString(61728);
    CLanguageUi::FormatMessageS(expected, L"cut.lin");
    EXPECT_EQ(LastMessage(), expected);

    // A window that failed to read is a new project with no line.
    CFailingLinearWnd& wnd = NewWork();
    EXPECT_FALSE(wnd.OpenFile(path));
    // The first two lines of the file are intact, but they must not appear: a project with some of
    // its lines missing could be saved over the full one.
    EXPECT_EQ(wnd.Form().Model().LineCount(), 0);
    EXPECT_TRUE(wnd.PathName().empty());
    EXPECT_EQ(wnd.FileTitle(), AfxLoadString(CLinearWnd::IDS_NEW_PROJECT));
    EXPECT_FALSE(wnd.IsModified());

    const std::wstring missing = dir.File(L"missing.lin");
    // A file that does not exist has its own message, 61729, apart from 61728 for one that cannot
    // be read to its end.
    EXPECT_FALSE(wnd.OpenFile(missing));
    expected = AfxLoadString(61729);
    CLanguageUi::FormatMessageS(expected, L"missing.lin");
    EXPECT_EQ(LastMessage(), expected);
}

} // namespace

namespace {

// The larger of the two numbers stays in the settings: 12 against 40 gives 40, 50 against 40 stays
// 50. A project without a number leaves the setting alone.
TEST_F(LinearWndFileTest, SavingRecordsAHigherProjectNumberInTheSettings)
{
    struct Case {
        const wchar_t* setting;
        const wchar_t* file;
        const wchar_t* after;
    };
    const Case cases[] = {{L"12", L"40", L"40"}, {L"50", L"40", L"50"}, {L"12", L"", L"12"}};
    int n = 0;
    for (const Case& c : cases) {
        app.WriteSetting(L"User", L"NumAff", c.setting);
        CFailingLinearWnd& wnd = WithLines();
        // A new project already carries a number derived from the setting, 13 for "12", so the
        // case's own number must be put in after the window is made.
        wnd.Props().SetProp(L"NumAff", c.file);
        const std::wstring path = dir.File(L"p" + std::to_wstring(n++) + L".lin");
        Prompts().AnswerFileDialog(path);
        ASSERT_TRUE(wnd.SaveFileAs());
        EXPECT_EQ(app.GetSetting(L"User", L"NumAff", L""), c.after) << c.file;
        ASSERT_TRUE(wnd.CanClose());
    }
}

// Sends the notification a clicked button gives its dialog. It is handled before the call returns,
// but it does not change a check box, so the caller sets the check mark itself.
void Press(CWnd& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)));
}

TEST_F(LinearWndFileTest, TheEditTabOpensTheLabelPanelOfTheLineAndApplyRenamesIt)
{
    CFailingLinearWnd& wnd = WithLines();
    // WithLines leaves the window modified. Cleared here, the flag can be set again by Apply
    // alone, which the check after it relies on.
    wnd.SetModified(false);
    CLinearDlg& form = wnd.Form();
    // Node numbers from 0 up are line indexes; the root and the families have other numbers.
    ASSERT_TRUE(form.SelectNode(1));
    form.SelectTab(1);
    ASSERT_TRUE(form.m_labelPanel.HasWindow());
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelEdit);
    EXPECT_EQ(form.m_labelPanel.GetDlgItemText(CLineLabelPanel::IDC_LABEL), L"Hall distribution");
    // (The frame is never shown here: the panel gets its messages directly.)
    form.m_labelPanel.SetDlgItemText(CLineLabelPanel::IDC_LABEL, L"  Hall B  ");
    Press(form.m_labelPanel, CLineLabelPanel::IDC_APPLY);
    EXPECT_FALSE(form.m_labelPanel.HasWindow());
    EXPECT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelNone);
    EXPECT_EQ(form.Model().Line(1).m_strLabel, L"Hall B");
    EXPECT_EQ(form.m_tree.GetItemText(form.FindNodeItem(1)), L"Hall B");
    EXPECT_TRUE(wnd.IsModified());

    // Deleting through the panel removes the line.
    ASSERT_TRUE(form.SelectNode(0));
    form.SelectTab(1);
    ASSERT_TRUE(form.m_labelPanel.HasWindow());
    // Setting the check mark sends no notification, so the click is sent separately before Apply.
    form.m_labelPanel.CheckDlgButton(CLineLabelPanel::IDC_DELETE, BST_CHECKED);
    Press(form.m_labelPanel, CLineLabelPanel::IDC_DELETE);
    Press(form.m_labelPanel, CLineLabelPanel::IDC_APPLY);
    EXPECT_EQ(form.Model().LineCount(), 2);
    // The removed line was the first, so the line renamed above moves from index 1 to 0.
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Hall B");
}

} // namespace
