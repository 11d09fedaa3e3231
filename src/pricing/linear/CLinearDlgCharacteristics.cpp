// The characteristics step of the linear line page: the controls the
// working line's range offers, stacked over the results area, the
// connection boxes, the option dialogs, and checking and storing the typed
// values before the line is computed; then the results step's buttons.
#include "pricing/linear/CLinearDlg.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/CTapOffGroupsDlg.h"
#include "pricing/linear/LinearRanges.h"

#include <algorithm>

namespace {

// Runs the step where a line's typed characteristics become stored slot values and then a computed
// result. ShowCharacteristics stacks the controls the range offers by walking Placement through
// PlaceControl, which keeps a running height in m_nPlaceY. SetSlotControl carries stored slots
// into the controls. On the way back, ConfirmCharacteristics normalises the decimal separator,
// runs DoDataExchange into m_input, lets m_characteristics check and store it, and only then
// computes the line and opens the results. Stacking has to start with PlaceControl in mode 0, and
// the page buttons are placed after the last row because they read m_nPlaceY.
constexpr std::array<int, 6> kUpstreamBoxes = {1162, 1171, 1228, 1174, 1176, 1209};
// Boxes of one array exclude each other in OnConnectionCheck; the two arrays don't affect one
// another.
constexpr std::array<int, 3> kDownstreamBoxes = {1193, 1195, 1197};
// Both connection groups plus 1230 and 1231, which belong to neither group and so exclude nothing.
// DoDataExchange records the state of each box listed here.
constexpr std::array<int, 11> kAllBoxes = {1162, 1171, 1174, 1176, 1193, 1195, 1197, 1209, 1228, 1230, 1231};
// The edits holding lengths with decimals. Their text passes through the separator swap before the
// data exchange; the integer edits 1167, 1182 and 1184 need none.
constexpr std::array<int, 4> kLengthEdits = {1163, 1180, 1187, 1189};

// The "..." button each connection box enables while it is checked.
int OptionButtonOf(int box)
{
    switch (box) {
    case 1162: return 1225;
    case 1171: return 1161;
    case 1228: return 1227;
    case 1174: return 1173;
    case 1195: return 1192;
    default: return 0;
    }
}

// The group a heading opens (0 to 4), -1 for any other control.
int HeadingGroup(int id)
{
    switch (id) {
    case 1160: return 0;
    case 1177: return 1;
    case 1188: return 2;
    case 1190: return 3;
    case 1198: return 4;
    default: return -1;
    }
}

bool IsJtLine(const CLinearLine& line) { return line.m_nRange == kRangeJTA || line.m_nRange == kRangeJTC; }

} // namespace

// Returns the length in whole centimetres. With id 0 no control is written, so a caller can use
// the conversion alone.
int CLinearDlg::RoundLength(float& metres, int id)
{
    std::wstring text;
    const int cm = CLinearCharacteristics::RoundLength(metres, m_chDecimal, &text);
    if (id != 0)
        SetDlgItemText(id, text);
    return cm;
}

// Mode 1 keeps the typed text in text and puts the swapped form into the control, mode 2 converts
// text alone, and any other mode writes text back into the edit. When the form's separator is '.',
// it returns before touching text, so a caller that needs the typed text must read it itself, as
// ConfirmCharacteristics does.
void CLinearDlg::SwapDecimalSeparator(int id, std::wstring& text, int mode)
{
    if (m_chDecimal == L'.')
        return;
    if (mode == 1) {
        text = GetDlgItemText(id);
        SetDlgItemText(id, CLinearCharacteristics::SwapDecimal(text, m_chDecimal, true));
    } else if (mode == 2) {
        text = CLinearCharacteristics::SwapDecimal(text, m_chDecimal, false);
    } else if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) {
        int start = 0;
        int end = 0;
        // Setting the text would lose the caret, so the selection is read first and put back
        // afterwards.
        edit->GetSel(start, end);
        edit->SetWindowText(text);
        edit->SetSel(start, end);
    }
}

// Slots hold centimetres and the edits show metres: 250 becomes 2.5 before it is formatted with
// the form's separator.
void CLinearDlg::SetEditLength(int id, int cm)
{
    float metres = static_cast<float>(cm) * 0.01f;
    RoundLength(metres, id);
}

// --- placing -------------------------------------------------------------------------------------

void CLinearDlg::PlaceControl(int id, int mode, int t, int flags)
{
    CWnd* results = GetDlgItem(IDC_RESULTS);
    CWnd* sample = GetDlgItem(1163);
    CRect edit;
    if (sample)
        sample->GetWindowRect(&edit);
    // The row height follows the real height of edit 1163: a 20 pixel edit gives rows of 24.
    // Without that edit the rectangle is empty and the minimum of 16 applies.
    const int line = std::max(edit.Height() + 4, 16);
    if (mode == 0) {
        CRect origin;
        if (CWnd* range = GetDlgItem(IDC_RANGE)) {
            range->GetWindowRect(&origin);
        } else if (results) {
            results->GetWindowRect(&origin);
        }
        ScreenToClient(&origin);
        // The first row starts one row height below the top of the range list, or of the results
        // area when there is no range list.
        m_nPlaceY = origin.top + line;
        m_groupRects.fill(CRect());
        return;
    }
    CWnd* control = id != 0 ? GetDlgItem(id) : nullptr;
    if (!control)
        return;
    // t has two meanings: above 10 it is the string id of the caption, from 1 to 9 it is a
    // downward nudge in pixels within the row.
    if (t > 10) {
        std::wstring text = AfxLoadString(static_cast<UINT>(t));
        if (flags & CLinearPlaceStep::kColon)
            text += L" :";
        if (flags & CLinearPlaceStep::kDash)
            text = L"- " + text;
        if (flags & CLinearPlaceStep::kHeading)
            text = L"    " + text;
        control->SetWindowText(text);
    }
    const int group = HeadingGroup(id);
    // Heading 1188 gets half the usual gap. With rows of 24 and a position of 100, it steps back
    // to 88 and the group gap below then brings it to 112 instead of 124.
    if (id == 1188)
        m_nPlaceY -= line / 2;
    // Each new group is set off by an empty row, except group 0, which already starts a row down
    // from mode 0.
    if (group > 0 && group != m_nPlaceGroup)
        m_nPlaceY += line;
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const int y = m_nPlaceY + (t >= 1 && t <= 9 ? t : 0);
    rect.OffsetRect(0, y - rect.top);
    control->MoveWindow(rect);
    control->ShowWindow(SW_SHOW);
    // A heading's rectangle starts its group's frame, and later controls extend only the bottom.
    // The frame therefore keeps the heading's left and right edges, however wide the rows below
    // are.
    if (group >= 0 && group != m_nPlaceGroup) {
        m_nPlaceGroup = group;
        m_groupRects[static_cast<std::size_t>(group)] = rect;
    } else if (m_nPlaceGroup >= 0) {
        CRect& frame = m_groupRects[static_cast<std::size_t>(m_nPlaceGroup)];
        frame.bottom = std::max(frame.bottom, rect.bottom);
    }
    if (mode == 1)
        m_nPlaceY += line;
}

// --- showing -------------------------------------------------------------------------------------

void CLinearDlg::ShowCharacteristics(int show)
{
    // Everything is hidden first because another range may offer fewer controls; PlaceControl
    // shows again just those it places.
    for (int id : CLinearCharacteristics::Controls())
        ShowItem(id, false);
    PlacePageButtons(false);
    ShowItem(IDC_PREVIOUS2, show == SW_SHOW);
    ShowItem(IDC_NEXT2, show == SW_SHOW);
    ShowItem(IDC_RESULTS, false);
    EnableItem(1167, true);
    EnableItem(1219, true);
    if (show == SW_SHOW) {
        PlaceControl(0, 0, 0, 0);
        const CLinearLine& line = m_model.Line(m_model.m_nCurLine);
        const int k = line.m_nRange;
        for (const CLinearPlaceStep& step : m_characteristics.Placement()) {
            PlaceControl(step.id, step.mode, step.t, step.flags);
            // The remark is built from the caption of 1179, so it has to come after the step that
            // places that control and may set its text.
            if (step.id == 1179 &&
                (k == kRangeJNA || k == kRangeJDP || (k == kRangeJBA && m_model.m_bJbaHeightChoice)))
                ShowHeightRemark();
        }
        PlacePageButtons(true);
        m_nTapOffCount = m_characteristics.TapOffCount();
        // Without tap-offs the floor count can't be edited. It is set to 0 as well as disabled,
        // since the data exchange still reads 1167 into floors.
        if (k == kRangeJDP && m_characteristics.OptionRow()[30] != 0) {
            EnableItem(1167, m_nTapOffCount > 0);
            EnableItem(1219, m_nTapOffCount > 0);
            if (m_nTapOffCount <= 0)
                SetDlgItemText(1167, L"0");
        }
    }
    // The results area's own window would cover the page's controls: it
    // shows again when the page closes.
    ShowItem(IDC_RESULTS, m_model.PanelState() != CLinearFormModel::kPanelLinePage);
    Invalidate(); // the groups' frames follow the rows
}

// Both buttons move by the same shift, so they keep their places relative to each other. If either
// is missing, neither moves.
void CLinearDlg::PlacePageButtons(bool belowRows)
{
    const std::array<int, 2> ids = {IDC_PREVIOUS2, IDC_NEXT2};
    int top = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        CWnd* button = GetDlgItem(ids[i]);
        if (!button)
            return;
        // The template places are taken once, on the first call, before any shift. Later shifts
        // start from them and so don't add up.
        if (m_rcPageButtons[i].IsRectEmpty()) {
            button->GetWindowRect(&m_rcPageButtons[i]);
            ScreenToClient(&m_rcPageButtons[i]);
        }
        top = std::max(top, static_cast<int>(m_rcPageButtons[i].top));
    }
    // The last row placed ends above the next row's top.
    const int lowest = belowRows ? m_nPlaceY + 4 : top;
    // With a button top of 400 and m_nPlaceY at 420, lowest is 424 and the buttons move down 24.
    // Rows ending higher give a negative difference, which counts as 0.
    const int shift = std::max(0, lowest - top);
    CRect form;
    GetClientRect(&form);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        CRect place = m_rcPageButtons[i];
        place.OffsetRect(0, shift);
        GetDlgItem(ids[i])->MoveWindow(place);
        // The form grows by just what is lacking for an 8 pixel margin: a button bottom of 450 in
        // a client height of 440 adds 18. It is not made smaller again here.
        if (place.bottom + 8 > form.bottom) {
            CRect outer;
            GetWindowRect(&outer);
            SetWindowPos(nullptr, 0, 0, outer.Width(), outer.Height() + place.bottom + 8 - form.bottom,
                         SWP_NOMOVE | SWP_NOZORDER);
            GetClientRect(&form);
        }
    }
}

void CLinearDlg::ShowHeightRemark()
{
    const CLinearLine& line = m_model.Line(m_model.m_nCurLine);
    // The low byte of the choice slot is the height; the upper bits are masked off.
    const int h = line.Slot(CLinearLine::kSlotChoice) & 0xFF;
    if (const std::optional<std::wstring> remark = CLinearCharacteristics::HeightRemark(h, line.m_nRange, m_chDecimal))
        SetDlgItemText(1179, CLinearCharacteristics::WithRemark(GetDlgItemText(1179), *remark));
}

// Stores the value in the current line before showing it. A negative value is stored but leaves
// the controls as they are, and a slot from kSlotFirstTapOff on is refused outright.
void CLinearDlg::SetSlotControl(int slot, int value)
{
    CLinearLine& line = m_model.Line(m_model.m_nCurLine);
    if (slot < 0 || slot >= CLinearLine::kSlotFirstTapOff)
        return;
    line.m_aSlots[static_cast<std::size_t>(slot)] = value;
    if (value < 0)
        return;
    const bool jtFamily0 = IsJtLine(line) && line.m_nFamily == 0;
    int box = 0;
    int group = 0;
    switch (slot) {
    case 0: box = 1162; break;
    case 1: box = 1171; break;
    case 2: box = 1174; break;
    case 3: box = 1176; break;
    case 27: box = 1209; break;
    // Slots 4, 25 and 26 depend on the line: for a JTA or JTC line of family 0 only 26 drives a
    // box, for other lines only 4 and 25 do.
    case 4: box = jtFamily0 ? 0 : 1209; break;
    case 25: box = jtFamily0 ? 0 : 1171; break;
    case 26: box = jtFamily0 ? 1228 : 0; break;
    case 15: box = 1193, group = 1; break;
    case 16: box = 1195, group = 1; break;
    case 17: box = 1197, group = 1; break;
    case 5: SetEditLength(1163, value); break;
    case 6: SetEditLength(1180, value); break;
    case 10: SetEditLength(1187, value); break;
    case 14: SetEditLength(1189, value); break;
    // The second byte counts tenths of a metre: 25 there becomes 250 cm and shows as 2.5.
    case 24: SetEditLength(1187, ((value >> 8) & 0xFF) * 10); break;
    case 7: SetDlgItemText(1182, std::to_wstring(value)); break;
    case 8: SetDlgItemText(1184, std::to_wstring(value)); break;
    case 9: SetDlgItemText(1167, std::to_wstring(value)); break;
    // Two ten-bit fields share this slot. A value of 1024 has its low field at 0 and its high
    // field at 1, so 1230 is cleared and 1231 checked.
    case 28:
        if (IsJtLine(line)) {
            CheckDlgButton(1230, (value & 0x3FF) ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(1231, ((value >> 10) & 0x3FF) ? BST_CHECKED : BST_UNCHECKED);
        }
        break;
    default: break;
    }
    if (box != 0) {
        CheckDlgButton(box, value > 0 ? BST_CHECKED : BST_UNCHECKED);
        // Apply is 0 because the slot was just written; the call only clears the rival boxes and
        // updates the option buttons.
        OnConnectionCheck(box, group, 0);
    }
}

void CLinearDlg::OnConnectionCheck(int id, int group, int apply)
{
    const bool checked = IsDlgButtonChecked(id) == BST_CHECKED;
    // Generic because the two arrays differ in size. Checking a box clears the others of its
    // group, while unchecking one leaves them alone, so a group may end with none checked. The
    // buttons are updated last, from the final states.
    auto apply_group = [&](auto boxes) {
        if (checked)
            for (int box : boxes)
                if (box != id)
                    CheckDlgButton(box, BST_UNCHECKED);
        for (int box : boxes)
            if (const int button = OptionButtonOf(box))
                EnableItem(button, IsDlgButtonChecked(box) == BST_CHECKED);
    };
    if (group == 0)
        apply_group(kUpstreamBoxes);
    else
        apply_group(kDownstreamBoxes);
    if (apply)
        m_characteristics.ResetConnectionSlots(id, group, checked);
}

// --- the option dialogs ------------------------------------------------------------------------------

bool CLinearDlg::RunTapOffGroups(int mode)
{
    CTapOffGroupsDlg dialog(m_model, mode, this);
    dialog.m_chDecimal = m_chDecimal;
    if (mode >= 20) {
        // REF_COFF is read for this one dialog and closed again.
        if (std::unique_ptr<CLinearTables> tables = MakeTables())
            if (const std::vector<CLinearTapOffRule>* rules = tables->TapOffRulesIfRead())
                dialog.m_rules = *rules;
    }
    return dialog.DoModal() == IDOK;
}

void CLinearDlg::EditTapOffGroup(int mode)
{
    CLinearLine& line = m_model.Line(m_model.m_nCurLine);
    // Taken before the dialog runs, so that a height changed there can be noticed afterwards.
    // Cancelling returns without refreshing anything.
    const int height = line.Slot(CLinearLine::kSlotChoice) & 0xFF;
    if (!RunTapOffGroups(mode))
        return;
    if (mode >= 20) {
        const int count = m_characteristics.TapOffCount();
        if (count != m_nTapOffCount) {
            m_nTapOffCount = count;
            ShowItem(CLinearCharacteristics::IDC_HEADING_TAPOFFS, false);
            ShowItem(CLinearCharacteristics::IDC_HEADING_TAPOFFS, true);
        }
        if (mode == 20 && line.m_nRange == kRangeJDP) {
            EnableItem(1167, count > 0);
            EnableItem(1219, count > 0);
            if (count <= 0)
                SetDlgItemText(1167, L"0");
        }
    }
    if ((line.Slot(CLinearLine::kSlotChoice) & 0xFF) != height) {
        ShowHeightRemark();
        ShowItem(1179, false);
        ShowItem(1179, true);
    }
}

// --- confirming ------------------------------------------------------------------------------------

void CLinearDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The box states are gathered only when reading the form; filling it leaves m_input.checks
    // untouched.
    if (pDX->m_bSaveAndValidate) {
        m_input.checks.clear();
        for (int id : kAllBoxes)
            m_input.checks.emplace_back(id, IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0);
    }
    DDX_Text(pDX, 1182, m_input.rigidChanges);
    DDV_MinMaxInt(pDX, m_input.rigidChanges, 0, 1000);
    DDX_Text(pDX, 1184, m_input.flexibleChanges);
    DDV_MinMaxInt(pDX, m_input.flexibleChanges, 0, 1000);
    DDX_Text(pDX, 1167, m_input.floors);
    DDX_Text(pDX, 1163, m_input.totalLength);
    DDV_MinMaxFloat(pDX, m_input.totalLength, 0.0f, 1000.0f);
    DDX_Text(pDX, 1180, m_input.lengthNoTap);
    DDV_MinMaxFloat(pDX, m_input.lengthNoTap, 0.0f, 1000.0f);
    // This range has a tighter limit on top of the general one: 80 passes the check up to 1000 and
    // is refused here.
    if (m_model.Line(m_model.m_nCurLine).m_nRange == kRangeJBX)
        DDV_MinMaxFloat(pDX, m_input.lengthNoTap, 0.0f, 75.0f);
    DDX_Text(pDX, 1187, m_input.floorHeight);
    DDV_MinMaxFloat(pDX, m_input.floorHeight, 0.0f, 10.0f);
    DDX_Text(pDX, 1189, m_input.lengthIP54);
    DDV_MinMaxFloat(pDX, m_input.lengthIP54, 0.0f, 1000.0f);
}

// With forward 0 it goes back from the results to the characteristics, without reading or storing
// anything. Otherwise each refusal leaves before Store, so the line keeps its slots until all
// input has passed.
void CLinearDlg::ConfirmCharacteristics(int forward)
{
    if (!forward) {
        ShowPriceInfo(SW_HIDE);
        m_bQuantityButtons = false;
        ShowItem(IDC_PLUS, false);
        ShowItem(IDC_MINUS, false);
        ShowCharacteristics(SW_SHOW);
        PlaceResultsArea(false);
        ShowItem(IDC_ROW_SCROLL, false);
        ShowTitle();
        return;
    }
    std::array<std::wstring, 4> typed;
    for (std::size_t i = 0; i < kLengthEdits.size(); ++i) {
        // Read here as well, because the swap leaves typed unfilled when the separator is '.'.
        typed[i] = GetDlgItemText(kLengthEdits[i]);
        SwapDecimalSeparator(kLengthEdits[i], typed[i], 1);
    }
    // Puts the user's own text back after a refusal, before any message shows, as the edits hold
    // the swapped form by then.
    auto restore = [&] {
        for (std::size_t i = 0; i < kLengthEdits.size(); ++i)
            if (m_chDecimal != L'.')
                SwapDecimalSeparator(kLengthEdits[i], typed[i], 0);
    };
    if (!UpdateData(true)) {
        restore();
        return;
    }
    if (const auto refusal = m_characteristics.Check(m_input, m_chDecimal)) {
        restore();
        // This message needs a suffix added to its text, so it can't be shown by id alone like the
        // others.
        if (refusal->message == 31107) {
            CWinApp* app = AfxGetApp();
            theLanguageUi.WndMessageBox(this, AfxLoadString(31107) + refusal->suffix,
                                        app ? app->GetAppName() : std::wstring(), MB_OK);
        } else {
            theLanguageUi.MessageBoxId(static_cast<UINT>(refusal->message), MB_OK);
        }
        return;
    }
    m_characteristics.Store(m_input);
    const CLinearLine& line = m_model.Line(m_model.m_nCurLine);
    const std::array<int, 35> q = m_characteristics.OptionRow();
    // line refers to the model's own line, so these slots are the values just stored. The edits
    // offered by the range then show the lengths in their stored form.
    if (q[5])
        SetEditLength(1163, line.Slot(5));
    if (q[6])
        SetEditLength(1180, line.Slot(6));
    if (q[10])
        SetEditLength(1187, line.Slot(10));
    ComputeLines(m_model.m_nCurLine);
    ShowCharacteristics(0);
    m_nResultTop = 1;
    ShowItem(IDC_PREVIOUS2, true);
    m_bQuantityButtons = line.Slot(CLinearLine::kSlotMultiplier) > 0;
    ShowPriceInfo(SW_SHOW);
    ShowItem(IDC_PLUS, m_bQuantityButtons);
    ShowItem(IDC_MINUS, m_bQuantityButtons);
    PlaceResultsArea(true);
    ShowItem(IDC_RESULTS, true);
    if (CWnd* results = GetDlgItem(IDC_RESULTS))
        results->Invalidate();
    ShowTitle();
}

// --- spins, quantity and scroll bars ----------------------------------------------------------------

void CLinearDlg::OnBuddySpin(NMHDR* header, LRESULT* result)
{
    auto* change = reinterpret_cast<NMUPDOWN*>(header);
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(header->idFrom)));
    if (spin && spin->GetBuddy()) {
        // The text typed beside the spin becomes the base of the step: after typing 7, an upward
        // step of one gives 8, not the old position plus one. Text outside the range leaves the
        // old position in force.
        const int value = CLinearLineHeader::ParseRating(spin->GetBuddy()->GetWindowText());
        int low = 0;
        int high = 0;
        spin->GetRange(low, high);
        // The limits are ordered first because a spin control may have its range set upside down.
        if (value >= std::min(low, high) && value <= std::max(low, high)) {
            spin->SetPos(value);
            change->iPos = value;
        }
    }
    *result = 0;
}

// Keeps the multiplier between 1 and 100 at the buttons: minus does nothing at 1 or at 0. The line
// isn't computed again, only repainted, and the focus moves to the 1158 button even when nothing
// changed.
void CLinearDlg::OnQuantity(int delta)
{
    CLinearLine& line = m_model.Line(m_model.m_nCurLine);
    int& n = line.m_aSlots[CLinearLine::kSlotMultiplier];
    const int before = n;
    if (delta > 0 && n < 100)
        ++n;
    else if (delta < 0 && n > 1)
        --n;
    if (n != before)
        for (int id : {IDC_RESULTS, IDC_PLUS, IDC_MINUS})
            if (CWnd* item = GetDlgItem(id))
                item->Invalidate();
    if (CWnd* save = GetDlgItem(IDC_CLOSE_RESULTS))
        save->SetFocus();
}

void CLinearDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (!bar)
        return;
    int low = 0;
    int high = 0;
    bar->GetScrollRange(&low, &high);
    const int now = bar->GetScrollPos();
    int next = now;
    if (bar->GetDlgCtrlID() == IDC_ROW_SCROLL) {
        switch (code) {
        case SB_LINEUP: next = now - 1; break;
        case SB_LINEDOWN: next = now + 1; break;
        // Paging jumps straight to either end of the rows.
        case SB_PAGEUP: next = low; break;
        case SB_PAGEDOWN: next = high; break;
        case SB_THUMBPOSITION: next = static_cast<int>(pos); break;
        default: return;
        }
        // A step past an end is dropped, not clamped, and an unchanged position causes no repaint.
        if (next == now || next < low || next > high)
            return;
        bar->SetScrollPos(next);
        m_nResultTop = next;
        for (int id : {IDC_RESULTS, IDC_MINUS, IDC_PLUS})
            if (CWnd* item = GetDlgItem(id); item && (id == IDC_RESULTS || m_bQuantityButtons))
                item->Invalidate();
        return;
    }
    if (bar->GetDlgCtrlID() != IDC_RESULT_SCROLL)
        return;
    switch (code) {
    // Paging moves a single step here, the same as the arrows, so no result page is skipped.
    case SB_LINEDOWN: case SB_PAGEDOWN: next = now + 1; break;
    case SB_LINEUP: case SB_PAGEUP: next = now - 1; break;
    case SB_THUMBPOSITION: next = static_cast<int>(pos); break;
    default: return;
    }
    if (next == now || next < low || next > high)
        return;
    bar->SetScrollPos(next);
    ShowResultPage(next);
}
