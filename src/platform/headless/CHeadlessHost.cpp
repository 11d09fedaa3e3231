/*
 * Drives windows, dialogs, input state, timers and a message queue in memory, without a real
 * screen. The creation functions turn a window or dialog spec into a headless peer and keep a list
 * of root windows, which painting later walks. Posted messages go through one mutex-guarded queue;
 * PumpMessages, PumpUntil and Run drain it, then paint and give idle time, and the last two sleep
 * on a condition variable until WakeUp or a new post. Focus, capture, activation and message
 * targets are held as CWndRef and looked up again at each use, because a handler may destroy a
 * window in between.
 */
#include "platform/headless/CHeadlessHost.h"

#include "platform/framework/CBitmap.h"
#include "platform/core/CPixelImage.h"
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/PngHeader.h"

#include "platform/framework/CDialog.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlKind.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/FramePartKind.h"
#include "platform/headless/CHeadlessButton.h"
#include "platform/headless/CHeadlessEdit.h"
#include "platform/headless/CHeadlessFrame.h"
#include "platform/headless/CHeadlessMDIClient.h"
#include "platform/headless/CHeadlessStatusBar.h"
#include "platform/headless/CHeadlessToolBar.h"
#include "platform/headless/CHeadlessList.h"
#include "platform/headless/CHeadlessRange.h"
#include "platform/headless/CHeadlessTab.h"
#include "platform/headless/CHeadlessTree.h"
#include "platform/headless/CRecordingBackend.h"

#include <chrono>
#include <stdexcept>

namespace {

// Computes value * numerator / denominator in 64 bits, rounding halves away from zero; the
// denominator must be positive. With 7, 6 and 4: 42 + 2 = 44, and 44 / 4 = 11. With -7 the half is
// subtracted instead, giving -11, because integer division truncates toward zero.
int MulDivRound(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Gives null both when the reference is empty and when the CWnd object still exists but no longer
// has a window.
CWnd* LiveWindow(const CWndRef& ref)
{
    CWnd* wnd = ref.Get();
    return wnd && wnd->HasWindow() ? wnd : nullptr;
}

CWnd* TopLevelOf(CWnd* wnd)
{
    return wnd ? wnd->GetTopLevelParent() : nullptr;
}

} // namespace

CHeadlessHost::CHeadlessHost() = default;

CHeadlessHost::~CHeadlessHost() = default;

void CHeadlessHost::OnNextModal(std::function<void(CDialog&)> callback)
{
    // Queued callbacks are used up one per modal dialog, whichever template it has, and go before
    // those set by template.
    m_nextModal.push_back(std::move(callback));
}

void CHeadlessHost::OnModal(UINT templateId, std::function<void(CDialog&)> callback)
{
    // A second callback for the same template replaces the first; it stays in place for every
    // later dialog of that template.
    m_modalByTemplate[templateId] = std::move(callback);
}

std::unique_ptr<CWndPeer> CHeadlessHost::CreateWindowPeer(CWnd& wnd, const CWindowSpec& spec)
{
    // Frame parts are tried first; a null result means the class name is not one of them and is
    // matched as a control below.
    if (std::unique_ptr<CHeadlessWindow> part = CreateFramePartPeer(wnd, spec)) {
        // Windows without a parent, and popups that have one, become roots of their own for
        // PaintWindows. WS_CHILD windows are reached through their parent.
        if (!spec.parent || !(spec.style & WS_CHILD))
            m_topLevel.push_back(wnd.GetRef());
        return part;
    }
    std::unique_ptr<CHeadlessWindow> peer;
    switch (ControlKindOf(spec.className)) {
    case ControlKind::Button:
        peer = std::make_unique<CHeadlessButton>(*this, wnd, spec.rect, spec.text);
        break;
    case ControlKind::Edit:
        peer = std::make_unique<CHeadlessEdit>(*this, wnd, spec.rect, spec.text);
        break;
    case ControlKind::ListBox:
        peer = std::make_unique<CHeadlessList>(*this, wnd, spec.rect, spec.text, false);
        break;
    case ControlKind::ComboBox:
        peer = std::make_unique<CHeadlessList>(*this, wnd, spec.rect, spec.text, true);
        break;
    case ControlKind::ScrollBar:
        peer = std::make_unique<CHeadlessRange>(*this, wnd, spec.rect, 0, 100);
        break;
    case ControlKind::Spin:
        // The bounds run from 100 down to 0, like the default range of a Windows up-down control.
        peer = std::make_unique<CHeadlessRange>(*this, wnd, spec.rect, 100, 0);
        break;
    case ControlKind::Progress:
        peer = std::make_unique<CHeadlessRange>(*this, wnd, spec.rect, 0, 100);
        break;
    case ControlKind::Tab:
        peer = std::make_unique<CHeadlessTab>(*this, wnd, spec.rect, spec.text);
        break;
    case ControlKind::Tree:
        peer = std::make_unique<CHeadlessTree>(*this, wnd, spec.rect);
        break;
    case ControlKind::Static:
    case ControlKind::Custom:
        peer = std::make_unique<CHeadlessWindow>(*this, wnd, spec.rect, spec.text);
        break;
    }
    if (!spec.parent || !(spec.style & WS_CHILD))
        m_topLevel.push_back(wnd.GetRef());
    return peer;
}

// Returns null when the class name is no frame part, so that CreateWindowPeer goes on to the
// control kinds. It does not register root windows; the caller does that.
std::unique_ptr<CHeadlessWindow> CHeadlessHost::CreateFramePartPeer(CWnd& wnd, const CWindowSpec& spec)
{
    CRect rect = spec.rect;
    switch (FramePartKindOf(spec.className)) {
    case FramePartKind::None:
        return nullptr;
    case FramePartKind::Frame:
    case FramePartKind::MDIFrame:
        // A frame created without a size gets 800 by 600, so that its bars and client window have
        // room to be laid out.
        if (rect.IsRectEmpty())
            rect = CRect(0, 0, 800, 600);
        return std::make_unique<CHeadlessFrame>(*this, wnd, rect, spec.text);
    case FramePartKind::MDIClient:
        return std::make_unique<CHeadlessMDIClient>(*this, wnd, rect, spec.text);
    case FramePartKind::MDIChild:
        // An MDI child without a size fills the client area of its parent, provided that the
        // parent already has a peer to ask.
        if (rect.IsRectEmpty() && spec.parent && spec.parent->GetPeer())
            rect = CRect(CPoint(0, 0), spec.parent->GetPeer()->GetClientSize());
        return std::make_unique<CHeadlessWindow>(*this, wnd, rect, spec.text);
    case FramePartKind::ToolBar:
        return std::make_unique<CHeadlessToolBar>(*this, wnd, rect, spec.text);
    case FramePartKind::StatusBar:
        return std::make_unique<CHeadlessStatusBar>(*this, wnd, rect, spec.text);
    case FramePartKind::Splitter:
        return std::make_unique<CHeadlessWindow>(*this, wnd, rect, spec.text);
    }
    return nullptr;
}

void CHeadlessHost::SetKeyDown(UINT virtualKey, bool down)
{
    m_keysDown[virtualKey] = down;
}

void CHeadlessHost::SetKeyToggled(UINT virtualKey, bool on)
{
    m_keysToggled[virtualKey] = on;
}

bool CHeadlessHost::IsKeyDown(UINT virtualKey) const
{
    auto it = m_keysDown.find(virtualKey);
    return it != m_keysDown.end() && it->second;
}

bool CHeadlessHost::IsKeyToggled(UINT virtualKey) const
{
    auto it = m_keysToggled.find(virtualKey);
    return it != m_keysToggled.end() && it->second;
}

// Records the menu's commands and returns the next scripted answer, or 0 when none is queued. The
// answer is not checked against the menu's items, and neither the position nor the owner matters.
UINT CHeadlessHost::TrackPopupMenu(CMenu& menu, CPoint, CWnd&)
{
    std::vector<UINT> ids;
    // An item that opens a submenu is recorded as MENU_ITEM_NOT_FOUND in place of a command, so
    // positions in the record match those in the menu.
    for (const CMenu::Item& item : menu.Items())
        ids.push_back(item.popup ? MENU_ITEM_NOT_FOUND : item.id);
    m_popupMenus.push_back(ids);
    if (m_popupAnswers.empty())
        return 0;
    const UINT chosen = m_popupAnswers.front();
    m_popupAnswers.pop_front();
    return chosen;
}

std::unique_ptr<CWndPeer> CHeadlessHost::CreateDialogPeer(CWnd& dialog, const CDialogSpec& spec, CWnd* parent)
{
    // The edges are converted one by one from dialog units, x by 6/4 and y by 13/8. A bottom edge
    // of 14 units gives 182 / 8 = 22.75, rounded to 23 pixels.
    CRect rect(MulDivRound(spec.rect.left, kBaseUnitX, 4), MulDivRound(spec.rect.top, kBaseUnitY, 8),
               MulDivRound(spec.rect.right, kBaseUnitX, 4), MulDivRound(spec.rect.bottom, kBaseUnitY, 8));
    // A popup dialog's rectangle is relative to the parent's client area and is moved to screen
    // coordinates here; a child dialog keeps its parent's coordinates.
    if (!(spec.style & WS_CHILD) && parent && parent->GetPeer()) {
        const CPoint origin = parent->GetPeer()->GetClientOrigin();
        rect.OffsetRect(origin.x, origin.y);
    }
    if (!parent || !(spec.style & WS_CHILD))
        m_topLevel.push_back(dialog.GetRef());
    return std::make_unique<CHeadlessWindow>(*this, dialog, rect, spec.caption);
}

CRect CHeadlessHost::MapDialogRect(const CWnd&, const CRect& r) const
{
    return CRect(MulDivRound(r.left, kBaseUnitX, 4), MulDivRound(r.top, kBaseUnitY, 8),
                 MulDivRound(r.right, kBaseUnitX, 4), MulDivRound(r.bottom, kBaseUnitY, 8));
}

// Runs the dialog without a loop of its own: it is shown and activated, the callback acts on it,
// and a dialog still open is cancelled. By the time this returns the dialog has ended, or
// std::logic_error was thrown.
int CHeadlessHost::RunModalLoop(CDialog& dialog)
{
    dialog.ShowWindow(SW_SHOW);
    ActivateWindow(&dialog);
    std::function<void(CDialog&)> callback;
    if (!m_nextModal.empty()) {
        // The callback is taken off the queue before it runs, so a modal dialog opened inside it
        // gets the next entry and not this one again.
        callback = std::move(m_nextModal.front());
        m_nextModal.pop_front();
    } else if (auto it = m_modalByTemplate.find(dialog.GetTemplateId()); it != m_modalByTemplate.end()) {
        callback = it->second;
    }
    ModalRecord record;
    record.templateId = dialog.GetTemplateId();
    record.caption = dialog.GetWindowText();
    // The dialog may already have ended before the callback's turn, for example while being shown;
    // then the callback is skipped, though a queued one is used up all the same.
    if (callback && !dialog.IsEnded())
        callback(dialog);
    if (!dialog.IsEnded() && dialog.HasWindow()) {
        record.cancelledByHost = true;
        // Cancelling goes through WM_COMMAND, so the dialog's own cancel handler runs and may
        // refuse to close; the check below turns a refusal into an exception.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDCANCEL)));
    }
    if (!dialog.IsEnded())
        throw std::logic_error("a modal dialog did not end when it was cancelled");
    record.result = dialog.GetResult();
    // The record is added after the dialog ends, so a dialog nested in the callback comes before
    // its outer dialog in Modals().
    m_modals.push_back(record);
    return dialog.GetResult();
}

CWnd* CHeadlessHost::GetFocus() const
{
    return LiveWindow(m_focus);
}

CWnd* CHeadlessHost::GetCapture() const
{
    return LiveWindow(m_capture);
}

void CHeadlessHost::SetCapture(CWnd& wnd)
{
    CWnd* old = GetCapture();
    if (old == &wnd)
        return;
    // The new capture is stored before the old window is told, so a handler that calls GetCapture
    // already sees the new owner.
    m_capture = wnd.GetRef();
    if (old)
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(&wnd));
}

void CHeadlessHost::ReleaseCapture()
{
    CWnd* old = GetCapture();
    // Cleared before the message goes out, so the old owner's handler finds no capture left.
    m_capture = CWndRef();
    if (old)
        old->SendMessage(WM_CAPTURECHANGED, 0, 0);
}

CWnd* CHeadlessHost::GetActiveWindow() const
{
    return LiveWindow(m_active);
}

// Does nothing when the focus is already there. A null window clears the focus but leaves the
// active window as it is, since ActivateWindow ignores null.
void CHeadlessHost::ChangeFocus(CWnd* wnd)
{
    CWnd* old = GetFocus();
    if (old == wnd)
        return;
    // Activation comes first, so WM_ACTIVATE handlers run while the old focus is still recorded.
    ActivateWindow(TopLevelOf(wnd));
    m_focus = wnd ? wnd->GetRef() : CWndRef();
    if (old)
        AfxNotifyFocus(*old, false, wnd);
    // The handler for the lost focus may have moved the focus or destroyed the new window, so the
    // gain is announced only if the window still holds it.
    if (CWnd* now = LiveWindow(m_focus); now && now == wnd)
        AfxNotifyFocus(*now, true, old);
}

// Accepts any window and activates its top-level parent. The new window is recorded before either
// message is sent, and it hears of its activation only if the old window's handler left it active.
void CHeadlessHost::ActivateWindow(CWnd* wnd)
{
    wnd = TopLevelOf(wnd);
    CWnd* old = GetActiveWindow();
    if (!wnd || old == wnd)
        return;
    m_active = wnd->GetRef();
    if (old)
        old->SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(wnd));
    if (CWnd* now = LiveWindow(m_active); now == wnd)
        now->SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
}

// Drops focus, capture and activation held by this peer's window, without sending messages to it.
void CHeadlessHost::PeerGone(CHeadlessWindow& peer)
{
    CWnd* wnd = &peer.Wnd();
    for (CWndRef* ref : {&m_focus, &m_capture, &m_active})
        if (ref->Get() == wnd)
            *ref = CWndRef();
}

void CHeadlessHost::PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        Posted posted;
        // Holding a reference lets DispatchOne drop the message if the window is gone by then. A
        // null window marks a message for the thread itself.
        posted.target = wnd ? wnd->GetRef() : CWndRef();
        posted.toThread = wnd == nullptr;
        posted.message = message;
        posted.wParam = wParam;
        posted.lParam = lParam;
        m_queue.push_back(posted);
        // Counted under the same lock as the queue, so a post that lands just before WaitForWakeUp
        // starts to wait is not missed.
        ++m_nWakeUps;
    }
    m_wake.notify_all();
}

void CHeadlessHost::PostQuitMessage(int exitCode)
{
    // The quit request takes its place in the queue, so messages posted earlier are dispatched
    // first.
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

std::size_t CHeadlessHost::PendingMessages() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

// Takes one message off the queue and returns false only when the queue was empty. A message whose
// window has gone is dropped but still returns true, so PumpMessages counts it too.
bool CHeadlessHost::DispatchOne()
{
    Posted posted;
    {
        // The lock ends with this block, before the message is dispatched: a handler may call
        // PostMessage, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.empty())
            return false;
        posted = m_queue.front();
        m_queue.pop_front();
    }
    if (posted.toThread) {
        if (posted.message == WM_QUIT) {
            m_bQuit = true;
            m_nQuitCode = static_cast<int>(posted.wParam);
        }
        return true;
    }
    if (CWnd* wnd = LiveWindow(posted.target)) {
        MSG msg;
        msg.hwnd = wnd;
        msg.message = posted.message;
        msg.wParam = posted.wParam;
        msg.lParam = posted.lParam;
        AfxDispatchInput(&msg);
    }
    return true;
}

void CHeadlessHost::PaintAll(CWnd* wnd)
{
    if (!wnd || !wnd->HasWindow())
        return;
    const CWndRef ref = wnd->GetRef();
    if (auto* peer = dynamic_cast<CHeadlessWindow*>(wnd->GetPeer()))
        peer->PaintIfNeeded();
    // The paint handler may have destroyed the window, so it is looked up again before its
    // children are read.
    if (!LiveWindow(ref))
        return;
    // Children without WS_CHILD were listed in m_topLevel when created; painting them here as well
    // would visit them twice.
    for (CWnd* child : std::vector<CWnd*>(wnd->GetChildren()))
        if (child->GetStyle() & WS_CHILD)
            PaintAll(child);
}

void CHeadlessHost::PaintWindows()
{
    // Drops references to windows that are gone, then walks the local copy, because a paint
    // handler may create a window and so add to m_topLevel.
    std::vector<CWndRef> live;
    for (const CWndRef& ref : m_topLevel)
        if (ref.Get())
            live.push_back(ref);
    m_topLevel = live;
    for (const CWndRef& ref : live)
        PaintAll(LiveWindow(ref));
}

void CHeadlessHost::RunIdle()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Idle calls go on until the application wants no more or a message arrives; the limit of 100
    // stops an OnIdle that always asks for more.
    for (long count = 0; count < 100; ++count) {
        if (!app->OnIdle(count) || PendingMessages() > 0)
            break;
    }
}

int CHeadlessHost::PumpMessages()
{
    int dispatched = 0;
    // Each round empties the queue, paints and idles, and another follows only if that work posted
    // messages. The limit of 1000 ends a program that keeps posting from paint or idle. A quit
    // flag still set from before makes this return 0 at once.
    for (int round = 0; round < 1000 && !m_bQuit; ++round) {
        while (!m_bQuit && DispatchOne())
            ++dispatched;
        if (m_bQuit)
            break;
        PaintWindows();
        RunIdle();
        if (PendingMessages() == 0)
            break;
    }
    return dispatched;
}

// Fires due timers one at a time in order of due time, with the clock set to each one's moment.
// With a 40 ms timer set at 0, AdvanceTime(100) fires it at 40 and 80, leaves it due at 120 and
// ends with the clock at 100.
void CHeadlessHost::AdvanceTime(UINT milliseconds)
{
    const unsigned long long target = m_now + milliseconds;
    while (true) {
        // The search starts afresh after each firing, since a handler may set or kill timers.
        // Timers due at the same moment fire in the order they were set.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due > target)
                continue;
            if (next == m_timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == m_timers.end())
            break;
        m_now = next->second.due;
        // The next due time is stored before the message is sent, because the handler may kill
        // this timer and make the iterator invalid.
        next->second.due += next->second.elapse;
        const UINT_PTR id = next->first.second;
        CWnd* wnd = LiveWindow(next->second.target);
        if (!wnd) {
            m_timers.erase(next);
            continue;
        }
        wnd->SendMessage(WM_TIMER, id, 0);
    }
    m_now = target;
}

bool CHeadlessHost::HasTimer(const CWnd& wnd, UINT_PTR id) const
{
    return m_timers.count({&wnd, id}) != 0;
}

void CHeadlessHost::SetTimer(CWnd& wnd, UINT_PTR id, UINT elapse)
{
    Timer timer;
    timer.target = wnd.GetRef();
    // A period of 0 becomes 1; otherwise the due time would never move on and AdvanceTime would
    // loop forever.
    timer.elapse = elapse == 0 ? 1 : elapse;
    timer.due = m_now + timer.elapse;
    timer.order = ++m_nTimerOrder;
    // Setting the same window and id again replaces the timer and starts its period anew.
    m_timers[{&wnd, id}] = timer;
}

void CHeadlessHost::KillTimer(CWnd& wnd, UINT_PTR id)
{
    m_timers.erase({&wnd, id});
}

void CHeadlessHost::WakeUp()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        ++m_nWakeUps;
    }
    m_wake.notify_all();
}

// Waits until the wake-up count is above zero and then clears it, so several wake-ups count as
// one. Posts that were already dispatched also raise the count, so this can return with nothing to
// do; callers must loop and look again.
void CHeadlessHost::WaitForWakeUp()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (!m_wake.wait_for(lock, std::chrono::milliseconds(m_nWaitLimit), [this] { return m_nWakeUps > 0; }))
        throw std::runtime_error("the headless host waited for an event that never came");
    m_nWakeUps = 0;
}

// Dispatches one message at a time and tests the condition before each, so messages after the
// deciding one stay queued. Returns false on quit and leaves the flag set for an outer Run to see.
bool CHeadlessHost::PumpUntil(const std::function<bool()>& done)
{
    while (true) {
        if (done())
            return true;
        if (m_bQuit)
            return false;
        if (DispatchOne())
            continue;
        PaintWindows();
        if (CWinApp* app = AfxGetApp())
            app->OnIdle(0);
        if (done())
            return true;
        if (m_bQuit)
            return false;
        if (PendingMessages() == 0)
            WaitForWakeUp();
    }
}

int CHeadlessHost::Run()
{
    while (true) {
        PumpMessages();
        if (m_bQuit) {
            // Clearing the flag lets the same host be run again.
            m_bQuit = false;
            return m_nQuitCode;
        }
        WaitForWakeUp();
    }
}

// The first claim of a name and folder keeps its callback for the life of the host. A later claim
// of the same pair calls that callback and reports otherRunning; another folder counts as a
// separate instance.
CHost::InstanceClaim CHeadlessHost::ClaimInstance(const std::wstring& name, const std::wstring& folder,
                                                  std::function<void()> raise)
{
    if (m_bFailClaim) {
        m_bFailClaim = false;
        return InstanceClaim::failed;
    }
    const auto key = std::make_pair(name, folder);
    const auto it = m_claims.find(key);
    if (it != m_claims.end()) {
        if (it->second)
            it->second();
        return InstanceClaim::otherRunning;
    }
    m_claims.emplace(key, std::move(raise));
    return InstanceClaim::first;
}

bool CHeadlessHost::ShowHelp(const std::wstring& topic, CWnd*)
{
    m_helpTopics.push_back(topic);
    return true;
}

// Reads just the PNG header and fills a picture of that size with grey. Fails when the resource is
// absent, its header cannot be read, or a side is 0 or above 4096.
bool CHeadlessHost::LoadResourceBitmap(UINT id, CBitmap& bitmap)
{
    const auto image =
        CResourceRegistry::Program().CopyImage(ResourceType::Bitmap, CNameOrOrdinal(static_cast<std::uint16_t>(id)));
    const auto header = image ? CPngHeader::Read(*image) : std::nullopt;
    if (!header || header->width == 0 || header->height == 0 || header->width > 4096 || header->height > 4096)
        return false;
    return bitmap.CreateFromImage(
        CPixelImage(static_cast<int>(header->width), static_cast<int>(header->height), RGB(192, 192, 192)));
}

std::unique_ptr<CDrawingBackend> CHeadlessHost::CreateScreenBackend()
{
    return CRecordingBackend::CreateMemory();
}

void CHeadlessHost::ShowCursor(UINT, CWnd* wnd)
{
    m_cursorWindow = wnd ? wnd->GetRef() : CWndRef();
}
