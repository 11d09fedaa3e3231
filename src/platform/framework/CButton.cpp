/*
 * Passes the check state to the button's peer; without one it reads as unchecked and setting it
 * does nothing.
 */
#include "platform/framework/CButton.h"

#include "platform/framework/ControlPeers.h"

bool CButton::Create(const std::wstring& text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"Button", text, style, rect, parent, id);
}

int CButton::GetCheck() const
{
    IButtonPeer* button = ButtonPeer();
    return button ? button->GetCheck() : BST_UNCHECKED;
}

void CButton::SetCheck(int check)
{
    if (IButtonPeer* button = ButtonPeer())
        button->SetCheck(check);
}

void CButton::SetButtonStyle(UINT style, bool redraw)
{
    // Replaces the low 16 bits only; the window style above them stays.
    ModifyStyle(0xFFFF, style & 0xFFFF);
    if (redraw)
        Invalidate();
}

void CButton::SetBitmap(UINT bitmapId)
{
    // Stored even without a peer, so GetBitmap still answers.
    m_nBitmap = bitmapId;
    if (GetPeer())
        GetPeer()->SetBitmap(bitmapId);
}
