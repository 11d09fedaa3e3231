/*
 * Edits a distance label through its dialog. Opening fills the controls from the label and briefly
 * alters the label itself to compute the four previews; OK writes the controls and the base
 * class's font and colours back. Saving as default stores the style without closing the dialog.
 */
#include "view/CLabelDistDlg.h"

#include "document/CLabelEx.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "view/CLabelFigure.h"
#include "view/LabelStyles.h"

namespace {

// Bits 6 and 7 hold the quantity as 0 to 3: y is 2, so it is stored as 0x80.
constexpr std::uint32_t kQuantityBits = 0xC0;
constexpr int kQuantityShift = 6;

} // namespace

CLabelDistDlg::CLabelDistDlg(CLabelEx& label, CWnd* parent) : CLabelDlgBase(IDD, label, parent)
{
    MapControl(EN_CHANGE, IDC_TEXT, [this] { OnTextChanged(); });
    MapCommand(IDC_DEFAULT, [this] { OnSaveDefault(); });
}

bool CLabelDistDlg::OnInitDialog()
{
    const bool result = CLabelDlgBase::OnInitDialog();
    const int quantity = static_cast<int>((m_label.m_nFlags & kQuantityBits) >> kQuantityShift);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kRadios[i], i == quantity ? 1 : 0);
    SetDlgItemText(IDC_TEXT, m_label.m_strText);
    CheckDlgButton(IDC_OPAQUE, (m_label.m_nOpaque & 0xFF) ? 1 : 0);
    // The previews: each quantity's value, with its unit; the label's own
    // text and flags come back afterwards.
    const std::wstring text = m_label.m_strText;
    const std::uint32_t flags = m_label.m_nFlags;
    m_label.m_strText = L"<Length>";
    for (int i = 0; i < 4; ++i) {
        // The preview text is computed from the label itself, so each turn swaps only the quantity
        // bits and keeps the other flags.
        m_label.m_nFlags = (flags & ~kQuantityBits) | (static_cast<std::uint32_t>(i) << kQuantityShift);
        SetDlgItemText(kPreviews[i], CLabelFigure::DisplayText(m_label, true));
    }
    m_label.m_strText = text;
    m_label.m_nFlags = flags;
    // Sets the OK button's first state, since an empty text may not be accepted.
    OnTextChanged();
    return result;
}

void CLabelDistDlg::OnTextChanged()
{
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!GetDlgItemText(IDC_TEXT).empty());
}

int CLabelDistDlg::ChosenQuantity() const
{
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kRadios[i]))
            return i;
    // With no radio button checked, the quantity falls back to 0, in space.
    return 0;
}

void CLabelDistDlg::OnOK()
{
    const std::wstring text = GetDlgItemText(IDC_TEXT);
    if (text.empty())
        return;
    m_label.m_nFlags = (m_label.m_nFlags & ~kQuantityBits) | (static_cast<std::uint32_t>(ChosenQuantity()) << kQuantityShift);
    m_label.m_strText = text;
    m_label.m_lfFont = m_lfFont;
    m_label.m_clrText = m_clrText;
    m_label.m_clrBack = m_clrBack;
    // Only the low byte is the opaque switch; the upper bits are carried over.
    m_label.m_nOpaque = (m_label.m_nOpaque & ~0xFFu) | (IsDlgButtonChecked(IDC_OPAQUE) ? 1u : 0u);
    CLabelDlgBase::OnOK();
}

void CLabelDistDlg::OnSaveDefault()
{
    if (!ConfirmDefault())
        return;
    // Starting from the stored style keeps the values this dialog does not set.
    CLabelStyle style = label_styles::Read(CLabel::kindDist);
    style.m_bOpaque = IsDlgButtonChecked(IDC_OPAQUE) ? 1 : 0;
    style.m_lfFont = m_lfFont;
    style.m_clrFont = m_clrText;
    style.m_clrBack = m_clrBack;
    style.m_nFlags = m_label.m_nFlags;
    label_styles::Write(CLabel::kindDist, style);
}
