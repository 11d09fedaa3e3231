/*
 * Starts a helper program on a worker thread and waits there, so the calling thread can go on
 * handling messages. The argument vector is built and checked first; then the running flag and the
 * wait cursor are set, and both are undone after the wait. Before returning, the main window comes
 * back to the front and the window that was active earlier is activated again if it still exists.
 */
#include "app/RunAndWait.h"

#include "platform/framework/CBackgroundWait.h"
#include "platform/framework/CChildProcess.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"

#include <cerrno>
#include <cstdio>

namespace {

// Traces for the developer only (standard error stands in for the
// debugger's output).
void Trace(const char* format, long value)
{
    std::fprintf(stderr, format, value);
}

} // namespace

int RunAndWait(int& childRunning, const std::wstring* program, const std::vector<std::wstring>* arguments,
               const std::wstring* folder)
{
    std::vector<std::wstring> argv;
    if (program)
        argv.push_back(*program);
    if (arguments)
        argv.insert(argv.end(), arguments->begin(), arguments->end());
    // Leaves before the flag and the cursor are touched, so there is nothing to undo. An empty
    // program name counts as none.
    if (argv.empty() || argv.front().empty())
        return EINVAL;

    CWinApp* app = AfxGetApp();
    childRunning = 1;
    if (app)
        app->BeginWaitCursor();
    // Held as a reference to be looked up later, not as a pointer, because messages handled during
    // the wait may destroy the window.
    const CWndRef active = CWnd::GetActiveWindow() ? CWnd::GetActiveWindow()->GetRef() : CWndRef();

    const std::wstring name = argv.front();
    const std::vector<std::wstring> rest(argv.begin() + 1, argv.end());
    const std::wstring workingFolder = folder ? *folder : std::wstring();
    // The strings are captured by value, so the worker never reads the caller's arguments or this
    // function's locals.
    const std::optional<int> outcome = CBackgroundWait::Run([name, rest, workingFolder] {
        CChildProcess child;
        const int error = child.Start(name, rest, workingFolder);
        if (error != 0) {
            Trace("CreateProcess() call fail (%ld)\n", error);
            return error;
        }
        const int code = child.Wait();
        Trace(code == -1 ? "WAIT_FAILED\n" : "...return code = 0x%lx\n", code);
        return code;
    });
    // No outcome means the wait ended without the worker's answer; it is reported as -1, like a
    // failed wait.
    const int result = outcome ? *outcome : -1;

    if (app && app->m_pMainWnd && app->m_pMainWnd->HasWindow()) {
        if (app->m_pMainWnd->IsIconic())
            app->m_pMainWnd->ShowWindow(SW_RESTORE);
        app->m_pMainWnd->SetForegroundWindow();
        if (CWnd* wnd = active.Get(); wnd && wnd->HasWindow())
            wnd->SetActiveWindow();
    }
    childRunning = 0;
    if (app)
        app->EndWaitCursor();
    return result;
}
