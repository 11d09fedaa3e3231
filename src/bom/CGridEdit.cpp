/*
 * Catches Ctrl+Enter before the dialog's own key handling, so it breaks the line instead of
 * confirming.
 */
#include "bom/CGridEdit.h"

#include "platform/framework/CHost.h"

bool CGridEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->hwnd == this && msg->wParam == VK_RETURN &&
        AfxGetHost().IsKeyDown(VK_CONTROL)) {
        ReplaceSel(L"\r\n");
        return true;
    }
    return CEdit::PreTranslateMessage(msg);
}
