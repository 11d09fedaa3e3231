#pragma once
// What the language object takes from the program's shell for its message
// boxes: the application's name, the caption of its boxes, and the
// framework's own message box, shown while the language's script is served
// by the system's font. The shell provides it (CLanguageUi::SetShellMessageBoxes).

#include "platform/core/WinTypes.h"

#include <string>

class CShellMessageBoxes {
public:
    virtual ~CShellMessageBoxes() = default;

    // The application's name as it stands now.
    virtual std::wstring AppName() const = 0;
    // The framework's message box with the help context helpId; returns the
    // button pressed.
    virtual int MessageBox(const std::wstring& text, UINT type, UINT helpId) = 0;
};
