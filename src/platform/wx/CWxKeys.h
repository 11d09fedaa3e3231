#pragma once
// wx key codes as the program's virtual key codes.

#include "platform/core/WinTypes.h"

class wxKeyEvent;

class CWxKeys {
public:
    // The virtual key of a key-down or key-up event; 0 for keys the program
    // has no code for.
    static UINT VirtualKey(const wxKeyEvent& event);
};
