/*
 * Moves values between a dialog's members and its controls, in the direction given by
 * m_bSaveAndValidate. The DDX_ functions are thin fronts for shared helpers that find the control,
 * then read or write it; the DDV_ functions check the member just read. Bad user input ends in
 * FailWithMessage, which shows a message and leaves through CDataExchange::Fail, while a control
 * that is missing or of the wrong kind mostly throws std::logic_error. A DDV_ call belongs
 * directly after the DDX_ call for the same control, because the exchange tracks only the last
 * control prepared.
 */
#include "platform/framework/DataExchange.h"

#include "platform/base/TextFormat.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CItemListWnd.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/ControlPeers.h"
#include "platform/framework/FieldNumber.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Never returns: callers use their values straight after it without another check, so Fail must
// leave by throwing.
[[noreturn]] void FailWithMessage(CDataExchange* pDX, const std::wstring& message)
{
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, 0);
    pDX->Fail();
}

[[noreturn]] void FailWithPrompt(CDataExchange* pDX, UINT prompt)
{
    FailWithMessage(pDX, AfxLoadString(prompt));
}

// Reads a whole number in [minimum, maximum] from the edit; the parse
// message when the text is not one.
long long ReadInteger(CDataExchange* pDX, int id, bool isSigned, long long minimum, long long maximum)
{
    CWnd* edit = pDX->PrepareEditCtrl(id);
    long long value = 0;
    // The range is tested only after a successful parse. A missing edit takes the same path as a
    // text that is no number.
    if (!edit || !qlm::ParseFieldInteger(edit->GetWindowText(), isSigned, value) || value < minimum ||
        value > maximum)
        FailWithPrompt(pDX, AFX_IDP_PARSE_INT);
    return value;
}

double ReadReal(CDataExchange* pDX, int id)
{
    CWnd* edit = pDX->PrepareEditCtrl(id);
    double value = 0;
    if (!edit || !qlm::ParseFieldReal(edit->GetWindowText(), value))
        FailWithPrompt(pDX, AFX_IDP_PARSE_REAL);
    return value;
}

void WriteText(CDataExchange* pDX, int id, const std::wstring& text)
{
    if (CWnd* edit = pDX->PrepareEditCtrl(id))
        edit->SetWindowText(text);
}

// The limits of T bound the input: 40000 parses but exceeds a short's 32767, so it is refused. For
// an unsigned T the parser accepts no sign at all. A long is held to the int range even where the
// type is wider, since the parser stops there.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int id, T& value)
{
    if (pDX->m_bSaveAndValidate)
        value = static_cast<T>(ReadInteger(pDX, id, std::numeric_limits<T>::is_signed,
                                           static_cast<long long>(std::numeric_limits<T>::min()),
                                           static_cast<long long>(std::numeric_limits<T>::max())));
    else
        WriteText(pDX, id, std::to_wstring(value));
}

// A missing control is a mistake in the program, not in the user's input, so it throws instead of
// showing a message.
CWnd* Control(CDataExchange* pDX, int id)
{
    CWnd* control = pDX->PrepareCtrl(id);
    if (!control)
        throw std::logic_error("data exchange with a control that does not exist");
    return control;
}

CItemListWnd* ItemList(CDataExchange* pDX, int id)
{
    auto* list = dynamic_cast<CItemListWnd*>(Control(pDX, id));
    if (!list)
        throw std::logic_error("list exchange with a control that is no list");
    return list;
}

void ExchangeIndex(CDataExchange* pDX, int id, int& index)
{
    CItemListWnd* list = ItemList(pDX, id);
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

// exact chooses between matching the whole item and matching its beginning; showInEdit is for
// combo boxes, whose text may differ from every item.
void ExchangeString(CDataExchange* pDX, int id, std::wstring& value, bool exact, bool showInEdit)
{
    CItemListWnd* list = ItemList(pDX, id);
    if (pDX->m_bSaveAndValidate) {
        // The window text keeps what the user typed even if no item matches it; a plain list box
        // has only its selected item to offer.
        value = showInEdit ? list->GetWindowText() : list->GetItemText(list->GetCurSel());
        return;
    }
    const int index = exact ? list->FindStringExact(-1, value) : list->FindString(-1, value);
    list->SetCurSel(index);
    // A value that matches no item is still shown in the edit field, so loading does not lose it.
    if (showInEdit && index < 0)
        list->SetWindowText(value);
}

// The style bits alone prove nothing, because other control classes use the same low bits for
// other meanings; the peer must also be a button. DDX_Radio relies on this check before it uses
// the button interface.
bool IsRadio(const CWnd& wnd)
{
    const DWORD kind = wnd.GetStyle() & BS_TYPEMASK;
    return wnd.GetPeer() && wnd.GetPeer()->Button() && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// Both bounds are allowed: with 0 to 10, 10 passes and 11 fails. Loading is never checked. The
// format writes the two bounds into the message, so it must suit T.
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minimum, T maximum, UINT prompt, const wchar_t* format)
{
    if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum))
        return;
    FailWithMessage(pDX, AfxFormatStrings(AfxLoadString(prompt),
                                          {qlm::FormatText(format, minimum), qlm::FormatText(format, maximum)}));
}

} // namespace

// A missing edit reads as an empty text, whereas the numeric forms fail in that case.
void DDX_Text(CDataExchange* pDX, int id, std::wstring& value)
{
    if (pDX->m_bSaveAndValidate) {
        CWnd* edit = pDX->PrepareEditCtrl(id);
        value = edit ? edit->GetWindowText() : std::wstring();
    } else {
        WriteText(pDX, id, value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    ExchangeInteger(pDX, id, value);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    ExchangeInteger(pDX, id, value);
}

void DDX_Text(CDataExchange* pDX, int id, long& value)
{
    ExchangeInteger(pDX, id, value);
}

void DDX_Text(CDataExchange* pDX, int id, short& value)
{
    ExchangeInteger(pDX, id, value);
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    // Six significant digits hide the float's rounding: 0.1f shows as 0.1, not 0.100000001.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<float>(ReadReal(pDX, id));
    else
        WriteText(pDX, id, qlm::FormatText(L"%.6g", value));
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    // Fifteen digits do the same for a double: 0.1 + 0.2 shows as 0.3.
    if (pDX->m_bSaveAndValidate)
        value = ReadReal(pDX, id);
    else
        WriteText(pDX, id, qlm::FormatText(L"%.15g", value));
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    CWnd* control = Control(pDX, id);
    IButtonPeer* button = control->GetPeer()->Button();
    if (!button)
        throw std::logic_error("check exchange with a control that is no button");
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

// Walks the dialog's children in their order, starting at the first button, and reads or sets the
// radio buttons on the way.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    CWnd* first = Control(pDX, id);
    CWnd* dialog = first->GetParent();
    const std::vector<CWnd*>& children = dialog->GetChildren();
    auto it = std::find(children.begin(), children.end(), first);
    // Stays -1 if no button turns out to be checked; the test for a negative value below then
    // keeps the first checked one.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (; it != children.end(); ++it, ++index) {
        CWnd* wnd = *it;
        // The first control usually carries WS_GROUP itself, so only a later one with that style
        // ends the group.
        if (wnd != first && (wnd->GetStyle() & WS_GROUP))
            break;
        if (!IsRadio(*wnd))
            continue;
        IButtonPeer* button = wnd->GetPeer()->Button();
        if (pDX->m_bSaveAndValidate) {
            if (button->GetCheck() == BST_CHECKED && value < 0)
                value = index;
        } else {
            // Each radio button is set, not just the chosen one, so an old check mark is cleared;
            // a value of -1 leaves them all unchecked.
            button->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    ExchangeIndex(pDX, id, index);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index)
{
    ExchangeIndex(pDX, id, index);
}

void DDX_CBString(CDataExchange* pDX, int id, std::wstring& value)
{
    ExchangeString(pDX, id, value, false, true);
}

void DDX_CBStringExact(CDataExchange* pDX, int id, std::wstring& value)
{
    ExchangeString(pDX, id, value, true, true);
}

void DDX_LBString(CDataExchange* pDX, int id, std::wstring& value)
{
    ExchangeString(pDX, id, value, false, false);
}

// The exchange runs on each load and save, but the join must happen once, so an object that
// already has a window is left alone.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.HasWindow())
        return;
    pDX->PrepareCtrl(id);
    if (!pDX->m_pDlgWnd || !pDX->m_pDlgWnd->SubclassDlgItem(id, &control))
        throw std::logic_error("no control to join");
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    CheckRange(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, L"%d");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum)
{
    CheckRange(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, L"%u");
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum)
{
    CheckRange(pDX, value, minimum, maximum, AFX_IDP_PARSE_INT_RANGE, L"%d");
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum)
{
    CheckRange(pDX, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE, L"%.6g");
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum)
{
    CheckRange(pDX, value, minimum, maximum, AFX_IDP_PARSE_REAL_RANGE, L"%.15g");
}

// Saving counts wchar_t units, and a text of exactly maxChars passes. Loading has no text to
// refuse; it sets the limit on the last prepared control, so this must follow that control's
// DDX_Text.
void DDV_MaxChars(CDataExchange* pDX, const std::wstring& value, int maxChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (static_cast<int>(value.size()) > maxChars)
            FailWithMessage(pDX, AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_STRING_SIZE),
                                                  {std::to_wstring(maxChars)}));
        return;
    }
    if (CWnd* edit = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl) : nullptr)
        if (IEditPeer* peer = edit->GetPeer()->Edit())
            peer->SetLimitText(maxChars);
}
