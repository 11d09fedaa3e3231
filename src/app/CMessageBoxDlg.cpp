/*
 * Turns the message-box type and the measured text into a plan for the dialog: buttons shown,
 * default, focus, icon and rectangles. It touches no window; InitDialog hands the plan back as a
 * CSetup, and OnOK later keeps the typed text and picks the result. Both write m_strEdit, so
 * InitDialog has to come first.
 */
#include "app/CMessageBoxDlg.h"

#include "platform/base/TextUtil.h"
#include "platform/core/MessageBoxFlags.h"

#include <algorithm>

CMessageBoxDlg::CMessageBoxDlg(std::wstring text, std::wstring caption, std::wstring edit, UINT type)
    : m_strText(std::move(text)), m_strCaption(std::move(caption)), m_strEdit(std::move(edit)), m_nType(type)
{
}

std::vector<std::wstring> CMessageBoxDlg::MessageLines() const
{
    return qlm::Split(m_strText, L'\n');
}

CMessageBoxDlg::CSetup CMessageBoxDlg::InitDialog(const CLayout& created, CSize textExtent)
{
    CSetup setup;
    setup.layout = created;
    CLayout& l = setup.layout;

    const UINT buttons = m_nType & MB_TYPEMASK;
    setup.okShown = buttons == MB_OK || buttons == MB_OKCANCEL;
    setup.cancelShown = buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL;
    setup.yesShown = setup.noShown = buttons == MB_YESNOCANCEL || buttons == MB_YESNO;
    // The group runs from Yes (or OK) to Cancel (or OK, whose place No shares).
    const CRect& first = setup.yesShown ? created.yes : created.ok;
    const CRect& last = setup.cancelShown ? created.cancel : created.ok;
    const int span = last.right - first.left;

    if ((m_nType & MB_DEFMASK) == MB_DEFBUTTON2) {
        if (buttons == MB_OKCANCEL)
            setup.defaultButton = setup.focus = IDCANCEL;
        else if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            setup.defaultButton = setup.focus = IDNO;
        // False only when a button was given the focus here; MB_OK has no second button, so it
        // stays true.
        setup.result = setup.focus == 0;
    }

    switch (m_nType & MB_ICONMASK) {
    case MB_ICONHAND: setup.icon = IDI_HAND; break;
    case MB_ICONQUESTION: setup.icon = IDI_QUESTION; break;
    case MB_ICONASTERISK: setup.icon = IDI_ASTERISK; break;
    default: setup.icon = IDI_EXCLAMATION; break;
    }

    // Text narrower than the message control takes the surplus off the dialog, but at least 20
    // pixels stay on each side of the buttons: dialog 400, control 300, text 180 and span 170 give
    // max(280, 210) = 280.
    if (textExtent.cx < created.message.Width())
        l.dialog.cx = std::max(l.dialog.cx - (created.message.Width() - textExtent.cx), span + 40);
    if (textExtent.cy > created.message.Height()) {
        const int more = textExtent.cy - created.message.Height();
        l.dialog.cy += more;
        l.message.bottom += more;
        for (CRect* button : {&l.ok, &l.yes, &l.no, &l.cancel})
            button->OffsetRect(0, more);
    }

    // first still refers to the created rectangles, so the shift runs from the group's original
    // left edge and centres it in the new width.
    const int shift = (l.dialog.cx - span) / 2 - first.left;
    for (CRect* button : {&l.ok, &l.yes, &l.no, &l.cancel})
        button->OffsetRect(shift, 0);

    if (!m_strEdit.empty()) {
        // A single blank asks for an input field that starts empty, since an empty text means no
        // field at all.
        if (m_strEdit == L" ")
            m_strEdit.clear();
        setup.editShown = true;
        const int height = created.edit.Height();
        l.edit = CRect(CPoint(l.message.left, l.message.bottom), created.edit.Size());
        l.ok.OffsetRect(0, height);
        l.cancel.OffsetRect(0, height);
        l.dialog.cy += height;
    }
    return setup;
}

int CMessageBoxDlg::OnOK(const std::wstring& editText, bool okShown)
{
    m_strEdit = editText;
    return okShown ? IDOK : IDYES;
}
