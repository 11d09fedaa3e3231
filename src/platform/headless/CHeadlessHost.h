#pragma once
// The test host: windows, controls and dialogs live in memory. Make one on
// the stack of a test; it is the current host until it is destroyed.
//
// - Message boxes and standard dialogs answer from Prompts()' script.
// - A modal dialog runs OnInitDialog, then the test's callback for it (which
//   may set controls and press buttons through CHeadlessUser); a dialog the
//   callback leaves open is cancelled (IDCANCEL, as Escape would).
// - Posted messages wait in a queue until PumpMessages; windows that asked
//   for painting get WM_PAINT when the queue is empty, then the application
//   gets its idle time.
// - Timers fire only when the test advances the clock (AdvanceTime).
// - Dialog units are those of an 8-point dialog font: 6 by 13 pixels per 4
//   by 8 units.

#include "platform/framework/CHost.h"
#include "platform/framework/CWnd.h"
#include "platform/headless/CHeadlessPrinting.h"
#include "platform/headless/CHeadlessPrompts.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CHeadlessWindow;

class CHeadlessHost : public CHost {
public:
    CHeadlessHost();
    ~CHeadlessHost() override;

    static constexpr int kBaseUnitX = 6;
    static constexpr int kBaseUnitY = 13;

    // --- What the test uses ---

    CHeadlessPrompts& Prompts() { return m_prompts; }
    CHeadlessPrinting& Printer() { return m_printing; }

    // The keyboard as the framework reads it (held keys, toggle keys).
    void SetKeyDown(UINT virtualKey, bool down);
    void SetKeyToggled(UINT virtualKey, bool on);
    // The command the next pop-up menu returns (answers queue up; without
    // one the menu is dismissed), and the commands of each pop-up shown.
    void AnswerPopupMenu(UINT id) { m_popupAnswers.push_back(id); }
    const std::vector<std::vector<UINT>>& PopupMenus() const { return m_popupMenus; }

    // The next modal dialog runs this callback (callbacks queue up in
    // order); without one, the template's callback; without that, none.
    void OnNextModal(std::function<void(CDialog&)> callback);
    void OnModal(UINT templateId, std::function<void(CDialog&)> callback);
    struct ModalRecord {
        UINT templateId = 0;
        std::wstring caption;
        int result = 0;
        bool cancelledByHost = false; // the callback left it open
    };
    const std::vector<ModalRecord>& Modals() const { return m_modals; }

    // Dispatches the posted messages (and those they post), paints, then
    // gives the application its idle time. Returns the number of messages
    // dispatched. Stops at a quit message.
    int PumpMessages();
    std::size_t PendingMessages() const;
    bool QuitRequested() const { return m_bQuit; }
    int QuitCode() const { return m_nQuitCode; }
    void ClearQuit() { m_bQuit = false; }

    // Moves the clock on; every timer that falls due fires (WM_TIMER or its
    // callback), as often as its period fits.
    void AdvanceTime(UINT milliseconds);
    unsigned long long Now() const { return m_now; }
    bool HasTimer(const CWnd& wnd, UINT_PTR id) const;

    int BeepCount() const { return m_nBeeps; }
    bool IsWaitCursorShown() const { return m_bWaitCursor; }
    // The help pages asked for (ShowHelp), in order.
    const std::vector<std::wstring>& HelpTopics() const { return m_helpTopics; }
    // Makes the next instance claim fail (as when the host cannot set it up).
    void FailNextInstanceClaim() { m_bFailClaim = true; }
    // The longest PumpUntil or Run waits for a wake-up before it gives up
    // with std::runtime_error (a test that would otherwise hang).
    void SetWaitLimit(unsigned milliseconds) { m_nWaitLimit = milliseconds; }

    // --- CHost ---

    CDialogServices& Dialogs() override { return m_prompts; }
    CPrintServices& Printing() override { return m_printing; }
    bool IsKeyDown(UINT virtualKey) const override;
    bool IsKeyToggled(UINT virtualKey) const override;
    UINT TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd& owner) override;
    std::unique_ptr<CWndPeer> CreateWindowPeer(CWnd& wnd, const CWindowSpec& spec) override;
    std::unique_ptr<CWndPeer> CreateDialogPeer(CWnd& dialog, const CDialogSpec& spec, CWnd* parent) override;
    CRect MapDialogRect(const CWnd& dialog, const CRect& dialogUnits) const override;
    int RunModalLoop(CDialog& dialog) override;
    void EndModalLoop(CDialog&, int) override {}
    CWnd* GetFocus() const override;
    CWnd* GetCapture() const override;
    void SetCapture(CWnd& wnd) override;
    void ReleaseCapture() override;
    CWnd* GetActiveWindow() const override;
    void PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostQuitMessage(int exitCode) override;
    void SetTimer(CWnd& wnd, UINT_PTR id, UINT elapse) override;
    void KillTimer(CWnd& wnd, UINT_PTR id) override;
    int Run() override;
    bool PumpUntil(const std::function<bool()>& done) override;
    void WakeUp() override;
    InstanceClaim ClaimInstance(const std::wstring& name, const std::wstring& folder,
                                std::function<void()> raise) override;
    bool ShowHelp(const std::wstring& topic, CWnd* owner) override;
    // A bitmap resource becomes a light grey picture of its size (this host
    // decodes no PNG).
    bool LoadResourceBitmap(UINT id, CBitmap& bitmap) override;
    void SetWaitCursor(bool wait) override { m_bWaitCursor = wait; }
    void Beep() override { ++m_nBeeps; }
    CSize GetScreenSize() const override { return CSize(1280, 1024); }
    std::unique_ptr<CDrawingBackend> CreateScreenBackend() override;
    // The window the last cursor was set over (null: none named).
    CWnd* GetCursorWindow() const { return m_cursorWindow.Get(); }

protected:
    void ShowCursor(UINT cursorId, CWnd* wnd) override;

public:

    // --- What the headless peers use ---

    // Moves the focus, with WM_KILLFOCUS/WM_SETFOCUS, the controls'
    // focus notifications and, across top-level windows, WM_ACTIVATE.
    void ChangeFocus(CWnd* wnd);
    void ActivateWindow(CWnd* wnd);
    void PeerGone(CHeadlessWindow& peer);

private:
    struct Posted {
        CWndRef target;
        bool toThread = false;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    struct Timer {
        CWndRef target;
        UINT elapse = 0;
        unsigned long long due = 0;
        unsigned long long order = 0;
    };

    std::unique_ptr<CHeadlessWindow> CreateFramePartPeer(CWnd& wnd, const CWindowSpec& spec);
    bool DispatchOne();
    void PaintAll(CWnd* wnd);
    void PaintWindows();
    void RunIdle();
    void WaitForWakeUp();

    CHeadlessPrompts m_prompts;
    CHeadlessPrinting m_printing;
    std::map<UINT, bool> m_keysDown;
    std::map<UINT, bool> m_keysToggled;
    std::deque<UINT> m_popupAnswers;
    std::vector<std::vector<UINT>> m_popupMenus;
    std::deque<std::function<void(CDialog&)>> m_nextModal;
    std::map<UINT, std::function<void(CDialog&)>> m_modalByTemplate;
    std::vector<ModalRecord> m_modals;

    mutable std::mutex m_queueMutex;
    std::deque<Posted> m_queue;
    std::condition_variable m_wake;
    unsigned m_nWakeUps = 0;
    unsigned m_nWaitLimit = 30000;
    bool m_bQuit = false;
    int m_nQuitCode = 0;

    std::map<std::pair<const CWnd*, UINT_PTR>, Timer> m_timers;
    unsigned long long m_now = 0;
    unsigned long long m_nTimerOrder = 0;

    std::vector<CWndRef> m_topLevel; // windows without a parent, for painting
    CWndRef m_focus;
    CWndRef m_cursorWindow;
    CWndRef m_capture;
    CWndRef m_active;
    int m_nBeeps = 0;
    bool m_bWaitCursor = false;
    std::vector<std::wstring> m_helpTopics;
    // Claims of this host: name and folder, and the raise callback.
    std::map<std::pair<std::wstring, std::wstring>, std::function<void()>> m_claims;
    bool m_bFailClaim = false;
};
