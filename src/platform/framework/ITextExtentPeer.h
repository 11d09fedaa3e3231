#pragma once
// What a host's window peer may offer besides CWndPeer: the size of a text
// as the window itself shows it. A toolkit may draw a control's text in a
// font of its own (the desktop's), other than the font the program gave
// the dialog; a layout that must fit the text asks the control. A host
// whose controls show the program's font offers nothing, and the program
// measures with a device context.

#include "platform/core/Types.h"

#include <string>

class ITextExtentPeer {
public:
    // The size of one line of text in the window's own font (pixels).
    virtual CSize GetTextExtent(const std::wstring& text) const = 0;

protected:
    ~ITextExtentPeer() = default;
};
