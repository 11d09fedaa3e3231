// The cover page's buttons: the spacing modes, the option (mirror or phase
// toggle), the phase order, the even cover and the dimension dialog.
#include "properties/CCoverPage.h"

#include "properties/CFlexDimDlg.h"
#include "runs/CDev.h"

namespace {

constexpr int kButtonsStandardSpacing = 115;

} // namespace

// Copies the text of field 1 into the other spacing fields while the equal mode is checked. The JT
// flat end piece and the Jt6 layout have no equal mode and are left alone.
void CCoverPage::OnEqualSourceChanged()
{
    if (m_nChoice < 0 || !EndPieceMode() || IsDlgButtonChecked(kEqual) != BST_CHECKED)
        return;
    if (!(Jr() || (!Jt6() && m_nChoice == 0)))
        return;
    const std::wstring text = GetDlgItemText(kEdits[1]);
    SetDlgItemText(kEdits[0], text);
    if (!m_bNoNeutral && (!Jr() || m_nNeutral == 5))
        SetDlgItemText(kEdits[3], text);
    if (Jr() && m_nNeutral > 3)
        SetDlgItemText(kEdits[2], text);
}

void CCoverPage::OnStandardSpacing()
{
    for (int field : {0, 1, 3})
        EnableItem(kEdits[static_cast<std::size_t>(field)], false);
    if (Jr()) {
        EnableItem(kEdits[2], false);
        // R joins above 3 in m_nNeutral and S at 5, so 4 gives 115, 115, 115, 0; unused places
        // stay 0 and add nothing to sums.
        m_pqrs = {kButtonsStandardSpacing, kButtonsStandardSpacing, m_nNeutral > 3 ? kButtonsStandardSpacing : 0,
                  m_nNeutral == 5 ? kButtonsStandardSpacing : 0};
    } else {
        m_jkm = {kButtonsStandardSpacing, kButtonsStandardSpacing, kButtonsStandardSpacing};
    }
    LoadFields();
}

void CCoverPage::OnEqualSpacing()
{
    for (int field : {0, 2, 3})
        EnableItem(kEdits[static_cast<std::size_t>(field)], false);
    // Field 1 is the source of the equal mode and must be enabled before CheckField, which in mode
    // 0 refuses a disabled field.
    EnableItem(kEdits[1], true);
    OnEqualSourceChanged();
    CheckField(1, 0);
}

void CCoverPage::OnEachSpacing()
{
    EnableItem(kEdits[0], true);
    EnableItem(kEdits[1], true);
    EnableItem(kEdits[3], !m_bNoNeutral && !(Jr() && m_nNeutral != 5));
    EnableItem(kEdits[2], Jr() && m_nNeutral > 3);
    CheckField(0, 0);
}

void CCoverPage::OnOptionClicked()
{
    if (!EndPieceMode() && Jr()) {
        // The mirror: A with B and C with D exchanged.
        for (int field = 0; field < 6; ++field)
            if (!CheckField(field, 2))
                return;
        // The loop above stored the typed values through Slot, so m_cover holds them while the
        // texts are exchanged. It keeps C and D at 3 and 4, though their edits are 4 and 5.
        SetDlgItemText(kEdits[1], FormatMain(m_cover[0]));
        SetDlgItemText(kEdits[0], FormatMain(m_cover[1]));
        SetDlgItemText(kEdits[5], FormatMain(m_cover[3]));
        SetDlgItemText(kEdits[4], FormatMain(m_cover[4]));
        CheckDlgButton(kOption, BST_UNCHECKED);
        UpdateData(true);
        return;
    }
    if (EndPieceMode() && Jr() && m_nPhaseToggle != 0) {
        const bool checked = IsDlgButtonChecked(kOption) == BST_CHECKED;
        // One box carries two settings. If it flips itself at each click, the pairs of toggle and
        // check run 1 off, 2 off, 1 on, 2 on and back to 1 off.
        if (m_nPhaseToggle == 1) {
            m_nPhaseToggle = 2;
            CheckDlgButton(kOption, checked ? BST_UNCHECKED : BST_CHECKED);
        } else {
            m_nPhaseToggle = 1;
        }
    }
    OnPhaseOrderChanged();
}

// Checks in mode 1, which refuses without a message; the page's data is taken over only when
// fields 0 to 3 pass.
void CCoverPage::OnPhaseOrderChanged()
{
    for (int field = 0; field < 4; ++field)
        if (!CheckField(field, 1))
            return;
    UpdateData(true);
}

void CCoverPage::OnVariantClicked()
{
    std::wstring heading = GetDlgItemText(kHeading);
    if (heading.size() < 8)
        return;
    // Character 7 is the digit in "JRB  CR3 "; checking makes it 4, unchecking makes it 3 again. A
    // digit of the right parity stays, so a repeated call is harmless.
    const int digit = heading[7] - L'0';
    const bool checked = IsDlgButtonChecked(kEven) == BST_CHECKED;
    if (checked && digit % 2 == 1)
        heading[7] = static_cast<wchar_t>(heading[7] + 1);
    else if (!checked && digit % 2 == 0)
        heading[7] = static_cast<wchar_t>(heading[7] - 1);
    SetDlgItemText(kHeading, heading);
}

void CCoverPage::OnDimensionsButton()
{
    CFlexDimDlg dialog(this);
    dialog.m_pElement = Element();
    dialog.m_nMode = CFlexDimDlg::kModeEtoK;
    dialog.m_strDims = m_strCoverDims;
    const int mode = m_nMode;
    // The page keeps kModalMode while the dialog runs and gets its own mode back whatever the
    // result.
    m_nMode = kModalMode;
    const int result = dialog.DoModal();
    m_nMode = mode;
    if (result == IDOK)
        m_strCoverDims = dialog.m_strDims;
}
