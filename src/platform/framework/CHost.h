#pragma once
// The platform under the framework: the wx host shows real windows, the
// headless host keeps everything in memory for tests. Exactly one host is
// current while the program (or a test) runs; it registers itself on
// construction and leaves on destruction (CHostCore, the windowless part).
//
// The framework classes call the host; the program never does.

#include "platform/core/CHostCore.h"
#include "platform/framework/CPrintServices.h"
#include "platform/framework/WindowClass.h"
#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

class CBitmap;
class CDialog;
class CDialogServices;
class CDrawingBackend;
class CMenu;
class CWnd;
class CWndPeer;
struct CDialogSpec;
struct CWindowSpec;

class CHost : public CHostCore {
public:
    CHost();
    ~CHost() override;

    // The current host; null before one is made.
    static CHost* Current();

    // Measured on the screen with the stock system font.
    CSize SystemFontMetrics() override;

    // Printing; by default a host cannot print.
    virtual CPrintServices& Printing() { return m_noPrinting; }

    // Windows. A control class name gives a control peer, any other a window
    // the program paints (see ControlKind).
    virtual std::unique_ptr<CWndPeer> CreateWindowPeer(CWnd& wnd, const CWindowSpec& spec) = 0;
    // The own window of a window made from a dialog template (a dialog, a
    // property page, a form view); the controls follow through
    // CreateWindowPeer with rectangles from MapDialogRect.
    virtual std::unique_ptr<CWndPeer> CreateDialogPeer(CWnd& dialog, const CDialogSpec& spec, CWnd* parent) = 0;
    // Dialog units of a window made by CreateDialogPeer into pixels.
    virtual CRect MapDialogRect(const CWnd& dialog, const CRect& dialogUnits) const = 0;
    // Runs the modal loop of a created dialog until EndModalLoop; returns
    // the dialog's result.
    virtual int RunModalLoop(CDialog& dialog) = 0;
    virtual void EndModalLoop(CDialog& dialog, int result) = 0;

    // Focus, capture and activation.
    virtual CWnd* GetFocus() const = 0;
    virtual CWnd* GetCapture() const = 0;
    virtual void SetCapture(CWnd& wnd) = 0;
    virtual void ReleaseCapture() = 0;
    virtual CWnd* GetActiveWindow() const = 0;

    // Messages and timers. PostMessage to a null window posts to the
    // thread; a message whose window is gone by then is dropped.
    virtual void PostMessage(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void PostQuitMessage(int exitCode) = 0;
    virtual void SetTimer(CWnd& wnd, UINT_PTR id, UINT elapse) = 0;
    virtual void KillTimer(CWnd& wnd, UINT_PTR id) = 0;

    // The main message loop: runs until a quit message; returns its code.
    virtual int Run() = 0;
    // Processes messages (with the application's pre-translation and idle
    // time) until done() holds, waiting for events in between. Returns false
    // when a quit request arrived instead; the request stays pending for the
    // main loop. done() is asked on the user-interface thread after every
    // event and after WakeUp.
    virtual bool PumpUntil(const std::function<bool()>& done) = 0;
    // Thread-safe: makes a waiting PumpUntil look at its condition again.
    virtual void WakeUp() = 0;

    // Shows a pop-up menu at a screen point until the user chooses an item
    // or dismisses it; returns the chosen command, 0 for none.
    virtual UINT TrackPopupMenu(CMenu& menu, CPoint screenPoint, CWnd& owner)
    {
        (void)menu;
        (void)screenPoint;
        (void)owner;
        return 0;
    }

    // Reads a picture file (BMP, and JPEG where the host can decode it) into
    // a bitmap; false, with the bitmap unchanged, when it cannot be read. By
    // default BMP files only.
    virtual bool LoadPicture(const std::wstring& path, CBitmap& bitmap);
    // Reads a bitmap resource of the program (a PNG image); false, with the
    // bitmap unchanged, when there is none or the host cannot decode it (by
    // default it cannot).
    virtual bool LoadResourceBitmap(UINT id, CBitmap& bitmap)
    {
        (void)id;
        (void)bitmap;
        return false;
    }
    // Reads the bytes of a picture (a PNG image) into a bitmap; false, with
    // the bitmap unchanged, when the host cannot decode them (by default it
    // cannot).
    virtual bool DecodePicture(std::span<const std::uint8_t> bytes, CBitmap& bitmap)
    {
        (void)bytes;
        (void)bitmap;
        return false;
    }

    // Shows a page of a help book: the book's path, then "::/" and the page
    // (with an optional "#anchor"), or the path alone for the book's start
    // page. False when the host has no help viewer or cannot read the book.
    virtual bool ShowHelp(const std::wstring& topic, CWnd* owner)
    {
        (void)topic;
        (void)owner;
        return false;
    }

    // One running copy of a program per user: the first copy that claims
    // `name` in `folder` keeps the claim until its host goes; a later claim
    // asks that copy to come to the front (it calls the first claim's raise
    // callback) and answers otherRunning. failed: the claim could not be set
    // up at all.
    enum class InstanceClaim { first, otherRunning, failed };
    virtual InstanceClaim ClaimInstance(const std::wstring& name, const std::wstring& folder,
                                        std::function<void()> raise) = 0;

    // The wait cursor over the whole application (nested begin/end pairs).
    virtual void SetWaitCursor(bool wait) = 0;
    virtual CSize GetScreenSize() const = 0;
    // Whether a key is held down now (VK_CONTROL, VK_SHIFT, VK_MENU, ...),
    // and whether a toggle key (Caps Lock, Num Lock, Scroll Lock) is on.
    virtual bool IsKeyDown(UINT virtualKey) const
    {
        (void)virtualKey;
        return false;
    }
    virtual bool IsKeyToggled(UINT virtualKey) const
    {
        (void)virtualKey;
        return false;
    }

    // The system's colours and metrics (SystemSettings.h); by default the
    // classic values.
    virtual COLORREF GetSysColor(int index) const;
    virtual int GetSystemMetric(int index) const;

    // The mouse cursor (Cursors.h): remembered here, shown by ShowCursor.
    UINT SetCursor(UINT cursorId, CWnd* wnd);
    UINT GetCursor() const { return m_nCursor; }

    // Registered window classes (WindowClass.h).
    ATOM RegisterWindowClass(const CWndClass& wndClass);
    const CWndClass* FindWindowClass(const std::wstring& name) const;

    // A context that measures (and draws off screen) like the screen: what
    // the desktop window's context is elsewhere. Null when the host has none.
    virtual std::unique_ptr<CDrawingBackend> CreateScreenBackend();

protected:
    // Shows a cursor over wnd (null: the window under the mouse).
    virtual void ShowCursor(UINT cursorId, CWnd* wnd)
    {
        (void)cursorId;
        (void)wnd;
    }

private:
    CNoPrintServices m_noPrinting;
    UINT m_nCursor = 32512; // IDC_ARROW
    std::map<std::wstring, CWndClass> m_classes; // by upper-case name
    ATOM m_nLastAtom = 0xC000;
};

// The current host; throws std::logic_error when there is none.
CHost& AfxGetHost();
