// The cover page's controls for a choice, the checks of its fields and its
// buttons.
#include "properties/CCoverPage.h"

#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/core/FrameworkText.h"
#include "properties/PagePrompt.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kEdgeHeading = 30035;
constexpr UINT kFlatHeading = 30036;
constexpr UINT kPhaseHeading = 30060;
constexpr UINT kNoEndPiece = 7630;
constexpr UINT kMeasured = 30034;
constexpr int kFieldsStandardSpacing = 115;
constexpr int kSplitWidth = 1200;

std::wstring FieldsText(UINT id) { return qlm::props::PageText(id); }

} // namespace

// Gives the member behind an edit field for the current mode and choice, or null where the field
// has none. LoadFields and CheckField both go through it, so a wrong entry here would show and
// store the wrong dimension.
int* CCoverPage::Slot(int field)
{
    if (m_nChoice < 0 || field < 0 || field > 5)
        return nullptr;
    const std::size_t i = static_cast<std::size_t>(field);
    if (!EndPieceMode()) {
        if (Jr()) {
            // The edits run A, B, M, N, C, D but m_cover keeps A, B, M, C, D, N; field 3 (N) is
            // therefore slot 5.
            static constexpr std::size_t kJrSlots[6] = {0, 1, 2, 5, 3, 4};
            return &m_cover[kJrSlots[i]];
        }
        // D, G, the base shown as Y, Z.
        return field == 0 ? &m_cover[0] : field == 1 ? &m_cover[1] : field == 3 ? &m_cover[2] : nullptr;
    }
    if (field > 3)
        return nullptr;
    // m_six[0] is the phase order, chosen in the list and not typed, so field 0 has no slot here.
    if (Jt6())
        return field == 0 ? nullptr : &m_six[i];
    if (!Jr() && m_nChoice == 0)
        return field == 0 ? &m_jkm[0] : field == 1 ? &m_jkm[1] : field == 3 ? &m_jkm[2] : nullptr;
    return &m_pqrs[i];
}

// Hides every control of the page, then lets one branch show those of the new choice. With `user`
// set, the end-piece branches put in start values; without it the stored values stay. The common
// tail writes the heading, sets the radios, fills the fields and moves the focus, in that order,
// except where a branch returns early.
void CCoverPage::ShowChoice(int code, bool user)
{
    CDev* element = Element();
    for (std::size_t i = 0; i < kEdits.size(); ++i) {
        ShowItem(kEdits[i], false);
        ShowItem(kLabels[i], false);
    }
    for (int id : {kHint, kGeneralHint, kStandard, kEqual, kEach, kPhaseOrder, kOption, kEven, kDimensions})
        ShowItem(id, false);
    auto show = [this](int field, const wchar_t* label, bool enabled) {
        ShowItem(kEdits[static_cast<std::size_t>(field)], true);
        ShowItem(kLabels[static_cast<std::size_t>(field)], true);
        if (label)
            SetDlgItemText(kLabels[static_cast<std::size_t>(field)], label);
        EnableItem(kEdits[static_cast<std::size_t>(field)], enabled);
    };
    // Kept because the flat JT branch needs the choice being left, and m_nChoice is overwritten
    // further down.
    const int previous = m_nChoice;
    std::wstring heading;
    if (code < 0) {
        heading = EndPieceMode() ? FieldsText(kNoEndPiece) : std::wstring();
        // Only the cover mode forgets its values on "no choice"; an end piece keeps its spacings.
        if (!EndPieceMode()) {
            m_strCoverDims.clear();
            CheckDlgButton(kEven, BST_UNCHECKED);
            m_cover = {};
            for (int id : kEdits)
                SetDlgItemText(id, L"");
        }
    } else if (EndPieceMode() && Jt6()) {
        heading = FieldsText(kPhaseHeading);
        show(1, L"E=", true);
        show(2, L"N=", !m_bNoNeutral);
        if (code == 1)
            show(3, L"F=", true);
        ShowItem(kHint, true);
        const int port = DirectionPort();
        const int orientation = element->GetOrientation();
        const bool flat = orientation == 32 || orientation == 128;
        ShowItem(kOption, code == 1 || (code == 0 && (port == 2 || port == 3 || flat != m_bLarge)));
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPhaseOrder));
        if (list) {
            list->ResetContent();
            std::vector<std::wstring> orders;
            // The list depends on neutral and choice: two orders without a neutral or for choice
            // 2, otherwise four.
            if (m_bNoNeutral)
                orders = {L"L1/L2/L3", L"L3/L2/L1"};
            else if (code == 2)
                orders = element->GetPhaseOrder(0) == 0 ? std::vector<std::wstring>{L"L1/L2/N/L3", L"L3/N/L2/L1"}
                                                        : std::vector<std::wstring>{L"L1/N/L2/L3", L"L3/L2/N/L1"};
            else
                orders = {L"L1/N/L2/L3", L"L1/L2/N/L3", L"L3/N/L2/L1", L"L3/L2/N/L1"};
            for (const std::wstring& order : orders)
                list->AddString(order);
            const bool enabled = code != 2 || port == 2 || port == 3 || flat;
            list->EnableWindow(enabled);
            // A valid stored order survives a reload; a user's choice or an order below 1 gets a
            // default. That is 1, or 4 when the list is disabled and "port is free" agrees with
            // "orientation is 64".
            if (user || m_six[0] < 1) {
                // The clamp keeps the index inside the neighbour array when the port is out of
                // range.
                const bool free = element->m_pNeighbour[static_cast<std::size_t>(std::clamp(port, 0, 5))] == nullptr;
                m_six[0] = enabled || free != (orientation == 64) ? 1 : 4;
            }
            const int order = m_six[0];
            // m_six[0] counts 1 to 4 even for a list of two, where 1 and 2 select the first entry
            // and 3 and 4 the second.
            const int index = list->GetCount() == 2 ? (order <= 2 ? 0 : 1) : std::clamp(order - 1, 0, 3);
            list->SetCurSel(index);
            ShowItem(kPhaseOrder, true);
        }
    } else if (EndPieceMode() && !Jr() && code == 0) {
        heading = FieldsText(kEdgeHeading);
        if (!m_bJt3)
            for (int id : {kStandard, kEqual, kEach})
                ShowItem(id, true);
        ShowItem(kGeneralHint, true);
        show(0, L"J=", false);
        show(1, L"K=", false);
        show(3, L"M=", false);
        if (user)
            m_jkm = {kFieldsStandardSpacing, kFieldsStandardSpacing, m_bNoNeutral ? 0 : kFieldsStandardSpacing};
    } else if (EndPieceMode() && !Jr()) {
        heading = FieldsText(kFlatHeading);
        const wchar_t* names[4] = {L"P=", L"Q=", L"R=", L"S="};
        for (int i = 0; i < 4; ++i)
            show(i, names[i], !m_bJt3);
        ShowItem(kHint, true);
        // Between the two flat pieces R and S trade roles, so texts and values are exchanged
        // together. R = 100, S = 300 fits choice 1; as R = 300, S = 100 it fits choice 2, whose R
        // may run from 260 to 700. The return skips LoadFields, and the heading needs no change as
        // both share it.
        if (user && (previous == 1 || previous == 2) && !m_bNoNeutral) {
            const std::wstring r = GetDlgItemText(kEdits[2]);
            SetDlgItemText(kEdits[2], GetDlgItemText(kEdits[3]));
            SetDlgItemText(kEdits[3], r);
            std::swap(m_pqrs[2], m_pqrs[3]);
            m_nChoice = code;
            return;
        }
        if (user)
            m_pqrs = {};
    } else if (EndPieceMode()) {
        // Choice 0 lies on edge, and so does choice 1 at level 3; the thickness then counts for
        // the start value, otherwise the width.
        const bool edge = code == 0 || (m_nJrLevel == 3 && code == 1);
        heading = FieldsText(edge ? kEdgeHeading : kFlatHeading);
        show(0, L"P=", false);
        show(1, L"Q=", false);
        if (m_nNeutral != 3)
            show(2, L"R=", false);
        if (m_nNeutral == 5)
            show(3, L"S=", false);
        ShowItem(kOption, m_nJrLevel >= 2);
        ShowItem(kStandard, (m_nJrLevel == 1 || m_nJrLevel == 3) && code == 0);
        ShowItem(kEqual, true);
        ShowItem(kEach, true);
        if (user) {
            // Depends on the ShowItem calls above, since a visible standard button is what selects
            // 115.
            if (IsItemVisible(kStandard)) {
                m_pqrs[0] = kFieldsStandardSpacing;
            } else {
                // Starts at the lower bound of JrSpacingBounds but on edge not under 115: a
                // thickness of 40 gives 130, one of 30 gives 110 and so 115.
                m_pqrs[0] = edge ? std::max(2 * m_nThickness + 50, kFieldsStandardSpacing) : m_nWidth + 25;
            }
            m_pqrs[1] = m_pqrs[0];
            m_pqrs[2] = m_nNeutral > 3 ? m_pqrs[0] : 0;
            m_pqrs[3] = m_nNeutral == 5 ? m_pqrs[0] : 0;
            CheckDlgButton(kOption, BST_UNCHECKED);
        }
        // Must precede LoadFields, which turns a nonzero toggle into 1 or 2 from the element's
        // code and leaves 0 alone.
        m_nPhaseToggle = m_nJrLevel == 3 && code == 1 ? 1 : 0;
    } else if (!Jr()) {
        heading = CCoverRules::CoverHeading(code, m_bLarge, false);
        const bool small = code <= 12 || code == 20;
        if (small) {
            show(0, L"D=", false);
            show(1, L"G=", false);
            show(2, L"Y=", false);
        }
        show(3, code == 20 ? L"C=" : L"Z=", !m_bJt3);
        ShowItem(kHint, true);
        // For covers 10 to 12, D and G follow from the end-piece spacings and overwrite m_cover;
        // D, G and Y are shown disabled.
        if (code >= 10 && code <= 12 && element->GetSubtype() != 3) {
            std::array<int, 4> spacings = m_pqrs;
            if (m_nKind == 0)
                spacings = {m_jkm[0], m_jkm[1], m_jkm[2], 0};
            std::array<int, 2> sides = CCoverRules::CoverSides(m_nKind >= 1, spacings, m_bNoNeutral);
            const int position = static_cast<int>((element->m_nCode >> 26) & 3);
            const int port = std::clamp(DirectionPort(), 0, 5);
            const bool free = element->m_pNeighbour[static_cast<std::size_t>(port)] == nullptr;
            const bool agree = free == (element->GetOrientation() == 64);
            // Cover 10 can be seen from either side. D and G change places when position 1 meets a
            // disagreement of free port and orientation 64, or another position meets an
            // agreement.
            if (code == 10 && ((position == 1 && !agree) || (position != 1 && agree)))
                std::swap(sides[0], sides[1]);
            m_cover[0] = sides[0];
            m_cover[1] = sides[1];
        }
    } else {
        const bool even = IsDlgButtonChecked(kEven) == BST_CHECKED;
        heading = CCoverRules::CoverHeading(code, false, even);
        show(0, L"A=", true);
        show(1, L"B=", true);
        // A null label keeps the text the control already has.
        show(4, nullptr, true);
        show(5, nullptr, true);
        if (code >= 23)
            show(2, L"M=", true);
        if (code == 25)
            show(3, L"N=", true);
        for (int id : {kOption, kEven, kDimensions})
            ShowItem(id, true);
        // M and N are cleared when their fields are not shown, so that a value from a larger cover
        // does not stay behind unseen.
        if (code < 23)
            m_cover[2] = 0;
        if (code < 25)
            m_cover[5] = 0;
        // Above 1200 the cover counts as split: the heading gains "SP", and its fields are locked
        // and later left blank by LoadFields.
        if (m_nTotalWidth > kSplitWidth) {
            heading += L"SP";
            ShowItem(kDimensions, false);
            ShowItem(kOption, false);
            for (int id : kEdits)
                EnableItem(id, false);
        }
        // A user's change of cover returns before LoadFields, so the dimensions already typed stay
        // in the edits. Choice and heading are set here because the common tail is skipped.
        if (user) {
            m_nChoice = code;
            SetDlgItemText(kHeading, heading);
            return;
        }
    }
    if (EndPieceMode() && !Jt6() && m_bNoNeutral) {
        EnableItem(kEdits[3], false);
        EnableItem(kLabels[3], false);
    }
    SetDlgItemText(kHeading, heading);
    // Has to come before LoadFields and CheckField, because Slot and the bounds depend on
    // m_nChoice.
    m_nChoice = code;
    if (EndPieceMode() && code >= 0 && !Jt6() && (Jr() || code == 0))
        SetRadios(user);
    LoadFields();
    // Tries fields 0 to 3 until one takes the focus; hidden and disabled ones refuse, so the
    // radios must have set the enabling first.
    bool focused = false;
    for (int field = 0; field < 4 && !focused; ++field)
        focused = CheckField(field, 0) != 0;
    // Comes last so that it overrides what the branches showed; only the JR cover keeps its
    // option, the mirror.
    if (Calculated()) {
        EnableItem(kPhaseOrder, false);
        if (!(Jr() && !EndPieceMode()))
            ShowItem(kOption, false);
    }
}

// Derives the radio from the values instead of storing it: with a neutral, J, K, M of 115/115/115
// is standard, 130/130/130 equal and 115/130/115 each. The enabling of the edits then follows the
// radio.
void CCoverPage::SetRadios(bool user)
{
    bool standard = false;
    bool equal = false;
    if (!Jr()) {
        standard = m_jkm[0] == kFieldsStandardSpacing && m_jkm[1] == kFieldsStandardSpacing &&
                   (m_bNoNeutral || m_jkm[2] == kFieldsStandardSpacing);
        equal = m_jkm[0] == m_jkm[1] && (m_bNoNeutral || m_jkm[2] == m_jkm[1]);
    } else {
        // R is compared unless m_nNeutral is 3 and S only at 5; the unused places hold 0 and would
        // otherwise prevent "equal".
        equal = m_pqrs[1] == m_pqrs[0] && (m_nNeutral == 3 || m_pqrs[1] == m_pqrs[2]) &&
                (m_nNeutral != 5 || m_pqrs[1] == m_pqrs[3]);
        // On loading, 115 throughout counts as standard only if "ENTRAX" is empty; a stored text
        // makes it "equal". A fresh user choice ignores the stored text.
        standard = equal && IsItemVisible(kStandard) && m_pqrs[0] == kFieldsStandardSpacing &&
                   (user || ElementProp(L"ENTRAX").empty());
    }
    const int checked = standard ? kStandard : equal ? kEqual : kEach;
    for (int id : {kStandard, kEqual, kEach})
        CheckDlgButton(id, id == checked ? BST_CHECKED : BST_UNCHECKED);
    // Field 1 stays open in the equal mode as the source of the others.
    EnableItem(kEdits[1], !standard);
    for (int field : {0, 2, 3})
        EnableItem(kEdits[static_cast<std::size_t>(field)], checked == kEach);
    if (m_bNoNeutral)
        EnableItem(kEdits[3], false);
}

// Writes the stored values into the edits. A value of 0 or less shows as blank; a measured end
// piece or split cover blanks the texts but leaves the members untouched.
void CCoverPage::LoadFields()
{
    const bool hidden = (EndPieceMode() && m_bJt3) || (Jr() && !EndPieceMode() && m_nTotalWidth > kSplitWidth);
    for (int field = 0; field < 6; ++field) {
        const int* slot = Slot(field);
        int value = slot ? *slot : 0;
        // Y has no slot; it shows the base, which also enters the bounds of Z.
        if (!EndPieceMode() && !Jr() && field == 2)
            value = m_nBase;
        SetDlgItemText(kEdits[static_cast<std::size_t>(field)],
                       value > 0 && !hidden ? FormatMain(value) : std::wstring());
    }
    if (EndPieceMode() && (Jr() || Jt6())) {
        const CDev* element = Element();
        // Bit 0x1000 of the code is the option box and 0x2000 the second state of the phase
        // toggle, the two settings that OnOptionClicked cycles through.
        CheckDlgButton(kOption, element && (element->m_nCode & 0x1000u) ? BST_CHECKED : BST_UNCHECKED);
        if (m_nPhaseToggle != 0)
            m_nPhaseToggle = element && (element->m_nCode & 0x2000u) ? 2 : 1;
    }
}

// Returns the bounds of a field and writes them as a hint where the layout has one. For the flat
// JT end piece the hint gives the difference of two spacings and the returned bounds stay 0;
// CheckBounds works out the real ones.
CCoverRules::Bounds CCoverPage::ShowBounds(int field)
{
    CCoverRules::Bounds b{};
    std::wstring hint;
    auto range = [this](const CCoverRules::Bounds& x, const wchar_t* middle) {
        return FormatMain(x.lower) + middle + FormatMain(x.upper);
    };
    if (EndPieceMode() && Jt6()) {
        const bool two = m_nJt6Level == 2;
        if (field == 1) {
            b = two ? CCoverRules::Bounds{470, 700} : CCoverRules::Bounds{390, 700};
            hint = range(b, L" <= E <= ");
        } else if (field == 2) {
            const int low = two ? 235 : 195;
            // The upper bound uses the stored E, so E has to be checked before N. With E = 500 and
            // a low of 195, N may run from 195 to 305.
            b = {low, m_six[1] - low};
            hint = FormatMain(low) + L" <= N <= E-" + FormatMain(low);
        } else if (field == 3) {
            b = {0, 200};
            hint = range(b, L" <= F <= ");
        }
        SetDlgItemText(kHint, hint);
    } else if (EndPieceMode() && Jr()) {
        b = CCoverRules::JrSpacingBounds(m_nChoice, m_nJrLevel, m_nThickness, m_nWidth);
    } else if (EndPieceMode() && m_nChoice == 0) {
        b = {80, 250};
        SetDlgItemText(kGeneralHint, m_bJt3 ? FieldsText(kMeasured) : L"(" + range(b, L"...") + L")");
    } else if (EndPieceMode()) {
        const wchar_t* middle = field < 2 ? L" <= P-Q <= " : m_nChoice == 1 ? L" <= S-R <= " : L" <= R-S <= ";
        SetDlgItemText(kHint, m_bJt3 ? FieldsText(kMeasured) : range({160, 600}, middle));
    } else if (!Jr()) {
        b = CCoverRules::ZBounds(m_nChoice, m_nBase, m_bLarge);
        SetDlgItemText(kHint, m_bJt3 ? FieldsText(kMeasured) : range(b, m_nChoice == 20 ? L" <= C <= " : L" <= Z <= "));
    }
    return b;
}

// Sets m_bounds for a check. Pairs are bounded by their partner's stored value: Q = 200 allows P
// from 360 to 800. For choice 1 S lies above R, for the other flat choice R above S.
bool CCoverPage::CheckBounds(int field, int mode)
{
    if (EndPieceMode() && FourValues()) {
        const int q = m_pqrs[1], r = m_pqrs[2], s = m_pqrs[3];
        switch (field) {
        case 0:
            m_bounds = {q + 160, q + 600};
            break;
        case 1:
            m_bounds = {80, 2000};
            break;
        case 2:
            m_bounds = m_nChoice == 1 ? CCoverRules::Bounds{80, 2000} : CCoverRules::Bounds{s + 160, s + 600};
            break;
        default:
            m_bounds = m_nChoice == 1 ? CCoverRules::Bounds{r + 160, r + 600} : CCoverRules::Bounds{80, 2000};
        }
        return true;
    }
    if (!EndPieceMode() && Jr()) {
        // B is held against A and D against C (m_cover[3]); the partner counts only in mode 2, so
        // the milder checks use the plain bounds.
        const int other = field == 1 ? m_cover[0] : field == 5 ? m_cover[3] : 0;
        m_bounds = CCoverRules::JrCoverBounds(field, m_nHousingHeight, m_nEndWidth, m_nTotalWidth, mode == 2, other);
        return true;
    }
    m_bounds = ShowBounds(field);
    return true;
}

// Mode 0 moves the focus to a field and sets its bounds; mode 1 checks silently; mode 2 also shows
// the refusal. Modes 1 and 2 store the typed value in its slot even when it is then refused.
// Returns 1 when the focus was taken or the value passes, otherwise 0.
int CCoverPage::CheckField(int field, int mode)
{
    if (field < 0 || field > 5 || m_nChoice == -2)
        return mode == 0 ? 0 : 1;
    const int id = kEdits[static_cast<std::size_t>(field)];
    CWnd* edit = GetDlgItem(id);
    if (mode == 0) {
        if (!edit || m_nChoice < 0)
            return 0;
        if (CWnd::GetFocus() != edit) {
            if (!IsItemVisible(id) || !edit->IsWindowEnabled())
                return 0;
            SelectAndFocus(id);
        }
        m_bounds = ShowBounds(field);
        return 1;
    }
    // Fields that are measured, hidden or without a choice pass unread. LoadFields leaves measured
    // ones blank, and reading the blanks back would overwrite the stored values.
    if ((EndPieceMode() && m_bJt3 && !Jt6()) || m_nChoice < 0 || !IsItemVisible(id))
        return 1;
    if (!EndPieceMode() && Jr() && m_nTotalWidth > kSplitWidth)
        return 1;
    int* slot = Slot(field);
    const std::wstring text = GetDlgItemText(id);
    double parsed = 0;
    const bool valid = ParseLength(text, parsed);
    // Fractions are cut, not rounded: 115.9 becomes 115, and the edit is rewritten with the whole
    // value.
    const int value = valid ? static_cast<int>(std::trunc(parsed)) : 0;
    // Stored before the bounds are worked out, because the sum of the spacings below reads the new
    // value from m_pqrs.
    if (slot)
        *slot = value;
    CheckBounds(field, mode);
    if (!text.empty() && valid)
        SetDlgItemText(id, FormatMain(value));
    const bool enabled = edit && edit->IsWindowEnabled();
    // A text that is no length is refused, never taken as 0.
    bool accepted = (m_bounds.Accepts(value) && (valid || text.empty())) || !enabled;
    bool below = value < m_bounds.lower;
    int shown = value;
    if (accepted && EndPieceMode() && Jr() && enabled) {
        // The sum of the spacings with the bar.
        const int s = m_pqrs[0] + m_pqrs[1] + m_pqrs[2] + m_pqrs[3] + (m_bounds.upper < 1000 ? m_nThickness : m_nWidth);
        // Only the 2100 bound gets here. Once the sum passes 1100, each spacing must reach its
        // even share, rounded up: width 100 gives a lower bound of 125, and with m_nNeutral 4 the
        // share is 1000 / 3, so 334. The test above 1 avoids a division by zero.
        if (m_bounds.upper > 2000 && s > 1100 && m_nNeutral > 1) {
            const int low = (1125 - m_bounds.lower + m_nNeutral - 2) / (m_nNeutral - 1);
            if (value < low) {
                accepted = false;
                below = true;
            }
        }
        // The upper bound limits the whole sum as well as the single spacing, so a value that is
        // fine alone can fail here.
        if (accepted && s > m_bounds.upper) {
            accepted = false;
            below = false;
            shown = s;
        }
    }
    if (accepted)
        return 1;
    // Refuse looks only at the sign: -1 stands for "too small", anything from 0 up for "too
    // large".
    Refuse(field, mode, below ? -1 : shown);
    return 0;
}

// Speaks only in mode 2 and not while the page is being deactivated. After the message the focus
// goes back to the refused field with its text selected.
void CCoverPage::Refuse(int field, int mode, int value)
{
    if (mode != 2 || Deactivating())
        return;
    const bool below = value < 0;
    std::wstring text;
    if (EndPieceMode() && Jr())
        text = CCoverRules::JrRefusal(field, below, m_bounds, [this](int v) { return FormatMain(v); }, FieldsText);
    else
        text = AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_INT_RANGE),
                                {FormatMain(m_bounds.lower), FormatMain(m_bounds.upper)});
    qlm::props::ShowPinnedMessage(text);
    SelectAndFocus(kEdits[static_cast<std::size_t>(field)]);
}
