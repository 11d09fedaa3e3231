#pragma once
// The wx host: the framework's windows, dialogs and controls as wx widgets,
// posted messages through wx's event queue, timers as wxTimers, the modal
// loops of wx, and message boxes and standard dialogs of wx. Made by the
// wx application (or a test) once wx is running; current until destroyed.

#include "platform/framework/CHost.h"
#include "platform/framework/CWnd.h"
#include "platform/wx/CWxCommandIds.h"
#include "platform/wx/CWxDialogUnits.h"
#include "platform/wx/CWxPrinting.h"
#include "platform/wx/CWxHelpViewer.h"
#include "platform/wx/CWxPrompts.h"
#include "platform/wx/CWxSingleInstance.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CWxFontCache;
class CWxWindowPeer;
class wxEvtHandler;
class wxTimer;
class wxWindow;

class CWxHost : public CHost {
public:
    CWxHost();
    ~CWxHost() override;

    CWxCommandIds& CommandIds() { return m_ids; }
    // The help window (tests look at it).
    CWxHelpViewer& Help() { return m_help; }
    // Runs a callback on the next modal dialog once it shows (tests).
    void OnNextModal(std::function<void(CDialog&)> callback);
    // Runs work for wnd after the current event, if wnd still exists then.
    void Defer(CWnd& wnd, std::function<void(CWnd&)> work);

    // Answers the message boxes and standard dialogs instead of the
    // toolkit (tests); null gives them back to the toolkit.
    void SetDialogs(CDialogServices* dialogs) { m_pDialogs = dialogs; }

    // --- CHost ---
    CDialogServices& Dialogs() override { return m_pDialogs ? *m_pDialogs : m_prompts; }
    CPrintServices& Printing() override { return m_printing; }
    bool IsKeyDown(UINT virtualKey) const override;
    bool IsKeyToggled(UINT virtualKey) const override;
    UINT TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd& owner) override;
    std::unique_ptr<CWndPeer> CreateWindowPeer(CWnd& wnd, const CWindowSpec& spec) override;
    std::unique_ptr<CWndPeer> CreateDialogPeer(CWnd& dialog, const CDialogSpec& spec, CWnd* parent) override;
    CRect MapDialogRect(const CWnd& dialog, const CRect& dialogUnits) const override;
    int RunModalLoop(CDialog& dialog) override;
    void EndModalLoop(CDialog& dialog, int result) override;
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
    bool LoadPicture(const std::wstring& path, CBitmap& bitmap) override;
    bool LoadResourceBitmap(UINT id, CBitmap& bitmap) override;
    bool DecodePicture(std::span<const std::uint8_t> bytes, CBitmap& bitmap) override;
    bool ShowHelp(const std::wstring& topic, CWnd* owner) override;
    InstanceClaim ClaimInstance(const std::wstring& name, const std::wstring& folder,
                                std::function<void()> raise) override;
    void SetWaitCursor(bool wait) override;
    void Beep() override;
    CSize GetScreenSize() const override;
    COLORREF GetSysColor(int index) const override;
    int GetSystemMetric(int index) const override;
    std::unique_ptr<CDrawingBackend> CreateScreenBackend() override;
    // The fonts and text measures shared by every memory and window context
    // while the host lives.
    std::shared_ptr<CWxFontCache> ScreenFonts();

    // --- What the wx peers use ---
    void Register(wxWindow* window, CWxWindowPeer& peer);
    void Unregister(wxWindow* window);
    // The framework window of a widget (or of the nearest parent that has one).
    CWnd* FindWnd(wxWindow* window) const;
    void Activated(CWnd& wnd, bool active);
    void CaptureLost(CWnd& wnd);
    // While a key or mouse event of a widget is handed to the program:
    // widgets destroyed meanwhile are deleted after the event.
    class CInputScope {
    public:
        explicit CInputScope(CWxHost& host) : m_host(host) { ++m_host.m_nInputDepth; }
        ~CInputScope() { --m_host.m_nInputDepth; }
        CInputScope(const CInputScope&) = delete;
        CInputScope& operator=(const CInputScope&) = delete;

    private:
        CWxHost& m_host;
    };
    bool IsDispatchingInput() const { return m_nInputDepth > 0; }
    // While a key event is handed to the program: the modifier keys it was
    // pressed with answer IsKeyDown, as the keyboard itself may have moved
    // on by then (Ctrl released before its Ctrl+Z is handled).
    class CKeyScope {
    public:
        CKeyScope(CWxHost& host, int modifiers) : m_host(host), m_nSaved(host.m_nKeyModifiers)
        {
            m_host.m_nKeyModifiers = modifiers;
        }
        ~CKeyScope() { m_host.m_nKeyModifiers = m_nSaved; }
        CKeyScope(const CKeyScope&) = delete;
        CKeyScope& operator=(const CKeyScope&) = delete;

    private:
        CWxHost& m_host;
        int m_nSaved;
    };

protected:
    void ShowCursor(UINT cursorId, CWnd* wnd) override;

private:
    // Brings the innermost modal dialog to the front once the current event
    // is over (the dialog keeps its owner's place in the stack: a window
    // manager that activates the owner after the dialog showed, as when the
    // owner was mapped last, would otherwise leave the dialog below it).
    void RaiseModal();
    // Activates the owner of a dialog that ended if no window is active a
    // moment later.
    void ReactivateOwnerLater(wxWindow* owner);
    void Deliver(const CWndRef& target, UINT message, WPARAM wParam, LPARAM lParam);
    // The peers of frames and their parts (FramePartKind); null for other
    // window classes.
    std::unique_ptr<CWndPeer> CreateFramePartPeer(CWnd& wnd, const CWindowSpec& spec);

    CWxPrompts m_prompts;
    CDialogServices* m_pDialogs = nullptr;
    CWxPrinting m_printing;
    CWxCommandIds m_ids;
    CWxHelpViewer m_help;
    CWxSingleInstance m_instance;
    CWxDialogUnits::CHeights m_heights;
    std::unique_ptr<wxEvtHandler> m_pEvents;
    std::shared_ptr<CWxFontCache> m_pScreenFonts;
    std::unordered_map<wxWindow*, CWxWindowPeer*> m_peers;
    std::map<std::pair<const CWnd*, UINT_PTR>, std::unique_ptr<wxTimer>> m_timers;
    std::function<void(CDialog&)> m_nextModal;
    // The modal dialogs running now, the innermost last.
    std::vector<CWndRef> m_modals;
    // The owner of the dialog that ended last, waiting to be activated again.
    static constexpr int kReactivateDelay = 300;
    std::unique_ptr<wxTimer> m_pReactivate;
    wxWeakRef<wxWindow> m_reactivated;
    CWndRef m_capture;
    CWndRef m_active;
    // The window whose loss of activation to a pop-up of its own was not
    // passed on.
    CWndRef m_inOwnPopup;
    bool m_bQuit = false;
    int m_nQuitCode = 0;
    int m_nWaitCursor = 0;
    int m_nInputDepth = 0;
    int m_nKeyModifiers = -1; // -1: no key event is being handed on
    int m_nPopupMenus = 0; // menus tracked now
};
