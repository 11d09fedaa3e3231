/*
 * Carries the font, colour, delete and binding steps the label dialogs share. The constructor
 * copies the label's font and colours into members, and the choosers change only these copies, so
 * cancelling loses nothing of the label; a derived dialog copies them back on OK. ApplyBound, in
 * contrast, writes to the label at once.
 */
#include "view/CLabelDlgBase.h"

#include "services/CLanguageUi.h"
#include "document/CBomViewLink.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CColorDialog.h"
#include "platform/framework/CFontDialog.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/GdiConstants.h"

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

// A caption holding a line feed shows what follows its last one.
std::wstring AfterLastLineFeed(const std::wstring& text)
{
    // "A\nB" gives "B"; a text ending in a line feed gives an empty caption.
    const std::size_t at = text.rfind(L'\n');
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

} // namespace

CLabelDlgBase::CLabelDlgBase(UINT templateId, CLabelEx& label, CWnd* parent)
    : CDialog(templateId, parent), m_lfFont(label.m_lfFont), m_clrText(label.m_clrText), m_clrBack(label.m_clrBack),
      m_label(label)
{
    MapCommand(IDC_FONT, [this] { ChooseFont(); });
    MapCommand(IDC_BACKGROUND, [this] { ChooseBackground(); });
    MapCommand(IDC_DELETE, [this] { OnDelete(); });
}

bool CLabelDlgBase::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    SetWindowText(AfterLastLineFeed(GetWindowText()));
    UseLanguageFont();
    return result;
}

void CLabelDlgBase::UseLanguageFont()
{
    if (theLanguageUi.GetWindowFont())
        if (CWnd* button = GetDlgItem(IDC_FONT))
            button->EnableWindow(false);
}

bool CLabelDlgBase::ChooseFont()
{
    // The dialog works in pixels and answers tenths of points; the label
    // keeps points.
    LOGFONT initial = m_lfFont;
    // Adding half the divisor rounds to the nearest pixel: 12 points give -(1152 + 36) / 72 = -16.
    // The negative sign asks GDI for character height rather than cell height.
    initial.lfHeight = -(m_lfFont.lfHeight * kScreenDpi + kPointsPerInch / 2) / kPointsPerInch;
    CFontDialog dialog(&initial, CF_EFFECTS | CF_SCREENFONTS, this);
    dialog.m_cf.color = m_clrText;
    if (dialog.DoModal() != IDOK)
        return false;
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    // A size of 120 becomes 12 points. Without a size the old height stays, because the chosen
    // font's own height is not in points.
    if (dialog.GetSize() > 0)
        chosen.lfHeight = dialog.GetSize() / 10;
    else
        chosen.lfHeight = m_lfFont.lfHeight;
    m_lfFont = chosen;
    m_clrText = dialog.GetColor();
    OnFontChosen();
    return true;
}

void CLabelDlgBase::ChooseBackground()
{
    CColorDialog dialog(m_clrBack, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_clrBack = dialog.GetColor();
    OnBackgroundChosen();
    Invalidate();
}

void CLabelDlgBase::OnDelete()
{
    // Ending with this result bypasses OnOK, so no edits reach the label, and the caller learns
    // that it is to be deleted.
    if (theLanguageUi.MessageBoxId(kDeleteQuestion, MB_OKCANCEL) == IDOK)
        EndDialog(kDeleted);
}

bool CLabelDlgBase::ConfirmDefault()
{
    return theLanguageUi.MessageBoxId(kDefaultQuestion, MB_OKCANCEL) == IDOK;
}

void CLabelDlgBase::ApplyBound(bool bound)
{
    if (!bound) {
        // The run pointer is left as it is; the flag decides whether it counts.
        m_label.m_nFlags &= ~CLabel::flagBoundRun;
        return;
    }
    m_label.m_nFlags |= CLabel::flagBoundRun;
    CPavinDoc* doc = m_label.GetDocument();
    CBomViewLink* bom = doc ? doc->GetBomView() : nullptr;
    // The flag stays set even when no run is found, so a null pointer here still means a bound
    // label.
    m_label.m_pBoundRun = bom && bom->FindGrid(nullptr) > 0 ? doc->GetCurrentRun() : nullptr;
}
