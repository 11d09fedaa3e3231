#pragma once
// The kinds of window the hosts can make, chosen by window class name as it
// appears in dialog templates and CreateEx calls.

#include <string>

enum class ControlKind {
    Custom,   // any other class: a window the program paints itself
    Button,   // "Button": push, check, radio, group box (by style)
    Edit,     // "Edit"
    Static,   // "Static": text, icon, bitmap, frame (by style)
    ListBox,  // "ListBox"
    ComboBox, // "ComboBox"
    ScrollBar,
    Spin,     // "msctls_updown32"
    Tab,      // "SysTabControl32"
    Tree,     // "SysTreeView32"
    Progress, // "msctls_progress32"
};

// The kind of a class name (compared without case).
ControlKind ControlKindOf(const std::wstring& className);

// The class name of the predefined classes that templates give by number
// (0x80 Button .. 0x85 ComboBox); empty for other numbers.
std::wstring PredefinedControlClass(unsigned atom);
