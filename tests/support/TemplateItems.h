#pragma once
// Dialog templates written in tests: one item of a template.

#include "platform/framework/CDialogSpec.h"
#include "platform/framework/WindowStyles.h"

namespace qlm::test {

// A visible child control of class cls with that id, style and rectangle
// in dialog units.
inline CDialogItemSpec TemplateItem(const wchar_t* cls, UINT id, DWORD style, CRect rect, const wchar_t* text = L"")
{
    CDialogItemSpec item;
    item.className = cls;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.rect = rect;
    item.text = text;
    return item;
}

} // namespace qlm::test
