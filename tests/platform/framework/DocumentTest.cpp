// Documents through their template: new, save, reopen, modified, the save
// question on close, views in order, failed opens and the safe save.
#include "NotesDocument.h"

#include "platform/framework/CDocManager.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace notes;
namespace fs = std::filesystem;

namespace {

// A frame with two views of the document, made in this order.
class CTwoViewFrame : public CFrameWnd {
public:
    // The log pointer is handed on to both views, which write their update entries there; the
    // frame does not own it.
    explicit CTwoViewFrame(Log* log) : m_log(log) {}

protected:
    bool OnCreateClient(CCreateContext* context) override
    {
        // The context is copied before either view class is set, so both views are made from the
        // same remaining fields and differ only in the factory. Setting both factories on one
        // context would leave just the last one.
        CCreateContext second = *context;
        context->m_newViewClass = [this] { return std::make_unique<CNotesView>(m_log, L"first"); };
        second.m_newViewClass = [this] { return std::make_unique<CNotesView>(m_log, L"second"); };
        // The operands run left to right, which fixes the view order the tests read as GetView(0)
        // and GetView(1). If the first view fails, the second is not tried and the frame reports
        // failure. The two pane ids must differ because the views are siblings in one frame.
        return CreateView(context, AFX_IDW_PANE_FIRST) && CreateView(&second, AFX_IDW_PANE_FIRST + 1);
    }

private:
    Log* m_log;
};

// Each test gets a fresh host, application, log and folder, so untitled numbers, recorded boxes
// and files do not carry over. The host is declared first because members are built in declaration
// order and destroyed in reverse: it exists before the application and outlives it.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest()
    {
        // The view factory is empty because CTwoViewFrame makes the views itself in
        // OnCreateClient. The frame factory captures the fixture and takes the address of the log
        // each time a frame is made.
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            kTemplateId, CreateObjectOf<CNotesDoc>(), [this] { return std::make_unique<CTwoViewFrame>(&log); },
            CViewFactory()));
    }

    CDocTemplate& Template() { return *app.GetDocManager()->GetTemplate(0); }
    // An empty path asks the template for a new untitled document. The unchecked cast holds
    // because this template's document factory makes CNotesDoc; a null result stays null through
    // it.
    CNotesDoc* NewDoc() { return static_cast<CNotesDoc*>(Template().OpenDocumentFile(L"")); }
    // This goes through the application rather than the template, so finding the template, reusing
    // a document that is already open and prompting on failure are part of what is tested.
    CNotesDoc* Open(const std::wstring& path) { return static_cast<CNotesDoc*>(app.OpenDocumentFile(path)); }
    const std::vector<CMessageBoxRequest>& Boxes() { return host.Prompts().MessageBoxes(); }

    CHeadlessHost host;
    CNotesApp app;
    Log log;
    qlm::test::TempDir dir;
};

// The log must show each view finishing its initial update before the next one starts, as "first:
// initial, first: update 0", then the same for "second". The last check makes another document
// while the first is still open and expects the next number.
TEST_F(DocumentTest, NewDocumentHasItsViewsInCreationOrderAndAnUntitledTitle)
{
    CNotesDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViewCount(), 2);
    EXPECT_EQ(doc->GetView(0)->GetParentFrame(), doc->GetView(1)->GetParentFrame());
    // An index past the last view gives null, so callers may probe without checking the count
    // first.
    EXPECT_EQ(doc->GetView(2), nullptr);
    EXPECT_EQ(doc->GetTitle(), L"Notes1");
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(log, (Log{L"first: initial", L"first: update 0", L"second: initial", L"second: update 0"}));
    EXPECT_EQ(NewDoc()->GetTitle(), L"Notes2");
}

TEST_F(DocumentTest, APassedOverNumberGoesToNoNewDocument)
{
    auto& notes = dynamic_cast<CMultiDocTemplate&>(Template());
    // The skip uses up number 1, so the next document is Notes2. The second skip uses up 3, which
    // makes the one after it Notes4.
    notes.SkipUntitledNumber();
    EXPECT_EQ(NewDoc()->GetTitle(), L"Notes2");
    notes.SkipUntitledNumber();
    EXPECT_EQ(NewDoc()->GetTitle(), L"Notes4");
}

TEST_F(DocumentTest, WithoutADocumentNameEveryNewDocumentIsTitledWithTheUntitledTextAlone)
{
    // No running number: a document made and closed again leaves the next
    // one's title as it was.
    app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        kUnnamedTemplateId, CreateObjectOf<CNotesDoc>(), [this] { return std::make_unique<CTwoViewFrame>(&log); },
        CViewFactory()));
    CDocTemplate& unnamed = *app.GetDocManager()->GetTemplate(1);
    const std::wstring untitled = AfxLoadString(AFX_IDS_UNTITLED);
    // An empty text would let the title comparisons below pass without showing anything, so the
    // test stops here if the string is missing.
    ASSERT_FALSE(untitled.empty());
    CDocument* first = unnamed.OpenDocumentFile(L"");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), untitled);
    first->OnCloseDocument();
    CDocument* second = unnamed.OpenDocumentFile(L"");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTitle(), untitled);
    // The second document is still open here, so two open documents may carry the same title; no
    // number is added to tell them apart.
    EXPECT_EQ(unnamed.OpenDocumentFile(L"")->GetTitle(), untitled);
}

TEST_F(DocumentTest, UpdateAllViewsReachesEveryViewButTheSenderInOrder)
{
    CNotesDoc* doc = NewDoc();
    // Making the document has already logged the initial updates; clearing them leaves just the
    // two calls under test. Hint 7 has no sender and reaches both views, while hint 8 comes from
    // view 0 and reaches the second view alone.
    log.clear();
    doc->UpdateAllViews(nullptr, 7);
    doc->UpdateAllViews(doc->GetView(0), 8);
    EXPECT_EQ(log, (Log{L"first: update 7", L"second: update 7", L"second: update 8 from a view"}));
}

TEST_F(DocumentTest, SavedDocumentReopensWithItsContentsPathAndTitle)
{
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"north feed");
    // Characters outside ASCII show that the text survives the trip through the file and is not
    // narrowed on the way.
    doc->AddLine(L"Ünicode ‐ line");
    EXPECT_TRUE(doc->IsModified());
    const std::wstring path = dir.File(L"site.nts");
    ASSERT_TRUE(doc->DoSave(path));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), L"site.nts");
    doc->OnCloseDocument();
    // The count shows that the template has let go of the document. From here on doc must not be
    // used, and the open below has to read the file instead of finding a live document.
    EXPECT_EQ(Template().GetDocumentCount(), 0);

    CNotesDoc* again = Open(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Lines(), (std::vector<std::wstring>{L"north feed", L"Ünicode ‐ line"}));
    EXPECT_FALSE(again->IsModified());
    EXPECT_EQ(again->GetTitle(), L"site.nts");
    EXPECT_TRUE(Boxes().empty());
    // Opening it once more brings the open document back.
    EXPECT_EQ(Open(path), again);
    EXPECT_EQ(Template().GetDocumentCount(), 1);
}

TEST_F(DocumentTest, SaveOfAnUntitledDocumentAsksForANameInTheProjectsFolder)
{
    app.GetDocManager()->m_strInitialFolder = dir.Folder();
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"x");
    // The answer is queued before the save, since the dialog is answered from the script while
    // OnFileSave runs. It has no extension on purpose: the path checked below is chosen.nts, so
    // the default extension has been added.
    host.Prompts().AnswerFileDialog(dir.File(L"chosen"));
    doc->OnFileSave();
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    const CFileDialogRequest& asked = host.Prompts().FileDialogs()[0];
    EXPECT_FALSE(asked.open);
    // The suggested name is the untitled title with the template's extension: Notes1 becomes
    // Notes1.nts.
    EXPECT_EQ(asked.fileName, L"Notes1.nts");
    EXPECT_EQ(asked.defaultExt, L"nts");
    EXPECT_EQ(asked.initialDir, dir.Folder());
    EXPECT_EQ(asked.filter, L"Note files (*.nts)|*.nts|All Files (*.*)|*.*||");
    EXPECT_EQ(asked.title, L"Save As");
    EXPECT_EQ(doc->GetPathName(), dir.File(L"chosen.nts"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "chosen.nts"));
}

// What each answer to the save question does to a modified document.
TEST_F(DocumentTest, ClosingAModifiedDocumentAsksAndEachAnswerKeepsItsPromise)
{
    // One row for each answer. closed means that both the document and its frame are gone
    // afterwards; written means that the file's bytes differ from those before the question.
    struct Case {
        const char* name;
        int answer;
        bool closed;
        bool written;
    };
    const Case cases[] = {
        {"yes saves and closes", IDYES, true, true},
        {"no closes without saving", IDNO, true, false},
        {"cancel keeps the document", IDCANCEL, false, false},
    };
    // Each round first saves a new document over the same path, so a round that wrote "edited"
    // does not affect the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.File(L"close.nts");
        {
            CNotesDoc* first = NewDoc();
            first->AddLine(L"saved");
            ASSERT_TRUE(first->DoSave(path));
            first->OnCloseDocument();
        }
        const std::string before = dir.ReadBytes(L"close.nts");
        CNotesDoc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        doc->AddLine(L"edited");
        // Clearing comes before the answer is queued, so the single box expected below is the one
        // from this round.
        host.Prompts().Clear();
        host.Prompts().AnswerMessageBox(c.answer);
        CFrameWnd* frame = doc->GetView(0)->GetParentFrame();
        // The frame may be destroyed by the close, so its plain pointer cannot be asked
        // afterwards. The reference gives null once the frame is gone.
        const CWndRef frameRef = frame->GetRef();
        frame->SendMessage(WM_CLOSE);

        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, L"Save changes to close.nts?");
        EXPECT_EQ(Boxes()[0].type, MB_YESNOCANCEL | MB_ICONWARNING);
        EXPECT_EQ(Template().GetDocumentCount(), c.closed ? 0 : 1);
        EXPECT_EQ(frameRef.Get() == nullptr, c.closed);
        EXPECT_EQ(dir.ReadBytes(L"close.nts") != before, c.written);
        // After a cancel the document is still open and modified. It is closed here so that the
        // template is empty again and the rounds do not depend on their order in the table.
        if (!c.closed) {
            EXPECT_TRUE(doc->IsModified());
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
    }
}

// An untitled document has no path, so Yes leads on to the save dialog. Cancelling that makes
// SaveModified return false, the same result as a refusal to close, and the edits stay marked as
// unsaved.
TEST_F(DocumentTest, YesWithACancelledSaveDialogKeepsTheDocumentOpen)
{
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"never saved");
    host.Prompts().AnswerMessageBox(IDYES);
    host.Prompts().CancelFileDialog();
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Boxes()[0].text, L"Save changes to Notes1?");
}

TEST_F(DocumentTest, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    CNotesDoc* doc = NewDoc();
    // The message goes to the frame found through the second view; as both views share one frame,
    // this closes the whole document.
    doc->GetView(1)->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Template().GetDocumentCount(), 0);
}

TEST_F(DocumentTest, ASaveThatFailsHalfWayLeavesThePreviousFileByteIdentical)
{
    const std::wstring path = dir.File(L"safe.nts");
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"first version");
    ASSERT_TRUE(doc->DoSave(path));
    const std::string before = dir.ReadBytes(L"safe.nts");

    // The second version holds 200 lines of 30 characters plus their numbers, 6490 characters in
    // all, far beyond the 100 given to the failing file below. The write therefore breaks off
    // after it has begun, not at the open.
    for (int i = 0; i < 200; ++i)
        doc->AddLine(L"a longer second version, line " + std::to_wstring(i));
    // The document opens its files through this maker, which makes it the place to put in a
    // failure. A null return stands for a failed open, with the reason left in error; here the
    // open is meant to succeed and the writing to fail.
    doc->fileMaker = [](const std::wstring& p, unsigned flags, CFileException* error) -> std::unique_ptr<CFile> {
        auto file = std::make_unique<CFailingFile>(100);
        if (!file->Open(p, flags, error))
            return nullptr;
        return file;
    };
    EXPECT_FALSE(doc->DoFileSave());

    EXPECT_EQ(dir.ReadBytes(L"safe.nts"), before);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"safe.nts\nThe disk is full.");
    // Nothing is left beside the file.
    int files = 0;
    // The folder belongs to this test alone and held just safe.nts, so a count above one would
    // mean that a partly written file was left behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(DocumentTest, ASaveIntoAFolderThatDoesNotExistIsReportedAndChangesNothing)
{
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"x");
    EXPECT_FALSE(doc->DoSave(dir.File(L"missing/site.nts")));
    // The path stays empty because it is taken over only by a save that succeeds; otherwise the
    // document would claim a file that was never written.
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"site.nts\nThe file or its folder cannot be found.");
}

TEST_F(DocumentTest, ADocumentWithTheLongestNameAFolderTakesIsSavedAndReopened)
{
    // 251 characters and the four of ".nts" make 255, the usual limit for one file name. A working
    // file named by adding to this name would be too long, so the save has to cope without that.
    const std::wstring path = dir.File(std::wstring(251, L'n') + L".nts");
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"long");
    ASSERT_TRUE(doc->DoSave(path));
    EXPECT_TRUE(Boxes().empty());
    doc->OnCloseDocument();
    CNotesDoc* back = Open(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Lines(), std::vector<std::wstring>{L"long"});
}

TEST_F(DocumentTest, ASaveThroughADanglingLinkWritesWhereItPointsAndKeepsTheLink)
{
    const fs::path link = dir.Path() / "site.nts";
    // The target is relative, so it is resolved in the link's own folder, and real.nts does not
    // exist yet. Saving must create it. Simply renaming a new file over site.nts would replace the
    // link instead.
    fs::create_symlink("real.nts", link);
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"through the link");
    ASSERT_TRUE(doc->DoSave(dir.File(L"site.nts")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dir.ReadBytes(L"real.nts"), dir.ReadBytes(L"site.nts"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentTest, ASaveThroughALoopOfLinksIsReportedAndKeepsTheLinks)
{
    // The two links point at each other, so following them never reaches a file. The save has to
    // give up with a message, without replacing either link by a plain file.
    fs::create_symlink("back.nts", dir.Path() / "loop.nts");
    fs::create_symlink("loop.nts", dir.Path() / "back.nts");
    CNotesDoc* doc = NewDoc();
    doc->AddLine(L"x");
    EXPECT_FALSE(doc->DoSave(dir.File(L"loop.nts")));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "loop.nts"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "back.nts"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"loop.nts\nThe file or its folder cannot be found.");
}

TEST_F(DocumentTest, AFileThatCannotBeReadIsAFailedOpenWithTheFrameworksPrompt)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring text;
    };
    // The contents hold zero bytes, so each string is given its length; built from the bare
    // literal it would end at the first zero.
    const Case cases[] = {
        {"wrong marker", std::string("\x01\x02\x00\x00\x00\x00", 6),
         L"bad.nts\nThe file is damaged or not in the expected format."},
        {"cut short", std::string("\x54\x4E\x02\x00\x00\x00\xFF\xFE\xFF\x05h", 11),
         L"bad.nts\nThe file is damaged or not in the expected format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Prompts().Clear();
        // The log is emptied for each round, so that an empty log after the open proves that the
        // failure came before any view was updated.
        log.clear();
        dir.WriteBytes(L"bad.nts", c.bytes);
        EXPECT_EQ(Open(dir.File(L"bad.nts")), nullptr);
        EXPECT_EQ(Template().GetDocumentCount(), 0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.text);
        EXPECT_EQ(Boxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(log.empty()); // no view was ever shown
    }
    host.Prompts().Clear();
    EXPECT_EQ(Open(dir.File(L"absent.nts")), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, L"absent.nts\nThe file or its folder cannot be found.");
}

TEST_F(DocumentTest, RecentFilesKeepFiveEntriesNewestFirstAcrossARestart)
{
    const std::wstring profile = dir.File(L"QLM.INI");
    {
        // The first application lives in its own block and is gone before the second starts. The
        // settings file is then all that connects the two, as in a real restart.
        CNotesApp first;
        first.m_strProfileName = profile;
        first.LoadStdProfileSettings(5);
        first.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kTemplateId, CreateObjectOf<CNotesDoc>(),
                                                                 CreateObjectOf<CFrameWnd>(),
                                                                 [] { return std::make_unique<CNotesView>(); }));
        CDocTemplate& notes = *first.GetDocManager()->GetTemplate(0);
        // Six saves into a list of five push out the oldest: n6, n5, n4, n3, n2. Opening n3
        // afterwards moves it up without a second entry, giving n3, n6, n5, n4, n2.
        for (int i = 1; i <= 6; ++i) {
            CDocument* doc = notes.OpenDocumentFile(L"");
            ASSERT_TRUE(doc->DoSave(dir.File(L"n" + std::to_wstring(i) + L".nts")));
        }
        // Opening an older file moves it to the top.
        first.CloseAllDocuments(false);
        ASSERT_NE(first.OpenDocumentFile(dir.File(L"n3.nts")), nullptr);
        first.CloseAllDocuments(false);
        // ExitInstance is called by hand because no message loop runs here to end the application;
        // the second application reads the list after it.
        first.ExitInstance();
    }
    CNotesApp second;
    second.m_strProfileName = profile;
    second.LoadStdProfileSettings(5);
    const CRecentFileList& list = *second.GetRecentFileList();
    ASSERT_EQ(list.GetCount(), 5);
    const std::wstring expected[] = {L"n3", L"n6", L"n5", L"n4", L"n2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[i], dir.File(expected[i] + std::wstring(L".nts"))) << i;
}

TEST_F(DocumentTest, ARecentFileThatNoLongerOpensLeavesTheList)
{
    app.LoadStdProfileSettings(5);
    app.AddToRecentFileList(dir.File(L"gone.nts"));
    app.AddToRecentFileList(dir.File(L"kept.nts"));
    dir.WriteBytes(L"kept.nts", std::string("\x54\x4E\x00\x00\x00\x00", 6));
    // The newest entry comes first, so kept.nts is at index 0 and gone.nts, which was never
    // written, at index 1. The call returns true although the open fails: the command counts as
    // handled. The failed entry is then removed, and kept.nts still answers to the first id.
    EXPECT_TRUE(app.OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1));
    ASSERT_EQ(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], dir.File(L"kept.nts"));
    EXPECT_TRUE(app.OnOpenRecentFile(ID_FILE_MRU_FILE1));
    EXPECT_EQ(Template().GetDocumentCount(), 1);
}

} // namespace
