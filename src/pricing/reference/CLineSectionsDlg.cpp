/*
 * Edits the section records of one line through a single set of controls, which the selected tab
 * points at one record after another. Opening copies the caller's line into m_line, the handlers
 * change the record of the current tab there, and OK writes the copy back. The lists depend on
 * each other: the slot type decides the sub-type list, and the sub-type decides both index lists,
 * so they are refilled in that order. m_bUpdating is set while code loads the controls, so that
 * the handlers do not take loaded values for the user's changes.
 */
#include "pricing/reference/CLineSectionsDlg.h"

#include "app/LanguageWindows.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/reference/RefSectionLists.h"

#include <algorithm>

namespace {

// Section fields (0-based in CRefSection::m_n).
constexpr int kCount1 = 0;
constexpr int kCount2 = 1;
constexpr int kQuantity = 2;
constexpr int kSlotType = 3;
constexpr int kSubType = 4;
constexpr int kClass = 5;
constexpr int kIndex1 = 6;
constexpr int kExtra1 = 7;
constexpr int kIndex2 = 8;
constexpr int kExtra2 = 9;

// Labels that get a prime after their first "L1" or "L2".
void AddPrime(CWnd* label, const wchar_t* marker)
{
    if (!label)
        return;
    std::wstring text = label->GetWindowText();
    const std::size_t at = text.find(marker);
    // A label without the marker, for instance one already worded otherwise, keeps its text.
    if (at == std::wstring::npos)
        return;
    // Both markers are two characters long, so at + 2 is the place just after them: "L1 =" becomes
    // "L1' =".
    text.insert(at + 2, L"'");
    label->SetWindowText(text);
}

} // namespace

CLineSectionsDlg::CLineSectionsDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapNotify(TCN_SELCHANGE, IDC_TABS, [this](NMHDR*, LRESULT*) { ShowTab(); });
    // The spin's id is captured by value, since the loop variable is gone by the time the handler
    // runs.
    for (int spin : {IDC_COUNT1_SPIN, IDC_COUNT2_SPIN, IDC_QUANTITY_SPIN})
        MapNotify(UDN_DELTAPOS, static_cast<UINT>(spin), [this, spin](NMHDR* h, LRESULT* r) { OnSpin(spin, h, r); });
    // The count edits also report changes made by SetDlgItemInt. OnSpin relies on this to get its
    // new count stored, and code that must not trigger it sets m_bUpdating first.
    MapControl(EN_CHANGE, IDC_COUNT1, [this] { OnCountChange(kCount1); });
    MapControl(EN_CHANGE, IDC_COUNT2, [this] { OnCountChange(kCount2); });
    MapControl(CBN_SELCHANGE, IDC_SLOT_TYPE, [this] { OnSlotType(); });
    MapControl(CBN_SELCHANGE, IDC_SUB_TYPE, [this] { OnSubType(); });
    MapControl(CBN_SELCHANGE, IDC_CLASS, [this] { OnListStore(IDC_CLASS, kClass); });
    MapControl(CBN_SELCHANGE, IDC_INDEX1, [this] { OnListStore(IDC_INDEX1, kIndex1); });
    MapControl(CBN_SELCHANGE, IDC_EXTRA1, [this] { OnListStore(IDC_EXTRA1, kExtra1); });
    MapControl(CBN_SELCHANGE, IDC_INDEX2, [this] { OnListStore(IDC_INDEX2, kIndex2); });
    MapControl(CBN_SELCHANGE, IDC_EXTRA2, [this] { OnListStore(IDC_EXTRA2, kExtra2); });
}

bool CLineSectionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_line.Assign(m_pLine);
    // Current() indexes m_sections without testing for an empty list, so the working copy needs at
    // least one record before any tab is shown.
    if (m_line.m_sections.empty())
        m_line.m_sections.emplace_back();
    SubclassDlgItem(IDC_TABS, &m_tabs);
    // Up counts up: the spins' own ranges only give the arrows' direction.
    for (int spin : {IDC_COUNT1_SPIN, IDC_COUNT2_SPIN, IDC_QUANTITY_SPIN})
        if (auto* control = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin)))
            control->SetRange(0, CRefLine::kMaxSections);
    // The tabs are in place before the frame is measured, because AdjustRect leaves out the room
    // taken by the tab strip.
    SyncTabs();
    if (CWnd* frame = GetDlgItem(IDC_FRAME)) {
        CRect area;
        m_tabs.GetWindowRect(&area);
        ScreenToClient(&area);
        m_tabs.AdjustRect(false, &area);
        frame->MoveWindow(area);
    }
    // The first count stands left of its partner while the section has two
    // parts, else where the quantity stands.
    CRect quantity;
    if (CWnd* item = GetDlgItem(IDC_COUNT1)) {
        item->GetWindowRect(&m_rcCount1);
        ScreenToClient(&m_rcCount1);
    }
    if (CWnd* item = GetDlgItem(IDC_COUNT1_SPIN)) {
        item->GetWindowRect(&m_rcCount1Spin);
        ScreenToClient(&m_rcCount1Spin);
    }
    if (CWnd* item = GetDlgItem(IDC_QUANTITY)) {
        item->GetWindowRect(&quantity);
        ScreenToClient(&quantity);
    }
    m_rcCount1Shifted = m_rcCount1;
    m_rcCount1Shifted.OffsetRect(quantity.left - m_rcCount1.left, 0);
    // The spin moves by the edit's distance, not to its own target, which keeps the gap between
    // them. With the edit at 20, its spin at 50 and the quantity at 120, both move by 100 and the
    // spin lands at 150.
    m_rcCount1SpinShifted = m_rcCount1Spin;
    m_rcCount1SpinShifted.OffsetRect(quantity.left - m_rcCount1.left, 0);

    std::vector<std::pair<std::wstring, int>> entries;
    // Rows of zeros take the place of an absent row or table, so the list functions can be given a
    // valid array in either case.
    const int noRow[64] = {};
    const int noTable[14] = {};
    const int* row = m_pRow ? m_pRow : noRow;
    const int* table = m_pTable ? m_pTable : noTable;
    // Each entry carries its slot type as item data, so later code looks up the value and not the
    // list position. Type 3, for example, shows string 32248.
    for (int k : SectionSlotTypes(row, table))
        entries.emplace_back(AfxLoadString(32245 + static_cast<UINT>(k)), k);
    FillList(IDC_SLOT_TYPE, entries);
    FillList(IDC_CLASS, {{AfxLoadString(32255), 1}, {AfxLoadString(32256), 2}});
    entries.clear();
    for (int e : SectionExtraIndexes(row))
        entries.emplace_back(std::to_wstring(e), e);
    FillList(IDC_EXTRA1, entries);
    FillList(IDC_EXTRA2, entries);
    AddPrime(GetDlgItem(IDC_INDEX2_LABEL), L"L1");
    AddPrime(GetDlgItem(IDC_EXTRA2_LABEL), L"L2");
    ShowItem(IDC_NOTE, m_nNote == 1);
    // Selecting a tab from code sends no TCN_SELCHANGE, so ShowTab has to be called by hand to
    // load the first section.
    m_tabs.SetCurSel(0);
    ShowTab();
    ApplyLanguageFont(this);
    return true;
}

void CLineSectionsDlg::OnOK()
{
    // The copy back comes before the base class ends the dialog; without a caller's line the edits
    // are simply dropped.
    if (m_pLine)
        m_pLine->Assign(&m_line);
    CDialog::OnOK();
}

// Gives an index that fits m_sections even when the tab control has no selection or a stale one:
// -1 gives 0, and 5 with three sections gives 2. The inner max keeps the upper bound from falling
// below the lower one, which std::clamp does not allow.
int CLineSectionsDlg::CurrentTab() const
{
    const int count = static_cast<int>(m_line.m_sections.size());
    return std::clamp(m_tabs.GetCurSel(), 0, std::max(0, count - 1));
}

// The reference points into the vector, so it must not be used after a call that adds or removes
// sections.
CRefSection& CLineSectionsDlg::Current()
{
    return m_line.m_sections[static_cast<std::size_t>(CurrentTab())];
}

// --- lists --------------------------------------------------------------------------------

void CLineSectionsDlg::FillList(int id, const std::vector<std::pair<std::wstring, int>>& entries)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!list)
        return;
    // Emptying the list also drops its selection. Callers that need the old choice read it first,
    // and select again afterwards.
    list->ResetContent();
    for (const auto& [text, value] : entries)
        list->SetItemData(list->AddString(text), static_cast<DWORD_PTR>(value));
}

// Selects by item data. A value the list does not offer clears the selection, after which
// SelectedData returns its fallback; this is how a stored type or sub-type outside the lists
// survives being shown.
bool CLineSectionsDlg::SelectData(int id, int value)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!list)
        return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        if (static_cast<int>(list->GetItemData(i)) == value) {
            list->SetCurSel(i);
            return true;
        }
    }
    list->SetCurSel(-1);
    return false;
}

int CLineSectionsDlg::SelectedData(int id, int fallback) const
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(id));
    if (!list || list->GetCurSel() < 0)
        return fallback;
    return static_cast<int>(list->GetItemData(list->GetCurSel()));
}

// Reads the leading whole number of the visible text, not the item data; 0 stands for no
// selection. OnSubType needs it to carry the shown number over to a rebuilt list.
int CLineSectionsDlg::ShownNumber(int id) const
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(id));
    if (!list || list->GetCurSel() < 0)
        return 0;
    return static_cast<int>(qlm::ParseLongPrefix(std::wstring_view(list->GetLBText(list->GetCurSel()))));
}

void CLineSectionsDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CLineSectionsDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

// --- tabs ----------------------------------------------------------------------------------

void CLineSectionsDlg::SyncTabs()
{
    // Brings the number of tabs in line with the number of sections. Tabs are added and removed at
    // the end, so the remaining ones keep their index and caption number.
    const int wanted = static_cast<int>(m_line.m_sections.size());
    while (m_tabs.GetItemCount() > wanted)
        m_tabs.DeleteItem(m_tabs.GetItemCount() - 1);
    while (m_tabs.GetItemCount() < wanted)
        m_tabs.InsertItem(m_tabs.GetItemCount(), AfxLoadString(IDS_TAB) + std::to_wstring(m_tabs.GetItemCount() + 1));
    // Reached when the selected tab was among those removed: going from three sections to two with
    // the third selected moves to index 1, and the controls must then be loaded from that record.
    if (m_tabs.GetCurSel() < 0 || m_tabs.GetCurSel() >= wanted) {
        m_tabs.SetCurSel(wanted - 1);
        ShowTab();
    }
}

// Loads the current record into the controls without changing its counts, class or indexes. The
// guard stays set throughout, since filling the edits would otherwise run OnCountChange, and
// OnSlotType would reset the second part.
void CLineSectionsDlg::ShowTab()
{
    m_bUpdating = true;
    const CRefSection& section = Current();
    SetDlgItemInt(IDC_COUNT1, static_cast<UINT>(section.m_n[kCount1]));
    SetDlgItemInt(IDC_COUNT2, static_cast<UINT>(section.m_n[kCount2]));
    SetDlgItemInt(IDC_QUANTITY, static_cast<UINT>(section.m_n[kQuantity]));
    SelectData(IDC_SLOT_TYPE, section.m_n[kSlotType]);
    // The class list has two entries, so a stored class that differs from the first one's data
    // shows the second. Only the display is affected, as nothing is written to the record here.
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CLASS)))
        list->SetCurSel(list->GetCount() > 0 && static_cast<int>(list->GetItemData(0)) == section.m_n[kClass] ? 0 : 1);
    SelectData(IDC_EXTRA1, section.m_n[kExtra1]);
    SelectData(IDC_EXTRA2, section.m_n[kExtra2]);
    // Both calls read the slot type selected above and rebuild the dependent lists. The indexes
    // can be selected only after them, because OnSubType empties and refills those lists.
    OnSlotType();
    OnSubType();
    SelectData(IDC_INDEX1, section.m_n[kIndex1]);
    SelectData(IDC_INDEX2, section.m_n[kIndex2]);
    // Repeats for the loaded counts what OnCountChange does on an edit, which returns early under
    // the guard.
    if (m_nVariant == 10) {
        EnableItem(IDC_EXTRA1, section.m_n[kCount1] > 1);
        EnableItem(IDC_EXTRA2, section.m_n[kCount2] > 1);
    }
    m_bUpdating = false;
    m_tabs.Invalidate();
}

// --- counts and quantity --------------------------------------------------------------------------

void CLineSectionsDlg::OnSpin(int spin, NMHDR* header, LRESULT* result)
{
    *result = 1; // the counts move by the rules below, not by the spin's range
    const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
    // The quantity takes its own path, because changing it affects the other sections' shares of
    // the total.
    if (spin == IDC_QUANTITY_SPIN) {
        OnQuantity(delta);
        return;
    }
    const int field = spin == IDC_COUNT1_SPIN ? kCount1 : kCount2;
    const int count = Current().m_n[static_cast<std::size_t>(field)];
    int next = count;
    // A count moves between 1 and MaxCount(): with variant 11, an up click at 5 changes nothing,
    // nor does a down click at 1.
    if (delta > 0 && count < MaxCount())
        next = count + 1;
    else if (delta < 0 && count >= 2)
        next = count - 1;
    // Only the edit is written here; its change message leads to OnCountChange, which stores the
    // count and adjusts the extra list.
    if (next != count)
        SetDlgItemInt(field == kCount1 ? IDC_COUNT1 : IDC_COUNT2, static_cast<UINT>(next));
}

void CLineSectionsDlg::OnCountChange(int field)
{
    if (m_bUpdating)
        return;
    const int edit = field == kCount1 ? IDC_COUNT1 : IDC_COUNT2;
    const int list = field == kCount1 ? IDC_EXTRA1 : IDC_EXTRA2;
    const int typed = static_cast<int>(GetDlgItemInt(edit));
    // The record receives the limited count, and the edit is corrected to match. With variant 11,
    // typing 12 stores and shows 5; a 0 becomes 1.
    const int count = std::clamp(typed, 1, MaxCount());
    Current().m_n[static_cast<std::size_t>(field)] = count;
    if (count != typed) {
        // Without the guard, correcting the text would enter this handler a second time.
        m_bUpdating = true;
        SetDlgItemInt(edit, static_cast<UINT>(count));
        m_bUpdating = false;
    }
    if (m_nVariant != 10)
        return;
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(list));
    if (combo && combo->GetCount() > 0) {
        const int extra = field == kCount1 ? kExtra1 : kExtra2;
        // With variant 10 the first extra entry belongs to a count of 1 and the later ones to
        // larger counts. Going from 1 to 2 therefore moves the list from its first to its second
        // entry, while going from 2 to 3 keeps the user's choice.
        if (count == 1 && combo->GetCurSel() != 0) {
            combo->SetCurSel(0);
            Current().m_n[static_cast<std::size_t>(extra)] = static_cast<int>(combo->GetItemData(0));
        } else if (count > 1 && combo->GetCurSel() == 0 && combo->GetCount() > 1) {
            combo->SetCurSel(1);
            Current().m_n[static_cast<std::size_t>(extra)] = static_cast<int>(combo->GetItemData(1));
        }
    }
    EnableItem(list, count > 1);
}

void CLineSectionsDlg::OnQuantity(int delta)
{
    // Steps the quantity between 1 and m_nTotal and writes it straight to the record; a step
    // beyond either end returns before anything is redistributed.
    int& quantity = Current().m_n[kQuantity];
    if (delta > 0 && quantity < m_nTotal)
        ++quantity;
    else if (delta < 0 && quantity >= 2)
        --quantity;
    else
        return;
    m_bUpdating = true;
    SetDlgItemInt(IDC_QUANTITY, static_cast<UINT>(quantity));
    m_bUpdating = false;
    // The current tab is passed along so that the section just edited is known when the total is
    // restored. The section list may change here, so the quantity reference is not used again and
    // the tabs are matched afterwards.
    m_line.SetSectionTotal(m_nTotal, m_pRow, m_pTable, CurrentTab());
    SyncTabs();
}

// --- slot type, sub-type and the stored lists ------------------------------------------------------

void CLineSectionsDlg::OnSlotType()
{
    // Serves two callers. Under ShowTab's guard it refills the sub-type list and arranges the
    // controls around the stored values; after a user's choice it also resets the fields that
    // depend on the slot type.
    CRefSection& section = Current();
    const int type = SelectedData(IDC_SLOT_TYPE, section.m_n[kSlotType]);
    section.m_n[kSlotType] = type;
    const int noRow[64] = {};
    const int noTable[14] = {};
    auto* subList = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SUB_TYPE));
    // Has to be read before FillList, which clears the selection.
    const bool hadSelection = subList && subList->GetCurSel() >= 0;
    std::vector<std::pair<std::wstring, int>> entries;
    for (int i : SectionSubTypes(type, m_pRow ? m_pRow : noRow, m_pTable ? m_pTable : noTable))
        entries.emplace_back(AfxLoadString(32251 + static_cast<UINT>(i)), i);
    FillList(IDC_SUB_TYPE, entries);
    if (m_bUpdating) {
        SelectData(IDC_SUB_TYPE, section.m_n[kSubType]);
    } else if (hadSelection && subList->GetCount() > 0) {
        // A selection made from code sends no CBN_SELCHANGE, so OnSubType is called directly to
        // store the sub-type and rebuild the index lists.
        subList->SetCurSel(0);
        OnSubType();
    }
    // Slot type 3 is the one whose section has a second count, index and extra.
    const bool twoParts = type == 3;
    if (twoParts) {
        if (!m_bUpdating) {
            section.m_n[kCount2] = 1;
            // The guard is off here, so this also runs OnCountChange, which with variant 10
            // disables the second extra list for a count of 1.
            SetDlgItemInt(IDC_COUNT2, 1);
            auto* index2 = dynamic_cast<CComboBox*>(GetDlgItem(IDC_INDEX2));
            if (index2 && index2->GetCount() > 0) {
                index2->SetCurSel(0);
                section.m_n[kIndex2] = static_cast<int>(index2->GetItemData(0));
            }
            auto* extra2 = dynamic_cast<CComboBox*>(GetDlgItem(IDC_EXTRA2));
            if (extra2 && extra2->GetCount() > 0) {
                // Variant 10 starts at the first extra, matching its rule for a count of 1; other
                // variants start at the second entry when there is one.
                const int pick = extra2->GetCount() >= 2 && m_nVariant != 10 ? 1 : 0;
                extra2->SetCurSel(pick);
                section.m_n[kExtra2] = static_cast<int>(extra2->GetItemData(pick));
            }
        }
    } else if (!m_bUpdating) {
        // A section with one part keeps zeros in the second part's fields, so no values of an
        // earlier type 3 choice remain in the record.
        section.m_n[kCount2] = 0;
        section.m_n[kIndex2] = 0;
        section.m_n[kExtra2] = 0;
    }
    if (CWnd* item = GetDlgItem(IDC_COUNT1))
        item->MoveWindow(twoParts ? m_rcCount1 : m_rcCount1Shifted);
    if (CWnd* item = GetDlgItem(IDC_COUNT1_SPIN))
        item->MoveWindow(twoParts ? m_rcCount1Spin : m_rcCount1SpinShifted);
    for (int id : {IDC_COUNT2, IDC_COUNT2_SPIN, IDC_INDEX2_LABEL, IDC_EXTRA2_LABEL, IDC_INDEX2, IDC_EXTRA2})
        ShowItem(id, twoParts);
    const bool ten = m_nVariant == 10;
    // Of the four pictures exactly one ends up visible: variant 10 with slot type 3 shows
    // IDC_PICTURE10_TWO and hides the other three.
    ShowItem(ten ? IDC_PICTURE10_TWO : IDC_PICTURE11_TWO, twoParts);
    ShowItem(ten ? IDC_PICTURE10 : IDC_PICTURE11, !twoParts);
    ShowItem(ten ? IDC_PICTURE11 : IDC_PICTURE10, false);
    ShowItem(ten ? IDC_PICTURE11_TWO : IDC_PICTURE10_TWO, false);
}

void CLineSectionsDlg::OnSubType()
{
    CRefSection& section = Current();
    const int sub = SelectedData(IDC_SUB_TYPE, section.m_n[kSubType]);
    section.m_n[kSubType] = sub;
    // The shown numbers are taken before the lists are refilled, as they are the only trace of the
    // former choice that SectionIndexChoice is given.
    const int before1 = ShownNumber(IDC_INDEX1);
    const int before2 = ShownNumber(IDC_INDEX2);
    const int noRow[64] = {};
    std::vector<int> extras;
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_EXTRA1)))
        for (int i = 0; i < list->GetCount(); ++i)
            extras.push_back(static_cast<int>(list->GetItemData(i)));
    const std::vector<CSectionListEntry> entries =
        SectionIndexEntries(sub, section.m_n[kSlotType], extras, m_pRow ? m_pRow : noRow, m_chDecimal);
    std::vector<std::pair<std::wstring, int>> items;
    for (const CSectionListEntry& entry : entries)
        items.emplace_back(entry.text, entry.value);
    FillList(IDC_INDEX1, items);
    FillList(IDC_INDEX2, items);
    // While a tab is being loaded the stored indexes must stay as they are; ShowTab selects them
    // itself after this returns.
    if (m_bUpdating)
        return;
    const int type = section.m_n[kSlotType];
    const int choice1 = SectionIndexChoice(entries, sub, type, before1);
    const int choice2 = SectionIndexChoice(entries, sub, type, before2);
    // A negative choice leaves the list without a selection and the stored index unchanged.
    // Otherwise the choice is a position in both the list and entries, so the list must keep the
    // order in which it was filled.
    if (choice1 >= 0) {
        dynamic_cast<CComboBox*>(GetDlgItem(IDC_INDEX1))->SetCurSel(choice1);
        section.m_n[kIndex1] = entries[static_cast<std::size_t>(choice1)].value;
    }
    if (choice2 >= 0) {
        dynamic_cast<CComboBox*>(GetDlgItem(IDC_INDEX2))->SetCurSel(choice2);
        section.m_n[kIndex2] = entries[static_cast<std::size_t>(choice2)].value;
    }
}

// Shared by the lists whose choice has no further effect: the selected entry's item data goes into
// the given field of the current section.
void CLineSectionsDlg::OnListStore(int list, int field)
{
    if (m_bUpdating)
        return;
    const auto* combo = dynamic_cast<const CComboBox*>(GetDlgItem(list));
    if (!combo || combo->GetCurSel() < 0)
        return;
    Current().m_n[static_cast<std::size_t>(field)] = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
}
