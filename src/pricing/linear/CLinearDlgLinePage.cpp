// The line page of the linear form: starting and cancelling an edit, the
// header step (arrangement, second list, rating, range), saving the line
// and the tree's new-line nodes.
#include "pricing/linear/CLinearDlg.h"

#include "services/CLanguageUi.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/MessageTypes.h"
#include "pricing/shared/CTextEntryDlg.h"

#include <cstdio>

namespace {

// Set while the form writes the rating field itself: the change that raises
// must not rebuild the range list again.
bool g_bFillingRanges = false;

// ConfirmLineHeader locks these inputs once the header is accepted and releases them on the way
// back. The first four are also the ids that FillLineHeader enables for mode 0 alone.
constexpr std::array<int, 6> kHeaderInputs = {1205, 1223, 1166, 1159, 1147, 1338};

// Sets the flag for one scope and then puts back the value it found, not plain false, so an inner
// guard that ends does not lift an outer one. Copying is barred because a second destructor would
// restore the flag at the wrong moment.
class CFillGuard {
public:
    CFillGuard() : m_bWas(g_bFillingRanges) { g_bFillingRanges = true; }
    ~CFillGuard() { g_bFillingRanges = m_bWas; }
    CFillGuard(const CFillGuard&) = delete;
    CFillGuard& operator=(const CFillGuard&) = delete;

private:
    bool m_bWas;
};

} // namespace

// BeginLineEdit returns nothing, so the outcome is read from the panel state, which it switches to
// the line page only after the header could be filled.
bool CLinearDlg::OpenLinePage()
{
    BeginLineEdit(1);
    return m_model.PanelState() == CLinearFormModel::kPanelLinePage;
}

void CLinearDlg::EnableItem(int id, bool enable)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

// --- starting and cancelling ------------------------------------------------------------

void CLinearDlg::BeginLineEdit(int start)
{
    // Zero cancels the edit, after a question the user can still decline. The working line is
    // simply not saved, and TreeAction(0) removes the selected node only if it is a new-line node,
    // so a saved line keeps its place in the tree.
    if (start == 0) {
        if (theLanguageUi.MessageBoxId(31106, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        ShowHeader(SW_HIDE);
        ShowCharacteristics(0);
        ShowItem(IDC_RESULTS, true);
        m_model.SetPanelState(CLinearFormModel::kPanelNone);
        TreeAction(0);
        SelectTab(-1);
        return;
    }
    const int node = GetSelectedNode();
    m_model.m_nCurLine = m_model.LineCount();
    CLinearLine& work = m_model.Line(m_model.m_nCurLine);
    const bool existing = node >= 0 && node < m_model.LineCount();
    if (existing) {
        work.Assign(&m_model.Line(node));
        for (int slot = 0; slot < CLinearLine::kSlotFirstTapOff; ++slot)
            SetSlotControl(slot, work.m_aSlots[static_cast<std::size_t>(slot)]);
    } else if (node >= CLinearFormModel::kNodeNewLine) {
        work.Assign(nullptr);
        // New-line nodes carry their family as an offset, the way TreeAction stored it:
        // kNodeNewLine + 3 gives family 3.
        work.m_nFamily = node - CLinearFormModel::kNodeNewLine;
    } else {
        return;
    }
    // A result of 0 ends the attempt before the panel state changes, so the line page is not
    // opened for a header that cannot be filled.
    if (FillLineHeader(0) == 0) {
        SelectTab(-1);
        theLanguageUi.MessageBoxId(30165, MB_OK);
        return;
    }
    ShowHint(2);
    // The state has to be set before OnRangeSelected below, which hides the remark and the
    // lighting choice in every other state.
    m_model.SetPanelState(CLinearFormModel::kPanelLinePage);
    ShowItem(IDC_RESULTS, false);
    ShowHeader(SW_SHOW);
    // ShowCombo picks the range without calling OnRangeSelected, so the remark and the lighting
    // controls are brought into line here.
    OnRangeSelected();
    // A copied line already has its header choices, so that step is confirmed at once and the page
    // opens at the characteristics. A new line stops at the header, with Previous and Next on
    // show.
    if (existing) {
        ConfirmLineHeader(1);
        return;
    }
    ShowItem(IDC_PREVIOUS, true);
    ShowItem(IDC_NEXT, true);
    ShowTitle();
}

// --- the header ------------------------------------------------------------------------------

int CLinearDlg::SetComboItem(int id, const std::wstring& text, int data)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!combo)
        return -1;
    // The text doubles as a command: empty clears the box, "-Sel-" selects the index given in
    // data, "-Find-" looks for an item carrying data, and other text is added. The result is an
    // index, or -1 when there is no such box, no match, or the box was just cleared.
    if (text.empty()) {
        combo->ResetContent();
        return -1;
    }
    if (text == L"-Sel-") {
        const int index = combo->SetCurSel(data);
        if (id == IDC_RANGE)
            OnRangeSelected();
        return index;
    }
    if (text == L"-Find-") {
        // The search runs from the end, so when several items carry the same data the last one is
        // returned.
        for (int i = combo->GetCount() - 1; i >= 0; --i)
            if (static_cast<int>(combo->GetItemData(i)) == data)
                return i;
        return -1;
    }
    // Text already in the box is not added again and keeps its first data: adding "A" with 5 and
    // then "A" with 7 returns the same index, and the data stays 5.
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemText(i) == text)
            return i;
    const int index = combo->AddString(text);
    combo->SetItemData(index, static_cast<DWORD_PTR>(data));
    return index;
}

// Item texts must be distinct and not empty. A repeated text adds no entry, which would shift the
// positions list.selection counts on, and an empty one would clear what was filled so far.
void CLinearDlg::ShowCombo(int id, const CLinearComboList& list)
{
    SetComboItem(id, L"", 0);
    for (const CLinearComboItem& item : list.items)
        SetComboItem(id, item.text, item.data);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id)))
        combo->SetCurSel(list.selection);
}

namespace {

// Gives -1 both for a missing box and for a box with nothing selected, so -1 passed on to m_header
// stands for no choice.
int SelectedData(const CWnd* form, int id)
{
    const auto* combo = dynamic_cast<const CComboBox*>(form->GetDlgItem(id));
    if (!combo)
        return -1;
    const int index = combo->GetCurSel();
    return index < 0 ? -1 : static_cast<int>(combo->GetItemData(index));
}

// Empty text likewise covers a missing box and one without a selection.
std::wstring SelectedText(const CWnd* form, int id)
{
    const auto* combo = dynamic_cast<const CComboBox*>(form->GetDlgItem(id));
    if (!combo || combo->GetCurSel() < 0)
        return {};
    return combo->GetItemText(combo->GetCurSel());
}

} // namespace

// The mode decides how much is done. Negative hides the title, 3 and 2 only write it, and these
// return 1. Other modes fill the lists through m_header and return the view's result; 0 leaves the
// inputs open for editing, while 5 fills and then hides the header again.
int CLinearDlg::FillLineHeader(int mode)
{
    if (mode == 3) {
        SetDlgItemText(IDC_TITLE, L"     " + AfxLoadString(31076));
        return 1;
    }
    if (mode < 0) {
        ShowItem(IDC_TITLE, false);
        return 1;
    }
    SetDlgItemText(IDC_TITLE, m_header.Title());
    if (mode == 2)
        return 1;
    const CLinearHeaderView view = m_header.Fill(mode);
    ApplyHeader(view, mode);
    if (mode == 5) {
        ShowHeader(SW_HIDE);
        return view.result;
    }
    for (int id : {1205, 1223, 1166, 1159})
        EnableItem(id, mode == 0);
    // The range needs more than mode 0: the view's result must be exactly 1, so another non-zero
    // result opens the page with the range locked.
    EnableItem(IDC_RANGE, mode == 0 && view.result == 1);
    // Without a range in the list there is nothing to confirm, so Next stays disabled.
    EnableItem(IDC_NEXT, !view.ranges.items.empty());
    if (mode == 0 && view.result == 0)
        return 0;
    EnableItem(IDC_LIGHTING, mode == 0);
    return view.result;
}

void CLinearDlg::ApplyHeader(const CLinearHeaderView& view, int mode)
{
    // The guard spans the whole fill because the rating is written between the variant and the
    // range lists; a rebuild started at that point would work on a half-filled header.
    CFillGuard guard;
    ShowCombo(IDC_CONDUCTORS, view.conductors);
    ShowCombo(IDC_VARIANT, view.variants);
    SetDlgItemText(IDC_RATING, view.rating);
    ShowCombo(IDC_RANGE, view.ranges);
    // Mode 5 needs the lists alone, so it stops before controls are moved or captions changed.
    if (mode == 5)
        return;
    // Lighting lines list the second choice first.
    const bool lighting = m_model.Line(m_model.m_nCurLine).m_nFamily == 3;
    CWnd* conductors = GetDlgItem(IDC_CONDUCTORS);
    CWnd* variants = GetDlgItem(IDC_VARIANT);
    if (conductors && variants) {
        CRect c;
        CRect v;
        conductors->GetWindowRect(&c);
        variants->GetWindowRect(&v);
        // The present order is read from the windows themselves instead of a stored flag, so
        // repeated calls do not swap back. For a lighting line with the conductors at top 10 and
        // the variant at 40, variantFirst is false and they change places; on the next call it is
        // true and nothing moves.
        const bool variantFirst = v.top < c.top || (v.top == c.top && v.left < c.left);
        if (variantFirst != lighting) {
            CWnd* cc = GetDlgItem(IDC_CONDUCTORS_CAPTION);
            CWnd* vc = GetDlgItem(IDC_VARIANT_CAPTION);
            // GetWindowRect gives screen coordinates, while MoveWindow on a child expects those of
            // the form.
            ScreenToClient(&c);
            ScreenToClient(&v);
            conductors->MoveWindow(v);
            variants->MoveWindow(c);
            if (cc && vc) {
                CRect a;
                CRect b;
                cc->GetWindowRect(&a);
                vc->GetWindowRect(&b);
                ScreenToClient(&a);
                ScreenToClient(&b);
                cc->MoveWindow(b);
                vc->MoveWindow(a);
            }
        }
    }
    SetDlgItemText(IDC_CONDUCTORS_CAPTION, AfxLoadString(lighting ? 31124 : 31013));
    SetDlgItemText(IDC_VARIANT_CAPTION, AfxLoadString(lighting ? 31125 : 31141));
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LIGHTING))) {
        // The two entries are added once and kept for later calls. Their order matters:
        // ConfirmLineHeader takes index 0 as the lighting choice being on.
        if (list->GetCount() == 0) {
            list->AddString(AfxLoadString(31109));
            list->AddString(AfxLoadString(31110));
        }
        list->SetCurSel(view.lightingSelection);
    }
}

void CLinearDlg::FillRangeList()
{
    // Stops the rebuild while a CFillGuard is alive, that is, while the form itself is writing the
    // header controls.
    if (g_bFillingRanges)
        return;
    const CLinearRangeFill fill = m_header.FillRanges(GetDlgItemText(IDC_RATING), SelectedData(this, IDC_CONDUCTORS),
                                                      SelectedData(this, IDC_VARIANT));
    {
        CFillGuard guard;
        ShowCombo(IDC_RANGE, fill.ranges);
        // The rating field is rewritten only when FillRanges hands back a rating; otherwise the
        // user's text stays as typed.
        if (fill.shownRating)
            SetDlgItemText(IDC_RATING, std::to_wstring(*fill.shownRating));
    }
    const bool any = !fill.ranges.items.empty();
    // An empty list locks both the range and Next, so the header cannot be left by that button
    // until a range exists.
    EnableItem(IDC_RANGE, any);
    EnableItem(IDC_NEXT, any);
    OnRangeSelected();
}

void CLinearDlg::OnVariantChanged()
{
    // For family 3 the conductor list depends on the variant, so it is rebuilt first.
    // FillRangeList then reads the conductor selection from the new list and not from the old one.
    if (m_model.Line(m_model.m_nCurLine).m_nFamily == 3) {
        CFillGuard guard;
        ShowCombo(IDC_CONDUCTORS, m_header.LightingConductors(SelectedData(this, IDC_VARIANT)));
    }
    FillRangeList();
}

void CLinearDlg::OnRatingSpin(NMHDR* header, LRESULT* result)
{
    // The up-down control's own position plays no part: its step goes to SpinRating together with
    // the current choices, and the result of 1 set at the end refuses the control's own change.
    const auto* change = reinterpret_cast<NMUPDOWN*>(header);
    const std::optional<int> rating = m_header.SpinRating(
        GetDlgItemText(IDC_RATING), SelectedData(this, IDC_CONDUCTORS), SelectedData(this, IDC_VARIANT), change->iDelta);
    // Without a rating from SpinRating the field keeps its text. The write is made outside a
    // CFillGuard, so a change it raises is free to rebuild the ranges.
    if (rating)
        SetDlgItemText(IDC_RATING, std::to_wstring(*rating));
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_RATING))) {
        edit->SetFocus();
        // Selects the whole number, so that typing replaces it.
        edit->SetSel(0, -1);
    }
    *result = 1;
}

void CLinearDlg::OnRangeSelected()
{
    // The remark's text is replaced only when there is a message. With message 0 the old text
    // remains in the control, which is hidden below.
    const CLinearRangeRemark remark = m_header.RangeRemark(SelectedText(this, IDC_RANGE));
    if (remark.message != 0)
        SetDlgItemText(IDC_RANGE_REMARK, AfxLoadString(static_cast<UINT>(remark.message)));
    const bool header = m_model.PanelState() == CLinearFormModel::kPanelLinePage;
    ShowItem(IDC_RANGE_REMARK, header && remark.message != 0);
    ShowItem(IDC_LIGHTING_CAPTION, header && remark.lighting);
    ShowItem(IDC_LIGHTING, header && remark.lighting);
}

// Forward hands the choices to m_header, locks them and opens the characteristics; zero goes back
// to the header. Going back changes controls only: what Confirm received is not withdrawn, and the
// next forward step calls Confirm again.
void CLinearDlg::ConfirmLineHeader(int forward)
{
    if (forward) {
        // The last argument of Confirm is true only for the first lighting entry; a missing box or
        // no selection counts as false.
        const auto* lighting = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_LIGHTING));
        m_header.Confirm(SelectedText(this, IDC_RANGE), SelectedData(this, IDC_RANGE),
                         SelectedData(this, IDC_CONDUCTORS), SelectedData(this, IDC_VARIANT),
                         lighting && lighting->GetCurSel() == 0);
        ShowItem(IDC_PREVIOUS, false);
        ShowItem(IDC_NEXT, false);
        for (int id : kHeaderInputs)
            EnableItem(id, false);
        ShowCharacteristics(SW_SHOW);
        // The button pressed has gone: the keyboard stays on the page.
        FocusItem(IDC_NEXT2);
        ShowTitle();
        return;
    }
    ShowItem(IDC_PREVIOUS, true);
    ShowItem(IDC_NEXT, true);
    for (int id : kHeaderInputs)
        EnableItem(id, true);
    ShowCharacteristics(0);
    // This must follow the ShowItem call for Next, as FocusItem passes over a hidden control.
    FocusItem(IDC_NEXT);
    ShowTitle();
}

void CLinearDlg::FocusItem(int id)
{
    if (CWnd* item = GetDlgItem(id); item && item->IsWindowVisible())
        item->SetFocus();
}

void CLinearDlg::ShowTitle()
{
    if (CWnd* title = GetDlgItem(IDC_TITLE); title && title->IsWindowVisible())
        title->ScrollIntoView();
}

// --- saving ------------------------------------------------------------------------------------

bool CLinearDlg::AskLineName(std::wstring& name)
{
    // name is both the text offered and the answer; on cancel it is left as it was.
    CTextEntryDlg dialog(this);
    dialog.m_strText = name;
    if (dialog.DoModal() != IDOK)
        return false;
    name = dialog.m_strText;
    return true;
}

void CLinearDlg::SaveLine()
{
    const int cur = m_model.m_nCurLine;
    CLinearLine& work = m_model.Line(cur);
    // A label tells a line opened from the tree, whose copy brought its label along, from a new
    // one that has yet to be named. The first is copied back over the saved line, and the second
    // is named and appended.
    if (!work.m_strLabel.empty()) {
        const int target = m_model.FindNodeRow(1, GetSelectedNode());
        if (target >= 0 && target < m_model.LineCount())
            m_model.Line(target).Assign(&work);
    } else {
        const int family = work.m_nFamily;
        wchar_t preset[300];
        // The suggested number is one more than the row found for the family's node: a row of 2
        // proposes a name ending in 3.
        std::swprintf(preset, 300, L"%ls %d", AfxLoadString(31011).c_str(),
                      m_model.FindNodeRow(0, CLinearFormModel::FamilyNode(family)) + 1);
        std::wstring name = preset;
        // Both buttons are locked while the name is asked for and released before the answer is
        // checked, so a cancelled dialog leaves the page usable and the line unsaved.
        EnableItem(IDC_PREVIOUS2, false);
        EnableItem(IDC_CLOSE_RESULTS, false);
        const bool named = AskLineName(name);
        EnableItem(IDC_PREVIOUS2, true);
        EnableItem(IDC_CLOSE_RESULTS, true);
        if (!named)
            return;
        work.m_strLabel = name;
        const int index = m_model.AppendLine(work);
        // Removes the new-line node while it is still selected, since TreeAction(0) acts on the
        // selection. Only then does the real item take its place under the family.
        TreeAction(0);
        if (index >= 0 && family >= 0 && family < CLinearFormModel::kFamilies &&
            m_hFamily[static_cast<std::size_t>(family)]) {
            const HTREEITEM item = m_tree.InsertItem(name, 3, 3, m_hFamily[static_cast<std::size_t>(family)]);
            // The item's data is the line's index, by which BeginLineEdit finds the line again
            // when the node is selected.
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(index));
            SelectOwnItem(item);
        }
    }
    SetModified(true);
    ShowHeader(SW_HIDE);
    ShowPriceInfo(SW_HIDE);
    for (int id : {IDC_ROW_SCROLL, IDC_PREVIOUS2, IDC_CLOSE_RESULTS, IDC_PLUS, IDC_MINUS})
        ShowItem(id, false);
    m_bQuantityButtons = false;
    m_model.SetPanelState(CLinearFormModel::kPanelNone);
    // Gives the results area back the full place it lost to the header and the scroll bars.
    PlaceResultsArea(false);
    ShowItem(IDC_RESULTS, true);
    // The panel state is already kPanelNone here, so this repaint fills the area with the form's
    // background and draws no grid.
    if (CWnd* results = GetDlgItem(IDC_RESULTS))
        results->Invalidate();
    SelectTab(-1);
}

// --- the tree ------------------------------------------------------------------------------------

int CLinearDlg::TreeAction(int code)
{
    // Code 0 deletes the selected node if it is a new-line node, and a family node's code adds one
    // under that family. The result is 1 when the tree was changed and 0 when the call did
    // nothing.
    if (code == 0) {
        const HTREEITEM item = m_tree.HasWindow() ? m_tree.GetSelectedItem() : nullptr;
        if (!item || GetSelectedNode() < CLinearFormModel::kNodeNewLine)
            return 0;
        // The selection moves to the parent first, so the item deleted next is no longer the
        // selected one.
        SelectOwnItem(m_tree.GetParentItem(item));
        m_tree.DeleteItem(item);
        return 1;
    }
    if (!CLinearFormModel::IsFamilyNode(code))
        return 0;
    // Family nodes are numbered downwards from -1000: code -1003 gives 1003 - 1000 = 3.
    const int family = -code - 1000;
    if (family < 0 || family >= CLinearFormModel::kFamilies)
        return 0;
    const HTREEITEM parent = m_hFamily[static_cast<std::size_t>(family)];
    if (!parent || !m_model.m_bFamilyShown[static_cast<std::size_t>(family)])
        return 0;
    m_tree.Expand(parent, TVE_EXPAND);
    const HTREEITEM item = m_tree.InsertItem(AfxLoadString(IDS_NEW_LINE), 3, 3, parent);
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(CLinearFormModel::kNodeNewLine + family));
    m_tree.Expand(parent, TVE_EXPAND); // a toolkit expands an item only once it has children
    m_model.SetPanelState(CLinearFormModel::kPanelNone);
    // The new item must be selected before the line page opens, because BeginLineEdit takes the
    // family from the selected node.
    m_tree.SelectItem(item);
    SelectTab(0);
    return 1;
}

void CLinearDlg::OnNewLine()
{
    // A selected line is replaced by its family's node, so the new line joins the same family.
    // Selections that are not family nodes are turned down by TreeAction.
    int node = GetSelectedNode();
    if (node >= 0 && node < m_model.LineCount())
        node = CLinearFormModel::FamilyNode(m_model.Line(node).m_nFamily);
    TreeAction(node);
}

void CLinearDlg::OnTreeDblClk(NMHDR*, LRESULT* result)
{
    // A line or a new-line node opens its page. A family node gets a new line, and the non-zero
    // result then keeps the tree from its default double-click action, which would toggle the
    // family just expanded.
    const int node = GetSelectedNode();
    if ((node >= 0 && node < CLinearFormModel::kMaxLines) || node >= CLinearFormModel::kNodeNewLine)
        SelectTab(0);
    else if (CLinearFormModel::IsFamilyNode(node) && TreeAction(node))
        *result = 1;
}

// Not a plain query: mode 5 refills the header lists and the rating and hides the header. The call
// with mode 2 writes the title again after that fill.
bool CLinearDlg::IsLineHeaderOffered()
{
    const int result = FillLineHeader(5);
    FillLineHeader(2);
    return result != 0;
}
