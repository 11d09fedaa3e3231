/*
 * Drives the dialog of the linear lines: a tree of families and lines, three tabs, and the panels
 * they open. The form model holds the lines and the panel state, and the dialog mirrors them in
 * its controls. A tree selection is passed to the model, which decides which tabs may open;
 * SelectTab then opens the page, and closing a panel sets the state back to none and selects no
 * tab. While a panel is open the tree refuses a new selection, so the state has to be reset before
 * code here moves it. Each line's tree item stores the line's index in the model, so the items
 * must be renumbered when a line is removed.
 */
#include "pricing/linear/CLinearDlg.h"

#include "services/AssociatedProgram.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/MessageTypes.h"
#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/CLinearWnd.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <stdexcept>

namespace {

constexpr std::array<int, 11> kHeaderControls = {1142, 1150, 1205, 1206, 1223, 1151, 1166, 1152, 1159, 1153, 1147};
// ShowHeader hides these together with the header but never shows them; whoever needs one shows it
// separately.
constexpr std::array<int, 5> kHeaderExtras = {1148, 1149, 1229, 1234, 1338};
constexpr std::array<int, 7> kPriceInfoControls = {1295, 1154, 1293, 1212, 1294, 1216, 1158};

// The user's decimal separator; '.' when the locale has none of its own.
wchar_t UserDecimalSeparator()
{
    // Constructing the locale from the environment throws when its name is not known to the
    // runtime, hence the handler.
    try {
        return std::use_facet<std::numpunct<wchar_t>>(std::locale("")).decimal_point();
    } catch (const std::runtime_error&) {
        return L'.';
    }
}

} // namespace

CLinearDlg::CLinearDlg(CWnd* parent)
    : CDialog(IDD, parent), m_model(CQuillmarApp::Get())
{
    MapNotify(TVN_SELCHANGING, IDC_TREE, [this](NMHDR* h, LRESULT* r) { OnTreeSelChanging(h, r); });
    MapNotify(TVN_SELCHANGED, IDC_TREE, [this](NMHDR* h, LRESULT* r) { OnTreeSelChanged(h, r); });
    MapNotify(TCN_SELCHANGING, IDC_TABS, [this](NMHDR* h, LRESULT* r) { OnTabSelChanging(h, r); });
    MapNotify(TCN_SELCHANGE, IDC_TABS, [this](NMHDR* h, LRESULT* r) { OnTabSelChange(h, r); });
    MapNotify(NM_DBLCLK, IDC_TREE, [this](NMHDR* h, LRESULT* r) { OnTreeDblClk(h, r); });
    // One button closes two different panels, so its action follows the panel state at the time of
    // the click; in any other state it does nothing.
    MapCommand(IDC_CLOSE_RESULTS, [this] {
        if (m_model.PanelState() == CLinearFormModel::kPanelResults)
            ShowResultsView(false);
        else if (m_model.PanelState() == CLinearFormModel::kPanelLinePage)
            SaveLine();
    });
    MapCommand(IDC_NODE_BUTTON, [this] { OnNewLine(); });
    MapCommand(IDC_PREVIOUS, [this] { BeginLineEdit(0); });
    MapCommand(IDC_NEXT, [this] { ConfirmLineHeader(1); });
    // Two steps share this button. Which of them is being left is read from the visibility of
    // IDC_NEXT2, so showing or hiding that control also changes what going back does.
    MapCommand(IDC_PREVIOUS2, [this] {
        const CWnd* next = GetDlgItem(IDC_NEXT2);
        if (next && next->IsWindowVisible())
            ConfirmLineHeader(0);
        else
            ConfirmCharacteristics(0);
    });
    MapCommand(IDC_NEXT2, [this] { ConfirmCharacteristics(1); });
    // The id is captured by value because the handlers run long after the loop has ended. The
    // second argument, 0 here and 1 in the next loop, keeps the two groups of boxes apart.
    for (int id : {1162, 1171, 1228, 1174, 1176, 1209})
        MapCommand(static_cast<UINT>(id), [this, id] { OnConnectionCheck(id, 0, 1); });
    for (int id : {1193, 1195, 1197})
        MapCommand(static_cast<UINT>(id), [this, id] { OnConnectionCheck(id, 1, 1); });
    // The renaming capture copies the structured binding into the handler, so each button keeps
    // its own mode.
    for (auto [id, mode] : {std::pair{1161, 0}, {1227, 0}, {1173, 1}, {1192, 2}, {1225, 7}, {1200, 20},
                            {1202, 21}, {1204, 22}, {1266, 23}, {1267, 24}})
        MapCommand(static_cast<UINT>(id), [this, mode = mode] { EditTapOffGroup(mode); });
    // This button's mode depends on the range of the current line, read at the click and not when
    // the handler is mapped: ranges 0 to 3 give 3, range 6 gives 4, 7 gives 5 and 9 gives 6. Other
    // ranges ignore it.
    MapCommand(1221, [this] {
        switch (m_model.Line(m_model.m_nCurLine).m_nRange) {
        case 0: case 1: case 2: case 3: EditTapOffGroup(3); break;
        case 6: EditTapOffGroup(4); break;
        case 7: EditTapOffGroup(5); break;
        case 9: EditTapOffGroup(6); break;
        default: break;
        }
    });
    MapControl(CBN_SELCHANGE, IDC_CONDUCTORS, [this] { FillRangeList(); });
    MapControl(EN_CHANGE, IDC_RATING, [this] { FillRangeList(); });
    MapControl(CBN_SELCHANGE, IDC_VARIANT, [this] { OnVariantChanged(); });
    MapControl(CBN_SELCHANGE, IDC_RANGE, [this] { OnRangeSelected(); });
    for (int id : {1217, 1218, 1220, 1222})
        MapNotify(UDN_DELTAPOS, static_cast<UINT>(id), [this](NMHDR* h, LRESULT* r) { OnBuddySpin(h, r); });
    MapNotify(UDN_DELTAPOS, IDC_RATING_SPIN, [this](NMHDR* h, LRESULT* r) { OnRatingSpin(h, r); });
    MapCommand(IDC_PLUS, [this] { OnQuantity(1); });
    // The place in the list is the column number less one: 32960 toggles column 1 and 32958 column
    // 7. The ids are deliberately not in numeric order, so sorting them would change which column
    // each command toggles.
    const std::array<UINT, 7> columnCommands = {32960, 32959, 32961, 32962, 32965, 32966, 32958};
    for (std::size_t i = 0; i < columnCommands.size(); ++i)
        MapCommand(columnCommands[i], [this, i] { ToggleColumn(static_cast<int>(i) + 1); });
    MapCommand(IDC_MINUS, [this] { OnQuantity(-1); });
}

CLinearDlg::~CLinearDlg() = default;

// Makes a new set of tables for each call, owned by the caller. Without an application object
// there is none; ComputeLines then gives up, while ComputeWeights passes the null pointer on to
// the model.
std::unique_ptr<CLinearTables> CLinearDlg::MakeTables()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return nullptr;
    return std::make_unique<CLinearTables>(app->m_code4, app->m_strDbfDir, app->m_strPartnumDir,
                                           app->GetSettingInt(L"Database", L"UseTC", 0));
}

bool CLinearDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetControlColours(kDefaultColour, kBackground);
    SetDlgItemText(IDC_ROW_TEMPLATE, L"");
    // The member controls must be attached to their windows before the tree and tabs are filled
    // below.
    SubclassDlgItem(IDC_TREE, &m_tree);
    SubclassDlgItem(IDC_TABS, &m_tabs);
    SubclassDlgItem(IDC_RESULTS, &m_results);
    SubclassDlgItem(IDC_TITLE, &m_banner);
    m_results.m_onRightClick = [this](CPoint point) { OnResultsRightClick(point); };
    m_menuColumns.LoadMenu(250);
    m_hRoot = m_tree.InsertItem(AfxLoadString(IDS_ROOT), 0, 0);
    // Node codes travel through a signed integer of pointer width, so a negative code comes back
    // unchanged when GetSelectedNode casts it again. The root has to exist before BuildTree, which
    // hangs the families under it.
    m_tree.SetItemData(m_hRoot, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(CLinearFormModel::kNodeRoot)));
    BuildTree(true);
    m_tabs.InsertItem(0, AfxLoadString(IDS_TAB_LINE));
    m_tabs.InsertItem(1, AfxLoadString(IDS_TAB_EDIT));
    m_tabs.InsertItem(2, AfxLoadString(IDS_TAB_RESULTS));
    // The arrows are added at run time to the resource's own caption, and the second pair of
    // buttons takes its text from the first.
    if (CWnd* previous = GetDlgItem(IDC_PREVIOUS)) {
        const std::wstring text = L" << " + previous->GetWindowText();
        SetDlgItemText(IDC_PREVIOUS, text);
        SetDlgItemText(IDC_PREVIOUS2, text);
    }
    if (CWnd* next = GetDlgItem(IDC_NEXT)) {
        const std::wstring text = next->GetWindowText() + L" >> ";
        SetDlgItemText(IDC_NEXT, text);
        SetDlgItemText(IDC_NEXT2, text);
    }
    for (auto [spin, maximum] : {std::pair{1164, 1000}, {1165, 1000}, {1217, 1000}, {1218, 1000}, {1219, 1000},
                                 {1220, 10}, {1222, 1000}})
        if (auto* control = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin)))
            control->SetRange(0, maximum);
    // The rating spin's up arrow asks for the next higher rating.
    if (auto* control = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_RATING_SPIN)))
        control->SetRange(100, 0);
    if (auto* lighting = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LIGHTING))) {
        lighting->AddString(AfxLoadString(31109));
        lighting->AddString(AfxLoadString(31110));
    }
    // The template row only supplies a measure: its height becomes the row height of the results,
    // with 16 pixels as the minimum.
    if (CWnd* row = GetDlgItem(IDC_ROW_TEMPLATE)) {
        CRect rect;
        row->GetWindowRect(&rect);
        m_nResultRowHeight = std::max(rect.Height(), 16);
    }
    m_chDecimal = UserDecimalSeparator();
    LoadPriceLists(true);
    // The start state is no open panel. It is set before the selection is cleared below, since
    // OnTreeSelChanging would otherwise refuse that change.
    m_model.SetPanelState(CLinearFormModel::kPanelNone);
    SelectTab(-1);
    ShowHeader(SW_HIDE);
    ShowCharacteristics(0);
    ShowItem(IDC_PREVIOUS2, false);
    ShowItem(IDC_NEXT2, false);
    ShowPriceInfo(SW_HIDE);
    ShowItem(IDC_RESULT_SCROLL, false);
    ShowItem(IDC_ROW_SCROLL, false);
    m_tree.SelectItem(nullptr);
    m_model.SetSelectedNode(CLinearFormModel::kNodeNone);
    UpdateTabs();
    ShowHint(1);
    ApplyLanguageFont(this);
    return true;
}

// --- the tree --------------------------------------------------------------------------

int CLinearDlg::GetSelectedNode() const
{
    // Before the tree is attached to its window there is nothing to ask, and the answer is the
    // same as for an empty selection.
    if (!m_tree.HasWindow())
        return CLinearFormModel::kNodeNone;
    const HTREEITEM item = m_tree.GetSelectedItem();
    return item ? static_cast<int>(static_cast<std::intptr_t>(m_tree.GetItemData(item))) : CLinearFormModel::kNodeNone;
}

// Puts the family behind the nearest earlier one that is in the tree, which keeps the family order
// whatever is hidden. With families 0 and 1 present, family 3 goes after 1; with no earlier one it
// goes first.
void CLinearDlg::InsertFamily(int family)
{
    HTREEITEM after = TVI_FIRST;
    for (int k = family - 1; k >= 0; --k)
        if (m_hFamily[static_cast<std::size_t>(k)]) {
            after = m_hFamily[static_cast<std::size_t>(k)];
            break;
        }
    const HTREEITEM item =
        m_tree.InsertItem(AfxLoadString(IDS_FAMILIES[static_cast<std::size_t>(family)]), 0, 0, m_hRoot, after);
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(CLinearFormModel::FamilyNode(family))));
    m_hFamily[static_cast<std::size_t>(family)] = item;
    // The item data is the line's index over all families, not its place under this one.
    // FindNodeItem and RenumberLineItems rely on that.
    for (int i = 0; i < m_model.LineCount(); ++i) {
        if (m_model.Line(i).m_nFamily != family)
            continue;
        const HTREEITEM line = m_tree.InsertItem(m_model.Line(i).m_strLabel, 3, 3, item);
        m_tree.SetItemData(line, static_cast<DWORD_PTR>(i));
    }
}

// With rebuild every shown family is inserted afresh, lines included; without it only families
// whose visibility has changed are touched, and the others keep their items.
void CLinearDlg::BuildTree(bool rebuild)
{
    if (!m_tree.HasWindow())
        return;
    for (int k = 0; k < CLinearFormModel::kFamilies; ++k) {
        HTREEITEM& item = m_hFamily[static_cast<std::size_t>(k)];
        const bool shown = m_model.m_bFamilyShown[static_cast<std::size_t>(k)] != 0;
        // Deleting a family item also deletes the lines below it. The handle is cleared at once,
        // because InsertFamily takes any handle that is not null for a usable neighbour.
        if ((!shown || rebuild) && item) {
            m_tree.DeleteItem(item);
            item = nullptr;
        }
        if (shown && !item)
            InsertFamily(k);
    }
    // Expanding comes last, as an item without children cannot be expanded.
    if (rebuild) {
        m_tree.Expand(m_hRoot, TVE_EXPAND);
        for (HTREEITEM item : m_hFamily)
            if (item)
                m_tree.Expand(item, TVE_EXPAND);
    }
}

// Compares the stored node codes, families and lines alike, so it finds nothing for a line whose
// family is hidden.
HTREEITEM CLinearDlg::FindNodeItem(int node) const
{
    if (node == CLinearFormModel::kNodeRoot)
        return m_hRoot;
    for (HTREEITEM family : m_hFamily) {
        if (!family)
            continue;
        if (static_cast<int>(static_cast<std::intptr_t>(m_tree.GetItemData(family))) == node)
            return family;
        for (HTREEITEM item = m_tree.GetChildItem(family); item; item = m_tree.GetNextSiblingItem(item))
            if (static_cast<int>(static_cast<std::intptr_t>(m_tree.GetItemData(item))) == node)
                return item;
    }
    return nullptr;
}

// Does not set m_bOwnSelection itself, so an open panel can still refuse the change; SelectOwnItem
// is the way round that.
bool CLinearDlg::SelectNode(int node)
{
    const HTREEITEM item = FindNodeItem(node);
    return item && m_tree.SelectItem(item);
}

// A result of 1 makes the tree control cancel the selection change.
void CLinearDlg::OnTreeSelChanging(NMHDR*, LRESULT* result)
{
    // Nothing leaves an open page but the form's own changes (a saved
    // line, a removed new-line node).
    *result = m_model.PanelState() != CLinearFormModel::kPanelNone && !m_bOwnSelection ? 1 : 0;
}

// The tree sends its notifications during SelectItem, so the flag needs to be set only around that
// call. The former value is put back instead of false, which keeps nested calls working.
void CLinearDlg::SelectOwnItem(HTREEITEM item)
{
    const bool was = m_bOwnSelection;
    m_bOwnSelection = true;
    m_tree.SelectItem(item);
    m_bOwnSelection = was;
}

void CLinearDlg::OnTreeSelChanged(NMHDR*, LRESULT*)
{
    m_model.SetSelectedNode(GetSelectedNode());
    UpdateTabs();
}

// --- tabs --------------------------------------------------------------------------------

void CLinearDlg::OnTabSelChanging(NMHDR*, LRESULT*)
{
    // At this notification the old tab is still the current one; OnTabSelChange needs it to undo a
    // refused change.
    m_nTabBefore = m_tabs.GetCurSel();
}

void CLinearDlg::OnTabSelChange(NMHDR*, LRESULT*)
{
    // The control has already switched when this arrives, so a tab the model does not allow is
    // reversed by selecting the remembered one.
    const int index = m_tabs.GetCurSel();
    if (m_model.CanOpenTab(index))
        SelectTab(index);
    else
        m_tabs.SetCurSel(m_nTabBefore);
}

// Any index outside 0 to 2 means no tab: the separator is hidden and no page is opened. A tab the
// model refuses returns before anything on the form has changed.
void CLinearDlg::SelectTab(int index)
{
    const bool tab = index >= 0 && index <= 2;
    if (tab && !m_model.CanOpenTab(index))
        return;
    if (m_tabs.HasWindow())
        m_tabs.SetCurSel(tab ? index : -1);
    ShowItem(IDC_TAB_SEPARATOR, tab);
    bool opened = true;
    if (index == 0)
        opened = OpenLinePage();
    else if (index == 1)
        ShowEditPanel(true, 0), opened = m_model.PanelState() == CLinearFormModel::kPanelEdit;
    else if (index == 2)
        ShowResultsView(true);
    // A page that did not open must not leave its tab selected, so tab and separator are taken
    // back.
    if (tab && !opened && m_tabs.HasWindow()) {
        m_tabs.SetCurSel(-1);
        ShowItem(IDC_TAB_SEPARATOR, false);
    }
    UpdateTabs();
    if (m_tree.HasWindow())
        m_tree.SetFocus();
}

// The model judges the tabs by its selected node, so the tree's selection is handed over first.
// Its answer enables or disables the node button.
void CLinearDlg::UpdateTabs()
{
    m_model.SetSelectedNode(GetSelectedNode());
    const bool button = m_model.UpdateTabs();
    if (CWnd* item = GetDlgItem(IDC_NODE_BUTTON))
        item->EnableWindow(button);
}

// --- panels --------------------------------------------------------------------------------

void CLinearDlg::ShowEditPanel(bool open, int apply)
{
    // The node is read before anything closes, since the closing branch still needs to know what
    // was edited.
    const int node = GetSelectedNode();
    if (open) {
        const bool root = node == CLinearFormModel::kNodeRoot;
        // Only the root and existing lines can be edited. For a family or no selection the panel
        // state stays as it was, which SelectTab takes as not opened.
        if (!root && (node < 0 || node >= m_model.LineCount()))
            return;
        if (!root)
            m_model.m_nCurLine = node;
        if (!OpenEditPanel(root))
            return;
        ShowItem(IDC_RESULTS, false);
        m_model.SetPanelState(CLinearFormModel::kPanelEdit);
        ShowTitle();
        return;
    }
    // The state returns to none before the edit is applied: removing a line selects its family
    // afterwards, and OnTreeSelChanging would refuse that while a panel counts as open.
    CloseEditPanel();
    m_model.SetPanelState(CLinearFormModel::kPanelNone);
    // An apply code of 0 closes the panel without changing or marking anything. An edit of the
    // root recomputes with index -1; an edit of a line goes to ApplyLineEdit.
    if (apply != 0) {
        if (node == CLinearFormModel::kNodeRoot)
            ComputeLines(-1);
        else
            ApplyLineEdit(node, apply);
        SetModified(true);
    }
    ShowHeader(SW_HIDE);
    SelectTab(-1);
    ShowItem(IDC_RESULTS, true);
}

void CLinearDlg::ApplyLineEdit(int line, int code)
{
    if (line < 0 || line >= m_model.LineCount())
        return;
    if (code == CLinearFormModel::kApplyLabel) {
        if (const HTREEITEM item = m_tree.GetSelectedItem())
            m_tree.SetItemText(item, m_model.Line(line).m_strLabel);
        return;
    }
    if (code != CLinearFormModel::kApplyRemove)
        return;
    // Family and tree item are fetched first, because after RemoveLine the same index no longer
    // stands for this line.
    const int family = m_model.Line(line).m_nFamily;
    const HTREEITEM item = FindNodeItem(line);
    m_model.RemoveLine(line);
    if (item)
        m_tree.DeleteItem(item);
    // Line indexes run across all families, so each family's items have to be corrected, not only
    // those beside the removed one.
    for (HTREEITEM parent : m_hFamily)
        if (parent)
            RenumberLineItems(parent, line);
    if (family >= 0 && family < CLinearFormModel::kFamilies && m_hFamily[static_cast<std::size_t>(family)])
        m_tree.SelectItem(m_hFamily[static_cast<std::size_t>(family)]);
}

void CLinearDlg::RenumberLineItems(HTREEITEM parent, int removed)
{
    for (HTREEITEM item = m_tree.GetChildItem(parent); item; item = m_tree.GetNextSiblingItem(item)) {
        const int data = static_cast<int>(static_cast<std::intptr_t>(m_tree.GetItemData(item)));
        if (data > removed && data <= 999)
            m_tree.SetItemData(item, static_cast<DWORD_PTR>(data - 1));
    }
}

// An id without a control is passed over, so callers can work through fixed lists.
void CLinearDlg::ShowItem(int id, bool show)
{
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CLinearDlg::ShowHeader(int show)
{
    for (int id : kHeaderControls)
        ShowItem(id, show == SW_SHOW);
    if (show != SW_SHOW)
        for (int id : kHeaderExtras)
            ShowItem(id, false);
}

// --- results view ----------------------------------------------------------------------------

void CLinearDlg::ShowResultsView(bool show)
{
    if (show) {
        // Asked for row 0, the model's answer is used as the number of result pages;
        // ShowResultPage asks the same method for a row from 1 up and gets a line index.
        const int n = m_model.FindNodeRow(0, CLinearFormModel::kNodeNone);
        m_model.SetPanelState(CLinearFormModel::kPanelResults);
        PlaceResultsArea(true);
        ShowHeader(SW_SHOW);
        ShowResultPage(1);
        ShowPriceInfo(SW_SHOW);
        if (CWnd* results = GetDlgItem(IDC_RESULTS))
            results->Invalidate();
        // Paging needs at least two lines; with fewer, the scroll bar is neither set up nor shown.
        if (n >= 2) {
            if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(IDC_RESULT_SCROLL))) {
                bar->SetScrollRange(1, n);
                bar->SetScrollPos(1);
            }
            PlaceLineSelector();
        }
        ShowItem(IDC_RESULT_SCROLL, n >= 2);
        ShowTitle();
        return;
    }
    ShowPriceInfo(SW_HIDE);
    ShowHeader(SW_HIDE);
    m_model.SetPanelState(CLinearFormModel::kPanelNone);
    SelectTab(-1);
    ShowItem(IDC_RESULT_SCROLL, false);
    ShowItem(IDC_ROW_SCROLL, false);
    // The results window is hidden while PlaceResultsArea changes its place and shown again
    // afterwards.
    ShowItem(IDC_RESULTS, false);
    PlaceResultsArea(false);
    ShowItem(IDC_RESULTS, true);
}

// Pages count from 1. The page's line becomes the current one before anything is filled, because
// the coefficient is taken from it; a negative index leaves the header unfilled and gives the
// coefficient 0.
void CLinearDlg::ShowResultPage(int n)
{
    m_model.m_nCurLine = m_model.FindNodeRow(n, CLinearFormModel::kNodeNone);
    ShowLineCoefficient();
    ShowItem(IDC_ROW_SCROLL, false);
    m_nResultTop = 1;
    if (m_model.m_nCurLine >= 0)
        FillLineHeader(1);
    if (CWnd* results = GetDlgItem(IDC_RESULTS))
        results->Invalidate();
}

void CLinearDlg::ShowLineCoefficient()
{
    const int cur = m_model.m_nCurLine;
    double c = 0;
    if (cur >= 0 && cur <= CLinearFormModel::kMaxLines) {
        const CLinearLine& line = m_model.Line(cur);
        // Total 3 without its surcharge, divided by total 2: with totals of 1100 and 2000 and a
        // surcharge of 100 the result is 0.5. The test keeps a zero total from being a divisor,
        // and the coefficient then stays 0.
        if (line.Total(2) > 0)
            c = static_cast<double>(line.Total(3) - line.Surcharge(3)) / static_cast<double>(line.Total(2));
    }
    wchar_t text[64];
    // Three significant digits, so 0.8567 is shown as 0.857; the point is then exchanged for the
    // user's separator.
    std::swprintf(text, 64, L"%.3g", c);
    std::wstring shown = text;
    for (wchar_t& ch : shown)
        if (ch == L'.')
            ch = m_chDecimal;
    SetDlgItemText(IDC_COEFFICIENT, shown);
}

void CLinearDlg::ShowPriceInfo(int show)
{
    // The texts are refreshed only when the controls are about to be shown; hiding leaves them
    // alone.
    if (show == SW_SHOW) {
        SetDlgItemText(IDC_PRICE_LIST, m_model.m_params.m_strPriceListName);
        SetDlgItemText(IDC_CURRENCY, m_model.m_params.m_strPriceListName2);
        ShowLineCoefficient();
    }
    for (int id : kPriceInfoControls)
        ShowItem(id, show == SW_SHOW);
}

// --- hint, price lists, computation ----------------------------------------------------------------

void CLinearDlg::ShowHint(int mode)
{
    // A setting of "1" switches the hint off, with separate settings for mode 1 and the other
    // modes. For mode 1 this early return also keeps the associated document from opening.
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app || app->GetSetting(L"Linear", mode == 1 ? L"Hlp" : L"Hlp2", L"0") == L"1")
        return;
    OpenHintPanel(mode);
    if (mode != 1)
        return;
    const std::wstring name = app->GetSetting(L"Linear", L"Infodoc", L"");
    if (const std::optional<std::wstring> path = CLinearFormModel::HintDocument(app->m_strAppDir, name))
        OpenWithAssociatedProgram(*path);
}

void CLinearDlg::LoadPriceLists(bool takeCurrent)
{
    CQuillmarApp* app = CQuillmarApp::Get();
    // The catalogue names are fetched through a callback that gives empty names when there is no
    // application object.
    m_model.LoadPriceLists(
        takeCurrent, [app](int n) { return app ? app->GetCatalogueName(n, false) : std::wstring(); }, app);
    // The options panel keeps its own list of price lists, so it is refilled here if it exists.
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.FillPriceLists();
}

double CLinearDlg::ComputeWeights()
{
    // The model is given the tree's present selection first, so that it does not work with an
    // older node.
    m_model.SetSelectedNode(GetSelectedNode());
    std::unique_ptr<CLinearTables> tables = MakeTables();
    return m_model.ComputeWeights(tables.get());
}

// Returns false without tables, otherwise the model's own result. The wait cursor is begun only
// after the tables exist, so the early return cannot leave it on.
bool CLinearDlg::ComputeLines(int index)
{
    std::unique_ptr<CLinearTables> tables = MakeTables();
    if (!tables)
        return false;
    CWinApp* app = AfxGetApp();
    if (app)
        app->BeginWaitCursor();
    const bool computed = m_model.ComputeLines(index, *tables);
    if (app)
        app->EndWaitCursor();
    return computed;
}

void CLinearDlg::SetModified(bool modified)
{
    // The modified mark belongs to the surrounding window; under a parent of another type the call
    // has no effect.
    if (auto* wnd = dynamic_cast<CLinearWnd*>(GetParent()))
        wnd->SetModified(modified);
}
