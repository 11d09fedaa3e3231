/*
 * Every operation here goes to the native control through EditPeer and is dropped when there is
 * none.
 */
#include "platform/framework/CEdit.h"

#include "platform/framework/ControlPeers.h"

bool CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"Edit", L"", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, bool)
{
    if (IEditPeer* edit = EditPeer())
        edit->SetSel(start, end);
}

void CEdit::GetSel(int& start, int& end) const
{
    // Both positions are zeroed first, so without a peer the caller reads an empty selection at 0.
    start = end = 0;
    if (IEditPeer* edit = EditPeer())
        edit->GetSel(start, end);
}

void CEdit::ReplaceSel(const std::wstring& text)
{
    if (IEditPeer* edit = EditPeer())
        edit->ReplaceSel(text);
}

bool CEdit::SetReadOnly(bool readOnly)
{
    IEditPeer* edit = EditPeer();
    if (!edit)
        return false;
    // The style bit is changed together with the peer, so GetStyle agrees with the control.
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    edit->SetReadOnly(readOnly);
    return true;
}

void CEdit::SetLimitText(int maxChars)
{
    if (IEditPeer* edit = EditPeer())
        edit->SetLimitText(maxChars);
}
