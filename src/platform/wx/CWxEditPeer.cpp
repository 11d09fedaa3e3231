/*
 * Builds the wx text control behind an edit window and carries text, selection, colours and limits
 * between it and the program. Make turns the window's style bits into wx flags and creates the
 * control; the constructor then takes that control, which must be a wxTextCtrl, and passes its
 * changes on to the parent. The setters and getters work on m_pText only while GetWxWindow gives a
 * window; without one they do nothing or hand back empty text and a 0, 0 selection.
 */
#include "platform/wx/CWxEditPeer.h"

#include "platform/base/TextUtil.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/ControlNotify.h"
#include "platform/core/GdiConstants.h"

#include <wx/textctrl.h>

namespace {

std::wstring Replaced(std::wstring text, std::wstring_view from, std::wstring_view to)
{
    qlm::ReplaceAll(text, from, to);
    return text;
}

} // namespace

wxWindow* CWxEditPeer::Make(wxWindow* parent, int wxId, const std::wstring& text, DWORD style)
{
    long flags = 0;
    if (style & ES_MULTILINE)
        flags |= wxTE_MULTILINE;
    if (style & ES_READONLY)
        flags |= wxTE_READONLY;
    if (style & ES_PASSWORD)
        flags |= wxTE_PASSWORD;
    // The two low bits hold one alignment value, so they are compared as a number and not tested
    // as separate flags.
    if ((style & 0x3) == ES_CENTER)
        flags |= wxTE_CENTRE;
    else if ((style & 0x3) == ES_RIGHT)
        flags |= wxTE_RIGHT;
    // The constructor reads this flag back from the control to decide whether to bind the Enter
    // event.
    if (!(style & ES_MULTILINE))
        flags |= wxTE_PROCESS_ENTER;
    return new wxTextCtrl(parent, wxId, wxString(Replaced(text, L"\r\n", L"\n")), wxDefaultPosition,
                          wxDefaultSize, flags);
}

CWxEditPeer::CWxEditPeer(CWxHost& host, CWnd& wnd, wxWindow* window)
    : CWxWindowPeer(host, wnd, window), m_pText(static_cast<wxTextCtrl*>(window))
{
    ForwardFocus(window);
    On(window, wxEVT_TEXT, [this](wxCommandEvent&) {
        // A handler of EN_UPDATE may destroy the window and this peer with it. The reference is
        // taken first, and EN_CHANGE goes out only if the window still exists and still has this
        // peer.
        const CWndRef self = Wnd().GetRef();
        AfxNotifyParent(Wnd(), EN_UPDATE);
        if (CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this)
            AfxNotifyParent(*wnd, EN_CHANGE);
    });
    // Enter is the dialog's business (its default button).
    if (window->HasFlag(wxTE_PROCESS_ENTER))
        On(window, wxEVT_TEXT_ENTER, [](wxCommandEvent& event) { event.Skip(); });
}

bool CWxEditPeer::IsMultiLine() const
{
    return (Wnd().GetStyle() & ES_MULTILINE) != 0;
}

void CWxEditPeer::SetText(const std::wstring& text)
{
    if (GetWxWindow())
        m_pText->SetValue(wxString(Replaced(text, L"\r\n", L"\n")));
}

std::wstring CWxEditPeer::GetText() const
{
    if (!GetWxWindow())
        return {};
    const std::wstring text = m_pText->GetValue().ToStdWstring();
    return IsMultiLine() ? Replaced(text, L"\n", L"\r\n") : text;
}

void CWxEditPeer::SetSel(int start, int end)
{
    if (!GetWxWindow())
        return;
    if (start < 0) {
        // A negative start removes the selection: setting the caret where it already stands
        // selects nothing and moves nothing.
        m_pText->SetInsertionPoint(m_pText->GetInsertionPoint());
        return;
    }
    // A negative end means the end of the text, so (0, -1) selects everything.
    m_pText->SetSelection(start, end < 0 ? m_pText->GetLastPosition() : end);
}

void CWxEditPeer::GetSel(int& start, int& end) const
{
    long from = 0;
    long to = 0;
    if (GetWxWindow())
        m_pText->GetSelection(&from, &to);
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}

void CWxEditPeer::ReplaceSel(const std::wstring& text)
{
    if (GetWxWindow())
        m_pText->WriteText(wxString(IsMultiLine() ? Replaced(text, L"\r\n", L"\n") : text));
}

void CWxEditPeer::SetTextColour(COLORREF colour)
{
    if (GetWxWindow())
        m_pText->SetForegroundColour(wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

void CWxEditPeer::SetBackColour(COLORREF colour)
{
    if (!GetWxWindow())
        return;
    // CLR_INVALID gives the control its default background back.
    if (colour == CLR_INVALID)
        m_pText->SetBackgroundColour(wxNullColour);
    else
        m_pText->SetBackgroundColour(wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    m_pText->Refresh();
}

void CWxEditPeer::SetReadOnly(bool readOnly)
{
    if (GetWxWindow())
        m_pText->SetEditable(!readOnly);
}

void CWxEditPeer::SetLimitText(int maxChars)
{
    // Zero and negative limits both become 0, which wx takes as no limit. A multi-line edit
    // ignores the call.
    if (GetWxWindow() && !IsMultiLine())
        m_pText->SetMaxLength(static_cast<unsigned long>(maxChars > 0 ? maxChars : 0));
}
