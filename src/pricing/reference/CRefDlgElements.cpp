// The line page of the reference form, element stage: showing and hiding
// its controls, and which element groups the line's kind offers with the
// zones of the board (CRefElementBoard) their controls go into.

#include "pricing/reference/CRefDlg.h"

#include "services/CLanguageUi.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "pricing/reference/RefOptionText.h"
#include "pricing/reference/RefTapOffGroups.h"
#include "pricing/reference/RefTapOffRules.h"

namespace {

// Every control of the element stage.
constexpr std::array<int, 45> kStageControls = {
    1353, 1231, 1164, 1218, 1354, 1165, 1219, 1356, 1225, 1169, 1221, 1373, 1232, 1172, 1224,
    1357, 1226, 1170, 1222, 1369, 1227, 1370, 1361, 1200, 1363, 1202, 1365, 1204, 1367, 1266,
    1374, 1267, 1375, 1268, 1376, 1269, 1358, 1228, 1171, 1223, 1360, 1229, 1173, 1230, 1372};
constexpr std::array<int, 3> kStageExtras = {1359, 1476, 1477};
// Both category tables are indexed by category minus one and have to stay in step. Category c is
// offered when option 47 + c is above zero, so category 4 depends on option 51 and uses caption
// 1365's successor in the list, 1367, with button 1266.
constexpr std::array<int, 7> kCategoryCaptions = {1361, 1363, 1365, 1367, 1374, 1375, 1376};
constexpr std::array<int, 7> kCategoryButtons = {1200, 1202, 1204, 1266, 1267, 1268, 1269};

// The remainder of v / 2 with the sign of v.
int Parity(int v)
{
    // 5 gives 1, 4 gives 0 and -3 gives -1; the sign matters, because PlaceGroups hides a spin
    // button only for a positive odd option.
    return v % 2;
}

bool IsSSeriesElement(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC;
}

} // namespace

// Page 5 is the element stage; any other value just clears it. All the stage's controls are hidden
// first, so PlaceGroups only has to bring up what the current kind offers and nothing stays over
// from an earlier line.
void CRefDlg::ShowLinePage(int show)
{
    m_board.SetShown(show == 5);
    for (int id : kStageControls)
        ShowItem(id, false);
    for (int id : kStageExtras)
        ShowItem(id, false);
    ShowItem(IDC_PREVIOUS2, show == 5);
    ShowItem(IDC_NEXT2, show == 5);
    ShowItem(IDC_RESULTS, false);
    ShowItem(IDC_RESULTS, true);
    if (show != 5)
        return;
    PlaceGroups();
    if (CWnd* area = GetDlgItem(IDC_RESULTS))
        area->Invalidate();
}

// Turns the options of the current line's kind into captions, choice buttons and quantity fields,
// zone by zone. It relies on ShowLinePage having hidden the stage before, and places nothing when
// the kind is not a valid one.
void CRefDlg::PlaceGroups()
{
    CRefLine& line = CurLine();
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return;
    CRefConfig::OptionRow f{};
    std::copy_n(m_model.GetParamBlock(1), CRefConfig::kOptions, f.begin());
    // The zones are computed from the same option row that decides the groups below, before the
    // first control is placed into them.
    m_board.ComputeZones(line, f.data(), m_resultsTable.RowHeight());
    auto on = [&f](int o) { return f[static_cast<std::size_t>(o)] != 0; };
    // Yields 0 for an index outside the row, since it is also asked with the selections kept in
    // the model; on() has no such check.
    auto value = [&f](int o) { return o >= 0 && o < CRefConfig::kOptions ? f[static_cast<std::size_t>(o)] : 0; };
    const bool jdp = kind == kRefKindJDP;
    const bool jbaJbb = kind == kRefKindJBA || kind == kRefKindJBB;
    const bool jsaJsc = kind == kRefKindJSA || kind == kRefKindJSC;
    // Places a quantity field and its spin button by the parity of the option. Option value 2
    // gives 0 for the field and 2 for the spin button; value 3 gives 1 and 3, and the spin button
    // is hidden again, so the number can only be typed. A spin id of 0 means the group has none.
    auto quantity = [this, &value](int zone, int edit, int spin, int option) {
        const int v = value(option);
        m_board.PlaceControl(zone, edit, 0, 2, Parity(v));
        if (spin != 0)
            m_board.PlaceControl(zone, spin, 0, 3, Parity(v) + 2);
        if (Parity(v) > 0 && spin != 0)
            ShowItem(spin, false);
    };
    ShowGroupCounts();

    // Zone 0: the feed units.
    const bool extraFeed = (!jdp && on(28)) || ((kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC) && on(29)) ||
                           (jsaJsc && (on(30) || on(31)));
    if (on(0) || on(1) || (!jdp && (on(28) || on(29))) || (jsaJsc && (on(30) || on(31)))) {
        m_board.PlaceControl(0, 1353, 0, 0, 0);
        SetDlgItemText(1353, OptionText(6, FeedCaptionIndex(), 0));
        // The choice button needs option 0 or 1 together with a second feed option. With option 28
        // alone, the caption and the quantity appear without a button.
        if ((on(0) && (on(1) || extraFeed)) || (on(1) && extraFeed))
            m_board.PlaceControl(0, 1231, 0, 1, 0);
        quantity(0, 1164, 1218, m_model.m_nFeedSel);
    }
    if (on(2)) {
        m_board.PlaceControl(0, 1354, 32015, 0, 0);
        quantity(0, 1165, 1219, 2);
    }
    // Zone 1: straight lengths, without tap-offs, fillers.
    const int last = jdp ? 8 : 5;
    // For JDP, options 3 to 8 all count as straight lengths. For the other kinds the count stops
    // at 5, because 6 and 7 are the fillers and 8 is handled apart.
    int straights = 0;
    for (int o = 3; o <= last; ++o)
        straights += on(o) ? 1 : 0;
    if (straights > 0) {
        m_board.PlaceControl(1, 1356, 0, 0, 0);
        SetDlgItemText(1356, OptionText(1, m_model.m_nStraightSel - 2, 0));
        if (straights >= 2 || (IsSSeriesElement(kind) && on(8)))
            m_board.PlaceControl(1, 1225, 0, 1, 0);
        quantity(1, 1169, 1221, m_model.m_nStraightSel);
    }
    if (jbaJbb && on(8)) {
        // Group 1172 appears if it already has a count, or if there are at least two straight
        // lengths and enough length for each tap-off. Two is taken off the length per filler
        // first: length 40 with 2 fillers leaves 36, which for 6 tap-offs gives 6 and shows the
        // group, while 7 tap-offs give 5 and do not. A number of 0 is tested before the division.
        const int spare = m_model.GroupCount(1172);
        const int straight = m_model.GroupCount(1169);
        int length = line.m_nLength;
        if (on(m_model.m_nFillerSel))
            length -= 2 * m_model.GroupCount(1170);
        if (spare != 0 || (straight >= 2 && (line.m_nNumber == 0 || length / line.m_nNumber >= 6))) {
            m_board.PlaceControl(1, 1373, 0, 0, 0);
            // Index 6 is option 8 minus 2, the same numbering as the caption of 1356.
            SetDlgItemText(1373, OptionText(1, 6, 0));
            m_board.PlaceControl(1, 1232, 0, 1, 0);
            quantity(1, 1172, 1224, 8);
        }
    }
    if (!jdp && (on(6) || on(7))) {
        m_board.PlaceControl(1, 1357, 0, 0, 0);
        SetDlgItemText(1357, OptionText(2, m_model.m_nFillerSel - 5, 0));
        // Only the quantity field is left out in this case; the filler caption stays.
        const bool hidden = m_model.m_nSpecialMode == 2 && jbaJbb && m_model.m_nStraightSel == 4;
        if (!hidden)
            m_board.PlaceControl(1, 1170, 0, 2, 1);
    }
    // Zone 2: the extra material.
    if (f[55] != 0) {
        m_board.PlaceControl(2, 1369, 0, 4, 1);
        m_board.PlaceControl(2, 1227, 0, 4, 0);
        ShowExtraTotal();
    }
    // Zone 3: the tap-off categories.
    const int k = line.m_nVariant == 3 ? kRefKindCable : kind;
    const bool lighting = line.m_nFamily == CRefFormModel::kLightingFamily;
    // A JBX line in the lighting family gets nothing in this zone. In another family it gets its
    // categories but no slot total.
    if (kind != kRefKindJBX || !lighting) {
        if (kind != kRefKindJBX) {
            m_board.PlaceControl(3, IDC_SLOT_TOTAL, 0, 4, 3);
            ShowItem(IDC_SLOT_TOTAL, true);
            ShowSlotTotal();
        }
        if (jdp && line.m_nVariant > 1) {
            m_board.PlaceControl(3, 1267, 0, 1, 0);
            m_board.PlaceControl(3, IDC_JDP_EXTRA_COUNT, 0, 2, 1);
        }
        for (int c = 1; c <= 7; ++c) {
            if (f[static_cast<std::size_t>(47 + c)] <= 0)
                continue;
            const int caption = kCategoryCaptions[static_cast<std::size_t>(c - 1)];
            // The caption and the defaults go by k, so a line of variant 3 takes them from
            // kRefKindCable, while the tests on jdp still go by the line's own kind.
            m_board.PlaceControl(3, caption, static_cast<UINT>(GetRefElementCaptionId(k, c, 0) & 0xFFFF), 0, 0);
            m_board.PlaceControl(3, kCategoryButtons[static_cast<std::size_t>(c - 1)], 0, 1, 0);
            const int word = m_model.TapOffDefaults(k)[static_cast<std::size_t>(c)];
            // The automatic buttons exist for categories 1 and 2 only, and only with a positive
            // default. Category 1 loses its button when the low 16 bits of the default are 96, the
            // slot is split and the line has three conductors.
            if (c == 1 && word > 0 &&
                !((word & 0xFFFF) == 96 && m_model.m_bSplitSlot96 && line.m_nConductors == 3) &&
                !(jdp && line.m_nVariant > 1))
                m_board.PlaceControl(3, IDC_AUTO1, 0, 2, 0);
            if (c == 2 && word > 0 && !(jdp && line.m_nVariant > 1))
                m_board.PlaceControl(3, IDC_AUTO2, 0, 2, 0);
        }
        CheckDlgButton(IDC_AUTO1, m_model.m_bAutoButton1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_AUTO2, m_model.m_bAutoButton2 ? BST_CHECKED : BST_UNCHECKED);
    }
    // Zone 4: the fixings (JDP: the cable entries and their range).
    int fixings = 0;
    for (int o : {9, 10, 11, 12, 44})
        fixings += on(o) ? 1 : 0;
    if (fixings > 0) {
        m_board.PlaceControl(4, 1358, 0, 0, 0);
        SetDlgItemText(1358, OptionText(4, m_model.m_nFixingSel - 8, line.m_aCounters[42]));
        // Counts what can be chosen, not just the options that are on: a JBA line with option 10
        // alone and an odd option 42 has two choices and so gets the button.
        const int choices = fixings + (jdp && m_model.m_nFixingSel > 10 ? 1 : 0) +
                            (jbaJbb && (value(42) % 2) != 0 ? 1 : 0);
        if (choices >= 2)
            m_board.PlaceControl(4, 1228, 0, 1, 0);
        quantity(4, 1171, 1223, m_model.m_nFixingSel);
        if (jdp) {
            // Selection 44 has no quantity, so the field and spin button just placed by quantity()
            // are hidden again.
            if (m_model.m_nFixingSel == 44) {
                ShowItem(1171, false);
                ShowItem(1223, false);
            }
            m_board.PlaceControl(4, 1360, 0, 0, 0);
            // The text index joins the range and the selected entry: selection 10 with counter 13
            // at 2 gives 3 + 20 = 23.
            SetDlgItemText(1360, OptionText(5, (line.m_aCounters[13] + 1) + 10 * (m_model.m_nFixingSel - 8), 0));
        }
    }
    // Zone 5: the luminaire fixings.
    if (lighting && !jdp && (on(13) || on(14) || on(15))) {
        // Control 1360 also serves JDP in zone 4; the two uses cannot meet, because this zone
        // leaves JDP out.
        m_board.PlaceControl(5, 1360, 0, 0, 0);
        SetDlgItemText(1360, OptionText(5, m_model.m_nLumFixSel - 12, 0));
        if ((on(13) ? 1 : 0) + (on(14) ? 1 : 0) + (on(15) ? 1 : 0) >= 2)
            m_board.PlaceControl(5, 1229, 0, 1, 0);
        quantity(5, 1173, 1230, m_model.m_nLumFixSel);
    }
}
