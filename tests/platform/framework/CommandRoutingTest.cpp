// Commands travel view -> document -> frame -> application; update handlers
// decide first, and a disabled command does not run.
#include "platform/core/CCmdTarget.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/headless/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_SHARED = 32800;    // view and document both handle it
constexpr UINT ID_DOC_ONLY = 32801;  // only the document
constexpr UINT ID_APP_ONLY = 32802;  // only the application
constexpr UINT ID_DISABLED = 32803;  // handled, but its update handler disables it
constexpr UINT ID_UNHANDLED = 32804; // nobody
constexpr UINT ID_PASS_ON = 32805;   // the view looks at it and passes it on
constexpr UINT ID_RECENT_FIRST = 57616;

using Log = std::vector<std::string>;

// The lambdas hold a reference to the caller's log, so that log must outlive the application
// object. The handler for ID_SHARED sits at the far end of the route, and its "app shared" entry
// would show up in the log if neither the view nor the document stopped the command.
class TestApp : public CWinApp {
public:
    explicit TestApp(Log& log) : CWinApp(L"Test")
    {
        MapCommand(ID_APP_ONLY, [&log] { log.push_back("app"); });
        MapCommand(ID_SHARED, [&log] { log.push_back("app shared"); });
        // One handler covers sixteen ids and is told which one came in, so it can turn the id into
        // an offset: 57619 - 57616 logs "recent 3".
        MapCommandRange(ID_RECENT_FIRST, ID_RECENT_FIRST + 15,
                        [&log](UINT id) { log.push_back("recent " + std::to_string(id - ID_RECENT_FIRST)); });
    }
};

class TestDocument : public CCmdTarget {
public:
    explicit TestDocument(Log& log) : m_log(log)
    {
        MapCommand(ID_SHARED, [this] { m_log.push_back("document shared"); });
        MapCommand(ID_DOC_ONLY, &TestDocument::OnDocOnly);
        MapCommand(ID_DISABLED, [this] { m_log.push_back("disabled ran"); });
        // The command handler for this id exists and would run; only this update handler makes the
        // command disabled. The two are registered apart, and the tests below rely on that.
        MapUpdate(ID_DISABLED, [](CCmdUI* ui) { ui->Enable(false); });
        MapCommand(ID_PASS_ON, [this] { m_log.push_back("document pass-on"); });
    }
    void OnDocOnly() { m_log.push_back("document"); }

private:
    Log& m_log;
};

class TestView : public CWnd {
public:
    TestView(Log& log, TestDocument& doc) : m_log(log), m_doc(doc)
    {
        MapCommand(ID_SHARED, [this] { m_log.push_back("view shared"); });
        MapUpdate(ID_SHARED, [](CCmdUI* ui) { ui->SetCheck(1); });
        // A handler registered this way returns whether it is done with the command. Returning
        // false counts as not handled, so the route goes on to the document after this entry is
        // logged.
        MapCommandEx(ID_PASS_ON, [this](UINT) {
            m_log.push_back("view saw pass-on");
            return false;
        });
    }
    // The first true ends the route: the document is asked only when the view's own map did not
    // handle the message. Update requests take the same path, which is why the view's check mark
    // wins for ID_SHARED.
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override
    {
        return CWnd::OnCmdMsg(id, code, pUI, probeOnly) || m_doc.OnCmdMsg(id, code, pUI, probeOnly);
    }

private:
    Log& m_log;
    TestDocument& m_doc;
};

class TestFrame : public CWnd {
public:
    TestFrame(TestView& view, CWinApp& app) : m_view(view), m_app(app) {}
    // The view, and through it the document, comes before the frame's own map, and the application
    // comes last. Changing the order of these operands changes who wins for ids with several
    // handlers.
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override
    {
        return m_view.OnCmdMsg(id, code, pUI, probeOnly) || CWnd::OnCmdMsg(id, code, pUI, probeOnly) ||
               m_app.OnCmdMsg(id, code, pUI, probeOnly);
    }

private:
    TestView& m_view;
    CWinApp& m_app;
};

// Member order matters. The host is built before the windows and destroyed after them, and the log
// comes before the objects that keep references to it.
struct Chain : testing::Test {
    CHeadlessHost host;
    Log log;
    TestApp app{log};
    TestDocument doc{log};
    TestView view{log, doc};
    TestFrame frame{view, app};

    void SetUp() override
    {
        // The frame must have its window first because the view is created as its child.
        ASSERT_TRUE(frame.CreateEx(0, L"Frame", L"", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(view.Create(L"View", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
    }
    // A menu command as the host delivers it.
    void Menu(UINT id) { frame.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};

TEST_F(Chain, EachCommandReachesTheFirstHandlerOnTheRoute)
{
    struct Case {
        UINT id;
        Log expected;
    };
    const Case cases[] = {
        {ID_SHARED, {"view shared"}},
        {ID_DOC_ONLY, {"document"}},
        {ID_APP_ONLY, {"app"}},
        {ID_PASS_ON, {"view saw pass-on", "document pass-on"}},
        {ID_RECENT_FIRST + 3, {"recent 3"}},
        {ID_DISABLED, {}},
        {ID_UNHANDLED, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        Menu(c.id);
        EXPECT_EQ(log, c.expected) << c.id;
    }
}

TEST_F(Chain, UpdateStatesFollowTheRouteAndDisableCommandsWithoutHandler)
{
    struct Case {
        UINT id;
        bool enabled;
        int check;
    };
    const Case cases[] = {
        {ID_SHARED, true, 1},     // the view's update handler
        {ID_DOC_ONLY, true, 0},   // no update handler, a command handler further down
        {ID_APP_ONLY, true, 0},   // the application's handler counts too
        {ID_DISABLED, false, 0},  // the document's update handler
        {ID_UNHANDLED, false, 0}, // nothing handles it
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps the check mark set for ID_SHARED from carrying over to
        // the next id.
        CCmdUI state(c.id);
        // The second argument asks for commands without a handler to be disabled; ID_UNHANDLED
        // depends on it.
        state.DoUpdate(&frame, true);
        EXPECT_EQ(state.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(state.m_nCheck, c.check) << c.id;
    }
}

TEST_F(Chain, RunCommandRefusesADisabledCommand)
{
    // RunCommand asks the update handlers first, so it returns false here and the document's
    // handler leaves no entry.
    EXPECT_FALSE(frame.RunCommand(ID_DISABLED));
    EXPECT_TRUE(log.empty());
    // Routed directly (as a control notification would be), nothing checks
    // the state: the handler is there.
    EXPECT_TRUE(frame.OnCmdMsg(ID_DISABLED, CN_COMMAND, nullptr, false));
    EXPECT_EQ(log, Log{"disabled ran"});
}

TEST(CommandMap, LaterRegistrationReplacesEarlierAndControlCodesAreSeparate)
{
    struct Target : CCmdTarget {
        Log log;
        Target()
        {
            MapCommand(10, [this] { log.push_back("base"); });
            // The same id and code registered twice keeps the later handler. A derived class's
            // constructor runs after its base's, so it can replace an inherited handler simply by
            // mapping it again.
            MapCommand(10, [this] { log.push_back("derived"); });
            MapControl(EN_CHANGE, 10, [this] { log.push_back("changed"); });
        }
    } target;
    EXPECT_TRUE(target.OnCmdMsg(10, CN_COMMAND, nullptr, false));
    EXPECT_TRUE(target.OnCmdMsg(10, EN_CHANGE, nullptr, false));
    // The id is known, but not with this code: handlers are found by id and code together.
    EXPECT_FALSE(target.OnCmdMsg(10, EN_KILLFOCUS, nullptr, false));
    EXPECT_EQ(target.log, (Log{"derived", "changed"}));
}

} // namespace
