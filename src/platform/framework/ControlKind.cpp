/*
 * Maps window class names to control kinds through one table, and predefined class numbers to
 * names which that table also holds. A template's number thus reaches its kind in two steps: 0x82
 * gives "Static", which gives ControlKind::Static.
 */
#include "platform/framework/ControlKind.h"

#include "platform/base/TextUtil.h"

ControlKind ControlKindOf(const std::wstring& className)
{
    struct Name {
        const wchar_t* name;
        ControlKind kind;
    };
    // A class without a row here is treated as Custom, so a new kind needs its row as well as its
    // enumerator.
    static const Name names[] = {
        {L"Button", ControlKind::Button},
        {L"Edit", ControlKind::Edit},
        {L"Static", ControlKind::Static},
        {L"ListBox", ControlKind::ListBox},
        {L"ComboBox", ControlKind::ComboBox},
        {L"ScrollBar", ControlKind::ScrollBar},
        {L"msctls_updown32", ControlKind::Spin},
        {L"SysTabControl32", ControlKind::Tab},
        {L"SysTreeView32", ControlKind::Tree},
        {L"msctls_progress32", ControlKind::Progress},
    };
    for (const Name& n : names)
        if (qlm::EqualsNoCase(className, n.name))
            return n.kind;
    return ControlKind::Custom;
}

std::wstring PredefinedControlClass(unsigned atom)
{
    switch (atom) {
    case 0x80:
        return L"Button";
    case 0x81:
        return L"Edit";
    case 0x82:
        return L"Static";
    case 0x83:
        return L"ListBox";
    case 0x84:
        return L"ScrollBar";
    case 0x85:
        return L"ComboBox";
    default:
        return {};
    }
}
