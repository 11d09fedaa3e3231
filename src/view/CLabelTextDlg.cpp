/*
 * Edits one text label through three edit controls that hold the same text, of which only the one
 * for the chosen alignment is shown. OnInitDialog fills the controls from the label, and every
 * later change in one editor is copied to the other two. Font and colours are kept in dialog
 * members until OnOK writes them to the label together with the text, the flags and the
 * attachment. OnSaveDefault puts the same font, colours, opacity and alignment into the stored
 * style for text labels instead.
 */
#include "view/CLabelTextDlg.h"

#include "services/CLanguageUi.h"
#include "document/CBomViewLink.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CWndPeer.h"
#include "platform/framework/ControlPeers.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/LabelStyles.h"

namespace {

constexpr int kEditors[3] = {CLabelTextDlg::IDC_TEXT_LEFT, CLabelTextDlg::IDC_TEXT_CENTRE, CLabelTextDlg::IDC_TEXT_RIGHT};
// 0x10 means left and 0x20 means right; centred has neither bit.
constexpr std::uint32_t kAlignBits = 0x30;
// The two bits are set and cleared together in OnOK, though OnInitDialog tests just 0x400.
constexpr std::uint32_t kAttached = 0x100 | 0x400;
constexpr int kTextScreenDpi = 96;
constexpr int kTextPointsPerInch = 72;

} // namespace

CLabelTextDlg::CLabelTextDlg(CLabelEx& label, CWnd* parent) : CLabelDlgBase(IDD, label, parent)
{
    // The id is captured by value, because the handlers run long after the loop has ended.
    for (int id : kEditors)
        MapControl(EN_CHANGE, static_cast<UINT>(id), [this, id] { OnTextChanged(id); });
    MapControl(CBN_SELCHANGE, IDC_ALIGNMENT, [this] { OnAlignment(); });
    MapCommand(IDC_DEFAULT, [this] { OnSaveDefault(); });
    MapControl(BN_CLICKED, IDC_OPAQUE, [this] { ShowColours(); });
}

bool CLabelTextDlg::OnInitDialog()
{
    const bool result = CLabelDlgBase::OnInitDialog();
    SetDlgItemText(IDC_TEXT_LEFT, m_label.m_strText);
    // Copies the text into the other two editors and sets the state of the OK button for the
    // starting text.
    OnTextChanged(IDC_TEXT_LEFT);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ALIGNMENT))) {
        combo->ResetContent();
        for (UINT id : kAlignmentTexts)
            combo->AddString(AfxLoadString(id));
        // Flag 0x10 gives item 0 and is tested first, so it wins if both bits are set; 0x20 gives
        // item 2 and neither gives item 1.
        combo->SetCurSel((m_label.m_nFlags & 0x10) ? 0 : (m_label.m_nFlags & 0x20) ? 2 : 1);
    }
    // Reads the combo's selection back, so it has to come after SetCurSel.
    OnAlignment();
    // The low byte alone tells whether the label is opaque; distance labels keep other values in
    // the higher bytes of this word.
    CheckDlgButton(IDC_OPAQUE, (m_label.m_nOpaque & 0xFF) ? 1 : 0);
    OnFontChosen();
    CheckDlgButton(IDC_BOUND, (m_label.m_nFlags & CLabel::flagBoundRun) ? 1 : 0);
    CheckDlgButton(IDC_ATTACHED, (m_label.m_nFlags & 0x400) ? 1 : 0);
    // The box can be used when there is an element to detach from or a selected one to attach to.
    if (CWnd* attach = GetDlgItem(IDC_ATTACHED))
        attach->EnableWindow(m_label.GetElement() != nullptr || CDevSelection::Element() != nullptr);
    return result;
}

int CLabelTextDlg::AlignmentItem() const
{
    const auto* combo = dynamic_cast<const CComboBox*>(const_cast<CLabelTextDlg*>(this)->GetDlgItem(IDC_ALIGNMENT));
    const int item = combo ? combo->GetCurSel() : 1;
    // No selection (-1) or a missing combo falls back to the centre, so the result can index
    // kEditors directly.
    return item >= 0 && item <= 2 ? item : 1;
}

std::uint32_t CLabelTextDlg::ChosenAlignment() const
{
    const int item = AlignmentItem();
    return item == 0 ? 0x10u : item == 2 ? 0x20u : 0u;
}

void CLabelTextDlg::ShowColours()
{
    // Unchecking the box leaves m_clrBack alone, so the chosen colour comes back when the box is
    // checked again.
    const COLORREF back = IsDlgButtonChecked(IDC_OPAQUE) ? m_clrBack : CLR_INVALID;
    for (int id : kEditors)
        if (CWnd* edit = GetDlgItem(id); edit && edit->GetPeer())
            if (IEditPeer* peer = edit->GetPeer()->Edit()) {
                peer->SetTextColour(m_clrText);
                peer->SetBackColour(back);
            }
}

void CLabelTextDlg::OnFontChosen()
{
    ShowColours();
    // A language with its own font keeps it in the editors.
    if (theLanguageUi.GetWindowFont())
        return;
    LOGFONT font = m_lfFont;
    // Turns points into a negative pixel height, which asks for character height rather than cell
    // height. Half a divisor is added to round: 10 points give -(960 + 36) / 72 = -13.
    font.lfHeight = -(m_lfFont.lfHeight * kTextScreenDpi + kTextPointsPerInch / 2) / kTextPointsPerInch;
    m_preview.DeleteObject();
    if (!m_preview.CreateFontIndirect(&font))
        return;
    for (int id : kEditors)
        if (CWnd* edit = GetDlgItem(id))
            edit->SetFont(&m_preview);
}

void CLabelTextDlg::OnTextChanged(int id)
{
    // Filling the other editors raises their own change messages; the flag makes those nested
    // calls return at once.
    if (m_bCopying)
        return;
    m_bCopying = true;
    const std::wstring text = GetDlgItemText(id);
    for (int other : kEditors)
        if (other != id && GetDlgItemText(other) != text)
            SetDlgItemText(other, text);
    m_bCopying = false;
    // An empty text cannot be confirmed, so the button follows the text on each change.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!text.empty());
}

void CLabelTextDlg::OnAlignment()
{
    const int shown = kEditors[AlignmentItem()];
    int start = 0, end = 0;
    // The selection is read from the editor still on show, before the switch below hides it, so
    // the caret keeps its place in the new one. With no editor visible yet it stays at 0, 0.
    for (int id : kEditors)
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)); edit && edit->IsWindowVisible())
            edit->GetSel(start, end);
    for (int id : kEditors)
        if (CWnd* edit = GetDlgItem(id))
            edit->ShowWindow(id == shown ? SW_SHOW : SW_HIDE);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(shown))) {
        edit->SetSel(start, end);
        edit->SetFocus();
    }
}

void CLabelTextDlg::OnOK()
{
    CLabelEx& label = m_label;
    // Any of the three editors would do, as OnTextChanged keeps them equal.
    label.m_strText = GetDlgItemText(IDC_TEXT_LEFT);
    if (label.m_strText.empty())
        return;
    label.m_lfFont = m_lfFont;
    label.m_clrText = m_clrText;
    label.m_clrBack = m_clrBack;
    // Replaces the two alignment bits and keeps the other flags.
    label.m_nFlags = (label.m_nFlags & ~kAlignBits) | ChosenAlignment();
    label.m_nOpaque = (label.m_nOpaque & ~0xFFu) | (IsDlgButtonChecked(IDC_OPAQUE) ? 1u : 0u);
    ApplyBound(IsDlgButtonChecked(IDC_BOUND) != 0);
    CDev* selected = CDevSelection::Element();
    if (IsDlgButtonChecked(IDC_ATTACHED)) {
        // A label that already has an element keeps it and its offsets, even if another element is
        // selected now. With nothing selected the checked box changes nothing.
        if (!label.GetElement() && selected) {
            label.m_nFlags |= kAttached;
            label.m_owner = selected;
            label.m_nOffsetX = 0;
            label.m_nOffsetY = 500;
        }
    } else if (CDev* element = label.GetElement()) {
        label.m_nFlags &= ~kAttached;
        // Detaching hands the label to the document of its former element, so that document is
        // looked up before m_owner is overwritten.
        CPavinDoc* owner = element->GetDocument();
        label.m_owner = owner;
        label.m_nOffsetX = 0;
        label.m_nOffsetY = 0;
    }
    CLabelDlgBase::OnOK();
}

void CLabelTextDlg::OnSaveDefault()
{
    if (!ConfirmDefault())
        return;
    // Starts from the stored style, so fields that this dialog does not set keep their values.
    CLabelStyle style = label_styles::Read(CLabel::kindText);
    style.m_bOpaque = IsDlgButtonChecked(IDC_OPAQUE) ? 1 : 0;
    style.m_lfFont = m_lfFont;
    style.m_clrFont = m_clrText;
    style.m_clrBack = m_clrBack;
    style.m_nFlags = (m_label.m_nFlags & ~kAlignBits) | ChosenAlignment();
    label_styles::Write(CLabel::kindText, style);
}
