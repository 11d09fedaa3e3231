#pragma once
// A button: push button, check box, radio button or group box (by style).

#include "platform/framework/CWnd.h"

class CButton : public CWnd {
public:
    bool Create(const std::wstring& text, DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int GetCheck() const; // BST_
    void SetCheck(int check);
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    // Changes the button kind bits (BS_DEFPUSHBUTTON makes it the default).
    void SetButtonStyle(UINT style, bool redraw = true);
    // A push button shows the bitmap resource in place of its text.
    void SetBitmap(UINT bitmapId);
    UINT GetBitmap() const { return m_nBitmap; }

private:
    UINT m_nBitmap = 0;
};
