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
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CTreeCtrl.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/shared/CHintPanel.h"
#include "pricing/shared/CLineLabelOwner.h"
#include "pricing/shared/CLineLabelPanel.h"

#include <array>
#include <memory>

class CLinearTables;

class CLinearDlg : public CDialog, public CLineLabelOwner {
public:
    static constexpr UINT IDD = 247;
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

    // The configuration files of the form; true while there are none to load.
    virtual bool LoadConfig() { return true; }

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

    // --- data --------------------------------------------------------------------------
    void LoadPriceLists(bool takeCurrent);
    // Computes line index (0 to 100) or every line; false when the tables
    // could not be opened (the engine said why).
    bool ComputeLines(int index);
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

protected:
    bool OnInitDialog() override;
    // Enter and Esc never close the form.
    void OnOK() override {}
    void OnCancel() override {}

    // Seams of the pages and panels made elsewhere: each returns whether it
    // opened. The line page on the selected node (tab 0); the options panel
    // (root) or the label panel (a line) over the results area (tab 1).
    virtual bool OpenLinePage() { return false; }
    virtual bool OpenEditPanel(bool root);
    virtual void CloseEditPanel();
    // The hint panel of a mode (1 or 2), centred on the results area.
    virtual bool OpenHintPanel(int mode);
    // Whether the current line's header choices are all still offered (the
    // label panel edits only such a line).
    virtual bool IsLineHeaderOffered() { return true; }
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

    CLinearFormModel m_model;
    HTREEITEM m_hRoot = nullptr;
    std::array<HTREEITEM, 4> m_hFamily{};
    wchar_t m_chDecimal = L'.';
    int m_nTabBefore = -1;
};
