#pragma once
// A frame of the headless host: the menu it shows, its bars laid out at the
// sides of the client area (tool bars 28 pixels thick, the status bar its
// minimum height or 22), the window that fills the rest, and the rectangle of
// the restored window. Its record of the bars' layout lists each bar's id,
// side and visibility in order.

#include "platform/framework/FramePeers.h"
#include "platform/headless/CHeadlessWindow.h"

#include <vector>

class CHeadlessFrame : public CHeadlessWindow, public IFramePeer {
public:
    static constexpr int kToolBarThickness = 28;
    static constexpr int kStatusBarHeight = 22;

    CHeadlessFrame(CHeadlessHost& host, CWnd& wnd, const CRect& rect, const std::wstring& text);

    IFramePeer* Frame() override { return this; }
    // The menu bar as the program last set it.
    CMenu* GetMenuBar() const { return m_pMenu; }
    int MenuBarUpdates() const { return m_nMenuUpdates; }

    void SetRect(const CRect& rect) override;
    void Maximize() override;
    void Minimize() override;
    void Restore() override;

    void SetMenuBar(CMenu* menu) override;
    void SetClientWindow(CWnd* wnd) override { m_pClient = wnd; }
    void AddControlBar(CControlBar& bar) override;
    void RemoveControlBar(CControlBar& bar) override;
    void RecalcLayout() override;
    CRect GetInsideRect() const override { return m_inside; }
    std::wstring SaveBarLayout() const override;
    bool LoadBarLayout(const std::wstring& layout) override;
    CRect GetNormalRect() const override { return m_normal; }
    void SetNormalRect(const CRect& rect) override;

private:
    void SendSize();

    CMenu* m_pMenu = nullptr;
    int m_nMenuUpdates = 0;
    CWnd* m_pClient = nullptr;
    std::vector<CControlBar*> m_bars;
    CRect m_inside;
    CRect m_normal;
};
