/*
 * Shows the label and remark of the owner's current line and writes them back on apply. The
 * strings are reached through pointers that the owner hands out, asked for again at each use
 * instead of being kept. Typing in the label and ticking the delete box both lead to UpdateApply,
 * which decides whether the line can be applied. Both ways of closing destroy the window first and
 * then report a code; the panel never deletes a line itself.
 */
#include "pricing/shared/CLineLabelPanel.h"

#include "app/LanguageWindows.h"
#include "platform/core/FrameworkText.h"
#include "pricing/shared/CLineLabelOwner.h"
#include "pricing/shared/PanelText.h"

namespace {

constexpr int kOwnerResults = 1045;
constexpr int kOwnerPrevious = 1148;
constexpr int kOwnerNext = 1149;
const std::wstring kTitleIndent = L"       ";

} // namespace

CLineLabelPanel::CLineLabelPanel() : CDialog(IDD)
{
    MapControl(EN_CHANGE, IDC_LABEL, [this] { OnChangeLabel(); });
    MapControl(BN_CLICKED, IDC_DELETE, [this] { OnDeleteChoice(); });
    MapCommand(IDC_CLOSE, [this] { OnClose(); });
    MapCommand(IDC_APPLY, [this] { OnApply(); });
}

std::wstring CLineLabelPanel::RemarkToLine(const std::wstring& shown)
{
    // CR LF, a lone CR and a lone LF each become one CR LF, so "a\rb\nc\r\nd" gives four lines.
    // Skipping the LF behind a CR keeps a pair from counting as two line ends.
    std::wstring line;
    line.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const wchar_t c = shown[i];
        if (c == L'\r') {
            line += L"\r\n";
            if (i + 1 < shown.size() && shown[i + 1] == L'\n')
                ++i;
        } else if (c == L'\n') {
            line += L"\r\n";
        } else {
            line += c;
        }
    }
    return line;
}

bool CLineLabelPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    SubclassDlgItem(IDC_LABEL_TITLE, &m_labelTitle);
    SubclassDlgItem(IDC_DELETE_TITLE, &m_deleteTitle);
    const std::wstring* label = m_pOwner ? m_pOwner->CurrentLineLabel() : nullptr;
    const std::wstring* remark = m_pOwner ? m_pOwner->CurrentLineRemark() : nullptr;
    SetDlgItemText(IDC_LABEL, label ? *label : std::wstring());
    SetDlgItemText(IDC_REMARK, remark ? *remark : std::wstring());
    for (int id : {IDC_LABEL, IDC_REMARK})
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(m_bEditable);
    PlaceButton(IDC_CLOSE, kOwnerPrevious);
    PlaceButton(IDC_APPLY, kOwnerNext);
    for (int id : {IDC_LABEL_TITLE, IDC_DELETE_TITLE})
        if (CWnd* title = GetDlgItem(id))
            title->SetWindowText(kTitleIndent + title->GetWindowText());
    // Comes after the label was put into its field, because the button's state is read from that
    // text.
    UpdateApply();
    ApplyLanguageFont(this);
    return true;
}

void CLineLabelPanel::PlaceButton(int id, int ownerId)
{
    CWnd* owner = m_pOwner ? m_pOwner->LabelPanelOwnerWnd() : nullptr;
    CWnd* button = GetDlgItem(id);
    CWnd* ownerButton = owner ? owner->GetDlgItem(ownerId) : nullptr;
    CWnd* results = owner ? owner->GetDlgItem(kOwnerResults) : nullptr;
    if (!button || !ownerButton || !results)
        return;
    // Both rectangles are in screen coordinates. Taking off the corner of the results area, which
    // this panel covers, turns them into the panel's own: a button at left 500 over an area at
    // left 120 lands at 380.
    CRect rect;
    ownerButton->GetWindowRect(&rect);
    CRect area;
    results->GetWindowRect(&area);
    rect.OffsetRect(-area.left, -area.top);
    button->MoveWindow(rect);
}

void CLineLabelPanel::UpdateApply()
{
    CWnd* apply = GetDlgItem(IDC_APPLY);
    if (!apply)
        return;
    // Deleting needs no label, so the button works even when the label is blank or may not be
    // edited.
    if (IsDlgButtonChecked(IDC_DELETE) == BST_CHECKED) {
        apply->EnableWindow(true);
        return;
    }
    apply->EnableWindow(m_bEditable && HasNonBlank(GetDlgItemText(IDC_LABEL)));
}

void CLineLabelPanel::OnChangeLabel()
{
    CWnd* edit = GetDlgItem(IDC_LABEL);
    if (!edit)
        return;
    const std::wstring text = edit->GetWindowText();
    // The text is written back only when something was stripped. Should that raise another change
    // notice, the second pass finds nothing to strip and stops.
    const std::wstring stripped = StripLeadingBlanks(text);
    if (stripped != text)
        edit->SetWindowText(stripped);
    UpdateApply();
}

void CLineLabelPanel::OnDeleteChoice()
{
    const bool remove = IsDlgButtonChecked(IDC_DELETE) == BST_CHECKED;
    SetDlgItemText(IDC_APPLY, AfxLoadString(remove ? IDS_DELETE : IDS_APPLY));
    for (int id : {IDC_LABEL, IDC_REMARK})
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(!remove && m_bEditable);
    UpdateApply();
}

void CLineLabelPanel::OnClose()
{
    // The owner is kept in a local so that nothing is read from this object once DestroyWindow has
    // run.
    CLineLabelOwner* owner = m_pOwner;
    DestroyWindow();
    if (owner)
        owner->OnLabelPanelClosed(CLineLabelOwner::kApplyNothing);
}

void CLineLabelPanel::OnApply()
{
    int code = IsDlgButtonChecked(IDC_DELETE) == BST_CHECKED ? CLineLabelOwner::kApplyRemove
                                                              : CLineLabelOwner::kApplyNothing;
    // The fields have to be read before DestroyWindow, which takes the controls away.
    const std::wstring label = StripTrailingBlanks(GetDlgItemText(IDC_LABEL));
    const std::wstring remark = RemarkToLine(StripTrailingBlanks(GetDlgItemText(IDC_REMARK)));
    CLineLabelOwner* owner = m_pOwner;
    if (std::wstring* lineLabel = owner ? owner->CurrentLineLabel() : nullptr) {
        // A blank or unchanged label is not stored and leaves the code at 0; with the delete box
        // ticked the code stays 11 and the label is not touched.
        if (code == CLineLabelOwner::kApplyNothing && !label.empty() && label != *lineLabel) {
            *lineLabel = label;
            code = CLineLabelOwner::kApplyLabel;
        }
    }
    // The remark is stored whatever the code is, so emptying the field clears the line's remark.
    if (std::wstring* lineRemark = owner ? owner->CurrentLineRemark() : nullptr)
        *lineRemark = remark;
    DestroyWindow();
    if (owner)
        owner->OnLabelPanelClosed(code);
}
