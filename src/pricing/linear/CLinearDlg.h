#pragma once
// The linear pricing form (dialog 247): the modeless child that fills the
// linear pricing window. It shows its model (CLinearFormModel: the lines,
// the pricing parameters, the families, the panel state) in a tree of the
// four line families and their lines (1120), a strip of three tabs (1445:
// line page, edit panel, results view) and a results area (1045) over which
// the pages and panels open.
//
// The line page, the label, options and hint panels and the configuration
// files come with their own parts of the program: until they are there the
// form offers what it can (the seams below answer "not available"), so the
// tabs of a page that cannot open never leave the form in a state it
// cannot close.

#include "platform/framework/CDialog.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "pricing/linear/CLinearCharacteristics.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/CLinearLineHeader.h"
#include "pricing/linear/CLinearOptionsPanel.h"
#include "pricing/linear/CLinearResultsArea.h"
#include "pricing/linear/CLinearResultCells.h"
#include "pricing/shared/CHintPanel.h"
#include "pricing/shared/CLineLabelOwner.h"
#include "pricing/shared/CLineLabelPanel.h"

#include <array>
#include <memory>

class CLinearResultCells;
class CLinearTables;

class CLinearDlg : public CDialog, public CLineLabelOwner {
public:
    static constexpr UINT IDD = 247;
    // The form's grey, behind its controls and around it in its frame.
    static constexpr COLORREF kBackground = RGB(229, 229, 229);
    // Controls.
    static constexpr int IDC_RESULTS = 1045;
    static constexpr int IDC_TREE = 1120;
    static constexpr int IDC_ROW_TEMPLATE = 1126;
    static constexpr int IDC_NODE_BUTTON = 1145;
    static constexpr int IDC_PREVIOUS = 1148;
    static constexpr int IDC_NEXT = 1149;
    static constexpr int IDC_PREVIOUS2 = 1155;
    static constexpr int IDC_NEXT2 = 1156;
    static constexpr int IDC_CLOSE_RESULTS = 1158;
    static constexpr int IDC_TAB_SEPARATOR = 1215;
    static constexpr int IDC_TITLE = 1142;
    static constexpr int IDC_RATING = 1205;
    static constexpr int IDC_RATING_SPIN = 1223;
    static constexpr int IDC_CONDUCTORS = 1166;
    static constexpr int IDC_CONDUCTORS_CAPTION = 1151;
    static constexpr int IDC_VARIANT = 1159;
    static constexpr int IDC_VARIANT_CAPTION = 1152;
    static constexpr int IDC_RANGE = 1147;
    static constexpr int IDC_RANGE_REMARK = 1229;
    static constexpr int IDC_LIGHTING_CAPTION = 1234;
    static constexpr int IDC_LIGHTING = 1338;
    static constexpr int IDC_PLUS = 1333;
    static constexpr int IDC_MINUS = 1334;
    static constexpr int IDC_PRICE_LIST = 1293;
    static constexpr int IDC_COEFFICIENT = 1294;
    static constexpr int IDC_CURRENCY = 1295;
    static constexpr int IDC_RESULT_SCROLL = 1296;
    static constexpr int IDC_ROW_SCROLL = 1292;
    static constexpr int IDC_TABS = 1445;
    // Texts.
    static constexpr UINT IDS_ROOT = 31005;
    static constexpr UINT IDS_TAB_LINE = 31006;
    static constexpr UINT IDS_TAB_EDIT = 31007;
    static constexpr UINT IDS_TAB_RESULTS = 31009;
    static constexpr UINT IDS_NEW_LINE = 31010;
    static constexpr std::array<UINT, 4> IDS_FAMILIES = {31001, 31002, 31003, 31123};

    explicit CLinearDlg(CWnd* parent = nullptr);
    ~CLinearDlg() override;

    CLinearFormModel& Model() { return m_model; }
    const CLinearFormModel& Model() const { return m_model; }

    // The configuration of the form from "lin_conf.cfg" in the data folder
    // (and, on the first load of the process, the template "lin_conf.all").
    // Always true: missing files and keys read as absent. Without a data
    // folder (no application) the form keeps offering every family.
    virtual bool LoadConfig();

    // --- the tree ---------------------------------------------------------------
    int GetSelectedNode() const;
    int FindNodeRow(int n, int node) const { return m_model.FindNodeRow(n, node); }
    bool HasRows() const { return m_model.HasRows(); }
    // Families not shown lose their item (with rebuild, every family is made
    // afresh); families shown without one get it, with their lines.
    void BuildTree(bool rebuild);
    // Selects the item of a node code; false when the tree has none.
    bool SelectNode(int node);
    HTREEITEM FindNodeItem(int node) const;

    // --- tabs and panels -----------------------------------------------------------
    void SelectTab(int index);
    void UpdateTabs();
    void ShowEditPanel(bool open, int apply);
    void ApplyLineEdit(int line, int code);
    void ShowResultsView(bool show);
    void ShowResultPage(int n);
    void ShowLineCoefficient();
    void ShowPriceInfo(int show);
    void ShowHeader(int show);
    void ShowHint(int mode);

    // --- the line page ---------------------------------------------------------------
    // start 1 opens the page on the selected node; 0 cancels after asking.
    void BeginLineEdit(int start);
    // The header of the current line in a mode (-1 hides the title, 0
    // editing, 1 read only, 2 the title only, 3 the options title, 5 read
    // only and hidden again); 0 when a stored choice is no longer offered.
    int FillLineHeader(int mode);
    void FillRangeList();
    void OnRangeSelected();
    // Empty text resets, "-Sel-" selects index data, "-Find-" finds the
    // last item with data; any other text is found or added.
    int SetComboItem(int id, const std::wstring& text, int data);
    void ConfirmLineHeader(int forward);
    void SaveLine();
    // 0 removes a new-line node; -1000 - k adds one to family k.
    int TreeAction(int code);

    // --- the characteristics ------------------------------------------------------------
    void ShowCharacteristics(int show);
    void SetSlotControl(int slot, int value);
    void OnConnectionCheck(int id, int group, int apply);
    void EditTapOffGroup(int mode);
    void ConfirmCharacteristics(int forward);
    int RoundLength(float& metres, int id);
    void SwapDecimalSeparator(int id, std::wstring& text, int mode);
    // Stacks one control (mode 0 resets the stacking).
    void PlaceControl(int id, int mode, int t, int flags);
    int TapOffCount() const { return m_nTapOffCount; }

    // --- the results ---------------------------------------------------------------------
    // The text and value of a result cell of the current line (raw: amounts
    // without grouping).
    int GetResultCell(int row, int column, std::wstring& text, int raw) const;
    CLinearResultCells ResultCells() const;
    // Switches result column 1 to 7 on or off.
    void ToggleColumn(int column);
    int ResultTop() const { return m_nResultTop; }

    // --- data --------------------------------------------------------------------------
    void LoadPriceLists(bool takeCurrent);
    // Computes line index (0 to 100) or every line; false when the tables
    // could not be opened (the engine said why).
    bool ComputeLines(int index);
    // The weights of the lines under the selected node (ComputeWeights).
    double ComputeWeights();
    const int* GetOptionRow(int mode, int family) { return m_model.GetOptionRow(mode, family); }
    // Tells the window that the form's content changed.
    void SetModified(bool modified);
    wchar_t DecimalSeparator() const { return m_chDecimal; }

    // --- the label panel's owner ------------------------------------------------------
    CWnd* LabelPanelOwnerWnd() override { return this; }
    std::wstring* CurrentLineLabel() override;
    std::wstring* CurrentLineRemark() override;
    void OnLabelPanelClosed(int code) override { ShowEditPanel(false, code); }

    CTreeCtrl m_tree;
    CTabCtrl m_tabs;
    CHintPanel m_hintPanel;
    CLineLabelPanel m_labelPanel;
    CLinearOptionsPanel m_optionsPanel;
    // The results area, painted by the form.
    CLinearResultsArea m_results;
    // The title banner, painted by the form.
    COwnerDrawStatic m_banner;
    CMenu m_menuColumns;

protected:
    bool OnInitDialog() override;
    // Enter and Esc never close the form.
    void OnOK() override {}
    void OnCancel() override {}

    // Seams of the pages and panels: each returns whether it opened. The
    // line page on the selected node (tab 0); the options panel (root) or
    // the label panel (a line) over the results area (tab 1).
    virtual bool OpenLinePage();
    virtual bool OpenEditPanel(bool root);
    virtual void CloseEditPanel();
    // The options panel over the results area (the root's edit tab).
    bool OpenOptionsPanel();
    // The hint panel of a mode (1 or 2), centred on the results area.
    virtual bool OpenHintPanel(int mode);
    // Whether the current line's header choices are all still offered (the
    // label panel edits only such a line).
    virtual bool IsLineHeaderOffered();
    // The tap-off groups dialog on the working line in a mode; true on OK.
    virtual bool RunTapOffGroups(int mode);
    // The name of a new line; false when cancelled.
    virtual bool AskLineName(std::wstring& name);
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
    // The form's grey, and on the line page the framed option groups.
    bool OnEraseBkgnd(CDC* dc) override;
    // The engine over the application's catalogue and article folders.
    virtual std::unique_ptr<CLinearTables> MakeTables();

private:
    void OnTreeSelChanging(NMHDR* header, LRESULT* result);
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    void OnTabSelChanging(NMHDR* header, LRESULT* result);
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    void InsertFamily(int family);
    void RenumberLineItems(HTREEITEM parent, int removed);
    void ShowItem(int id, bool show);
    // Gives the keyboard focus to a control that shows.
    void FocusItem(int id);
    // Puts the quantity buttons ("-", then "+") on the line's total row at
    // a point of the results area.
    void PlaceQuantityButtons(CPoint at, int rowHeight);
    // Scrolls the form, where it is larger than its frame, until the line's
    // title shows: each step of the line page, the edit panel and the
    // results view open under it.
    void ShowTitle();
    // Puts the back and next buttons of the page at their template places,
    // or below the placed rows where those reach them; the form grows to
    // hold them.
    void PlacePageButtons(bool belowRows);
    void EnableItem(int id, bool enable);
    void ShowCombo(int id, const CLinearComboList& list);
    void ApplyHeader(const CLinearHeaderView& view, int mode);
    void OnVariantChanged();
    void OnRatingSpin(NMHDR* header, LRESULT* result);
    void OnBuddySpin(NMHDR* header, LRESULT* result);
    void OnQuantity(int delta);
    void SetEditLength(int id, int cm);
    void ShowHeightRemark();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnTreeDblClk(NMHDR* header, LRESULT* result);
    void OnNewLine();
    void SelectOwnItem(HTREEITEM item);
    bool ShowsResults() const;
    void PlaceResultsArea(bool belowHeader);
    std::array<int, 8> ResultColumnWidths(int width) const;
    void DrawResults(CDC* dc, const CRect& area);
    void DrawBanner(CDC* dc, const CRect& area);
    // The line page's background: the results area white, each option group
    // framed, with a coloured band behind its heading.
    void DrawLinePageGroups(CDC* dc);
    // Beside the results area's right edge: the item scroll bar, from the
    // header down the rows shown, then the line selector, as tall as the
    // area (area: the area's client rectangle).
    void PlaceLineSelector();
    int ScrollBarWidth(int id) const;
    void SetUpRowScroll(int rows, int shown, const CRect& area, int rowHeight);
    void DrawResultRow(CDC* dc, int row, int& top, int left, const std::array<int, 8>& widths, int rowHeight);
    // A right click on the results area (client point of the area).
    void OnResultsRightClick(CPoint point);

    CLinearFormModel m_model;
    HTREEITEM m_hRoot = nullptr;
    std::array<HTREEITEM, 4> m_hFamily{};
    wchar_t m_chDecimal = L'.';
    int m_nTabBefore = -1;
    bool m_bOwnSelection = false;
    CLinearLineHeader m_header{m_model};
    CLinearCharacteristics m_characteristics{m_model};
    int m_nTapOffCount = 0;
    int m_nResultTop = 1;
    bool m_bQuantityButtons = false;
    bool m_bRedrawGrid = false;
    int m_nResultRowHeight = 16;
    CRect m_rcResults;
    // The stacking of the characteristics.
    int m_nPlaceY = 0;
    // The places of the page's back and next buttons in the template; the
    // characteristics push them below their last row when the rows reach
    // that far (the desktop's controls are taller than the template's).
    std::array<CRect, 2> m_rcPageButtons{};
    int m_nPlaceGroup = -1;
    std::array<CRect, 5> m_groupRects{};
    // The typed values of the characteristics (the data exchange).
    CLinearCharacteristicsInput m_input;
};
