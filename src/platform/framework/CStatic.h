#pragma once
// A static control: a label, an icon or picture field, a frame or a line.

#include "platform/framework/CWnd.h"

// The system's icons.
constexpr UINT IDI_APPLICATION = 32512;
constexpr UINT IDI_HAND = 32513;
constexpr UINT IDI_QUESTION = 32514;
constexpr UINT IDI_EXCLAMATION = 32515;
constexpr UINT IDI_ASTERISK = 32516;

class CStatic : public CWnd {
public:
    bool Create(const std::wstring& text, DWORD style, const CRect& rect, CWnd* parent, UINT id = 0xFFFF);

    // The picture of an SS_ICON static: a system icon (IDI_) or an icon
    // resource of the program.
    void SetIcon(UINT iconId);
    UINT GetIcon() const { return m_nIcon; }
    // The picture of an SS_BITMAP static: a bitmap resource of the program.
    void SetBitmap(UINT bitmapId);
    UINT GetBitmap() const { return m_nBitmap; }

private:
    UINT m_nIcon = 0;
    UINT m_nBitmap = 0;
};
