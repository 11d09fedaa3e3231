/*
 * Keeps the text and selection of an edit field without a screen. Both ways of changing the text
 * store it first, then collapse the selection to a caret, then notify the parent, so that handlers
 * see the finished state.
 */
#include "platform/headless/CHeadlessEdit.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/ControlNotify.h"

#include <algorithm>

void CHeadlessEdit::SetText(const std::wstring& text)
{
    StoreText(text);
    m_nSelStart = m_nSelEnd = 0;
    NotifyChange();
}

void CHeadlessEdit::SetSel(int start, int end)
{
    const int length = static_cast<int>(GetText().size());
    if (start < 0) {
        m_nSelStart = m_nSelEnd = std::clamp(m_nSelEnd, 0, length); // no selection: the caret stays
        return;
    }
    // A negative end means the end of the text: (0, -1) selects everything. Reversed bounds are
    // swapped, so (5, 2) selects 2 to 5.
    if (end < 0)
        end = length;
    m_nSelStart = std::clamp(std::min(start, end), 0, length);
    m_nSelEnd = std::clamp(std::max(start, end), 0, length);
}

void CHeadlessEdit::GetSel(int& start, int& end) const
{
    start = m_nSelStart;
    end = m_nSelEnd;
}

void CHeadlessEdit::ReplaceSel(const std::wstring& text)
{
    std::wstring value = GetText();
    const auto start = static_cast<std::size_t>(std::min<int>(m_nSelStart, static_cast<int>(value.size())));
    const auto end = static_cast<std::size_t>(std::min<int>(m_nSelEnd, static_cast<int>(value.size())));
    value.replace(start, end - start, text);
    StoreText(value);
    // The caret lands after the inserted text: replacing 2 to 4 of "abcdef" with "X" gives "abXef"
    // and caret 3.
    m_nSelStart = m_nSelEnd = static_cast<int>(start + text.size());
    NotifyChange();
}

void CHeadlessEdit::NotifyChange()
{
    const CWndRef self = Wnd().GetRef();
    AfxNotifyParent(Wnd(), EN_UPDATE);
    // The EN_UPDATE handler may destroy the window or this peer, so no member is touched until the
    // reference confirms both.
    if (CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this)
        AfxNotifyParent(*wnd, EN_CHANGE);
}
