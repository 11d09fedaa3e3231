#pragma once
// The reference pricing form (dialog 30732): the modeless child that fills
// the reference pricing window. It shows its model (CRefFormModel: the
// lines, the pricing parameters, the families and kinds shown, the panel
// state) in a tree of families, kinds and lines (1120), a strip of three
// tabs (1445: line page, edit panel, results view) and a results area
// (1045) over which the pages and panels open and in which the results
// table is drawn.
//
// The configuration files, the line page, the options and label panels and
// the lighting dialogs come with their own parts of the program: until they
// are there the seams below answer "not available", and the tabs of a page
// that cannot open never leave the form in a state it cannot close.

#include "app/COwnerDrawStatic.h"
#include "app/COwnerTreeCtrl.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CImageList.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefElementBoard.h"
#include "pricing/reference/CRefLineHeader.h"
#include "pricing/reference/CRefOptionsPanel.h"
#include "pricing/reference/CRefResultsTable.h"
#include "pricing/reference/CRefVariantPanel.h"
#include "pricing/shared/CHintPanel.h"
#include "pricing/shared/CLineLabelOwner.h"
#include "pricing/shared/CLineLabelPanel.h"

#include <algorithm>
#include <array>
#include <vector>
#include <memory>

class CDC;
class CRefTables;

class CRefDlg : public CDialog, public CLineLabelOwner {
public:
    static constexpr UINT IDD = 30732;
    // Controls.
    static constexpr int IDC_RESULTS = 1045;
    static constexpr int IDC_TREE = 1120;
    static constexpr int IDC_ROW_TEMPLATE = 1126;
    static constexpr int IDC_TITLE = 1142;
    static constexpr int IDC_NEW_LINE = 1145;
    static constexpr int IDC_PREVIOUS = 1148;
    static constexpr int IDC_NEXT = 1149;
    static constexpr int IDC_PREVIOUS2 = 1155;
    static constexpr int IDC_NEXT2 = 1156;
    static constexpr int IDC_CLOSE_RESULTS = 1158;
    static constexpr int IDC_COUNT_EDIT = 1164;
    static constexpr int IDC_TAB_SEPARATOR = 1215;
    static constexpr int IDC_ROW_SCROLL = 1292;
    static constexpr int IDC_PRICE_LIST = 1293;
    static constexpr int IDC_COEFFICIENT = 1294;
    static constexpr int IDC_CURRENCY = 1295;
    static constexpr int IDC_LINE_SCROLL = 1296;
    static constexpr int IDC_COUNT_PLUS = 1333;
    static constexpr int IDC_COUNT_MINUS = 1334;
    static constexpr int IDC_TABS = 1445;
    // The line page's header.
    static constexpr int IDC_RATING = 1167;
    static constexpr int IDC_CONDUCTORS = 1166;
    static constexpr int IDC_ARRANGEMENT_LABEL = 1343;
    static constexpr int IDC_ARRANGEMENT = 1344;
    static constexpr int IDC_LENGTH = 1163;
    static constexpr int IDC_LENGTH_SPIN = 1217;
    static constexpr int IDC_SPACING = 1205;
    static constexpr int IDC_NUMBER_LABEL = 1340;
    static constexpr int IDC_NUMBER = 1341;
    static constexpr int IDC_NUMBER_SPIN = 1342;
    static constexpr int IDC_VARIANT_BUTTON = 1201;
    static constexpr int IDC_VARIANT_LABEL = 1500;
    static constexpr int IDC_VARIANT = 1338;
    static constexpr int IDC_EXTRA_LABEL = 1645;
    static constexpr int IDC_EXTRA = 1646;
    static constexpr int IDC_EXTRA_SPIN = 1347;
    static constexpr int IDC_SECTIONS = 1371;
    static constexpr int IDC_SPLIT = 1206;
    static constexpr int IDC_SLOT_TOTAL = 1370;
    static constexpr int IDC_EXTRA_TOTAL = 1369;
    static constexpr int IDC_JDP_EXTRA_COUNT = 1372;
    static constexpr int IDC_AUTO1 = 1476;
    static constexpr int IDC_AUTO2 = 1477;
    // Texts.
    static constexpr UINT IDS_ROOT = 31005;
    static constexpr UINT IDS_TAB_LINE = 31006;
    static constexpr UINT IDS_TAB_EDIT = 31007;
    static constexpr UINT IDS_TAB_RESULTS = 31009;
    static constexpr UINT IDS_NEW_LINE = 31010;
    static constexpr UINT IDS_GUIDE = 32300;
    static constexpr UINT IDS_CALC = 32320;
    static constexpr std::array<UINT, 4> IDS_FAMILIES = {31001, 31002, 32059, 32060};
    static constexpr std::array<UINT, kRefKinds> IDS_KINDS = {32064, 32063, 32231, 32062, 32061,
                                                              32419, 32276, 32420, 32233};
    static constexpr UINT IDB_TREE_IMAGES = 31055;
    static constexpr UINT IDS_CANNOT_EDIT = 30165;
    static constexpr UINT IDS_LINE_NAME = 31011;
    static constexpr UINT IDS_CANCEL_EDIT = 31106;
    static constexpr UINT IDS_COMPARE = 32197;
    static constexpr UINT IDS_NO_TAP_OFFS = 32223;
    static constexpr UINT IDS_TAP_OFFS_DIFFER = 32224;
    static constexpr UINT IDS_CAPACITY = 32235;
    static constexpr UINT IDS_ARRANGEMENT7 = 32257;
    static constexpr UINT IDS_HELD_AT_LIMIT = 32165;

    explicit CRefDlg(CWnd* parent = nullptr);
    ~CRefDlg() override;

    CRefFormModel& Model() { return m_model; }
    const CRefFormModel& Model() const { return m_model; }

    // The reference configuration, loaded before the form's window exists.
    // Until the configuration files are read the form offers its sample
    // products (CRefFormModel::ApplyDefaultConfig).
    virtual bool LoadConfig();

    // --- the tree ---------------------------------------------------------------
    int GetSelectedNode() const;
    bool HasRows() const { return m_model.HasRows(); }
    void BuildTree(bool expand);
    HTREEITEM FindNodeItem(int node) const;
    bool SelectNode(int node);
    bool FamilyNodeExists(int family) const { return m_hFamily[static_cast<std::size_t>(family)] != nullptr; }
    // Starts a new line in a kind node, or (code 0) removes an unsaved new
    // line's node; whether it did.
    bool TreeAction(int code);
    // Keeps the tree in step with a relabelled (10) or deleted (11) line.
    void UpdateLineNode(int line, int action);

    // --- tabs and panels -----------------------------------------------------------
    int SelectTab(int tab);
    void ShowEditPanel(bool show, int action);

    // --- data --------------------------------------------------------------------------
    void LoadPriceLists(bool takeCurrent);
    bool ComputeLines(int line, int count);
    void SetModified(bool modified);
    void OpenLightingGuide();
    void OpenLightingCalc();

    // --- the line page -------------------------------------------------------------------
    // The header's "Next": offers the comparison where it applies, then
    // locks the header and opens the element stage.
    void OnHeaderOK();
    // Saves the scratch line (naming a new one); false when the naming was
    // cancelled.
    bool SaveLine();
    // Validate: the element stage into the line and computed (false when a
    // field is refused or a question cancelled); else back from the results.
    bool ValidateElements(bool validate);
    // The line shown or edited.
    CRefLine& CurLine() { return m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines)); }
    bool IsBoardShown() const { return m_board.IsShown(); }
    // The variant choice panel of a new JDP line (a window while shown).
    CRefVariantPanel& VariantPanel() { return m_variantPanel; }
    // The options panel of the root (a window while shown).
    CRefOptionsPanel& OptionsPanel() { return m_optionsPanel; }

    // The tree of families, kinds and lines and the strip of tabs, as the
    // user sees and clicks them.
    COwnerTreeCtrl& Tree() { return m_tree; }
    CTabCtrl& Tabs() { return m_tabs; }

    // --- the label panel's owner ------------------------------------------------------
    CWnd* LabelPanelOwnerWnd() override { return this; }
    std::wstring* CurrentLineLabel() override;
    std::wstring* CurrentLineRemark() override;
    void OnLabelPanelClosed(int code) override { ShowEditPanel(false, code); }
    // The label panel of a line (a window while shown).
    CLineLabelPanel& LabelPanel() { return m_labelPanel; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

    // Seams of the pages, panels and dialogs made elsewhere: each returns
    // whether it opened. The line page (tab 0) on the selected line or new
    // line; the options panel (root) or the label panel (a line) over the
    // results area; the lighting guide and calculation.
    virtual bool BeginLineEdit(int open, int variant);
    // The element dialogs (tap-off groups dialog modes 0 to 26, the extra
    // material, the sections editor, the cable entries) and the busway
    // against cable comparison: true when they ended with OK and a change.
    virtual bool RunElementDialog(int mode);
    virtual bool RunLineDetails(int which);
    // The extra material dialog (mode 0, or 1 for the JDP material).
    virtual bool RunExtraMaterial(int mode);
    // The cable entry dialog: type and 1-based range in and out.
    virtual bool RunCableEntry(int& type, int& range);
    virtual bool RunComparison(const struct CRefComparisonInputs& inputs);
    virtual bool OpenEditPanel(bool root);
    virtual void CloseEditPanel();
    // The lighting range guide and calculation; after OK a new line of the
    // chosen range starts, preset from the calculation's result.
    virtual bool RunLightingGuide();
    virtual bool RunLightingCalc();
    // The new lighting line of a range index (1 JBA, 2 JBB, 0 JDP); with a
    // calculation its length (mm), runs, luminaires per run and tap-off code.
    bool StartLightingLine(int range, const struct CLightingLineResult* result);
    // The engine over the application's catalogue and article folders.
    virtual std::unique_ptr<CRefTables> MakeTables();
    // The path of ref_conf.cfg in the data folder; empty without one.
    virtual std::wstring RefConfPath() const;
    // The options panel open on the root shows the price lists again.
    void RefreshOptionsPanel();

private:
    // --- tabs and panels
    void UpdateTabs();
    void ShowResults(bool show);
    void ShowResultLine(int n);
    void ShowHeaderControls(bool show);
    // --- data
    int ComboCommand(int control, const std::wstring& text, int data);
    void SetGroupCount(int option, int value);
    // The hint panel of a mode (3 the form's start, 4 a line edit) centred
    // on the results area unless [Ref] "Hlp" (mode 3) or "Hlp2" (mode 4) is
    // "1"; with the first one the documentation file of [Ref] Infodoc opens.
    void ShowHelpPopup(int mode);
    // --- the line page
    // Lock: the header into the scratch line (false when a field is
    // refused), commit: the selections and quantities follow it; then the
    // element stage. Unlock: back to the header.
    bool LockHeader(bool lock, bool commit);
    void ShowVariantPanel(bool show);
    void ShowCoefficient();
    // Buttons + (1) and - (-1).
    void ChangeLineCount(int delta);
    // Show 5 draws the element stage over the results area, 0 removes it.
    void ShowLinePage(int show);
    void OpenComparison();
    const CRefLine& CurLineConst() const
    {
        return m_model.Line(std::clamp(m_model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    }

    void OnTreeSelChanging(NMHDR* header, LRESULT* result);
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    void OnTreeDblClk(NMHDR* header, LRESULT* result);
    void OnTabSelChanging(NMHDR* header, LRESULT* result);
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    void OnNewLine();
    void InsertFamily(int family);
    HTREEITEM InsertNode(const std::wstring& text, int image, int code, HTREEITEM parent, HTREEITEM after);
    int NodeOf(HTREEITEM item) const;
    void ShowItem(int id, bool show);
    void ShowPriceInfo(bool show);
    bool OpenHintPanel(int mode);
    // The line page's parts.
    void MapLinePage();
    bool ExchangeLineFields(bool header);
    void EnableItem(int id, bool enable);
    void EditElementGroup(int mode);
    void EditLineDetails(int which);
    void RefreshGroupCaption(int mode);
    void ShowSlotTotal();
    void ShowExtraTotal();
    int ExtraMaterialTotal() const;
    // The model's group counts into the quantity fields.
    void ShowGroupCounts();
    void PlaceGroups();
    std::wstring OptionText(int group, int option, int flags, int kind = -1) const;
    void SetCaption(int id, const std::wstring& text);
    int FeedCaptionIndex() const;
    // The label panel over the results area for the current line.
    bool OpenLabelPanel();

    // The tree paints itself, with the item pictures.
    COwnerTreeCtrl m_tree;
    CTabCtrl m_tabs;
    CRefFormModel m_model;
    CHintPanel m_hintPanel;
    CRefOptionsPanel m_optionsPanel;
    HTREEITEM m_hRoot = nullptr;
    std::array<HTREEITEM, CRefFormModel::kFamilies> m_hFamily{};
    COwnerDrawStatic m_results;
    CBrush m_brBackground;
    CBrush m_brWhite;
    CBrush m_brResults;
    // After the model and the brushes it paints with.
    CRefResultsTable m_resultsTable;
    int m_nTabBefore = -1;
    bool m_bConfigLoaded = false;
    // The line page.
    CRefVariantPanel m_variantPanel;
    bool m_bResultsShown = false;
    CLineLabelPanel m_labelPanel;
    CImageList m_treeImages;
    int m_nRatingBefore = 0;
    // The line page's header, then the element stage's schematic and the
    // zones its controls sit in.
    CRefLineHeader m_header{*this, m_model};
    CRefElementBoard m_board{*this};
};
