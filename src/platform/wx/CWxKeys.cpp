/*
 * Turns the key code of a wx event into a virtual key code, trying the consecutive ranges first,
 * then the named keys, then letters and the rest of ASCII; the first match decides.
 */
#include "platform/wx/CWxKeys.h"

#include "platform/core/Messages.h"

#include <wx/event.h>

UINT CWxKeys::VirtualKey(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Both numberings run without gaps, so the distance from the first key carries over: WXK_F3 is
    // two past WXK_F1 and gives VK_F3.
    if (code >= WXK_F1 && code <= WXK_F12)
        return VK_F1 + static_cast<UINT>(code - WXK_F1);
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return VK_NUMPAD0 + static_cast<UINT>(code - WXK_NUMPAD0);
    switch (code) {
    case WXK_BACK:
        return VK_BACK;
    case WXK_TAB:
        return VK_TAB;
    case WXK_RETURN:
    // The keypad's Enter and navigation keys fold into their main counterparts, so the receiver
    // cannot tell them apart. The keypad's arithmetic keys further down keep codes of their own.
    case WXK_NUMPAD_ENTER:
        return VK_RETURN;
    case WXK_ESCAPE:
        return VK_ESCAPE;
    case WXK_SPACE:
        return VK_SPACE;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        return VK_DELETE;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
        return VK_INSERT;
    case WXK_SHIFT:
        return VK_SHIFT;
    case WXK_CONTROL:
        return VK_CONTROL;
    case WXK_ALT:
        return VK_MENU;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return VK_PRIOR;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return VK_NEXT;
    case WXK_END:
    case WXK_NUMPAD_END:
        return VK_END;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return VK_HOME;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return VK_DOWN;
    case WXK_NUMPAD_ADD:
        return VK_ADD;
    case WXK_NUMPAD_SUBTRACT:
        return VK_SUBTRACT;
    case WXK_NUMPAD_MULTIPLY:
        return VK_MULTIPLY;
    case WXK_NUMPAD_DIVIDE:
        return VK_DIVIDE;
    case WXK_NUMPAD_DECIMAL:
        return VK_DECIMAL;
    default:
        break;
    }
    // Virtual key codes for letters are the capitals, so 'a' (97) becomes 65.
    if (code >= 'a' && code <= 'z')
        return static_cast<UINT>(code - 'a' + 'A');
    // Digits already equal their virtual key codes, and other ASCII passes through with its
    // character code. Toolkit codes beyond ASCII that had no case above end as 0.
    if (code > 0 && code < 0x80)
        return static_cast<UINT>(code);
    return 0;
}
