#pragma once
// The in-memory window of the headless host: text, visibility, enabled
// state, rectangle, and the paint requests the host turns into WM_PAINT.
// Client area and window rectangle are the same (no frame), but for the
// window's own scroll bars while they show.

#include "platform/framework/CWndPeer.h"
#include "platform/core/LogFont.h"
#include "platform/headless/CRecordingWindowSurface.h"

#include <memory>
#include <optional>

class CHeadlessHost;

class CHeadlessWindow : public CWndPeer {
public:
    CHeadlessWindow(CHeadlessHost& host, CWnd& wnd, const CRect& rect, const std::wstring& text);
    ~CHeadlessWindow() override;

    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override { return m_strText; }
    void Show(bool show) override { m_bVisible = show; }
    bool IsVisible() const override { return m_bVisible; }
    void Enable(bool enable) override { m_bEnabled = enable; }
    bool IsEnabled() const override { return m_bEnabled; }
    void SetRect(const CRect& rect) override { m_rect = rect; }
    CRect GetRect() const override { return m_rect; }
    // Less the scroll bars that show (SM_CXVSCROLL, SM_CYHSCROLL).
    CSize GetClientSize() const override;
    CPoint GetClientOrigin() const override;
    void SetFocus() override;
    void Invalidate(const CRect* rect, bool erase) override;
    void Update() override;
    // Off: nothing is painted; on again: a paint is due.
    void SetRedraw(bool redraw) override;
    bool IsRedrawOn() const { return m_bRedraw; }
    void SetCapture() override;
    void ReleaseCapture() override;
    void StyleChanged(DWORD, DWORD) override {}
    void Raise() override {}
    void PlaceBelow(CWnd&) override {}
    bool IsMinimized() const override { return m_nShowState == 1; }
    bool IsMaximized() const override { return m_nShowState == 2; }
    void Minimize() override { m_nShowState = 1; }
    void Maximize() override { m_nShowState = 2; }
    void Restore() override { m_nShowState = 0; }
    void Activate() override;
    CWindowSurface* GetSurface() override;
    void SetIcon(UINT iconId) override { m_nIcon = iconId; }
    void SetBitmap(UINT bitmapId) override { m_nBitmap = bitmapId; }
    void SetToolTip(const std::wstring& text) override { m_strToolTip = text; }
    const std::wstring& GetToolTip() const { return m_strToolTip; }
    void SetFont(const LOGFONT& font, bool) override { m_font = font; }
    void SetTopMost(bool topMost) override { m_bTopMost = topMost; }
    void AcceptFiles(bool accept) override { m_bAcceptFiles = accept; }
    bool AcceptsFiles() const { return m_bAcceptFiles; }
    bool IsTopMost() const { return m_bTopMost; }

    // What the program drew on this window (null before it first drew).
    CRecordingWindowSurface* Recording() const { return m_pSurface.get(); }
    UINT GetIcon() const { return m_nIcon; }
    UINT GetBitmap() const { return m_nBitmap; }
    // The font the window was given (WM_SETFONT); nothing before.
    const std::optional<LOGFONT>& GetFont() const { return m_font; }

    // Paint requests not yet painted, and paints done.
    bool NeedsPaint() const { return m_bInvalid; }
    int PaintCount() const { return m_nPaintCount; }
    // Sends WM_PAINT when the window needs it.
    void PaintIfNeeded();

protected:
    CHeadlessHost& Host() const { return m_host; }
    // The text itself, without the notifications of the control kinds.
    void StoreText(const std::wstring& text) { m_strText = text; }

private:
    CHeadlessHost& m_host;
    std::wstring m_strText;
    bool m_bVisible = false;
    bool m_bEnabled = true;
    CRect m_rect;
    bool m_bInvalid = false;
    bool m_bRedraw = true;
    int m_nPaintCount = 0;
    int m_nShowState = 0; // 0 normal, 1 minimised, 2 maximised
    std::unique_ptr<CRecordingWindowSurface> m_pSurface;
    UINT m_nIcon = 0;
    UINT m_nBitmap = 0;
    std::wstring m_strToolTip;
    std::optional<LOGFONT> m_font;
    bool m_bTopMost = false;
    bool m_bAcceptFiles = false;
};
