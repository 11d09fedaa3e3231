/*
 * Turns window and dialog specs into hidden wx widgets with their peers, and keeps the capture,
 * activation, timer, modal and quit state that these share. CreateWindowPeer tries the frame parts
 * first, then the controls, then a plain canvas. Posted messages and deferred work are queued on
 * one event handler, so they run in a later turn of the event loop, and they look their window up
 * again through a CWndRef before using it. RunModalLoop keeps a stack of the running dialogs,
 * which Activated consults to keep the innermost in front. A quit request ends both Run and
 * PumpUntil, but only Run clears it.
 */
#include "platform/wx/CWxHost.h"

#include "platform/framework/CDialog.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlKind.h"
#include "platform/framework/FramePartKind.h"
#include "platform/wx/CWxAuiChildFrame.h"
#include "platform/wx/CWxButtonPeer.h"
#include "platform/wx/CWxCanvasPeer.h"
#include "platform/wx/CWxDialogPeer.h"
#include "platform/wx/CWxEditPeer.h"
#include "platform/wx/CWxFramePeer.h"
#include "platform/wx/CWxKeys.h"
#include "platform/wx/CWxMDIChildPeer.h"
#include "platform/wx/CWxMDIClientPeer.h"
#include "platform/wx/CWxMenuBuilder.h"
#include "platform/wx/CWxOwnPopups.h"
#include "platform/wx/CWxSplitterPeer.h"
#include "platform/wx/CWxStatusBarPeer.h"
#include "platform/wx/CWxToolBarPeer.h"
#include "platform/wx/CWxListPeer.h"
#include "platform/wx/CWxOwnerListPeer.h"
#include "platform/wx/CWxOwnerTabPeer.h"
#include "platform/wx/CWxRangePeer.h"
#include "platform/wx/CWxStaticPeer.h"
#include "platform/wx/CWxTabPeer.h"
#include "platform/wx/CWxTreePeer.h"
#include "platform/wx/WxPictureFile.h"
#include "platform/wx/WxImageConvert.h"
#include "platform/wx/WxResourceImage.h"
#include "platform/framework/CBitmap.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace {

// A timer that sends WM_TIMER to its window.
class CWindowTimer : public wxTimer {
public:
    CWindowTimer(CWndRef target, UINT_PTR id) : m_target(std::move(target)), m_id(id) {}
    void Notify() override
    {
        // The window is looked up at each tick, so one that has gone, or has lost its widget, gets
        // no message.
        if (CWnd* wnd = m_target.Get(); wnd && wnd->HasWindow())
            wnd->SendMessage(WM_TIMER, m_id);
    }

private:
    CWndRef m_target;
    UINT_PTR m_id;
};

long ChildBorder(const CWindowSpec& spec)
{
    // The sunken edge wins when a window asks for both borders, as a widget takes one border
    // style.
    if (spec.exStyle & WS_EX_CLIENTEDGE)
        return wxBORDER_SUNKEN;
    if (spec.style & WS_BORDER)
        return wxBORDER_SIMPLE;
    return wxBORDER_NONE;
}

// GTK gives a window scroll bars only when it is made with them: a window
// that asks for them, or one of a class the program registered (whose
// windows may show them at any time, as the program's grids do).
long ScrollBars(const CWindowSpec& spec)
{
    if ((spec.style & (WS_HSCROLL | WS_VSCROLL)) || FindWindowClass(spec.className))
        return wxHSCROLL | wxVSCROLL;
    return 0;
}

} // namespace

CWxHost::CWxHost() : m_pEvents(std::make_unique<wxEvtHandler>())
{
    // WakeUp's event carries no work: its arrival alone ends the sleep in PumpUntil, so the
    // handler is empty.
    m_pEvents->Bind(wxEVT_THREAD, [](wxThreadEvent&) {});
}

CWxHost::~CWxHost()
{
    m_timers.clear();
    // wx counts busy cursors for the whole application, so those begun here and not yet ended
    // would keep the wait cursor showing after the host is gone.
    while (m_nWaitCursor > 0) {
        wxEndBusyCursor();
        --m_nWaitCursor;
    }
}

void CWxHost::OnNextModal(std::function<void(CDialog&)> callback)
{
    m_nextModal = std::move(callback);
}

void CWxHost::Defer(CWnd& wnd, std::function<void(CWnd&)> work)
{
    // The lambda holds a reference, not the window's address, because the window may be destroyed
    // before the event loop gets here. HasWindow also rules out an object that has outlived its
    // widget.
    m_pEvents->CallAfter([ref = wnd.GetRef(), work = std::move(work)] {
        if (CWnd* target = ref.Get(); target && target->HasWindow())
            work(*target);
    });
}

// Frames, the client and child frames return from inside the switch. Tool bars, status bars and
// splitters leave it with a window and a peer and share the hiding and placing at the end.
std::unique_ptr<CWndPeer> CWxHost::CreateFramePartPeer(CWnd& wnd, const CWindowSpec& spec)
{
    wxWindow* parent = CWxWindowPeer::WindowOf(spec.parent);
    const int id = m_ids.ToWx(spec.id);
    std::unique_ptr<CWndPeer> peer;
    wxWindow* window = nullptr;
    switch (FramePartKindOf(spec.className)) {
    case FramePartKind::None:
        return nullptr;
    case FramePartKind::Frame:
    case FramePartKind::MDIFrame: {
        wxFrame* frame = CWxFramePeer::Make(spec, FramePartKindOf(spec.className) == FramePartKind::MDIFrame);
        frame->Hide();
        return std::make_unique<CWxFramePeer>(*this, wnd, frame);
    }
    // No widget is made here: the multiple-document frame already has its client window, and the
    // peer wraps that one. The parent must therefore be that frame itself.
    case FramePartKind::MDIClient: {
        auto* frame = dynamic_cast<wxAuiMDIParentFrame*>(parent);
        if (!frame || !frame->GetClientWindow())
            return nullptr;
        return std::make_unique<CWxMDIClientPeer>(*this, wnd, frame->GetClientWindow());
    }
    // The search goes up to the top-level window, so the parent given may be the frame or a window
    // inside it, such as its client.
    case FramePartKind::MDIChild: {
        // The child frame's widget hangs under the frame, not its client.
        auto* frame = parent ? dynamic_cast<wxAuiMDIParentFrame*>(wxGetTopLevelParent(parent)) : nullptr;
        if (!frame)
            return nullptr;
        window = new CWxAuiChildFrame(frame, id, wxString(spec.text));
        peer = std::make_unique<CWxMDIChildPeer>(*this, wnd, window);
        return peer;
    }
    case FramePartKind::ToolBar:
        if (!parent)
            return nullptr;
        window = CWxToolBarPeer::Make(parent, id);
        peer = std::make_unique<CWxToolBarPeer>(*this, wnd, window);
        break;
    case FramePartKind::StatusBar:
        if (!parent)
            return nullptr;
        window = CWxStatusBarPeer::Make(parent, id);
        peer = std::make_unique<CWxStatusBarPeer>(*this, wnd, window);
        break;
    case FramePartKind::Splitter:
        if (!parent)
            return nullptr;
        window = CWxSplitterPeer::Make(parent, id);
        peer = std::make_unique<CWxSplitterPeer>(*this, wnd, window);
        break;
    }
    if (!window)
        return nullptr;
    window->Hide();
    // An empty rectangle leaves the part at the size its widget was made with.
    if (!spec.rect.IsRectEmpty())
        peer->SetRect(spec.rect);
    return peer;
}

bool CWxHost::IsKeyDown(UINT virtualKey) const
{
    // While a key event is handed on, its own modifiers answer instead of the keyboard. With
    // Ctrl+Z the value is wxMOD_CONTROL: VK_CONTROL is down even if already released, and VK_SHIFT
    // is up even if just pressed. A value of 0 also counts, as a key pressed without modifiers;
    // only -1 asks the keyboard.
    if (m_nKeyModifiers >= 0) {
        switch (virtualKey) {
        case VK_CONTROL:
            return (m_nKeyModifiers & wxMOD_CONTROL) != 0;
        case VK_SHIFT:
            return (m_nKeyModifiers & wxMOD_SHIFT) != 0;
        case VK_MENU:
            return (m_nKeyModifiers & wxMOD_ALT) != 0;
        default:
            return false;
        }
    }
    switch (virtualKey) {
    case VK_CONTROL:
        return wxGetKeyState(WXK_CONTROL);
    case VK_SHIFT:
        return wxGetKeyState(WXK_SHIFT);
    case VK_MENU:
        return wxGetKeyState(WXK_ALT);
    default:
        return false;
    }
}

bool CWxHost::IsKeyToggled(UINT virtualKey) const
{
    // For the lock keys wxGetKeyState tells whether the lock is on, not whether the key is held.
    // Other keys count as not toggled.
    switch (virtualKey) {
    case VK_CAPITAL:
        return wxGetKeyState(WXK_CAPITAL);
    case VK_NUMLOCK:
        return wxGetKeyState(WXK_NUMLOCK);
    case VK_SCROLL:
        return wxGetKeyState(WXK_SCROLL);
    default:
        return false;
    }
}

UINT CWxHost::TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd& owner)
{
    wxWindow* window = CWxWindowPeer::WindowOf(&owner);
    if (!window)
        return 0;
    CWxMenuBuilder builder(m_ids);
    std::unique_ptr<wxMenu> popup(builder.BuildPopup(menu));
    // While this count is above zero, Activated takes a window's loss of activation as the menu's
    // doing and does not pass it on, so it must cover the whole time the menu is open.
    ++m_nPopupMenus;
    const int chosen =
        window->GetPopupMenuSelectionFromUser(*popup, window->ScreenToClient(wxPoint(screenPoint.x, screenPoint.y)));
    --m_nPopupMenus;
    // The chosen command is returned to the caller and not sent to the owner here. 0 means that
    // nothing was chosen, or that the owner has no widget to show the menu on.
    return chosen == wxID_NONE ? 0 : m_ids.ToProgram(chosen);
}

std::unique_ptr<CWndPeer> CWxHost::CreateWindowPeer(CWnd& wnd, const CWindowSpec& spec)
{
    if (std::unique_ptr<CWndPeer> part = CreateFramePartPeer(wnd, spec))
        return part;
    // A frame part that could not be made, such as a tool bar without a parent, fails here;
    // otherwise it would fall through and become a plain canvas.
    if (FramePartKindOf(spec.className) != FramePartKind::None)
        return nullptr;
    wxWindow* parent = CWxWindowPeer::WindowOf(spec.parent);
    // WS_CHILD without a parent widget does not make a child. Such a window, like one without
    // WS_CHILD, becomes a top-level canvas whatever control its class names.
    const bool child = (spec.style & WS_CHILD) && parent;
    const ControlKind kind = child ? ControlKindOf(spec.className) : ControlKind::Custom;
    const int id = m_ids.ToWx(spec.id);
    wxWindow* window = nullptr;
    std::unique_ptr<CWndPeer> peer;
    switch (kind) {
    case ControlKind::Button:
        window = CWxButtonPeer::Make(parent, id, spec.text, spec.style);
        peer = std::make_unique<CWxButtonPeer>(*this, wnd, window);
        break;
    case ControlKind::Edit:
        window = CWxEditPeer::Make(parent, id, spec.text, spec.style);
        peer = std::make_unique<CWxEditPeer>(*this, wnd, window);
        break;
    case ControlKind::Static:
        window = CWxStaticPeer::Make(parent, id, spec.text, spec.style, spec.exStyle);
        peer = std::make_unique<CWxStaticPeer>(*this, wnd, window, spec.style, spec.text);
        break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
        if (CWxOwnerListPeer::IsOwnerDrawn(kind == ControlKind::ComboBox, spec.style)) {
            // The program draws the items (WM_DRAWITEM).
            window = CWxOwnerListPeer::Make(parent, id, kind == ControlKind::ComboBox, spec.style);
            peer = std::make_unique<CWxOwnerListPeer>(*this, wnd, window, kind == ControlKind::ComboBox, spec.style);
            break;
        }
        window = CWxListPeer::Make(parent, id, kind == ControlKind::ComboBox, spec.style);
        peer = std::make_unique<CWxListPeer>(*this, wnd, window);
        // The list's Make takes no text, so a combo box gets its text through the peer. Text given
        // for a list box is not used.
        if (kind == ControlKind::ComboBox && !spec.text.empty())
            peer->SetText(spec.text);
        break;
    case ControlKind::ScrollBar:
    case ControlKind::Spin:
    case ControlKind::Progress: {
        const auto range = kind == ControlKind::ScrollBar ? CWxRangePeer::Kind::ScrollBar
                           : kind == ControlKind::Spin    ? CWxRangePeer::Kind::Spin
                                                          : CWxRangePeer::Kind::Progress;
        window = CWxRangePeer::Make(parent, id, range, spec.style);
        peer = std::make_unique<CWxRangePeer>(*this, wnd, window, range);
        break;
    }
    case ControlKind::Tab:
        if (spec.style & TCS_OWNERDRAWFIXED) {
            // The program draws the tabs (WM_DRAWITEM).
            window = CWxOwnerTabPeer::Make(parent, id);
            peer = std::make_unique<CWxOwnerTabPeer>(*this, wnd, window);
            break;
        }
        window = CWxTabPeer::Make(parent, id, spec.style);
        peer = std::make_unique<CWxTabPeer>(*this, wnd, window);
        break;
    case ControlKind::Tree:
        window = CWxTreePeer::Make(parent, id, spec.style);
        peer = std::make_unique<CWxTreePeer>(*this, wnd, window);
        break;
    case ControlKind::Custom:
        if (child) {
            // wxWANTS_CHARS lets the program have keys such as Tab, Enter and the arrows, which wx
            // would otherwise use for moving between controls. wxFULL_REPAINT_ON_RESIZE redraws
            // the whole window on a size change, not just the part uncovered.
            window = new wxWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                                  ChildBorder(spec) | ScrollBars(spec) | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
        } else {
            // With an owner the window floats above the owner's top-level window. One without
            // caption, border or thick frame, as a pop-up is, gets no task bar entry.
            wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
            window = new wxFrame(owner, id, wxString(spec.text), wxDefaultPosition, wxDefaultSize,
                                 CWxDialogPeer::TopLevelStyle(spec.style, spec.exStyle) |
                                     (owner ? wxFRAME_FLOAT_ON_PARENT : 0) |
                                     (spec.style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME) ? 0 : wxFRAME_NO_TASKBAR));
        }
        peer = std::make_unique<CWxCanvasPeer>(*this, wnd, window, !child);
        break;
    }
    if (!window)
        return nullptr;
    // The widget starts hidden, whether or not the style asks for a visible window, so it is
    // disabled and placed before it can be seen.
    window->Hide();
    if (spec.style & WS_DISABLED)
        window->Disable();
    // Unlike for the frame parts, the rectangle is passed on even when it is empty.
    peer->SetRect(spec.rect);
    return peer;
}

std::unique_ptr<CWndPeer> CWxHost::CreateDialogPeer(CWnd& dialog, const CDialogSpec& spec, CWnd* parent)
{
    wxWindow* owner = CWxWindowPeer::WindowOf(parent);
    // A child dialog has to live inside a parent widget, while a top-level one may do without an
    // owner.
    if ((spec.style & WS_CHILD) && !owner)
        return nullptr;
    wxWindow* window = CWxDialogPeer::Make(owner, spec);
    window->Hide();
    return std::make_unique<CWxDialogPeer>(*this, dialog, window, spec, m_heights, owner);
}

CRect CWxHost::MapDialogRect(const CWnd& dialog, const CRect& dialogUnits) const
{
    // A window whose peer is not a dialog peer has no dialog units to convert by, so the rectangle
    // comes back unchanged.
    if (auto* peer = dynamic_cast<CWxDialogPeer*>(dialog.GetPeer()))
        return peer->MapDialogRect(dialogUnits);
    return dialogUnits;
}

// Runs the dialog in wx's own modal loop and returns its result, or -1 when it has no wxDialog to
// run, as for a child dialog or one without a peer.
int CWxHost::RunModalLoop(CDialog& dialog)
{
    auto* peer = dynamic_cast<CWxDialogPeer*>(dialog.GetPeer());
    wxDialog* window = peer ? peer->GetDialog() : nullptr;
    if (!window)
        return -1;
    if (m_nextModal) {
        // Taken out before it is used, so a further dialog opened by the callback does not get it
        // too. Deferring makes it run inside ShowModal's loop.
        auto callback = std::move(m_nextModal);
        m_nextModal = nullptr;
        Defer(dialog, [callback](CWnd& wnd) {
            if (auto* shown = dynamic_cast<CDialog*>(&wnd))
                callback(*shown);
        });
    }
    peer->PlaceFirstTime();
    // The dialog must be on the stack before RaiseModal, which raises the last entry. That call is
    // only queued here and takes effect once ShowModal is handling events.
    m_modals.push_back(dialog.GetRef());
    RaiseModal();
    // The owner may go while the dialog runs.
    const wxWeakRef<wxWindow> owner = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
    const int result = window->ShowModal();
    // Dialogs opened while this one ran have returned and removed their entries by now, so the
    // last entry is this dialog's.
    m_modals.pop_back();
    ReactivateOwnerLater(owner.get());
    // A dialog that recorded its own end gives its own result; otherwise the code ShowModal
    // returned counts.
    return dialog.IsEnded() ? dialog.GetResult() : result;
}

void CWxHost::ReactivateOwnerLater(wxWindow* owner)
{
    // The owner is active again once its dialog is gone. A window manager
    // that sees a dialog and the one it opened close in quick turn may leave
    // no window active, and the keys would go nowhere; a window the program
    // showed meanwhile keeps the activation it took.
    if (!owner)
        return;
    // One timer serves all dialogs, and the latest owner replaces the one waiting. If an inner
    // dialog closes at 0 ms and the outer one at 100 ms, the timer starts again and fires at 400
    // ms, for the outer dialog's owner only. The reference is weak, so an owner destroyed
    // meanwhile is skipped.
    m_reactivated = owner;
    if (!m_pReactivate) {
        m_pReactivate = std::make_unique<wxTimer>();
        m_pReactivate->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxWindow* window = m_reactivated.get();
            m_reactivated = nullptr;
            if (window && m_modals.empty() && !wxGetActiveWindow() && window->IsShown() &&
                !window->IsBeingDeleted())
                window->Raise();
        });
    }
    m_pReactivate->StartOnce(kReactivateDelay);
}

void CWxHost::RaiseModal()
{
    if (m_modals.empty())
        return;
    // Queued rather than done at once, so that it follows the activation now being handled. The
    // reference is compared again then, as dialogs may have opened or closed in between.
    m_pEvents->CallAfter([this, target = m_modals.back()] {
        // Only while that dialog is still the innermost one running.
        if (m_modals.empty() || m_modals.back().Get() != target.Get())
            return;
        auto* dialog = dynamic_cast<wxDialog*>(CWxWindowPeer::WindowOf(target.Get()));
        if (dialog && dialog->IsModal() && dialog->IsShown())
            dialog->Raise(); // on GTK: presented, so also given the focus
    });
}

void CWxHost::EndModalLoop(CDialog& dialog, int result)
{
    auto* peer = dynamic_cast<CWxDialogPeer*>(dialog.GetPeer());
    // wx complains about EndModal on a dialog that is not running modally, so such a call does
    // nothing. Otherwise ShowModal returns in RunModalLoop.
    if (wxDialog* window = peer ? peer->GetDialog() : nullptr; window && window->IsModal())
        window->EndModal(result);
}

void CWxHost::Register(wxWindow* window, CWxWindowPeer& peer)
{
    // The map owns neither side. A peer has to unregister before it goes, or FindWnd would reach a
    // deleted peer through the widget's address.
    m_peers[window] = &peer;
}

void CWxHost::Unregister(wxWindow* window)
{
    m_peers.erase(window);
}

CWnd* CWxHost::FindWnd(wxWindow* window) const
{
    // Going up the parents lets a widget without a peer, such as an inner part of a control, count
    // as the program window that holds it.
    for (wxWindow* w = window; w; w = w->GetParent()) {
        if (auto it = m_peers.find(w); it != m_peers.end())
            return &it->second->Wnd();
    }
    return nullptr;
}

CWnd* CWxHost::GetFocus() const
{
    return FindWnd(wxWindow::FindFocus());
}

CWnd* CWxHost::GetCapture() const
{
    CWnd* wnd = m_capture.Get();
    return wnd && wnd->HasWindow() ? wnd : nullptr;
}

void CWxHost::SetCapture(CWnd& wnd)
{
    if (GetCapture() == &wnd)
        return;
    // The old holder lets go, and hears of it, before the new one captures. wx stacks captures and
    // would otherwise give the mouse back to the old window on release.
    ReleaseCapture();
    if (wxWindow* window = CWxWindowPeer::WindowOf(&wnd)) {
        window->CaptureMouse();
        m_capture = wnd.GetRef();
    }
}

void CWxHost::ReleaseCapture()
{
    CWnd* old = GetCapture();
    // Cleared before anything is released or sent, so a handler of WM_CAPTURECHANGED that asks for
    // the capture finds none, and one that releases it again causes no second message.
    m_capture = CWndRef();
    if (!old)
        return;
    // wx allows ReleaseMouse only on the window that has the capture, and the toolkit may have
    // taken it away already.
    if (wxWindow* window = CWxWindowPeer::WindowOf(old); window && window->HasCapture())
        window->ReleaseMouse();
    old->SendMessage(WM_CAPTURECHANGED, 0, 0);
}

void CWxHost::CaptureLost(CWnd& wnd)
{
    // The toolkit has already ended the capture here, so only the record is cleared and
    // ReleaseMouse is not called.
    if (m_capture.Get() == &wnd)
        m_capture = CWndRef();
    wnd.SendMessage(WM_CAPTURECHANGED, 0, 0);
}

CWnd* CWxHost::GetActiveWindow() const
{
    CWnd* wnd = m_active.Get();
    return wnd && wnd->HasWindow() ? wnd : nullptr;
}

void CWxHost::Activated(CWnd& wnd, bool active)
{
    // A pop-up of the window itself (its drop-down list, a menu tracked for
    // it) takes the keyboard while it is open: the window is not left, and
    // it is not activated again when the pop-up closes.
    if (!active) {
        const wxWindow* window = CWxWindowPeer::WindowOf(&wnd);
        if (m_nPopupMenus > 0 || (window && CWxOwnPopups::IsListOpen(*window))) {
            // m_active stays as it is, so the program still sees this window as active while its
            // list or menu is open. The note lets the activation that follows the closing be
            // dropped too.
            m_inOwnPopup = wnd.GetRef();
            return;
        }
    } else if (m_inOwnPopup.Get() == &wnd) {
        m_inOwnPopup = CWndRef();
        return;
    }
    // Any other change ends the note. As m_active was left alone during the pop-up, the previous
    // window can still be the one that opened it.
    m_inOwnPopup = CWndRef();
    CWnd* previous = GetActiveWindow();
    // A window below a modal dialog that becomes active hands the front
    // back to the dialog.
    if (active && !m_modals.empty() && m_modals.back().Get() != &wnd)
        RaiseModal();
    // A loss clears the record only if it comes from the window recorded. If B's gain is reported
    // before A's loss, m_active is already B and A's late loss leaves it so.
    if (active)
        m_active = wnd.GetRef();
    else if (previous == &wnd)
        m_active = CWndRef();
    // Sent after m_active is updated, so a handler asking for the active window gets the new
    // state. The other window is passed on only for a gain; a loss carries null.
    wnd.SendMessage(WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, 0),
                    reinterpret_cast<LPARAM>(active ? previous : nullptr));
}

void CWxHost::Deliver(const CWndRef& target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message whose window has gone since it was posted is dropped. The rest go through
    // AfxDispatchInput as an MSG, not straight to SendMessage.
    CWnd* wnd = target.Get();
    if (!wnd || !wnd->HasWindow())
        return;
    MSG msg;
    msg.hwnd = wnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    AfxDispatchInput(&msg);
}

void CWxHost::PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a window only WM_QUIT means something here; its wParam is the exit code. Other
    // messages are dropped.
    if (!wnd) {
        if (message == WM_QUIT)
            PostQuitMessage(static_cast<int>(wParam));
        return;
    }
    // The parameters are carried as plain values, so anything lParam points at must still exist
    // when the message is delivered.
    m_pEvents->CallAfter(
        [this, target = wnd->GetRef(), message, wParam, lParam] { Deliver(target, message, wParam, lParam); });
}

void CWxHost::PostQuitMessage(int exitCode)
{
    // The flag is set before the loops are disturbed. ExitMainLoop ends wx's main loop, and WakeUp
    // rouses a PumpUntil asleep in Dispatch so that it sees the flag.
    m_bQuit = true;
    m_nQuitCode = exitCode;
    if (wxTheApp && wxTheApp->IsMainLoopRunning())
        wxTheApp->ExitMainLoop();
    WakeUp();
}

void CWxHost::SetTimer(CWnd& wnd, UINT_PTR id, UINT elapse)
{
    auto timer = std::make_unique<CWindowTimer>(wnd.GetRef(), id);
    // An interval of 0 becomes 1 ms. The timer repeats until it is removed or replaced.
    timer->Start(static_cast<int>(elapse == 0 ? 1 : elapse));
    // Setting a timer with the same window and id destroys the old one, which stops it, so a pair
    // never has two timers.
    m_timers[{&wnd, id}] = std::move(timer);
}

void CWxHost::KillTimer(CWnd& wnd, UINT_PTR id)
{
    m_timers.erase({&wnd, id});
}

int CWxHost::Run()
{
    // A quit requested before Run skips the main loop and returns its code at once. The flag is
    // cleared afterwards so that Run can be used again.
    if (!m_bQuit && wxTheApp)
        wxTheApp->MainLoop();
    m_bQuit = false;
    return m_nQuitCode;
}

bool CWxHost::PumpUntil(const std::function<bool()>& done)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> own;
    std::unique_ptr<wxEventLoopActivator> activator;
    // Outside a running loop a temporary one is made and activated. The activator is declared
    // after the loop, so it is destroyed first and restores the earlier state while the loop still
    // exists.
    if (!loop) {
        own = std::make_unique<wxEventLoop>();
        activator = std::make_unique<wxEventLoopActivator>(own.get());
        loop = own.get();
    }
    while (true) {
        // Asked before any event is handled and ahead of the quit flag: a condition already met
        // returns true even when the program is quitting. The flag is left set on the way out, so
        // an enclosing loop or Run ends too.
        if (done())
            return true;
        if (m_bQuit)
            return false;
        // The system's events and the program's own queue take turns: a
        // system that always has an event waiting (timers due while the wait
        // is busy) must not hold back what the program posted.
        bool worked = false;
        if (loop->Pending()) {
            loop->Dispatch();
            worked = true;
        }
        if (wxTheApp && wxTheApp->HasPendingEvents()) {
            wxTheApp->ProcessPendingEvents();
            worked = true;
        }
        if (worked)
            continue;
        // Reached only in a turn that found no work. Idle handlers may meet the condition, ask to
        // quit or post something, so all of these are checked again before the loop goes to sleep.
        if (wxTheApp)
            wxTheApp->ProcessIdle();
        if (done())
            return true;
        if (m_bQuit)
            return false;
        if (!loop->Pending() && !(wxTheApp && wxTheApp->HasPendingEvents()))
            loop->Dispatch(); // sleeps until the next event (WakeUp is one)
    }
}

void CWxHost::WakeUp()
{
    // QueueEvent takes over the event and may be called from another thread.
    m_pEvents->QueueEvent(new wxThreadEvent(wxEVT_THREAD));
}

bool CWxHost::LoadPicture(const std::wstring& path, CBitmap& bitmap)
{
    return qlm::LoadPictureFile(path, bitmap);
}

bool CWxHost::LoadResourceBitmap(UINT id, CBitmap& bitmap)
{
    const wxImage image = qlm::LoadResourceImage(ResourceType::Bitmap, id);
    // On failure the bitmap is left as it was.
    if (!image.IsOk())
        return false;
    CPixelImage pixels = qlm::FromWxImage(image);
    pixels.DropAlpha();
    return bitmap.CreateFromImage(pixels);
}

bool CWxHost::DecodePicture(std::span<const std::uint8_t> bytes, CBitmap& bitmap)
{
    // Reads PNG data only. Empty or unreadable data returns false and leaves the bitmap untouched.
    if (bytes.empty())
        return false;
    // wx decodes only formats that have a handler, so the PNG one is added on first use; wxImage
    // owns it from then on.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The stream reads the caller's bytes in place, without a copy; decoding is over before this
    // method returns.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    const wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk())
        return false;
    CPixelImage pixels = qlm::FromWxImage(image);
    pixels.DropAlpha();
    return bitmap.CreateFromImage(pixels);
}

bool CWxHost::ShowHelp(const std::wstring& topic, CWnd*)
{
    // The window that asks for help plays no part in how it is shown.
    return m_help.Show(topic);
}

CHost::InstanceClaim CWxHost::ClaimInstance(const std::wstring& name, const std::wstring& folder,
                                            std::function<void()> raise)
{
    return m_instance.Claim(name, folder, std::move(raise));
}

void CWxHost::SetWaitCursor(bool wait)
{
    // Calls nest: two with true need two with false before the cursor changes back. A false
    // without a matching true is ignored, and the count tells the destructor how many are still
    // open.
    if (wait) {
        wxBeginBusyCursor();
        ++m_nWaitCursor;
    } else if (m_nWaitCursor > 0) {
        wxEndBusyCursor();
        --m_nWaitCursor;
    }
}

void CWxHost::Beep()
{
    wxBell();
}

CSize CWxHost::GetScreenSize() const
{
    const wxSize size = wxGetDisplaySize();
    return CSize(size.x, size.y);
}
