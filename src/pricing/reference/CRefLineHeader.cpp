// The line page's header: its title, lists and fields, and the handlers
// that keep them in step.

#include "pricing/reference/CRefLineHeader.h"

#include "platform/core/FrameworkText.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/RefHeaderLists.h"
#include "pricing/reference/RefTapOffRules.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsJbaJbb(int kind)
{
    return kind == kRefKindJBA || kind == kRefKindJBB;
}

bool IsJsaJsc(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJSC;
}

// Tells whether the line works with sections, which changes the number's label, the controls shown
// and the conditions for going on.
bool IsSectionsVariant(const CRefLine& line)
{
    return line.m_nKind == kRefKindJDP && (line.m_nVariant == 10 || line.m_nVariant == 11);
}

} // namespace

CRefLine& CRefLineHeader::Line()
{
    return m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
}

const CRefLine& CRefLineHeader::Line() const
{
    return m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
}

// A control the form does not have is passed over silently, so callers need not check which ones
// exist.
void CRefLineHeader::ShowItem(int id, bool show)
{
    if (CWnd* item = m_form.GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CRefLineHeader::EnableItem(int id, bool enable)
{
    if (CWnd* item = m_form.GetDlgItem(id))
        item->EnableWindow(enable);
}

// With grouping on and the results panel shown, the title follows the selected tree node;
// otherwise, or for a node that is neither root, family nor kind, it names the current line. An
// out-of-range family or kind adds empty text.
std::wstring CRefLineHeader::Title() const
{
    const CRefLine& line = Line();
    const int node = m_model.SelectedNode();
    const std::wstring blanks = L"     ";
    auto family = [](int f) {
        return f >= 0 && f < CRefFormModel::kFamilies
                   ? AfxLoadString(CRefDlg::IDS_FAMILIES[static_cast<std::size_t>(f)])
                   : std::wstring();
    };
    auto kind = [](int k) {
        return IsRefKind(k) ? AfxLoadString(CRefDlg::IDS_KINDS[static_cast<std::size_t>(k)]) : std::wstring();
    };
    if (m_model.m_nRefGrp != 0 && m_model.PanelState() == CRefFormModel::kPanelResults) {
        if (node == CRefFormModel::kNodeRoot)
            return blanks + AfxLoadString(CRefDlg::IDS_ROOT);
        if (CRefFormModel::IsFamilyNode(node))
            return blanks + family(-2000 - node);
        if (CRefFormModel::IsKindNode(node)) {
            int f = 0, k = 0;
            CRefFormModel::SplitNode(node, f, k);
            return blanks + family(f) + L" - " + kind(k);
        }
    }
    return blanks + family(line.m_nFamily) + L" - " + kind(line.m_nKind) + L" - " +
           (line.m_strLabel.empty() ? AfxLoadString(CRefDlg::IDS_NEW_LINE) : line.m_strLabel);
}

// Replaces the whole list. The selection is a position in entries, not a data value, and a missing
// control or one of another type is ignored.
void CRefLineHeader::FillList(int id, const std::vector<CRefListEntry>& entries, int selection)
{
    auto* combo = dynamic_cast<CComboBox*>(m_form.GetDlgItem(id));
    if (!combo)
        return;
    combo->ResetContent();
    for (const CRefListEntry& entry : entries) {
        const int index = combo->AddString(entry.text);
        // The data is attached at the position AddString returned. The cast through intptr_t
        // extends the sign, so a negative value such as -1 survives the trip through DWORD_PTR and
        // back in ListData.
        combo->SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(entry.data)));
    }
    combo->SetCurSel(selection);
}

// The fallback covers both a missing list and one without a selection, so callers can pass the
// line's stored value.
int CRefLineHeader::ListData(int id, int fallback) const
{
    const auto* combo = dynamic_cast<const CComboBox*>(m_form.GetDlgItem(id));
    if (!combo || combo->GetCurSel() < 0)
        return fallback;
    return static_cast<int>(static_cast<std::intptr_t>(combo->GetItemData(combo->GetCurSel())));
}

// Mode -1 hides the title, 3 shows a fixed one and 2 refreshes the title alone. Mode 0 fills the
// header for editing; mode 1 fills it with its inputs disabled and sets which controls are
// visible, unless grouped results are on display. False means an invalid kind or, when editing, a
// saved value that the lists do not offer.
bool CRefLineHeader::Show(int mode)
{
    if (mode == -1) {
        ShowItem(CRefDlg::IDC_TITLE, false);
        return true;
    }
    if (mode == 3) {
        m_form.SetDlgItemText(CRefDlg::IDC_TITLE, L"     " + AfxLoadString(31076));
        ShowItem(CRefDlg::IDC_TITLE, true);
        return true;
    }
    m_form.SetDlgItemText(CRefDlg::IDC_TITLE, Title());
    if (mode == 2 || (mode == 1 && m_model.m_nRefGrp != 0 && m_model.PanelState() == CRefFormModel::kPanelResults))
        return true;
    CRefLine& line = Line();
    const int kind = line.m_nKind;
    if (!IsRefKind(kind))
        return false;
    // An empty label marks a line not saved yet. It takes the first rating and conductor entries
    // and the default arrangement instead of stored values.
    const bool saved = !line.m_strLabel.empty();
    const bool edit = mode == 0;
    m_bHeaderInconsistent = false;
    // Ratings and conductor codes.
    std::vector<CRefListEntry> ratings = RefRatingEntries(m_model.GetParamBlock(2));
    int selection = saved ? RefSelectEntry(ratings, line.m_nRating, m_bHeaderInconsistent) : 0;
    FillList(CRefDlg::IDC_RATING, ratings, selection);
    const bool threePhase = m_model.m_nSpecialMode == 2 && IsJbaJbb(kind);
    std::vector<CRefListEntry> conductors = RefConductorEntries(m_model.GetParamBlock(3), threePhase);
    selection = saved ? RefSelectEntry(conductors, line.m_nConductors, m_bHeaderInconsistent) : 0;
    FillList(CRefDlg::IDC_CONDUCTORS, conductors, selection);
    // Has to follow the filling of the conductor list, whose selection AdjustRatingTexts reads.
    if (kind == kRefKindJBB)
        AdjustRatingTexts();
    // Arrangements.
    UINT label = 32001;
    // JSA takes this label unconditionally, JSC only when its option 39 is set.
    if (kind == kRefKindJSA || (kind == kRefKindJSC && m_model.m_config.Options(kind)[39] != 0))
        label = 32411;
    if (m_model.m_nSpecialMode == 2 && IsJbaJbb(kind))
        label = 31124;
    if (m_form.GetDlgItemText(CRefDlg::IDC_ARRANGEMENT_LABEL) != AfxLoadString(label))
        m_form.SetDlgItemText(CRefDlg::IDC_ARRANGEMENT_LABEL, AfxLoadString(label));
    const int defaultArrangement = FillArrangements(false);
    if (auto* list = dynamic_cast<CComboBox*>(m_form.GetDlgItem(CRefDlg::IDC_ARRANGEMENT))) {
        int index = -1;
        if (saved) {
            for (int i = 0; i < list->GetCount() && index < 0; ++i)
                if (static_cast<int>(list->GetItemData(i)) == line.m_nArrangement)
                    index = i;
            if (index < 0) {
                index = list->AddString(L"???");
                list->SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(line.m_nArrangement)));
                m_bHeaderInconsistent = true;
            }
        } else {
            for (int i = 0; i < list->GetCount() && index < 0; ++i)
                if (static_cast<int>(list->GetItemData(i)) == defaultArrangement)
                    index = i;
        }
        // Without a match the first entry is selected; an empty list gets -1, no selection.
        list->SetCurSel(std::max(index, list->GetCount() > 0 ? 0 : -1));
    }
    // A list with fewer than two entries leaves nothing to choose and stays disabled even when
    // editing.
    for (int id : {CRefDlg::IDC_RATING, CRefDlg::IDC_CONDUCTORS, CRefDlg::IDC_ARRANGEMENT}) {
        const auto* list = dynamic_cast<const CComboBox*>(m_form.GetDlgItem(id));
        EnableItem(id, edit && list && list->GetCount() >= 2);
    }
    for (int id : {CRefDlg::IDC_SPACING, CRefDlg::IDC_LENGTH, CRefDlg::IDC_LENGTH_SPIN, CRefDlg::IDC_VARIANT,
                   CRefDlg::IDC_VARIANT_BUTTON, CRefDlg::IDC_SECTIONS, CRefDlg::IDC_SPLIT, CRefDlg::IDC_EXTRA,
                   CRefDlg::IDC_EXTRA_SPIN})
        EnableItem(id, edit);
    // For JBX lines the number is computed from the length in OnLengthChange, so it cannot be
    // typed.
    EnableItem(CRefDlg::IDC_NUMBER, edit && kind != kRefKindJBX);
    EnableItem(CRefDlg::IDC_NUMBER_SPIN, edit && kind != kRefKindJBX);
    // The lists are already filled at this point, but the fields below are not.
    if (edit && m_bHeaderInconsistent)
        return false;
    // The fields.
    m_bInLengthChange = true;
    // While the flag is raised OnLengthChange returns at once, so writing the field does not
    // recompute counter 36 or the number. That counter holds the decimals code from FilterLength;
    // 0 means a whole length, which is shown as a plain integer.
    const int code = line.m_aCounters[36];
    if (kind == kRefKindJBX && code != 0)
        m_form.SetDlgItemText(CRefDlg::IDC_LENGTH,
                              CRefFormModel::Kind6LengthText(line.m_nLength, code, m_model.m_chDecimal));
    else
        m_form.SetDlgItemInt(CRefDlg::IDC_LENGTH, static_cast<UINT>(line.m_nLength));
    m_bInLengthChange = false;
    const int state = m_model.PanelState();
    m_model.SetPanelState(CRefFormModel::kPanelNone); // the number's handler stays quiet
    m_form.SetDlgItemInt(CRefDlg::IDC_NUMBER, static_cast<UINT>(line.m_nNumber));
    m_model.SetPanelState(state);
    if (IsJbaJbb(kind)) {
        const auto& slots = m_model.m_config.m_nSectionSlots;
        // A line without a number also starts on the cable entry when section slot 9 or 10 is in
        // use. The last argument below is a position: 0 is the entry with data 3, 1 the entry with
        // data 0.
        const bool cable = line.m_nVariant == 3 || (line.m_nNumber == 0 && (slots[9] != 0 || slots[10] != 0));
        FillList(CRefDlg::IDC_VARIANT, {{AfxLoadString(31109), 3}, {AfxLoadString(31110), 0}}, cable ? 0 : 1);
        if (edit)
            OnVariantListChange();
    }
    if (IsJsaJsc(kind))
        m_form.SetDlgItemInt(CRefDlg::IDC_EXTRA, static_cast<UINT>(line.m_nNumber));
    const int* f = m_model.GetParamBlock(1);
    // True when at least two of the options 45 to 47 are set; values 1, 0 and 4 count as two.
    m_bMultiVariant = (f[45] != 0) + (f[46] != 0) + (f[47] != 0) >= 2;
    const bool lighting = line.m_nFamily == CRefFormModel::kLightingFamily;
    const int slot1 = m_model.TapOffDefaults(line.m_nVariant == 3 ? kRefKindCable : kind)[1] & 0xFFFF;
    // The split choice needs the lighting family, a conductor code of 1 or from 3 up, and 96 in
    // the low 16 bits of default slot word 1. JDP lines qualify from variant 10 on.
    m_model.m_bSplitSlot96 = lighting && (kind != kRefKindJDP || line.m_nVariant >= 10) &&
                             (line.m_nConductors == 1 || line.m_nConductors >= 3) && slot1 == 96;
    // Mode 1 alone sets the visibility of this group; an edit leaves these controls shown or
    // hidden as they were.
    if (mode == 1) {
        ShowItem(CRefDlg::IDC_SPACING, kind != kRefKindJDP);
        ShowItem(CRefDlg::IDC_NUMBER, lighting);
        ShowItem(CRefDlg::IDC_NUMBER_SPIN, lighting && kind != kRefKindJBX);
        ShowItem(CRefDlg::IDC_VARIANT_BUTTON, lighting && kind != kRefKindJBX && !IsSectionsVariant(line));
        ShowItem(CRefDlg::IDC_VARIANT_LABEL, line.m_nVariant == 3);
        ShowItem(CRefDlg::IDC_VARIANT, line.m_nVariant == 3);
        ShowItem(CRefDlg::IDC_SECTIONS, IsSectionsVariant(line));
    }
    if (mode == 1 || edit)
        ShowItem(CRefDlg::IDC_SPLIT, m_model.m_bSplitSlot96);
    if (lighting) {
        const std::wstring text = AfxLoadString(IsSectionsVariant(line) ? 32190 : 32004);
        if (m_form.GetDlgItemText(CRefDlg::IDC_NUMBER_LABEL) != text)
            m_form.SetDlgItemText(CRefDlg::IDC_NUMBER_LABEL, text);
    }
    ShowItem(CRefDlg::IDC_NUMBER_LABEL, lighting);
    return true;
}

// With keep, the conductors and rating come from the lists, which may be ahead of the line, and
// the current arrangement is held if it is still offered. Without keep, the line's own values
// count. The return value is the default arrangement for those inputs, which Show uses to select
// an entry for a new line.
int CRefLineHeader::FillArrangements(bool keep)
{
    CRefLine& line = Line();
    const int conductors = keep ? ListData(CRefDlg::IDC_CONDUCTORS, line.m_nConductors) : line.m_nConductors;
    const int rating = keep ? ListData(CRefDlg::IDC_RATING, line.m_nRating) : line.m_nRating;
    // Read before FillList empties the list, or the current choice would be lost.
    const int previous = ListData(CRefDlg::IDC_ARRANGEMENT, -1);
    int defaultArrangement = -1;
    const std::vector<CRefListEntry> entries =
        RefArrangementEntries(line.m_nKind, m_model.m_nSpecialMode, conductors, rating, m_model.GetParamBlock(4),
                              [](unsigned id) { return AfxLoadString(id); }, defaultArrangement);
    int selection = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (keep && entries[i].data == previous)
            selection = static_cast<int>(i);
        if (selection < 0 && entries[i].data == defaultArrangement && !keep)
            selection = static_cast<int>(i);
    }
    // Reached with keep when the earlier arrangement is gone: the default takes over, and failing
    // that the first entry is selected below.
    if (selection < 0)
        for (std::size_t i = 0; i < entries.size() && selection < 0; ++i)
            if (entries[i].data == defaultArrangement)
                selection = static_cast<int>(i);
    FillList(CRefDlg::IDC_ARRANGEMENT, entries, selection < 0 && !entries.empty() ? 0 : selection);
    EnableItem(CRefDlg::IDC_ARRANGEMENT, entries.size() >= 2 && m_model.PanelState() != CRefFormModel::kPanelResults);
    return defaultArrangement;
}

// Rewrites the rating texts for the selected conductors. The entries are read back from the list
// with their data, and the list is refilled only if RefAdjustRatingTexts returns true.
void CRefLineHeader::AdjustRatingTexts()
{
    auto* combo = dynamic_cast<CComboBox*>(m_form.GetDlgItem(CRefDlg::IDC_RATING));
    if (!combo)
        return;
    std::vector<CRefListEntry> entries;
    for (int i = 0; i < combo->GetCount(); ++i)
        entries.push_back({combo->GetLBText(i), static_cast<int>(static_cast<std::intptr_t>(combo->GetItemData(i)))});
    if (!RefAdjustRatingTexts(entries, ListData(CRefDlg::IDC_CONDUCTORS, Line().m_nConductors)))
        return;
    // GetCurSel is evaluated before FillList empties the list, so the selected position carries
    // over to the new texts.
    FillList(CRefDlg::IDC_RATING, entries, combo->GetCurSel());
}

// Decides whether the user may go on. A non-zero length is needed for all lines; a line with
// sections also needs them done, and lighting lines other than JBA and JBB need a number.
void CRefLineHeader::UpdateOK()
{
    if (m_model.PanelState() != CRefFormModel::kPanelLinePage)
        return;
    const CRefLine& line = Line();
    bool ok = m_form.GetDlgItemInt(CRefDlg::IDC_LENGTH) != 0;
    const int number = static_cast<int>(m_form.GetDlgItemInt(CRefDlg::IDC_NUMBER));
    if (IsSectionsVariant(line)) {
        EnableItem(CRefDlg::IDC_SECTIONS, number != 0);
        // A number of 0 withdraws the finished state, so typing a number again does not enable the
        // next step until the sections are done once more.
        if (number == 0)
            m_bSectionsDone = false;
        ok = ok && m_bSectionsDone;
    }
    if (line.m_nFamily == CRefFormModel::kLightingFamily && !IsJbaJbb(line.m_nKind))
        ok = ok && number != 0;
    EnableItem(CRefDlg::IDC_NEXT, ok);
}

// Filters the typed length in place. The flag stops the handler from running inside itself when it
// writes the corrected text back.
void CRefLineHeader::OnLengthChange()
{
    if (m_bInLengthChange)
        return;
    m_bInLengthChange = true;
    CRefLine& line = Line();
    const bool jbx = line.m_nKind == kRefKindJBX;
    auto* edit = dynamic_cast<CEdit*>(m_form.GetDlgItem(CRefDlg::IDC_LENGTH));
    int start = 0;
    int end = 0;
    if (edit)
        edit->GetSel(start, end);
    const std::wstring text = m_form.GetDlgItemText(CRefDlg::IDC_LENGTH);
    const CRefFormModel::LengthInput input = CRefFormModel::FilterLength(text, end, jbx);
    // The field is rewritten only if a character was dropped, and the caret is then put back,
    // moved left by the characters removed before it.
    if (input.text != text) {
        m_form.SetDlgItemText(CRefDlg::IDC_LENGTH, input.text);
        if (edit)
            edit->SetSel(input.caret, input.caret);
    }
    // For "12,5" the spin button gets 12, counter 36 gets code 15 and the number field gets 16.
    // The panel state is cleared around the last write to keep the number's handler quiet.
    if (jbx) {
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(m_form.GetDlgItem(CRefDlg::IDC_LENGTH_SPIN)))
            spin->SetPos(input.length);
        line.m_aCounters[36] = input.decimalsCode;
        const int state = m_model.PanelState();
        m_model.SetPanelState(CRefFormModel::kPanelNone);
        m_form.SetDlgItemInt(CRefDlg::IDC_NUMBER, static_cast<UINT>(input.number));
        m_model.SetPanelState(state);
    }
    m_bInLengthChange = false;
    // Comes after the number is written and the panel state restored: it reads that field, and it
    // returns at once outside the line page.
    UpdateOK();
}

void CRefLineHeader::OnConductorsChange()
{
    CRefLine& line = Line();
    if (line.m_nFamily != CRefFormModel::kLightingFamily)
        return;
    // The list is read rather than the line, which may still hold the code from before the change.
    const int code = ListData(CRefDlg::IDC_CONDUCTORS, line.m_nConductors);
    const int kind = line.m_nVariant == 3 ? kRefKindCable : line.m_nKind;
    // The reverse of the header's variant test for JDP lines, as the
    // configuration's tools expect.
    m_model.m_bSplitSlot96 = (line.m_nKind != kRefKindJDP || line.m_nVariant < 10) && (code == 1 || code >= 3) &&
                             (m_model.TapOffDefaults(kind)[1] & 0xFFFF) == 96;
    ShowItem(CRefDlg::IDC_SPLIT, m_model.m_bSplitSlot96);
    // Once the split choice is no longer offered its stored value is cleared, so a hidden control
    // leaves no setting behind.
    if (!m_model.m_bSplitSlot96)
        line.m_bSplit = 0;
    // For JBB both the arrangements and the rating texts depend on the conductors; the arrangement
    // in use is kept where possible.
    if (line.m_nKind == kRefKindJBB) {
        FillArrangements(true);
        AdjustRatingTexts();
    }
}

void CRefLineHeader::OnVariantListChange()
{
    CRefLine& line = Line();
    const int data = ListData(CRefDlg::IDC_VARIANT, 0);
    EnableItem(CRefDlg::IDC_VARIANT_BUTTON, data != 3);
    // Leaving the cable variant picks variant 1 or 2 as StartNewLine does, a tie giving 1, and
    // clears the slots so that the cable's tap-offs do not carry over. Choosing data 3 leaves the
    // line's variant unchanged here.
    if (data != 3 && line.m_nVariant == 3) {
        const int* f = m_model.GetParamBlock(1);
        line.m_nVariant = f[45] < f[46] ? 2 : 1;
        line.m_aSlots.fill(0);
    }
}

void CRefLineHeader::OnArrangementChange()
{
    CRefLine& line = Line();
    // In this mode a new arrangement discards the tap-offs and sections already entered. A total
    // of 0 removes the sections without adding any, so no template rows are needed.
    if (m_model.m_nSpecialMode == 3 && IsSectionsVariant(line)) {
        line.m_aSlots.fill(0);
        line.SetSectionTotal(0, nullptr, nullptr, 0);
        m_bSectionsDone = false;
        EnableItem(CRefDlg::IDC_NEXT, false);
    }
    // The extra field restarts at 0 on each change and is shown only for arrangement 6; with
    // nothing selected, the fallback of -1 hides it.
    if (IsJsaJsc(line.m_nKind)) {
        m_form.SetDlgItemInt(CRefDlg::IDC_EXTRA, 0);
        const bool six = ListData(CRefDlg::IDC_ARRANGEMENT, -1) == 6;
        for (int id : {CRefDlg::IDC_EXTRA_LABEL, CRefDlg::IDC_EXTRA, CRefDlg::IDC_EXTRA_SPIN})
            ShowItem(id, six);
    }
}

