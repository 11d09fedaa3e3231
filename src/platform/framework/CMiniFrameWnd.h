#pragma once
// A small floating frame with a tool-window caption, owned by another
// window's top-level frame: it stays above its owner and has no task-bar
// entry. Its window class is the caller's (a class the host does not know
// as a frame part makes a plain top-level window the program paints), so
// the frame lays out its own children; its bars are placed by the program.

#include "platform/framework/CFrameWnd.h"

// The system menu of the caption is blocked.
constexpr DWORD MFS_BLOCKSYSMENU = 0x0004;

class CMiniFrameWnd : public CFrameWnd {
public:
    // Makes the frame: a pop-up with the style's caption parts (MFS_ bits
    // are the frame's own), owned by parent's top-level window. False when
    // the window could not be made.
    bool Create(const std::wstring& className, const std::wstring& title, DWORD style, const CRect& rect,
                CWnd* parent, UINT id = 0);

    DWORD GetMiniFrameStyle() const { return m_dwMiniStyle; }

private:
    DWORD m_dwMiniStyle = 0;
};
