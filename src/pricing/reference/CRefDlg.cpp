/*
 * Keeps the tree, the tabs and the open panel in step with m_model, which holds the lines, the
 * selected node and the panel state. Each tree item carries a node code, either a line's index or
 * one of the model's node codes, and the handlers choose their action from it. Control runs from a
 * tree, tab or button message through TreeAction or SelectTab to the method that opens a panel,
 * and UpdateTabs copies the tree's selection back to the model. While a panel is open the tree
 * refuses a new selection, so TreeAction and ShowEditPanel reset the panel state before they move
 * it.
 */
#include "pricing/reference/CRefDlg.h"

#include "services/AssociatedProgram.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CSpinButtonCtrl.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "pricing/reference/CRefConfigLoader.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefInfodoc.h"
#include "pricing/reference/RefTapOffRules.h"
#include "pricing/shared/CPricingConfigFiles.h"
#include "pricing/reference/CRefWnd.h"

#include <locale>
#include <stdexcept>

namespace {

// The user's decimal separator; '.' when the locale has none of its own.
wchar_t UserDecimalSeparator()
{
    try {
        // Building the locale throws std::runtime_error when the system's locale name is not
        // supported; the handler then falls back to a point.
        return std::use_facet<std::numpunct<wchar_t>>(std::locale("")).decimal_point();
    } catch (const std::runtime_error&) {
        return L'.';
    }
}

// The tree pictures' background colour, drawn transparent.
constexpr COLORREF kTreeImageMask = RGB(0, 255, 0);

CPixelImage MaskedImage(CPixelImage image, COLORREF mask)
{
    // Only exact matches become transparent, so a pixel that differs slightly from the mask stays
    // visible. The image is taken by value, and the caller's own picture is left unchanged.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) == mask)
                image.SetAlpha(x, y, 0);
    return image;
}

// Each array lists the three buttons that open one tab; the constructor gives all three the same
// action.
constexpr std::array<int, 3> kTabButtons0 = {1138, 1131, 1127};
constexpr std::array<int, 3> kTabButtons1 = {1139, 1132, 1128};
constexpr std::array<int, 3> kTabButtons2 = {1141, 1134, 1130};

} // namespace

// RefConfPath reads no member of the dialog, so it can be called here while the members are still
// being built. The controls are attached later, in OnInitDialog, when the window exists.
CRefDlg::CRefDlg(CWnd* parent)
    : CDialog(IDD, parent),
      m_model(CQuillmarApp::Get(), RefConfPath()),
      m_brBackground(RGB(229, 229, 229)),
      m_brWhite(RGB(255, 255, 255)),
      m_brResults(RGB(192, 214, 252)),
      m_resultsTable(*this, m_model, {&m_brResults, &m_brBackground, &m_brWhite})
{
    MapNotify(TVN_SELCHANGING, IDC_TREE, [this](NMHDR* h, LRESULT* r) { OnTreeSelChanging(h, r); });
    MapNotify(TVN_SELCHANGED, IDC_TREE, [this](NMHDR* h, LRESULT* r) { OnTreeSelChanged(h, r); });
    MapNotify(NM_DBLCLK, IDC_TREE, [this](NMHDR* h, LRESULT* r) { OnTreeDblClk(h, r); });
    MapNotify(TCN_SELCHANGING, IDC_TABS, [this](NMHDR* h, LRESULT* r) { OnTabSelChanging(h, r); });
    MapNotify(TCN_SELCHANGE, IDC_TABS, [this](NMHDR* h, LRESULT* r) { OnTabSelChange(h, r); });
    for (int id : kTabButtons0)
        MapCommand(static_cast<UINT>(id), [this] { SelectTab(0); });
    for (int id : kTabButtons1)
        MapCommand(static_cast<UINT>(id), [this] { SelectTab(1); });
    for (int id : kTabButtons2)
        MapCommand(static_cast<UINT>(id), [this] { SelectTab(2); });
    MapCommand(IDC_NEW_LINE, [this] { OnNewLine(); });
    // One button serves two panels: it closes the results, or saves the line when the line page is
    // open. In the other panel states it does nothing.
    MapCommand(IDC_CLOSE_RESULTS, [this] {
        if (m_model.PanelState() == CRefFormModel::kPanelResults)
            ShowResults(false);
        else if (m_model.PanelState() == CRefFormModel::kPanelLinePage)
            SaveLine();
    });
    MapLinePage();
}

CRefDlg::~CRefDlg()
{
    const std::wstring path = RefConfPath();
    // Written back only after LoadConfig has read the file; otherwise the model's initial choices
    // would replace those in a file that was never loaded.
    if (m_bConfigLoaded && !path.empty())
        m_model.WriteConnectionChoices(path);
}

std::wstring CRefDlg::RefConfPath() const
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    // An empty path means that there is no application object or no data folder, and the
    // destructor then writes nothing.
    return app && !app->m_strDataDir.empty() ? qlm::JoinPath(app->m_strDataDir, L"ref_conf.cfg") : std::wstring();
}

bool CRefDlg::LoadConfig()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    CRefConfigLoader::Settings settings;
    settings.specialMode = m_model.m_nSpecialMode;
    settings.copper = app && app->GetSettingInt(L"Design", L"Copper", 0) != 0;
    settings.apod = app && app->GetSettingInt(L"Design", L"APOD", 0) != 0;
    CRefConfigLoader::TapOffDefaults tapOffs;
    // The special mode is captured by value, so the callback does not depend on the local settings
    // object.
    if (app)
        tapOffs = [app, special = settings.specialMode](int kind, std::array<int, 7>& categories,
                                                        std::array<int, 5>& slotWords, int* sectionSlots) {
            return LoadRefTapOffDefaults(app->m_code4, app->m_strDbfDir, kind, special, categories, slotWords,
                                         sectionSlots);
        };
    if (!app || app->m_strDataDir.empty())
        return true; // no data folder: the sample products stay offered
    // The flag is shared by the whole process, so the first-load template does not depend on which
    // dialog instance loads first.
    CPricingConfigFiles files(app->m_strDataDir, L"ref_conf", CRefConfigLoader::FirstLoadFlag());
    CRefConfigLoader(files, settings, tapOffs)
        .Load(m_model.m_config, m_model.m_nConnChoice, m_model.m_bFamilyShown, m_model.m_bKindShown);
    files.Finish();
    // From here on the destructor may write the connection choices back. The early return above
    // leaves this false.
    m_bConfigLoaded = true;
    return true;
}

std::unique_ptr<CRefTables> CRefDlg::MakeTables()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    // Callers must check for null: without the application object there is no database to read the
    // tables from.
    if (!app)
        return nullptr;
    return std::make_unique<CRefTables>(app->m_code4, app->m_strDbfDir, app->m_strPartnumDir,
                                        app->GetSetting(L"Database", L"LANG_DESIGN", L"1"),
                                        app->GetSettingInt(L"Database", L"UseTC", 0));
}

void CRefDlg::ShowHelpPopup(int mode)
{
    CQuillmarApp* app = CQuillmarApp::Get();
    // Modes other than 3 and 4 are ignored, as is a hint that the application does not want shown.
    if (!app || (mode != 3 && mode != 4) || !CHintPanel::IsWanted(*app, mode))
        return;
    // Only mode 3 goes on to open the document, and only when its panel could be created.
    if (!OpenHintPanel(mode) || mode != 3)
        return;
    if (const auto path = RefInfodocPath(app->m_strAppDir, app->GetSetting(L"Ref", L"Infodoc", L"")))
        OpenWithAssociatedProgram(*path);
}

bool CRefDlg::OpenHintPanel(int mode)
{
    if (!HasWindow())
        return false;
    // The same panel object serves both modes, so an earlier window must go before Create can be
    // called again.
    if (m_hintPanel.HasWindow())
        m_hintPanel.DestroyWindow();
    // Set before Create, so that the panel can already use the mode and the brush while its window
    // is being made.
    m_hintPanel.m_nMode = mode;
    m_hintPanel.m_pBrush = &m_brBackground;
    if (!m_hintPanel.Create(CHintPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        CRect hint;
        m_hintPanel.GetWindowRect(&hint);
        // Centres the panel over the results area. With an area starting at 100 and 600 wide, a
        // panel 200 wide starts at 100 + 400 / 2 = 300. A panel larger than the area overlaps it
        // equally on both sides.
        m_hintPanel.MoveWindow(area.left + (area.Width() - hint.Width()) / 2,
                               area.top + (area.Height() - hint.Height()) / 2, hint.Width(), hint.Height());
    }
    m_hintPanel.ShowWindow(SW_SHOW);
    return true;
}

bool CRefDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ROW_TEMPLATE, L"");
    // Ties the member to the control. Until then m_tree has no window, which is why the tree
    // methods test HasWindow first.
    SubclassDlgItem(IDC_TREE, &m_tree);
    m_tree.m_pBackBrush = &m_brWhite;
    // If the strip or the image list cannot be made, the tree simply shows no pictures.
    if (CBitmap strip; strip.LoadBitmap(IDB_TREE_IMAGES) && m_treeImages.Create(16, 16)) {
        m_treeImages.Add(MaskedImage(strip.GetImage(), kTreeImageMask));
        m_tree.SetImageList(&m_treeImages);
    }
    SubclassDlgItem(IDC_TABS, &m_tabs);
    SubclassDlgItem(IDC_RESULTS, &m_results);
    // Each pair is a spin button and the edit field it drives. A spin button that the dialog lacks
    // is passed over.
    static constexpr std::array<std::pair<int, int>, 10> kSpins = {
        {{1217, 1163}, {1342, 1341}, {1347, 1646}, {1218, 1164}, {1219, 1165}, {1221, 1169}, {1222, 1170},
         {1224, 1172}, {1223, 1171}, {1230, 1173}}};
    for (const auto& [spin, buddy] : kSpins)
        if (auto* control = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin))) {
            control->SetRange(0, 9999);
            control->SetBuddy(GetDlgItem(buddy));
        }
    // The root has to exist before BuildTree, which hangs the families under m_hRoot.
    m_hRoot = InsertNode(AfxLoadString(IDS_ROOT), 0, CRefFormModel::kNodeRoot, TVI_ROOT, TVI_LAST);
    BuildTree(true);
    m_tabs.InsertItem(0, AfxLoadString(IDS_TAB_LINE));
    m_tabs.InsertItem(1, AfxLoadString(IDS_TAB_EDIT));
    m_tabs.InsertItem(2, AfxLoadString(IDS_TAB_RESULTS));
    for (int id : {IDC_PREVIOUS, IDC_PREVIOUS2})
        if (CWnd* item = GetDlgItem(id))
            SetDlgItemText(id, L" << " + item->GetWindowText()); // as the linear form's
    for (int id : {IDC_NEXT, IDC_NEXT2})
        if (CWnd* item = GetDlgItem(id))
            SetDlgItemText(id, item->GetWindowText() + L" >> ");
    m_resultsTable.Measure();
    m_model.m_chDecimal = UserDecimalSeparator();
    LoadPriceLists(true);
    // From here the form is brought to its idle state. The panel state comes first, because
    // OnTreeSelChanging refuses to clear the selection while a panel is open.
    m_model.SetPanelState(CRefFormModel::kPanelNone);
    SelectTab(-1);
    ShowHeaderControls(false);
    ShowPriceInfo(false);
    ShowItem(IDC_LINE_SCROLL, false);
    ShowItem(IDC_ROW_SCROLL, false);
    m_tree.SelectItem(nullptr);
    m_model.SetSelectedNode(CRefFormModel::kNodeNone);
    UpdateTabs();
    ApplyLanguageFont(this);
    // Comes last because the hint panel is centred over the results control, which must be in
    // place by then.
    ShowHelpPopup(3);
    return true;
}

// --- the tree --------------------------------------------------------------------------------

HTREEITEM CRefDlg::InsertNode(const std::wstring& text, int image, int code, HTREEITEM parent, HTREEITEM after)
{
    const HTREEITEM item = m_tree.InsertItem(text, image, image, parent, after);
    // The cast through a signed type keeps negative codes intact: -1 is stored with all bits set,
    // and NodeOf turns it back into -1.
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(code)));
    return item;
}

int CRefDlg::NodeOf(HTREEITEM item) const
{
    return item ? static_cast<int>(static_cast<std::intptr_t>(m_tree.GetItemData(item))) : CRefFormModel::kNodeNone;
}

int CRefDlg::GetSelectedNode() const
{
    return m_tree.HasWindow() ? NodeOf(m_tree.GetSelectedItem()) : CRefFormModel::kNodeNone;
}

void CRefDlg::InsertFamily(int family)
{
    HTREEITEM after = TVI_FIRST;
    // Looks for the nearest lower family in the tree, so that the families keep their order when
    // some are hidden. With family 2 absent, family 3 goes after family 1; with no lower family it
    // goes first.
    for (int k = family - 1; k >= 0; --k)
        if (m_hFamily[static_cast<std::size_t>(k)]) {
            after = m_hFamily[static_cast<std::size_t>(k)];
            break;
        }
    const HTREEITEM node = InsertNode(AfxLoadString(IDS_FAMILIES[static_cast<std::size_t>(family)]), 0,
                                      CRefFormModel::FamilyNode(family), m_hRoot, after);
    m_hFamily[static_cast<std::size_t>(family)] = node;
    // Each kind is inserted at the top, so the kinds end up in the reverse of KindInsertOrder.
    for (int kind : CRefFormModel::KindInsertOrder()) {
        if (!m_model.m_bKindShown[static_cast<std::size_t>(family)][static_cast<std::size_t>(kind)])
            continue;
        const HTREEITEM kindNode = InsertNode(AfxLoadString(IDS_KINDS[static_cast<std::size_t>(kind)]), 0,
                                              CRefFormModel::KindNode(family, kind), node, TVI_FIRST);
        // The line's index becomes its node code, so the codes must be renumbered when a line is
        // removed; UpdateLineNode does this.
        for (int i = 0; i < m_model.LineCount(); ++i) {
            const CRefLine& line = m_model.Line(i);
            if (line.m_nFamily == family && line.m_nKind == kind)
                InsertNode(line.m_strLabel, 3, i, kindNode, TVI_LAST);
        }
    }
    // Both nodes are inserted at the top after the kinds, so the calculation stands first, then
    // the guide, then the kinds.
    if (family == CRefFormModel::kLightingFamily) {
        if (m_model.GuideNodeShown())
            InsertNode(AfxLoadString(IDS_GUIDE), 4, CRefFormModel::kNodeGuide, node, TVI_FIRST);
        if (m_model.CalcNodeShown())
            InsertNode(AfxLoadString(IDS_CALC), 5, CRefFormModel::kNodeCalc, node, TVI_FIRST);
    }
}

void CRefDlg::BuildTree(bool expand)
{
    if (!m_tree.HasWindow())
        return;
    for (int family = 0; family < CRefFormModel::kFamilies; ++family) {
        HTREEITEM& item = m_hFamily[static_cast<std::size_t>(family)];
        const bool shown = m_model.m_bFamilyShown[static_cast<std::size_t>(family)];
        // With expand set, each family is deleted and built anew. Without it, only families whose
        // shown flag has changed are added or removed, and the others keep their items and lines.
        if ((!shown || expand) && item) {
            m_tree.DeleteItem(item);
            // InsertFamily uses these handles as positions, so a deleted item must not leave its
            // handle behind.
            item = nullptr;
        }
        if (shown && !item)
            InsertFamily(family);
    }
    if (!expand)
        return;
    m_tree.Expand(m_hRoot, TVE_EXPAND);
    for (HTREEITEM family : m_hFamily) {
        if (!family)
            continue;
        m_tree.Expand(family, TVE_EXPAND);
        for (HTREEITEM kind = m_tree.GetChildItem(family); kind; kind = m_tree.GetNextSiblingItem(kind))
            m_tree.Expand(kind, TVE_EXPAND);
    }
}

// Searches the tree itself, so the answer stays right after items are removed or renumbered. Gives
// null when no item has the code or the tree has no window.
HTREEITEM CRefDlg::FindNodeItem(int node) const
{
    if (!m_tree.HasWindow())
        return nullptr;
    // Depth first over the root's subtree: families, kinds, lines.
    std::vector<HTREEITEM> pending{m_hRoot};
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        if (!item)
            continue;
        if (NodeOf(item) == node)
            return item;
        for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
    return nullptr;
}

// False when no item has the code or when the tree does not accept the selection, as happens while
// a panel is open.
bool CRefDlg::SelectNode(int node)
{
    const HTREEITEM item = FindNodeItem(node);
    return item && m_tree.SelectItem(item);
}

// A result of 1 makes the tree refuse the change. An open panel belongs to the selected node, and
// ShowEditPanel looks that node up again when it closes.
void CRefDlg::OnTreeSelChanging(NMHDR*, LRESULT* result)
{
    *result = m_model.PanelState() != CRefFormModel::kPanelNone ? 1 : 0;
}

void CRefDlg::OnTreeSelChanged(NMHDR*, LRESULT*)
{
    UpdateTabs();
}

void CRefDlg::OnTreeDblClk(NMHDR*, LRESULT* result)
{
    const int node = GetSelectedNode();
    // Existing lines and new-line nodes both open the line tab; a kind node starts a new line
    // instead.
    if ((node >= 0 && node < CRefFormModel::kMaxLines) || node >= CRefFormModel::kNodeNewLine)
        SelectTab(0);
    else if (CRefFormModel::IsKindNode(node) && TreeAction(node))
        *result = 1;
    else if (node == CRefFormModel::kNodeGuide)
        OpenLightingGuide();
    else if (node == CRefFormModel::kNodeCalc)
        OpenLightingCalc();
}

bool CRefDlg::TreeAction(int code)
{
    // Code 0 removes the selected new-line node; another code names the kind under which a new
    // line is started. An item that is not a new-line node is refused, so a stored line cannot be
    // removed this way by mistake.
    if (code == 0) {
        const HTREEITEM item = m_tree.GetSelectedItem();
        if (!item || NodeOf(item) < CRefFormModel::kNodeNewLine)
            return false;
        // The parent is fetched while the item still exists and is selected before the deletion,
        // so the tree does not pick a neighbour by itself.
        const HTREEITEM parent = m_tree.GetParentItem(item);
        m_model.SetPanelState(CRefFormModel::kPanelNone);
        m_tree.SelectItem(parent);
        m_tree.DeleteItem(item);
        UpdateTabs();
        return true;
    }
    if (!m_model.CanStartLine(code))
        return false;
    int family = 0;
    int kind = 0;
    CRefFormModel::SplitNode(code, family, kind);
    // The kind may be missing from the tree, for example when its family is hidden; then nothing
    // is started.
    const HTREEITEM kindItem = FindNodeItem(code);
    if (!kindItem)
        return false;
    m_tree.Expand(m_hFamily[static_cast<std::size_t>(family)], TVE_EXPAND);
    m_tree.Expand(kindItem, TVE_EXPAND);
    const HTREEITEM item =
        InsertNode(AfxLoadString(IDS_NEW_LINE), 3, CRefFormModel::NewLineNode(family, kind), kindItem, TVI_LAST);
    m_model.SetPanelState(CRefFormModel::kPanelNone);
    m_tree.SelectItem(item);
    // BeginLineEdit works on the selected node, so the new item is selected before its tab is
    // opened. The result is true even if the node is taken away again.
    if (SelectTab(0) == 0)
        TreeAction(0); // no line page to open: the new line goes again
    return true;
}

void CRefDlg::UpdateLineNode(int line, int action)
{
    if (line < 0 || line >= m_model.LineCount())
        return;
    // Looked up before the line is deleted, because the indexes of the later lines shift
    // afterwards.
    const HTREEITEM item = FindNodeItem(line);
    if (action == CRefFormModel::kApplyLabel) {
        if (item)
            m_tree.SetItemText(item, m_model.Line(line).m_strLabel);
        return;
    }
    if (action != CRefFormModel::kApplyRemove)
        return;
    m_model.DeleteLine(line);
    if (item) {
        m_tree.SelectItem(item);
        // TreeAction(0) deletes only new-line nodes, so the item is first given such a code.
        m_tree.SetItemData(item, static_cast<DWORD_PTR>(CRefFormModel::kNodeNewLine));
        TreeAction(0);
    }
    for (HTREEITEM family : m_hFamily) {
        if (!family)
            continue;
        for (HTREEITEM kind = m_tree.GetChildItem(family); kind; kind = m_tree.GetNextSiblingItem(kind))
            for (HTREEITEM child = m_tree.GetChildItem(kind); child; child = m_tree.GetNextSiblingItem(child)) {
                const int code = NodeOf(child);
                if (code > line && code < CRefFormModel::kNodeNewLine)
                    m_tree.SetItemData(child, static_cast<DWORD_PTR>(code - 1));
            }
    }
}

// --- tabs and panels ---------------------------------------------------------------------------

void CRefDlg::OnTabSelChanging(NMHDR*, LRESULT*)
{
    m_nTabBefore = m_tabs.GetCurSel();
}

void CRefDlg::OnTabSelChange(NMHDR*, LRESULT*)
{
    const int tab = m_tabs.GetCurSel();
    if (m_model.PanelState() == CRefFormModel::kPanelNone && m_model.IsTabEnabled(tab))
        SelectTab(tab);
    else
        m_tabs.SetCurSel(m_nTabBefore);
}

void CRefDlg::UpdateTabs()
{
    // The model decides from its selected node, so that must be brought up to date before the tabs
    // and the New line button are worked out.
    m_model.SetSelectedNode(GetSelectedNode());
    const bool button = m_model.UpdateTabs();
    if (CWnd* item = GetDlgItem(IDC_NEW_LINE))
        item->EnableWindow(button);
}

// Gives 0 when no tab was opened and 1 when one was, or the current panel state when a panel is
// already open. A tab outside 0 to 2, such as -1, just clears the tab selection and also gives 0.
int CRefDlg::SelectTab(int tab)
{
    const bool real = tab >= 0 && tab <= 2;
    if (real) {
        // The selection may have moved since the last update, so the tabs are worked out again
        // before the test.
        UpdateTabs();
        if (!m_model.IsTabEnabled(tab))
            return 0;
        if (m_model.PanelState() != CRefFormModel::kPanelNone)
            return m_model.PanelState();
    }
    if (m_tabs.HasWindow())
        m_tabs.SetCurSel(real ? tab : -1);
    ShowItem(IDC_TAB_SEPARATOR, real);
    bool opened = true;
    if (tab == 0)
        opened = BeginLineEdit(1, 0);
    else if (tab == 1)
        ShowEditPanel(true, 0), opened = m_model.PanelState() == CRefFormModel::kPanelEdit;
    else if (tab == 2)
        ShowResults(true);
    // The tab was marked before its panel was tried; if the panel did not open, the mark and the
    // separator are taken back.
    if (real && !opened) {
        if (m_tabs.HasWindow())
            m_tabs.SetCurSel(-1);
        ShowItem(IDC_TAB_SEPARATOR, false);
    }
    UpdateTabs();
    if (m_tree.HasWindow())
        m_tree.SetFocus();
    return real && opened ? 1 : 0;
}

void CRefDlg::OnNewLine()
{
    int node = GetSelectedNode();
    // A selected line stands for its kind, so the new line is added next to it. Other nodes pass
    // unchanged, and TreeAction refuses those where no line can start.
    if (node >= 0 && node < m_model.LineCount())
        node = CRefFormModel::KindNode(m_model.Line(node).m_nFamily, m_model.Line(node).m_nKind);
    TreeAction(node);
}

void CRefDlg::ShowEditPanel(bool show, int action)
{
    const int node = GetSelectedNode();
    if (show) {
        const bool root = node == CRefFormModel::kNodeRoot;
        // Only the root and existing lines can be edited. For another node the panel state stays
        // as it was, which SelectTab takes as not opened.
        if (!root && (node < 0 || node >= m_model.LineCount()))
            return;
        if (!root)
            m_model.m_nCurLine = node;
        m_header.Show(root ? 3 : 2);
        ShowItem(IDC_TITLE, true);
        if (!(root ? OpenEditPanel(true) : OpenLabelPanel())) {
            // The header was shown before the panel was tried, so it is hidden again when the
            // panel cannot be opened.
            m_header.Show(-1);
            return;
        }
        ShowItem(IDC_RESULTS, false);
        m_model.SetPanelState(CRefFormModel::kPanelEdit);
        return;
    }
    if (m_labelPanel.HasWindow())
        m_labelPanel.DestroyWindow();
    CloseEditPanel();
    // Must come before UpdateLineNode, which moves the selection when a line is removed; the tree
    // would refuse that while a panel counts as open.
    m_model.SetPanelState(CRefFormModel::kPanelNone);
    // Action 0 closes without applying anything. Otherwise the root recomputes the lines, a line
    // gets its new label or is removed, and the form is marked as modified.
    if (action != 0) {
        if (node == CRefFormModel::kNodeRoot)
            ComputeLines(-1, 0);
        else
            UpdateLineNode(node, action);
        SetModified(true);
    }
    ShowHeaderControls(false);
    m_header.Show(-1);
    SelectTab(-1);
    ShowItem(IDC_RESULTS, true);
}

void CRefDlg::ShowItem(int id, bool show)
{
    // A control that the dialog lacks is passed over, so callers can list ids without checking
    // them.
    if (CWnd* item = GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CRefDlg::ShowHeaderControls(bool show)
{
    const int cur = m_model.m_nCurLine;
    const CRefLine* line = cur >= 0 && cur <= CRefFormModel::kMaxLines ? &m_model.Line(cur) : nullptr;
    ShowItem(1157, false);
    if (!show) {
        ShowItem(IDC_PREVIOUS, false);
        ShowItem(IDC_NEXT, false);
    } else {
        // Shown only in the results panel, and only with a reference group set and packaging
        // switched on. It is hidden first, so it never stays visible from an earlier state.
        ShowItem(1157, m_model.m_nRefGrp != 0 && m_model.PanelState() == CRefFormModel::kPanelResults &&
                           m_model.m_bPackaging);
    }
    ShowItem(IDC_TITLE, show);
    // In this case the remaining controls and the title's text keep the state they already had.
    if (show && m_model.IsCompiled(0))
        return;
    for (int id : {1150, 1167, 1151, 1166, 1343, 1344, 1178, 1163, 1217})
        ShowItem(id, show);
    ShowItem(1205, show && !(line && line->m_nKind == kRefKindJDP));
    if (!show)
        for (int id : {1500, 1338, 1645, 1646, 1347, 1340, 1341, 1342, 1201, 1371, 1206})
            ShowItem(id, false);
    // A lighting line's number (its luminaires or outlets) and its buttons;
    // a line of another family keeps these as they were.
    if (show && line && line->m_nFamily == CRefFormModel::kLightingFamily) {
        const int kind = line->m_nKind;
        const bool jdp = kind == kRefKindJDP;
        ShowItem(IDC_NUMBER_LABEL, kind != kRefKindJBX);
        ShowItem(IDC_NUMBER, kind != kRefKindJBX);
        ShowItem(IDC_NUMBER_SPIN, kind != kRefKindJBX);
        // For JDP a variant up to 9 shows the variant button and one from 10 shows the sections
        // button, so the two never appear together. Other kinds need several variants to choose
        // from.
        ShowItem(IDC_VARIANT_BUTTON, (jdp && line->m_nVariant <= 9) || (!jdp && m_header.OffersSeveralVariants()));
        ShowItem(IDC_SECTIONS, jdp && line->m_nVariant >= 10);
        ShowItem(IDC_SPLIT, m_model.m_bSplitSlot96);
    }
    if (show && line)
        SetDlgItemText(IDC_TITLE, line->m_strLabel);
}

// --- data -------------------------------------------------------------------------------------

void CRefDlg::LoadPriceLists(bool takeCurrent)
{
    CQuillmarApp* app = CQuillmarApp::Get();
    m_model.LoadPriceLists(
        takeCurrent, [app](int n) { return app ? app->GetCatalogueName(n, false) : std::wstring(); }, app);
    // The options panel is refreshed after the lists have been loaded, so that it works from the
    // new ones.
    RefreshOptionsPanel();
}

bool CRefDlg::ComputeLines(int line, int count)
{
    // Without tables nothing is computed and the lines stay as they are.
    std::unique_ptr<CRefTables> tables = MakeTables();
    if (!tables)
        return false;
    CWinApp* app = AfxGetApp();
    if (app)
        app->BeginWaitCursor();
    const bool computed = m_model.ComputeLines(line, count, *tables);
    if (app)
        app->EndWaitCursor();
    // Only a positive count asks for a redraw here; the root's edit panel passes 0 and handles the
    // display itself when it closes.
    if (count > 0)
        for (int id : {IDC_RESULTS, IDC_COUNT_PLUS, IDC_COUNT_MINUS})
            if (CWnd* item = GetDlgItem(id))
                item->Invalidate();
    return computed;
}

void CRefDlg::SetModified(bool modified)
{
    // Does nothing when the dialog's parent is not a CRefWnd.
    if (auto* wnd = dynamic_cast<CRefWnd*>(GetParent()))
        wnd->SetModified(modified);
}

int CRefDlg::ComboCommand(int control, const std::wstring& text, int data)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(control));
    if (!combo)
        return -1;
    // The text selects the action: empty clears the list, -Sel- selects the index given in data,
    // -Find- looks for the item carrying data, and other text is added if it is not there yet. The
    // result is an index, or -1 when there is none.
    if (text.empty()) {
        combo->ResetContent();
        return -1;
    }
    if (text == L"-Sel-") {
        combo->SetCurSel(data);
        return data;
    }
    if (text == L"-Find-") {
        // Searched from the end, so if several items carry the same data the last one is found.
        for (int i = combo->GetCount() - 1; i >= 0; --i)
            if (static_cast<int>(combo->GetItemData(i)) == data)
                return i;
        return -1;
    }
    int index = combo->FindStringExact(-1, text);
    // FindStringExact ignores case, so the text is compared again; entries that differ only in
    // case are therefore both added. An entry already present keeps its own data.
    if (index < 0 || combo->GetLBText(index) != text) {
        index = combo->AddString(text);
        combo->SetItemData(index, static_cast<DWORD_PTR>(data));
    }
    return index;
}

void CRefDlg::SetGroupCount(int option, int value)
{
    // The model answers with the id of the edit field to refresh, or 0 for none. The number shown
    // is read back from the model, so it is the count actually kept and not the value passed in.
    if (const int edit = m_model.SetGroupCount(option, value))
        SetDlgItemInt(edit, static_cast<UINT>(m_model.GroupCount(edit)));
}

void CRefDlg::OpenLightingGuide()
{
    if (!FamilyNodeExists(CRefFormModel::kLightingFamily) || m_model.PanelState() != CRefFormModel::kPanelNone)
        return;
    const int node = GetSelectedNode();
    // When the guide or the calculation is already selected, the selection stays. Otherwise it
    // moves to the lighting family, whose branch is opened, and the tab selection is cleared
    // before the guide runs.
    if (node != CRefFormModel::kNodeGuide && node != CRefFormModel::kNodeCalc) {
        SelectNode(CRefFormModel::FamilyNode(CRefFormModel::kLightingFamily));
        m_tree.Expand(m_hFamily[CRefFormModel::kLightingFamily], TVE_EXPAND);
        SelectTab(-1);
    }
    RunLightingGuide();
}

void CRefDlg::OpenLightingCalc()
{
    // Needs the lighting family in the tree and no open panel, since the selection below could not
    // move otherwise.
    if (!FamilyNodeExists(CRefFormModel::kLightingFamily) || m_model.PanelState() != CRefFormModel::kPanelNone)
        return;
    const int node = GetSelectedNode();
    if (node != CRefFormModel::kNodeGuide && node != CRefFormModel::kNodeCalc) {
        SelectNode(CRefFormModel::FamilyNode(CRefFormModel::kLightingFamily));
        m_tree.Expand(m_hFamily[CRefFormModel::kLightingFamily], TVE_EXPAND);
        SelectTab(-1);
    }
    RunLightingCalc();
}
