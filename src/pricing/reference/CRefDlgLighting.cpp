// The lighting wizards of the reference form: the range guide and the
// lighting calculation run modally; their choice starts a new line of the
// lighting family, which the calculation presets from its result.

#include "pricing/reference/CRefDlg.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/core/Messages.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "pricing/reference/CLightingGuideDlg.h"
#include "pricing/reference/CRefWnd.h"
#include "pricing/reference/RefProducts.h"

#include <algorithm>
#include <limits>

// Turns a choice made in either lighting dialog into a started line, with this result carrying the
// calculation's numbers to StartLightingLine. The guide passes none, so its line opens without
// presets. The line has to be started first, because the presets go into CurLine() and the
// header's fields, which belong to the new line only after that. A dialog that is not confirmed
// starts no line.
struct CLightingLineResult {
    int runLength = 0; // mm
    int runs = 0;
    int perRun = 0;
    int tapOffCode = 0;
};

namespace {

// The lighting dialogs' palette.
constexpr COLORREF kSchematic = RGB(223, 240, 224);
constexpr COLORREF kLighting1 = RGB(135, 228, 191);
constexpr COLORREF kLighting2 = RGB(155, 248, 211);

// The kind of a range index: JDP is kind 0, JBA 1, JBB 2.
int KindOfRange(int range)
{
    return range;
}

} // namespace

bool CRefDlg::RunLightingGuide()
{
    // The dialogs keep pointers to these local brushes, which therefore have to live until DoModal
    // returns.
    CBrush heading(kLighting1);
    CBrush statics(kLighting2);
    CLightingGuideDlg dialog(this);
    dialog.m_pBrHeading = &heading;
    dialog.m_pBrStatic = &statics;
    dialog.m_pBrOther = &m_brWhite;
    const auto& shown = m_model.m_bKindShown[CRefFormModel::kLightingFamily];
    dialog.m_bEnable = {shown[kRefKindJDP], shown[kRefKindJBB], shown[kRefKindJBA]};
    if (dialog.DoModal() != IDOK || dialog.m_nChoice < 0)
        return false;
    return StartLightingLine(dialog.m_nChoice, nullptr);
}

bool CRefDlg::RunLightingCalc()
{
    CBrush background(kSchematic);
    CBrush heading(kLighting1);
    CBrush lighting(kLighting2);
    CLightingCalcDlg dialog(GetTopLevelParent());
    dialog.m_chDecimal = m_model.m_chDecimal;
    dialog.m_pBrBackground = &background;
    dialog.m_pBrHeading = &heading;
    dialog.m_pBrLighting = &lighting;
    dialog.m_pBrOther = &m_brWhite;
    if (auto* window = dynamic_cast<CRefWnd*>(GetParent()))
        dialog.m_pProps = &window->Props();
    if (dialog.DoModal() != IDOK)
        return false;
    const CLightingLineResult result{dialog.m_nRunLength, dialog.m_nRuns, dialog.m_nPerRun, dialog.m_nTapOffCode};
    return StartLightingLine(dialog.m_nRange, &result);
}

bool CRefDlg::StartLightingLine(int range, const CLightingLineResult* result)
{
    const int kind = KindOfRange(range);
    // The tree action carries the kind as an offset: kind 2 gives -1032.
    if (!TreeAction(-1030 - kind))
        return false;
    // A JDP line may have stopped at the variant choice, where the line page is not open; the
    // presets are then left out, and the start still counts as done.
    if (!result || m_model.PanelState() != CRefFormModel::kPanelLinePage)
        return true;
    CRefLine& line = CurLine();
    line.m_nCount = std::max(result->runs, 1);
    if (kind == kRefKindJBA)
        line.m_nVariant = 3;
    m_model.m_config.m_nSectionSlots[13] = result->tapOffCode;
    // Rounds up to whole metres: 12000 mm gives 12 and 12001 mm gives 13. Adding 999LL does the
    // sum in long long, so a very long run cannot overflow.
    const long long metres = (std::max(result->runLength, 0) + 999LL) / 1000;
    SetDlgItemInt(IDC_LENGTH, static_cast<UINT>(std::min<long long>(metres, std::numeric_limits<int>::max())));
    SetDlgItemInt(IDC_NUMBER, static_cast<UINT>(std::max(result->perRun, 0)));
    if (result->tapOffCode == 0) {
        // Without a tap-off code the line becomes variant 1, which also overrides the 3 set for
        // JBA above.
        line.m_nVariant = 1;
        if (auto* variants = dynamic_cast<CComboBox*>(GetDlgItem(IDC_VARIANT)); variants && variants->GetCount() > 1) {
            variants->SetCurSel(1);
            // SetCurSel sends no change notification, so it is sent here to let the header react
            // to the new variant.
            SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VARIANT, CBN_SELCHANGE), 0);
        }
    }
    return true;
}
