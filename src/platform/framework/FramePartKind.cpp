/*
 * Maps a window class name to its frame part kind through a small table searched without regard to
 * case.
 */
#include "platform/framework/FramePartKind.h"

#include "platform/base/TextUtil.h"

FramePartKind FramePartKindOf(const std::wstring& className)
{
    struct Name {
        const wchar_t* name;
        FramePartKind kind;
    };
    static const Name names[] = {
        {AFX_WNDFRAME, FramePartKind::Frame},         {AFX_WNDMDIFRAME, FramePartKind::MDIFrame},
        {AFX_WNDMDICLIENT, FramePartKind::MDIClient}, {AFX_WNDMDICHILD, FramePartKind::MDIChild},
        {AFX_WNDTOOLBAR, FramePartKind::ToolBar},     {AFX_WNDSTATUSBAR, FramePartKind::StatusBar},
        {AFX_WNDSPLITTER, FramePartKind::Splitter},
    };
    for (const Name& n : names)
        if (qlm::EqualsNoCase(className, n.name))
            return n.kind;
    // AFX_WNDVIEW has no row in the table, so a view's class name ends here too, like that of a
    // control.
    return FramePartKind::None;
}
