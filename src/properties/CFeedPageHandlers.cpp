// The feed element page's handlers: the equipment taken away, the
// arrangement, rotation, protection, kind, power and breaker changes, the
// breaker list of a pack switchboard, the sibling pages refreshed and the
// equipment dialog.
#include "properties/CFeedPage.h"

#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "properties/CEquipmentDlg.h"
#include "properties/CFeedRules.h"
#include "properties/CPropDialog.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace {

constexpr UINT kBreakerKinds = 30087;
constexpr int kNotSetMarker = -157869;

std::wstring HandlerBefore(const std::wstring& text, wchar_t mark)
{
    const std::size_t at = text.find(mark);
    return at == std::wstring::npos ? text : text.substr(0, at);
}

// Unlike HandlerBefore, a text without the mark gives an empty string here, not the whole text.
std::wstring After(const std::wstring& text, wchar_t mark)
{
    const std::size_t at = text.find(mark);
    return at == std::wstring::npos ? std::wstring() : text.substr(at + 1);
}

std::wstring HandlerText(unsigned id) { return qlm::props::PageText(id); }

} // namespace

// Fills the two lists of a pack switchboard: the mounting in the protection list and the models in
// the breaker list. It may run repeatedly, and tries to keep the model already chosen when the
// kind, arrangement or mounting changes.
void CFeedPage::BuildBreakerList()
{
    CDev* element = Element();
    auto* protection = dynamic_cast<CComboBox*>(GetDlgItem(kProtection));
    auto* breaker = dynamic_cast<CComboBox*>(GetDlgItem(kBreaker));
    if (m_nPackMode == 0 || !element || !protection || !breaker || ChosenKind() == CFeedRules::kTransformer)
        return;
    // Filled once, until FillControls empties the list. Row and data run opposite ways: row 0 has
    // data 1 and row 1 has data 0. The code below works with the row, where row 1 means fixed
    // ("_F"), while Apply stores the data.
    if (protection->GetCount() == 0) {
        const std::wstring kinds = HandlerText(kBreakerKinds);
        protection->SetItemData(protection->AddString(After(kinds, L'/')), 1);
        protection->SetItemData(protection->AddString(HandlerBefore(kinds, L'/')), 0);
    }
    const bool second = SecondKindChosen();
    // Just the second switchboard kind lets the mounting be chosen. For the first kind, or with no
    // selection yet, row 0 is taken, and the list is disabled for the first kind.
    int w = protection->GetCurSel();
    if (!(second && (w == 0 || w == 1)))
        w = 0;
    protection->EnableWindow(second);
    const int a = ListData(kArrangement) & 3;
    std::wstring current;
    // A chosen model other than the standard is kept by its first four characters. With no row
    // chosen the run supplies the element's breaker. A chosen standard row leaves `current` empty,
    // so the new standard replaces it below.
    const int chosen = breaker->GetCurSel();
    if (chosen >= 0 && breaker->GetItemData(chosen) != 0)
        current = CFeedRules::BreakerCode(breaker->GetLBText(chosen)).substr(0, 4);
    else if (chosen < 0)
        current = m_pRun->GetBreakerRef(*element, true, second ? 1 : 3, a);
    const std::wstring standard = m_pRun->GetBreakerRef(*element, false, second ? 1 : 3, a);
    if (current.empty())
        current = standard.substr(0, 4);
    // A code longer than four characters can come only from the run, and its ending then overrules
    // the row: "_F" with row 0 selected moves to row 1.
    if (current.size() > 4 && protection->IsWindowEnabled()) {
        const bool fixed = current.ends_with(L"_F");
        if (fixed != (w == 1))
            w = 1 - w;
    }
    protection->SetCurSel(w);
    breaker->ResetContent();
    int selected = -1;
    int standardIndex = -1;
    for (const CFeedRules::Breaker& model : CFeedRules::Breakers(second, a, standard, w == 1)) {
        const int index = breaker->AddString(CFeedRules::BreakerText(model));
        breaker->SetItemData(index, static_cast<DWORD_PTR>(model.data));
        // Four characters are compared because the mounting suffix and the extra letter of one
        // model come after them. The first match wins; if the old model is no longer offered, the
        // standard row is selected instead.
        if (selected < 0 && !current.empty() && model.code.starts_with(current.substr(0, 4)))
            selected = index;
        if (model.data == 0)
            standardIndex = index;
    }
    breaker->SetCurSel(selected >= 0 ? selected : standardIndex);
}

// Drops what was set for the previous equipment, so that old dimensions, breaker and power do not
// carry over. Depending on `fourth`, either d3 gets the marker or d0 becomes 0; the other
// dimensions stay. An element without a box just loses the two properties.
void CFeedPage::ResetEquipment(bool fourth)
{
    CDev* element = Element();
    if (!element)
        return;
    if (CEquipmentBox* box = CEquipmentDlg::FindBox(*element)) {
        if (fourth)
            box->m_nDims[3] = kNotSetMarker;
        else
            box->m_nDims[0] = 0;
    }
    WriteElementProp(L"DISJ", L"");
    WriteElementProp(L"KVA", L"");
}

// Bit 1 of `flags` refreshes cover pages whose m_nFlag is 0, bit 2 the flex pages. It acts only
// for start elements of subtype 2, 3 or 6 on ranges with connection end pages, and skips pages
// that have no window yet.
void CFeedPage::RefreshNeighbourPages(int flags)
{
    CDev* element = Element();
    const int subtype = element ? element->GetSubtype() : 0;
    if (!element || !PageTraits().connectionEndPages ||
        element->m_nType != CDev::typeStart || (subtype != 2 && subtype != 3 && subtype != 6))
        return;
    CPropDialog* window = CPropDialog::Get();
    if (!window)
        return;
    for (CPropPage* page : window->GetPages()) {
        auto* other = dynamic_cast<CElementPage*>(page);
        if (!other || !other->HasWindow())
            continue;
        if (((flags & 1) && other->ClassName() == L"CCoverPage" && other->m_nFlag == 0) ||
            ((flags & 2) && other->ClassName() == L"CFlexPage"))
            other->RefreshChoices();
    }
}

void CFeedPage::OnSelChangeEquipment()
{
    int index = m_lbEquipment.GetCurSel();
    // A second click on the selected picture takes the equipment away: the index becomes -1,
    // ChosenKind gives none and Apply writes a top byte of 0.
    if (index == m_nEquipment) {
        index = -1;
        m_lbEquipment.SetCurSel(-1);
    }
    m_nEquipment = index;
    if (index >= 0)
        m_lbEquipment.SetTopIndex(index);
    // Must be set before FillControls and UpdateData: the first then picks the default protection,
    // the second resets the rotation to 0.
    m_nPending = 2;
    TakeUndoStep(kUndoElement);
    ResetEquipment(false);
    WriteElementProp(L"DISJ", L"");
    WriteElementProp(L"KVA", L"");
    WriteElementProp(L"JTBPACK", L"");
    FillControls();
    UpdateData(true);
    RefreshNeighbourPages(3);
}

// The standard breaker depends on the arrangement, so the list is rebuilt before the save. Apply
// then reads the breaker from the new list, and the pending 2 sets the rotation back to 0.
void CFeedPage::OnSelChangeArrangement()
{
    m_nPending = 2;
    TakeUndoStep(kUndoElement);
    ResetEquipment(true);
    BuildBreakerList();
    UpdateData(true);
    RefreshNeighbourPages(1);
}

void CFeedPage::OnRotate()
{
    m_nPending = 1;
    // With entry port 2 or 3 in pack mode 2, a turn also switches the hidden protection row, so
    // bit 28 changes together with the rotation.
    if (m_nPackMode == 2 && (EntryPort() == 2 || EntryPort() == 3))
        if (auto* protection = dynamic_cast<CComboBox*>(GetDlgItem(kProtection)); protection && protection->GetCount() > 1)
            protection->SetCurSel(protection->GetCurSel() == 0 ? 1 : 0);
    UpdateData(true);
}

void CFeedPage::OnSelChangeProtection()
{
    // A visible breaker list means the protection list holds the mounting, so the models must be
    // rebuilt with the other suffix before Apply reads one.
    if (IsItemVisible(kBreaker)) {
        ResetEquipment(false);
        BuildBreakerList();
    }
    UpdateData(true);
    RefreshNeighbourPages(1);
}

// The kind decides which models are offered and whether the mounting can be chosen, hence the
// rebuild before the save. m_nPending is left alone, so the rotation stays.
void CFeedPage::OnSelChangeKind()
{
    ResetEquipment(false);
    BuildBreakerList();
    UpdateData(true);
}

// Data 0 marks the standard power and is stored as an empty KVA. This handler does not go through
// Apply, so pack mode 2 rebuilds the runs here.
void CFeedPage::OnSelChangePower()
{
    const int data = ListData(kPower);
    WriteElementProp(L"KVA", data != 0 ? qlm::FormatText(L"%d", data) : L"");
    if (m_nPackMode == 2) {
        if (CDev* element = Element(); element && element->GetDocument())
            element->GetDocument()->RebuildRuns();
        RefreshViews();
    }
}

void CFeedPage::OnSelChangeBreaker()
{
    ResetEquipment(false);
    UpdateData(true);
}

void CFeedPage::RunEquipmentDialog(int mode, const std::wstring& title)
{
    CDev* element = Element();
    CPavinDoc* doc = element ? element->GetDocument() : nullptr;
    if (!element || !doc)
        return;
    // The box's dimensions are edited only where the box exists.
    if (mode == CEquipmentDlg::kModeDimensions && !CEquipmentDlg::FindBox(*element))
        return;
    // The page counts as modal just while the dialog runs; the former mode is restored before the
    // result is looked at, so cancelling restores it too.
    const int previous = m_nMode;
    m_nMode = kModalMode;
    // The step is kept only when the dialog ends with OK.
    doc->GetUndoManager().Snapshot(kUndoElement, false, false);
    CEquipmentDlg dialog(this);
    dialog.m_pElement = element;
    dialog.m_nMode = mode;
    dialog.m_strTitle = title;
    const int result = dialog.DoModal();
    m_nMode = previous;
    if (result == IDOK) {
        element->RealignSubtree();
        RefreshViews();
        doc->GetUndoManager().Commit(0);
    }
}

// The title is built from the stored code, not from the controls: kind 2 with arrangement 1 gives
// "TRF1" outside a pack. On a pack unit a kind label and the arrangement number are followed by
// the breaker reference.
void CFeedPage::OnEquipmentDims()
{
    CDev* element = Element();
    if (!element)
        return;
    const int kind = static_cast<int>((element->m_nCode >> 24) & 3);
    const int side = static_cast<int>((element->m_nCode >> 26) & 3);
    std::wstring title;
    if (m_nPackMode == 0) {
        title = (kind == 2 ? L"TRF" : L"TBL") + qlm::FormatText(L"%d", side);
    } else {
        static constexpr const wchar_t* kLabels[4] = {L"???", L"DRM", L"SLV", L"PZV"};
        title = std::wstring(kLabels[kind]) + qlm::FormatText(L"%d", side) +
                m_pRun->GetBreakerRef(*element, true, -1, -1);
    }
    RunEquipmentDialog(CEquipmentDlg::kModeDimensions, title);
}

// Cover mode passes the box check in RunEquipmentDialog, so the dialog can open for an element
// that has no box.
void CFeedPage::OnCoverDims() { RunEquipmentDialog(CEquipmentDlg::kModeCover, L""); }
