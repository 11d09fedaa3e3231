#pragma once
// The one place where the program's ids (resource and command ids such as
// 1, 1326, 32790, 57600) become wx ids and back. wx reserves 4999..5999 for
// its own ids and its menus refuse ids at or above 0x7FFF: such ids get a
// free wx id of their own; the others keep their number. IDOK, IDCANCEL,
// IDYES and IDNO become wx's standard ids, so that dialogs treat them as wx
// would.

#include "platform/core/WinTypes.h"

#include <map>

class CWxCommandIds {
public:
    // The wx id of a program id; wxID_ANY for 0 and 0xFFFF (no id).
    int ToWx(UINT id);
    // The program id of a wx id; 0 for an id that was never handed out.
    UINT ToProgram(int wxId) const;

private:
    std::map<UINT, int> m_toWx;
    std::map<int, UINT> m_toProgram;
    int m_nNext = 0x6000;
};
