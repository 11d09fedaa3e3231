#pragma once
// The window classes of frames and their parts, which the hosts make with
// the peers of FramePeers.h (other classes are controls or windows the
// program paints, see ControlKind).

#include <string>

enum class FramePartKind {
    None,      // not a frame part
    Frame,     // "AfxFrame": a frame window
    MDIFrame,  // "AfxMDIFrame": a frame whose client shows child frames
    MDIClient, // "MDIClient": that client
    MDIChild,  // "AfxMDIChild": a child frame inside the client
    ToolBar,   // "ToolbarWindow32"
    StatusBar, // "msctls_statusbar32"
    Splitter,  // "AfxSplitter": a static splitter of rows
};

// The kind of a class name (compared without case).
FramePartKind FramePartKindOf(const std::wstring& className);

// The class names the framework gives its frame parts.
inline constexpr const wchar_t* AFX_WNDFRAME = L"AfxFrame";
inline constexpr const wchar_t* AFX_WNDMDIFRAME = L"AfxMDIFrame";
inline constexpr const wchar_t* AFX_WNDMDICLIENT = L"MDIClient";
inline constexpr const wchar_t* AFX_WNDMDICHILD = L"AfxMDIChild";
inline constexpr const wchar_t* AFX_WNDTOOLBAR = L"ToolbarWindow32";
inline constexpr const wchar_t* AFX_WNDSTATUSBAR = L"msctls_statusbar32";
inline constexpr const wchar_t* AFX_WNDSPLITTER = L"AfxSplitter";
inline constexpr const wchar_t* AFX_WNDVIEW = L"AfxView";
