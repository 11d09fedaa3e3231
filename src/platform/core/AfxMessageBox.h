#pragma once
// The framework's message boxes: the caption is the application's name, the
// owner its main window. Both go through the application's DoMessageBox
// (CApplicationCore), which an application may override, and from there to
// the host's dialog services; without an application, straight to the
// host's.

#include "platform/core/MessageBoxFlags.h"

#include <string>

int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpId = 0);
// The text is string-table entry idPrompt; the help context defaults to it.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
