#pragma once
// What a host needs to make the real window of a CWnd.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>

class CWnd;

struct CWindowSpec {
    std::wstring className; // a control class (see ControlKind) or the program's own
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect; // pixels: in the parent's client area, or on the screen without parent
    CWnd* parent = nullptr;
    UINT id = 0;
};
