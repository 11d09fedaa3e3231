#pragma once
// The state and rules of the linear pricing form, without its window: the
// lines (up to 100, and after them the working copy of the line page), the
// pricing parameters, the price-list names, the families shown and their
// option tables, the node codes of the tree, the panel state and which of
// the three tabs may open. The form (CLinearDlg) shows this model in its
// controls; tests drive it directly.
//
// Node codes, the item data of the tree:
//   -999         the root, parent of the families
//   -1000 - k    family k (0 to 3)
//   0 to 99      the line of that index
//   1000 + k     a new line being made in family k
//   -1           no selection

#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearParams.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class CLinearTables;
class CSettingsAccess;

class CLinearFormModel {
public:
    static constexpr int kMaxLines = 100;
    static constexpr int kFamilies = 4;
    static constexpr int kNodeRoot = -999;
    static constexpr int kNodeNone = -1;
    static constexpr int kNodeNewLine = 1000;
    static int FamilyNode(int family) { return -1000 - family; }
    static bool IsFamilyNode(int node) { return node >= -1999 && node <= -1000; }

    enum PanelState : int { kPanelNone = 0, kPanelLinePage = 1, kPanelEdit = 2, kPanelResults = 3 };
    // Codes of the label panel when it closes.
    enum ApplyCode : int { kApplyLabel = 10, kApplyRemove = 11 };

    // The pricing parameters from [Linear]; without settings, the defaults.
    explicit CLinearFormModel(const CSettingsAccess* settings = nullptr);

    // --- lines ---------------------------------------------------------------
    int LineCount() const { return m_nLines; }
    CLinearLine& Line(int index) { return m_lines[static_cast<std::size_t>(index)]; }
    const CLinearLine& Line(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    // Appends a copy; the new index, or -1 when the form is full.
    int AppendLine(const CLinearLine& line);
    // Removes line index (the lines after it move down); false outside.
    bool RemoveLine(int index);
    // Forgets every line (a new project or a file read).
    void ClearLines();

    // --- the tree --------------------------------------------------------------
    int SelectedNode() const { return m_nSelectedNode; }
    void SetSelectedNode(int node) { m_nSelectedNode = node; }
    // The n-th line (from 1) under a node in family order, or with n = 0
    // the number of lines under it (-1 is the selected node).
    int FindNodeRow(int n, int node) const;
    // The node's lines exist and neither the line page nor a panel is open.
    bool HasRows() const;

    // --- tabs and panels -----------------------------------------------------------
    int PanelState() const { return m_nPanelState; }
    void SetPanelState(int state) { m_nPanelState = state; }
    // Recomputes which tabs may open; the result is whether the button of
    // the selected node (1145) is enabled.
    bool UpdateTabs();
    bool IsTabEnabled(int tab) const { return tab >= 0 && tab < 3 && m_bTabEnabled[static_cast<std::size_t>(tab)] != 0; }
    // Whether tab index may open now (any index while nothing is open, when
    // the tab is available).
    bool CanOpenTab(int index) const;

    // --- price lists -----------------------------------------------------------------
    // Names of lists 1 to 15 from the source; with takeCurrent and
    // [Database] CurrentCat naming list n, n becomes the current list.
    void LoadPriceLists(bool takeCurrent, const std::function<std::wstring(int)>& name,
                        const CSettingsAccess* settings);
    const std::wstring& PriceListName(int index) const { return m_strPriceLists[static_cast<std::size_t>(index)]; }

    // --- computation ---------------------------------------------------------------------
    // Line index 0 to 100, or every line for any other index; false (lines
    // unchanged) when the tables cannot be opened.
    bool ComputeLines(int index, CLinearTables& tables);
    // The weight in kilograms of the lines under the selected node: each
    // line's weight column computed afresh, times its number of identical
    // lines, kept in its m_dWeight. Without tables (or when they cannot be
    // opened) every weight is 0.
    double ComputeWeights(CLinearTables* tables);

    // --- option tables -----------------------------------------------------------------------
    // Mode 0 the choices of the current line's family, 1 those of its range,
    // 2 the ratings (a pointer to 12 rows of 10), 3 the arrangements (12 rows
    // of 8; family counts for the JV rows).
    const int* GetOptionRow(int mode, int family);

    // --- the hint ------------------------------------------------------------------------------
    // The document [Linear] Infodoc names: only a plain file name of a file
    // that exists in the program folder.
    static std::optional<std::wstring> HintDocument(const std::wstring& appDir, const std::wstring& name);

    // --- data ---------------------------------------------------------------------------------
    int m_nCurLine = 0;
    CLinearParams m_params;
    std::array<int, kFamilies> m_bFamilyShown{1, 1, 1, 1};
    std::array<int, kFamilies> m_bFamilyAvailable{1, 1, 1, 1};
    std::array<std::array<int, 20>, kFamilies> m_nFamilyOrder{};
    std::array<std::array<int, 35>, 13> m_nRangeOptions{};
    std::array<int, 3> m_nJblTapOffs{};
    int m_bJbaHeightChoice = 0;
    int m_bApod = 0;
    std::array<unsigned char, 8> m_bShowColumn{1, 1, 1, 1, 1, 0, 0, 0};
    std::array<std::wstring, 8> m_strFormula{L"", L"", L"PRICE()*CONV*Q/100", L"C1*COEF*KCESSION", L"TPS()*Q",
                                             L"PDS()*Q", L"", L""};

private:
    void ReadParams(const CSettingsAccess& settings);
    const int* FamilyChoices();
    const int* RangeChoices();
    const int* Ratings();
    const int* Arrangements(int family);

    std::array<CLinearLine, kMaxLines + 1> m_lines;
    int m_nLines = 0;
    std::array<std::wstring, kLinearPriceLists> m_strPriceLists;
    int m_nSelectedNode = kNodeNone;
    int m_nPanelState = kPanelNone;
    std::array<int, 3> m_bTabEnabled{};
};
