/*
 * Turns the caller's style into that of an owned tool window: MFS_BLOCKSYSMENU is kept aside, and
 * WS_CHILD gives way to WS_POPUP. A title set earlier stays in m_strTitle.
 */
#include "platform/framework/CMiniFrameWnd.h"

bool CMiniFrameWnd::Create(const std::wstring& className, const std::wstring& title, DWORD style, const CRect& rect,
                           CWnd* parent, UINT id)
{
    m_dwMiniStyle = style & MFS_BLOCKSYSMENU;
    if (m_strTitle.empty())
        m_strTitle = title;
    CWnd* owner = parent ? parent->GetTopLevelParent() : nullptr;
    const DWORD windowStyle = (style & ~(MFS_BLOCKSYSMENU | WS_CHILD)) | WS_POPUP;
    return CreateEx(WS_EX_TOOLWINDOW, className, title, windowStyle, rect, owner, id);
}
