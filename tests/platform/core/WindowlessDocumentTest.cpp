// The document with no window code: what it asks of its views (and through
// them of their frames) and of the application, with stand-ins for both;
// and the current application and host as windowless code finds them.
#include "platform/core/CApplicationCore.h"
#include "platform/core/CDialogServices.h"
#include "platform/core/CDocument.h"
#include "platform/core/CDocumentView.h"
#include "platform/core/CHostCore.h"
#include "platform/core/CmdTargets.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::wstring>;

// Frames are numbers here: the document only compares the frames its views
// give and hands them back, so any distinct addresses serve.
int g_frameSlots[4];

CFrameWnd* Frame(int number) { return reinterpret_cast<CFrameWnd*>(&g_frameSlots[number]); }

// A view in frame `frame` (0: none) that logs what the document asks of it.
// Destroying its frame takes every view of that frame out of the document,
// as a real frame's views leave when it goes.
class CStandInView : public CDocumentView {
public:
    CStandInView(std::wstring name, int frame, Log& log, std::vector<CStandInView*>& all)
        : m_name(std::move(name)), m_frame(frame), m_log(log), m_all(all)
    {
        m_all.push_back(this);
    }

    CView* GetViewWindow() override { return reinterpret_cast<CView*>(this); }
    CCmdTarget* GetViewTarget() override { return &m_target; }
    CDocument* GetViewDocument() const override { return m_doc; }
    void SetViewDocument(CDocument* doc) override { m_doc = doc; }
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        m_log.push_back(m_name + L": update " + std::to_wstring(hint));
    }
    CFrameWnd* GetViewFrame() const override { return m_frame ? Frame(m_frame) : nullptr; }
    void UpdateViewFrameTitle() override { m_log.push_back(L"title of frame " + std::to_wstring(m_frame)); }
    void DestroyViewFrame() override
    {
        m_log.push_back(L"destroy frame " + std::to_wstring(m_frame));
        for (CStandInView* view : m_all)
            if (view->m_frame == m_frame && view->m_doc)
                view->m_doc->RemoveView(view);
    }

    CCmdTarget m_target;

private:
    std::wstring m_name;
    int m_frame;
    Log& m_log;
    std::vector<CStandInView*>& m_all;
    CDocument* m_doc = nullptr;
};

// An application that answers from a table of strings, logs its message
// boxes and file prompts and keeps a recent-file list.
class CStandInApp : public CApplicationCore {
public:
    explicit CStandInApp(Log& log) : m_log(log) {}

    std::wstring LoadResourceString(UINT id) const override
    {
        const auto it = m_strings.find(id);
        return it == m_strings.end() ? std::wstring() : it->second;
    }
    int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId) override
    {
        m_log.push_back(L"box " + std::to_wstring(helpId) + L" " + std::to_wstring(type) + L": " + prompt);
        return m_answer;
    }
    void AddToRecentFileList(const std::wstring& path) override { m_recent.push_back(path); }
    bool DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD, bool openFileDialog, CDocTemplate*) override
    {
        m_log.push_back(L"prompt " + std::to_wstring(titleId) + (openFileDialog ? L" open: " : L" save: ") + fileName);
        if (m_chosen.empty())
            return false;
        fileName = m_chosen;
        return true;
    }

    std::map<UINT, std::wstring> m_strings;
    int m_answer = IDNO;
    std::wstring m_chosen;
    std::vector<std::wstring> m_recent;

private:
    Log& m_log;
};

class CLoggedDocument : public CDocument {
public:
    explicit CLoggedDocument(Log& log) : m_log(log) {}
    void DeleteContents() override { m_log.push_back(L"delete contents"); }
    void PreCloseFrame(CFrameWnd* frame) override
    {
        m_log.push_back(frame == Frame(1) ? L"pre-close frame 1" : L"pre-close another frame");
    }

private:
    Log& m_log;
};

// What a log holds besides the renewed frame titles.
Log WithoutTitles(const Log& log)
{
    Log rest;
    for (const std::wstring& line : log)
        if (!line.starts_with(L"title"))
            rest.push_back(line);
    return rest;
}

class WindowlessDocument : public ::testing::Test {
protected:
    Log log;
    std::vector<CStandInView*> all;
    CStandInApp app{log};
    // Two views share frame 1, a third has frame 2, a fourth no frame. The
    // document goes first.
    CStandInView a{L"a", 1, log, all};
    CStandInView b{L"b", 1, log, all};
    CStandInView c{L"c", 2, log, all};
    CStandInView loose{L"loose", 0, log, all};
    CLoggedDocument doc{log};

    void JoinAll()
    {
        for (CStandInView* view : all)
            doc.AddView(view);
        log.clear();
    }
};

TEST_F(WindowlessDocument, ViewsKeepTheirOrderAndEachFrameHearsOnce)
{
    doc.AddView(&a);
    EXPECT_EQ(log, (Log{L"title of frame 1"}));
    JoinAll();
    doc.AddView(&a); // already there
    ASSERT_EQ(doc.GetViewCount(), 4);
    EXPECT_EQ(doc.GetView(0), a.GetViewWindow());
    EXPECT_EQ(doc.GetView(2), c.GetViewWindow());
    EXPECT_EQ(doc.GetView(4), nullptr);
    EXPECT_EQ(doc.GetViewTarget(1), &b.m_target);
    EXPECT_EQ(doc.GetViewTarget(-1), nullptr);
    EXPECT_EQ(a.GetViewDocument(), &doc);

    doc.SetTitle(L"Plan");
    EXPECT_EQ(log, (Log{L"title of frame 1", L"title of frame 2"}));
    log.clear();
    doc.UpdateAllViews(b.GetViewWindow(), 7);
    EXPECT_EQ(log, (Log{L"a: update 7", L"c: update 7", L"loose: update 7"}));
    log.clear();
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(WindowlessDocument, AViewMovesFromItsOldDocument)
{
    CLoggedDocument other(log);
    other.m_bAutoDelete = false;
    other.AddView(&a);
    other.AddView(&c);
    doc.AddView(&a);
    EXPECT_EQ(other.GetViewCount(), 1);
    EXPECT_EQ(doc.GetView(0), a.GetViewWindow());
    EXPECT_EQ(a.GetViewDocument(), &doc);
    doc.RemoveView(&c); // not this document's
    EXPECT_EQ(c.GetViewDocument(), &other);
}

TEST_F(WindowlessDocument, ClosingDestroysEachFrameOnceAndTheLastViewClosesTheDocument)
{
    JoinAll();
    doc.OnCloseDocument();
    EXPECT_EQ(WithoutTitles(log), (Log{L"pre-close frame 1", L"destroy frame 1", L"pre-close another frame", L"destroy frame 2",
                        L"delete contents"}));
    // The view without a frame stays; when it leaves, the document closes.
    ASSERT_EQ(doc.GetViewCount(), 1);
    log.clear();
    doc.RemoveView(&loose);
    EXPECT_EQ(log, (Log{L"delete contents"}));
    EXPECT_EQ(loose.GetViewDocument(), nullptr);
}

TEST_F(WindowlessDocument, OnlyTheLastFrameAsksToSaveAndTheApplicationAsks)
{
    JoinAll();
    app.m_strings[AFX_IDP_ASK_TO_SAVE] = L"Keep %1?";
    doc.SetPathName(L"/tmp/folder/Plan.run");
    EXPECT_EQ(app.m_recent, (std::vector<std::wstring>{L"/tmp/folder/Plan.run"}));
    EXPECT_EQ(doc.GetTitle(), L"Plan.run");
    doc.SetModifiedFlag();
    log.clear();
    EXPECT_TRUE(doc.CanCloseFrame(Frame(1))); // frame 2 still shows it
    EXPECT_TRUE(log.empty());

    CLoggedDocument single(log);
    single.AddView(&c);
    single.SetTitle(L"Plan");
    single.SetModifiedFlag();
    log.clear();
    EXPECT_TRUE(single.CanCloseFrame(Frame(2))); // answered No
    const std::wstring box = L"box " + std::to_wstring(AFX_IDP_ASK_TO_SAVE) + L" " +
                             std::to_wstring(MB_YESNOCANCEL | MB_ICONWARNING) + L": Keep Plan?";
    EXPECT_EQ(log, (Log{box}));
    app.m_answer = IDCANCEL;
    EXPECT_FALSE(single.CanCloseFrame(Frame(2)));
}

TEST_F(WindowlessDocument, SaveAsAsksTheApplicationForAName)
{
    struct Case {
        const wchar_t* title;
        bool replace;
        UINT promptTitle;
    } cases[] = {{L"A/B:C", true, AFX_IDS_SAVEFILE}, {L"Copy", false, AFX_IDS_SAVEFILECOPY}};
    for (const Case& c : cases) {
        log.clear();
        doc.SetTitle(c.title);
        EXPECT_FALSE(doc.DoSave(L"", c.replace)); // the prompt is cancelled
        const std::wstring proposal = c.replace ? L"ABC" : L"";
        EXPECT_EQ(log, (Log{L"prompt " + std::to_wstring(c.promptTitle) + L" save: " + proposal})) << c.title;
    }
    EXPECT_TRUE(app.m_recent.empty());
}

TEST(WindowlessApplication, TheLatestApplicationIsCurrentUntilItGoes)
{
    EXPECT_EQ(CApplicationCore::Current(), nullptr);
    EXPECT_EQ(AfxGetAppTarget(), nullptr);
    // Without an application the framework's own texts stand in.
    EXPECT_EQ(AfxLoadString(AFX_IDS_UNTITLED), L"Untitled");
    Log log;
    CStandInApp outer(log);
    outer.m_strings[AFX_IDS_UNTITLED] = L"Sans titre";
    outer.m_strings[30000] = L"MSG_30000";
    {
        CStandInApp inner(log);
        EXPECT_EQ(CApplicationCore::Current(), &inner);
        EXPECT_EQ(AfxLoadString(AFX_IDS_UNTITLED), L"Untitled");
    }
    EXPECT_EQ(CApplicationCore::Current(), &outer);
    EXPECT_EQ(AfxGetAppTarget(), &outer);
    EXPECT_EQ(AfxLoadString(AFX_IDS_UNTITLED), L"Sans titre");
    // A placeholder without a stand-in is the text there is.
    EXPECT_EQ(AfxLoadString(30000), L"MSG_30000");
}

// A host that only counts what it is asked.
class CStandInHost : public CHostCore {
public:
    CDialogServices& Dialogs() override { throw std::logic_error("no dialogs here"); }
    void Beep() override { ++m_beeps; }
    int m_beeps = 0;
};

TEST(WindowlessHost, TheLatestHostIsCurrentUntilItGoes)
{
    EXPECT_EQ(CHostCore::Current(), nullptr);
    EXPECT_THROW(AfxGetHostDialogs(), std::logic_error);
    CStandInHost outer;
    {
        CStandInHost inner;
        EXPECT_EQ(CHostCore::Current(), &inner);
    }
    EXPECT_EQ(CHostCore::Current(), &outer);
}

} // namespace
