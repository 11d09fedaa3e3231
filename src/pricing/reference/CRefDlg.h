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
#include "platform/framework/CBrush.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/shared/CHintPanel.h"

#include <array>
#include <memory>

class CDC;
class CRefTables;

class CRefDlg : public CDialog {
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
    int FindNodeRow(int n, int node) const { return m_model.FindNodeRow(n, node); }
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
    void UpdateTabs();
    void ShowEditPanel(bool show, int action);
    void ShowResults(bool show);
    void ShowResultLine(int n);
    void ShowHeaderControls(bool show);

    // --- data --------------------------------------------------------------------------
    void LoadPriceLists(bool takeCurrent);
    bool ComputeLines(int line, int count);
    void PrepareLine(int line) { m_model.PrepareLine(line); }
    void SetModified(bool modified);
    int ComboCommand(int control, const std::wstring& text, int data);
    void SetGroupCount(int option, int value);
    // The hint panel of a mode (3 the form's start, 4 a line edit) centred
    // on the results area unless [Ref] "Hlp" (mode 3) or "Hlp2" (mode 4) is
    // "1"; with the first one the documentation file of [Ref] Infodoc opens.
    void ShowHelpPopup(int mode);
    void OpenLightingGuide();
    void OpenLightingCalc();

    // --- painting --------------------------------------------------------------------------
    void DrawResults(CDC* dc);

    CTreeCtrl m_tree;
    CTabCtrl m_tabs;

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
    virtual bool OpenEditPanel(bool root) { (void)root; return false; }
    virtual void CloseEditPanel() {}
    virtual bool RunLightingGuide() { return false; }
    virtual bool RunLightingCalc() { return false; }
    // The engine over the application's catalogue and article folders.
    virtual std::unique_ptr<CRefTables> MakeTables();
    // The path of ref_conf.cfg in the data folder; empty without one.
    virtual std::wstring RefConfPath() const;

private:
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
    void DrawResultRow(CDC* dc, int row, int& top, int left, const std::array<int, 7>& widths, bool total);

    CRefFormModel m_model;
    CHintPanel m_hintPanel;
    HTREEITEM m_hRoot = nullptr;
    std::array<HTREEITEM, CRefFormModel::kFamilies> m_hFamily{};
    COwnerDrawStatic m_results;
    CBrush m_brBackground;
    CBrush m_brWhite;
    CBrush m_brResults;
    int m_nTabBefore = -1;
    int m_nRowHeight = 16;
    int m_nFirstRow = 1;
    int m_nVisibleRows = 10;
    bool m_bConfigLoaded = false;
};
