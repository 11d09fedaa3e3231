#pragma once
// Window classes the program registers by name: the traits every window of
// that class shares (class styles, background brush, cursor). The current
// host keeps them; a window made with a registered class name is a window
// the program paints itself, erased with the class background.

#include "platform/core/WinTypes.h"

#include <string>

using ATOM = WORD;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

struct CWndClass {
    std::wstring name;
    UINT style = 0;     // CS_...
    int background = -1; // a stock brush (WHITE_BRUSH, LTGRAY_BRUSH, ...); -1 none
    UINT cursor = 0;     // a cursor id (Cursors.h); 0 none
};

// Registers the class; answers its atom, 0 when the name is empty or a
// class of that name exists already (or there is no host).
ATOM RegisterWindowClass(const CWndClass& wndClass);
// The registered class of that name (compared without case); null when none.
const CWndClass* FindWindowClass(const std::wstring& name);
