// The line page of the reference form, element stage: the captions of the
// element groups, the quantity fields and totals, and what the element and
// line-detail dialogs change on the page.

#include "pricing/reference/CRefDlg.h"

#include "services/CLanguageUi.h"
#include "platform/core/FrameworkText.h"
#include "app/CQuillmarApp.h"
#include "platform/base/TextUtil.h"
#include "pricing/reference/CCableEntryDlg.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "pricing/reference/CRefTapOffGroupsDlg.h"
#include "pricing/reference/RefOptionText.h"
#include "pricing/reference/RefTapOffRules.h"

namespace {

// The [Database] key of the special accessory reference that offers JSA
// lines their special accessories in the extra material.
constexpr const wchar_t* kSpecialAccessoryKey = L"RefSpecialAccessory";

// Leaves out kRefKindJsc, so a caller that wants that kind treated alike has to name it as well,
// as the fixing case of EditElementGroup does.
bool IsSSeries(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC;
}

} // namespace

// A negative kind, the default, means the current line's own kind. The option is counted from the
// start of its group, so callers subtract the group's base from the model's selection first.
std::wstring CRefDlg::OptionText(int group, int option, int flags, int kind) const
{
    const CRefLine& line = m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    CRefOptionTextContext context;
    context.outlets = m_model.m_params.m_aOutlets;
    context.specialMode = m_model.m_nSpecialMode;
    context.conductors = line.m_nConductors;
    context.straightSel = m_model.m_nStraightSel;
    context.separator = m_model.m_chDecimal;
    context.text = [](unsigned id) { return AfxLoadString(id); };
    return GetRefOptionText(kind < 0 ? line.m_nKind : kind, group, option, flags, false, context);
}

// The control ends up shown whatever its state was before, so a caller that wants it hidden must
// hide it after this call.
void CRefDlg::SetCaption(int id, const std::wstring& text)
{
    ShowItem(id, false);
    SetDlgItemText(id, text);
    ShowItem(id, true);
}

// Index 0 is kept for feed selection 0 on the four kinds tested here when their option 28 is set.
// Every other case is the selection plus one: selection 0 gives 1, selection 2 gives 3.
int CRefDlg::FeedCaptionIndex() const
{
    const int kind = CurLineConst().m_nKind;
    const bool s = kind == kRefKindJSA || kind == kRefKindJsc || kind == kRefKindJsa || kind == kRefKindJSC;
    if (m_model.m_nFeedSel == 0 && s && m_model.m_config.Options(kind)[28] != 0)
        return 0;
    return m_model.m_nFeedSel + 1;
}

void CRefDlg::ShowGroupCounts()
{
    for (int edit : {1164, 1165, 1169, 1170, 1171, 1172, 1173})
        SetDlgItemInt(edit, static_cast<UINT>(m_model.GroupCount(edit)));
}

void CRefDlg::ShowSlotTotal()
{
    const CRefLine& line = CurLineConst();
    // For this kind the field keeps whatever text it had.
    if (line.m_nKind == kRefKindJBX)
        return;
    const int total = m_model.SlotTotal();
    std::wstring text = std::to_wstring(total);
    if (line.m_nFamily == CRefFormModel::kLightingFamily) {
        // The spaces around the slash go once either number reaches four digits: 12 and 40 show as
        // "12 / 40", 1200 and 40 as "1200/40".
        const bool wide = total >= 1000 || line.m_nNumber >= 1000;
        text += (wide ? L"/" : L" / ") + std::to_wstring(line.m_nNumber);
        // The two flags are brought up to date first, since the check boxes below only copy them.
        m_model.UpdateAutoButtons();
        CheckDlgButton(IDC_AUTO1, m_model.m_bAutoButton1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_AUTO2, m_model.m_bAutoButton2 ? BST_CHECKED : BST_UNCHECKED);
    }
    SetDlgItemText(IDC_SLOT_TOTAL, text);
}

int CRefDlg::ExtraMaterialTotal() const
{
    const CRefLine& line = CurLineConst();
    const auto& n = line.m_aCounters;
    // Summed in a wider type so that large counters cannot overflow before the clamp at the end.
    long long total = 0;
    auto add = [&](int from, int to) {
        // Counter 42 lies inside the summed ranges but is no quantity: it is passed as the flags
        // of the fixing caption.
        for (int i = from; i <= to; ++i)
            if (i != 42)
                total += n[static_cast<std::size_t>(i)];
    };
    if (line.m_nKind == kRefKindJDP) {
        // Counters 24 to 36 of this kind belong to the separate count that EditLineDetails shows.
        // Counter 28 for variant 2 and counter 29 for variant 10 are the exceptions: they are
        // added here and subtracted there, so neither is counted twice.
        if (line.m_nVariant == 2)
            total += n[28];
        else if (line.m_nVariant == 10)
            total += n[29];
        add(16, 23);
        add(37, 43);
    } else if (line.m_nKind == kRefKindJBX) {
        add(16, 27);
    } else {
        add(16, 27);
        add(33, 43);
    }
    return static_cast<int>(std::clamp(total, -9999999LL, 9999999LL));
}

void CRefDlg::ShowExtraTotal()
{
    ShowItem(IDC_EXTRA_TOTAL, false);
    SetDlgItemInt(IDC_EXTRA_TOTAL, static_cast<UINT>(ExtraMaterialTotal()));
    ShowItem(IDC_EXTRA_TOTAL, true);
}

bool CRefDlg::RunElementDialog(int mode)
{
    // The extra material has a dialog of its own; the other modes share the groups dialog.
    if (mode == 7)
        return RunExtraMaterial(0);
    CRefTapOffGroupsDlg dialog(m_model, mode, this);
    dialog.m_chDecimal = m_model.m_chDecimal;
    // Builds the same context as OptionText but passes true for the fifth argument, and always
    // uses the current line's kind. Capturing this is enough because the dialog is modal and ends
    // within this function.
    dialog.m_optionText = [this](int group, int option, int flags) {
        CRefOptionTextContext context;
        const CRefLine& line = CurLineConst();
        context.outlets = m_model.m_params.m_aOutlets;
        context.specialMode = m_model.m_nSpecialMode;
        context.conductors = line.m_nConductors;
        context.straightSel = m_model.m_nStraightSel;
        context.separator = m_model.m_chDecimal;
        context.text = [](unsigned id) { return AfxLoadString(id); };
        return GetRefOptionText(line.m_nKind, group, option, flags, true, context);
    };
    // The tap-off rows are loaded for the modes that edit tap-offs only, and need the application
    // object for their code and folder.
    if (mode >= 20 && mode <= 26)
        if (CQuillmarApp* app = CQuillmarApp::Get())
            dialog.m_rules = LoadRefTapOffRows(app->m_code4, app->m_strDbfDir);
    return dialog.DoModal() == IDOK;
}

// --- the element buttons -------------------------------------------------------------------

void CRefDlg::EditElementGroup(int mode)
{
    // A negative mode or a cancelled dialog leaves the captions and quantities on the page as they
    // were.
    if (mode < 0 || !RunElementDialog(mode))
        return;
    CRefLine& line = CurLine();
    const int kind = line.m_nKind;
    const int* r = m_model.GetParamBlock(1);
    switch (mode) {
    case 1: {
        const int fillerBefore = m_model.m_nFillerSel;
        bool forced = false;
        if (IsSSeries(kind) || (m_model.m_nSpecialMode == 2 && (kind == kRefKindJBA || kind == kRefKindJBB))) {
            m_model.FillQuantities(2);
            forced = m_model.m_nSpecialMode == 2;
        } else if (kind == kRefKindJBA) {
            // Filler 6 needs all four conditions: the parameter row offers it, the rating is 25,
            // the arrangement is 0 and the straight selection is not 5. A rating of 40, for
            // example, gives 7.
            m_model.m_nFillerSel = r[6] == 0 || line.m_nRating != 25 || line.m_nArrangement != 0 ||
                                           m_model.m_nStraightSel == 5
                                       ? 7
                                       : 6;
        }
        // The caption is rewritten when the filler changed or was forced, and only if the row
        // offers that filler; the S series also accept it when entry 6 is set.
        if ((forced || m_model.m_nFillerSel != fillerBefore) &&
            (r[m_model.m_nFillerSel] != 0 || (IsSSeries(kind) && r[6] != 0))) {
            SetCaption(1357, OptionText(2, m_model.m_nFillerSel - 5, 0));
            // Comes after the quantities were filled and the caption set; in this mode straight
            // selection 4 has no visible filler quantity.
            if (forced && m_model.m_nStraightSel == 4)
                ShowItem(1170, false);
        }
        // Selections are positions in the parameter row, and each group has its own base: straight
        // selection 4 is option 2 of group 1.
        SetCaption(1356, OptionText(1, m_model.m_nStraightSel - 2, 0));
        if ((kind == kRefKindJSA || kind == kRefKindJSC) && line.m_nArrangement != 0)
            ShowExtraTotal();
        break;
    }
    case 2: SetCaption(1357, OptionText(2, m_model.m_nFillerSel - 5, 0)); break;
    case 3: m_model.FillQuantities(3); break;
    case 4:
        SetCaption(1358, OptionText(4, m_model.m_nFixingSel - 8, line.m_aCounters[42]));
        if (IsSSeries(kind) || kind == kRefKindJsc) {
            // Counters 37 and 38 go with fixing 9 only, as 39 and 40 below go with fixing 44. They
            // are part of the extra material total, so it is shown again once they are cleared.
            if (m_model.m_nFixingSel != 9) {
                line.m_aCounters[37] = line.m_aCounters[38] = 0;
                ShowExtraTotal();
            }
        } else if ((kind == kRefKindJBA || kind == kRefKindJBB) && m_model.m_nFixingSel != 44) {
            line.m_aCounters[39] = line.m_aCounters[40] = 0;
            ShowExtraTotal();
        }
        m_model.FillQuantities(3);
        break;
    case 5: SetCaption(1360, OptionText(5, m_model.m_nLumFixSel - 12, 0)); break;
    case 6:
        SetCaption(1353, OptionText(6, FeedCaptionIndex(), 0));
        m_model.FillQuantities(1);
        break;
    case 7: ShowExtraTotal(); break;
    case 9: m_model.FillQuantities(2); break;
    default:
        if (mode >= 20 && mode <= 26)
            ShowSlotTotal();
        break;
    }
    // Filling quantities changes only the model, so the fields are rewritten after every accepted
    // mode.
    ShowGroupCounts();
}

bool CRefDlg::RunExtraMaterial(int mode)
{
    CExtraMaterialDlg dialog(m_model, mode, this);
    // The quantities come from the page's fields, so the dialog sees what is typed there at that
    // moment.
    dialog.m_nFixQuantity = static_cast<int>(GetDlgItemInt(1171));
    dialog.m_nFillerField = static_cast<int>(GetDlgItemInt(1170));
    dialog.m_nStraightField = static_cast<int>(GetDlgItemInt(1169));
    // A setting made of blanks counts as not set.
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        dialog.m_bSpecialAccessory = !qlm::TrimRight(app->GetSetting(L"Database", kSpecialAccessoryKey, L"")).empty();
    return dialog.DoModal() == IDOK;
}

bool CRefDlg::RunCableEntry(int& type, int& range)
{
    CCableEntryDlg dialog(this);
    dialog.m_nType = type;
    dialog.m_nRange = range;
    dialog.m_pRow = m_model.GetParamBlock(1);
    dialog.m_pBrush = &m_brBackground;
    // On cancel the caller's type and range stay untouched.
    if (dialog.DoModal() != IDOK)
        return false;
    type = dialog.m_nType;
    range = dialog.m_nRange;
    return true;
}

void CRefDlg::EditLineDetails(int which)
{
    CRefLine& line = CurLine();
    if (which == 1) {
        const int before = m_model.m_nFixingSel - 8;
        int type = before;
        // Counter 13 holds the range from 0 while the dialog counts from 1, so a stored 2 is
        // passed as 3.
        int range = line.m_aCounters[13] + 1;
        if (!RunCableEntry(type, range))
            return;
        if (type != before) {
            m_model.m_nFixingSel = type + 8;
            SetCaption(1358, OptionText(4, type, line.m_aCounters[42]));
            // An even value, 0 included, leaves the quantity open to editing and an odd one locks
            // it; selection 44 hides the field altogether. The index is clamped to stay inside the
            // row.
            const int v = m_model.GetParamBlock(1)[std::clamp(m_model.m_nFixingSel, 0, CRefConfig::kOptions - 1)];
            const bool none = m_model.m_nFixingSel == 44;
            ShowItem(1171, !none);
            EnableItem(1171, v % 2 == 0);
            ShowItem(1223, v % 2 == 0 && !none);
            line.m_aCounters[13] = -10; // the range is always taken next
        }
        // After a change of type the stored -10 gives -9 here, which no 1-based range equals, so
        // the caption is rewritten even if the range number stayed the same.
        if (range != line.m_aCounters[13] + 1) {
            line.m_aCounters[13] = range - 1;
            // Type and range share one option number: type 1 with range 3 is option 13.
            SetCaption(1360, OptionText(5, range + 10 * type, 0));
        }
        return;
    }
    // The number typed on the page is spread over the sections before the sections dialog opens on
    // them.
    if (which == 0)
        line.SetSectionTotal(static_cast<int>(GetDlgItemInt(IDC_NUMBER)), m_model.GetParamBlock(1),
                             m_model.m_config.m_nSectionSlots.data(), 0);
    if (!(which == 3 ? RunExtraMaterial(1) : RunLineDetails(which)))
        return;
    if (which == 0 && !m_header.SectionsDone()) {
        m_header.SetSectionsDone(true);
        m_header.UpdateOK();
    } else if (which == 3) {
        // Variants below 10 leave out counters 28 and 29, variant 10 leaves out only 29, and
        // variant 11 keeps both.
        long long sum = 0;
        for (int i = 24; i <= 36; ++i)
            sum += line.m_aCounters[static_cast<std::size_t>(i)];
        if (line.m_nVariant < 10)
            sum -= line.m_aCounters[28];
        if (line.m_nVariant != 11)
            sum -= line.m_aCounters[29];
        SetDlgItemInt(IDC_JDP_EXTRA_COUNT, static_cast<UINT>(std::clamp(sum, 0LL, 9999999LL)));
    }
}
