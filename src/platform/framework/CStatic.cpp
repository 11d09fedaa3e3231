/*
 * Creates the standard Static window class and keeps the picture's resource id, handing it to the
 * peer when one exists.
 */
#include "platform/framework/CStatic.h"

bool CStatic::Create(const std::wstring& text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"Static", text, style, rect, parent, id);
}

void CStatic::SetIcon(UINT iconId)
{
    m_nIcon = iconId;
    if (GetPeer())
        GetPeer()->SetIcon(iconId);
}

void CStatic::SetBitmap(UINT bitmapId)
{
    m_nBitmap = bitmapId;
    if (GetPeer())
        GetPeer()->SetBitmap(bitmapId);
}
