#pragma once
// A static control: a label, an icon or picture field, a frame or a line.

#include "platform/framework/CWnd.h"

class CStatic : public CWnd {
public:
    bool Create(const std::wstring& text, DWORD style, const CRect& rect, CWnd* parent, UINT id = 0xFFFF);
};
