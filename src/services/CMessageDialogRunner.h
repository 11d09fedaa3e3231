#pragma once
// Where the language object shows the program's own message and input box
// (dialog 277). The language object describes the box in a plain request;
// the window host runs the dialog, tests answer with a script.

#include "platform/core/WinTypes.h"

#include <string>

// One box: the message, the caption, the input text (empty for a message
// box, one blank for an empty input box) and the message-box type. The
// runner puts the box's input text back into edit.
struct CMessageDialogRequest {
    std::wstring text;
    std::wstring caption;
    std::wstring edit;
    UINT type = 0;
};

// Runs dialog 277 modally and returns its result; the window host provides it.
class CMessageDialogRunner {
public:
    virtual ~CMessageDialogRunner() = default;
    virtual int Run(CMessageDialogRequest& request) = 0;
};
