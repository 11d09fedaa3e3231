#pragma once
// Mouse cursors by id: the system's cursors (IDC_...) and the cursor
// resources of the program. The current host shows the cursor over a
// window; the last cursor set is the current one (GetCursor), as the
// program compares it to tell which one it set.

#include "platform/core/WinTypes.h"

class CWnd;

inline constexpr UINT IDC_ARROW = 32512;
inline constexpr UINT IDC_IBEAM = 32513;
inline constexpr UINT IDC_WAIT = 32514;
inline constexpr UINT IDC_CROSS = 32515;
inline constexpr UINT IDC_SIZENWSE = 32642;
inline constexpr UINT IDC_SIZENESW = 32643;
inline constexpr UINT IDC_SIZEWE = 32644;
inline constexpr UINT IDC_SIZENS = 32645;
inline constexpr UINT IDC_SIZEALL = 32646;
inline constexpr UINT IDC_HAND = 32649;

// Shows the cursor over wnd (null: over whatever window the mouse is on);
// answers the cursor set before.
UINT AfxSetCursor(UINT cursorId, CWnd* wnd = nullptr);
// The cursor set last; IDC_ARROW before any.
UINT AfxGetCursor();
