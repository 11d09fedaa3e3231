#pragma once
// The state and rules of the reference pricing form, without its window:
// the lines (up to 100; the slot after the last line holds the compiled
// bill), the pricing parameters, the families and kinds shown, the panel
// state and which tabs may open, the connection choices, the group
// selections and the counts the line page's groups show, and the texts of
// the results table. The form (CRefDlg) shows this model in its controls;
// tests drive it directly.
//
// Node codes, the item data of the tree:
//   -999               the root
//   -2000 - i          family i (0 to 3; 3 is the lighting family)
//   -1000 - 10i - k    kind k (0 to 8) of family i
//   0 to 100           the line of that index
//   1000 + 10i + k     a new line being made in kind k of family i
//   -3, -4             the lighting guide and calculation
//   -1                 no selection
// The results, the compiled bill and the exports take lines family by
// family, kinds 8 down to 0, lines in index order.

#include "pricing/reference/CRefConfig.h"
#include "pricing/reference/CRefLine.h"
#include "pricing/reference/CRefParams.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>

class CRefTables;
class CSettingsAccess;

class CRefFormModel {
public:
    static constexpr int kMaxLines = 100;
    static constexpr int kFamilies = 4;
    static constexpr int kLightingFamily = 3;
    static constexpr int kNodeRoot = -999;
    static constexpr int kNodeNone = -1;
    static constexpr int kNodeGuide = -3;
    static constexpr int kNodeCalc = -4;
    static constexpr int kNodeNewLine = 1000;
    static int FamilyNode(int family) { return -2000 - family; }
    static int KindNode(int family, int kind) { return -1000 - 10 * family - kind; }
    static int NewLineNode(int family, int kind) { return 1000 + 10 * family + kind; }
    static bool IsFamilyNode(int node) { return node <= -2000 && node > -2000 - kFamilies; }
    static bool IsKindNode(int node) { return node <= -1000 && node > -1000 - 10 * kFamilies; }
    // The family and kind of a kind node or a new-line node.
    static void SplitNode(int node, int& family, int& kind);
    // The order in which a family's kinds are inserted, each first among its
    // siblings: the tree shows them in the reverse order.
    static const std::array<int, kRefKinds>& KindInsertOrder();

    enum PanelState : int { kPanelNone = 0, kPanelLinePage = 1, kPanelEdit = 2, kPanelResults = 3, kPanelVariant = 4 };
    enum ApplyCode : int { kApplyLabel = 10, kApplyRemove = 11 };

    // Reads [Ref] and [Comp] from the settings and the Special mode from
    // ref_conf.cfg (refConfPath); without settings, the defaults.
    explicit CRefFormModel(const CSettingsAccess* settings = nullptr, const std::wstring& refConfPath = {});

    // The products offered until the configuration files are read: JNA and
    // JSA in family 2, JBA and JBB in the lighting family, no connection
    // choices.
    void ApplyDefaultConfig();
    // Writes the connection choices of kinds 0 to 2 (and the JBA cable
    // choice) into ref_conf.cfg, keeping every other line of it.
    bool WriteConnectionChoices(const std::wstring& path) const;

    // --- lines ---------------------------------------------------------------
    int LineCount() const { return m_nLineCount; }
    CRefLine& Line(int index) { return m_lines[static_cast<std::size_t>(index)]; }
    const CRefLine& Line(int index) const { return m_lines[static_cast<std::size_t>(index)]; }
    CRefLine& SummaryLine() { return m_lines[static_cast<std::size_t>(m_nLineCount)]; }
    const CRefLine& SummaryLine() const { return m_lines[static_cast<std::size_t>(m_nLineCount)]; }
    // Appends a copy; its index, or -1 when 100 lines exist.
    int AppendLine(const CRefLine& line);
    // Removes a line: the lines after it move down one slot. False outside.
    bool DeleteLine(int index);
    void ClearLines();

    // --- the tree ------------------------------------------------------------
    int SelectedNode() const { return m_nSelectedNode; }
    void SetSelectedNode(int node) { m_nSelectedNode = node; }
    bool LineBelongs(int line, int node) const;
    // The n-th line (from 1) under a node (-1: the selected one), or -1;
    // with n of 0 or less the number of lines under it.
    int FindNodeRow(int n, int node = kNodeNone) const;
    // The panel state is 0 or 3 and a line lies under the selected node.
    bool HasRows() const;
    // Whether a kind node may take a new line: family and kind shown.
    bool CanStartLine(int kindNode) const;
    // Whether the lighting guide and calculation nodes show: [Ref] GDC and
    // GDE below 0.
    bool GuideNodeShown() const { return m_nGuideSetting < 0; }
    bool CalcNodeShown() const { return m_nCalcSetting < 0; }

    // --- tabs and panels -------------------------------------------------------
    int PanelState() const { return m_nPanelState; }
    void SetPanelState(int state) { m_nPanelState = state; }
    // Recomputes the tabs that may open; the result is whether the button
    // of the selected node (new line) is enabled.
    bool UpdateTabs();
    bool IsTabEnabled(int tab) const { return tab >= 0 && tab < 3 && m_bTabEnabled[static_cast<std::size_t>(tab)]; }

    // --- computation -------------------------------------------------------------
    // The outlet factors of a line's kind into the parameters.
    void PrepareLine(int line);
    // Line 0 to 100, or every saved line for any other index; a count above
    // 0 becomes the line's count first. False (bills unchanged) when the
    // tables cannot be opened.
    bool ComputeLines(int line, int count, CRefTables& tables);

    // --- line page values -----------------------------------------------------------
    // The count edit of an option's group (0 when the option has none or
    // is not its group's selected option); the value held to 0 to 9999 is
    // recorded for that edit.
    int SetGroupCount(int option, int value);
    int GroupCount(int edit) const;
    // A count typed into a group's edit (held to 0 to 9999).
    void SetGroupEdit(int edit, int value) { m_groupCounts[edit] = std::clamp(value, 0, 9999); }
    // The length text of a JBX line: the length, and with a decimal-part
    // code the separator and the code's digits after its first.
    static std::wstring Kind6LengthText(int length, int decimalCode, wchar_t separator);
    // A JBX length fits: at most 74 with a decimal-part code, 75 without.
    static bool Kind6LengthFits(int length, int decimalCode) { return length >= 0 && length <= (decimalCode != 0 ? 74 : 75); }
    // The number field of JSA and JSC lines lies between 1 and the length.
    static bool NumberFieldFits(int number, int length) { return number >= 1 && number <= length; }

    // --- configuration and the line page's computations ----------------------------------
    // A block for the current line: type 1 the option states of its kind
    // with the adjustments of its rating, arrangement, variant and the
    // Special mode (the group selections and the line's counters follow
    // them); 2 its kind's ratings, 0 above the maximum; 3 the five conductor
    // codes; 4 the nine arrangement entries. Overwritten by the next call.
    const int* GetParamBlock(int type);

    // The automatic quantities of the current line into the group counts
    // (part 0 all, 1 the feed, 2 the straight lengths, 3 the fixings, 5 the
    // tap-offs by arrangement); counters and slots they derive go into the
    // line. True when a value had to be held to 9999 (the caller warns).
    bool FillQuantities(int part);
    // Spreads the line's number over its tap-off slots: categories 1 and 2
    // into their automatic slot (off when on is false), 5 by arrangement, 6
    // into the lighting slot. With update, the automatic buttons' states
    // and the kind's remembered category follow. False when the split slot
    // 96 refuses the distribution (every slot emptied).
    bool DistributeTapOffs(int category, bool on, bool update);
    // Whether the automatic distribution of categories 1 and 2 is what the
    // slots hold now; the slots are left as they were.
    void UpdateAutoButtons();
    // The slots of a JDP line from its sections.
    void FillSectionSlots();
    // The group selections of the current line from its kind's options and
    // its counters, and the group counts shown for them (an edit starts).
    // newLine: the line is not a copy of a saved one.
    void DeriveSelections(bool newLine);
    // The first values of a new line: its variant, fixing spacing and flags.
    void StartNewLine();
    // The header was accepted: the selections follow the rating and the
    // arrangement, then the automatic quantities (true: a value was held to
    // 9999). previousRating: the rating before this header.
    bool CommitHeader(int previousRating);
    // The group counts into the line's counters (the element stage is
    // validated).
    void CommitGroupCounts();

    // The length typed into the header: every character other than a digit
    // (for JBX also "," and ".") removed, the caret moved with the text;
    // for JBX the decimals code (1 and the one or two digits typed after
    // the separator, 0 without them) and the number of luminaires that fit
    // (2 per 1.53 m).
    struct LengthInput {
        std::wstring text;
        int caret = 0;
        int length = 0;
        int decimalsCode = 0;
        int number = 0;
    };
    static LengthInput FilterLength(const std::wstring& text, int caret, bool jbx);

    // The sum of the unit counts of the current line's slots.
    int SlotTotal() const;
    // The tap-off defaults of a kind (kind 9: the cable record).
    std::array<int, 5>& TapOffDefaults(int kind) { return m_nConnChoice[static_cast<std::size_t>(kind)]; }

    // --- results -------------------------------------------------------------------------
    // Mode 2, or mode 0 in the results view with [Ref] RefGrp set.
    bool IsCompiled(int mode) const;
    // The text of one cell of the current line's results table and its
    // result: -2 header, -3 no such row or column, -4 hidden column, -9 a
    // group header in another column, -10 - g the title of group g, -1 a
    // text cell; else the cell's number. Row 10000 gives the row count,
    // row -1 the line total, row -2 the node total.
    int GetItemText(int row, int column, std::wstring& text, int mode) const;
    // The compiled bill of the lines under the selected node into the
    // summary line; with Packaging on, quantities rounded to packing
    // quantities through the tables (which must be closed).
    void BuildTotalRow(CRefTables* tables);
    // The tree text of a node: the root, a family, or a kind's code.
    std::wstring NodeName(int node) const;
    // The group title of a line's item group.
    std::wstring GroupName(const CRefLine& line, int group) const;
    // The title of zone 0 to 5 of a line's schematic (the message number);
    // zone 6 is the frame under zone 3 of a JDP line whose variant is above
    // 1, 0 when the line has none.
    static unsigned ZoneTitle(const CRefLine& line, int zone);

    // --- price lists -------------------------------------------------------------------
    // The names of price lists 1 to 15 (name(n)); with takeCurrent the
    // current list becomes the one numbered [Database] CurrentCat.
    void LoadPriceLists(bool takeCurrent, const std::function<std::wstring(int)>& name,
                        const CSettingsAccess* settings);
    // The name of price list index (0 to 14); empty outside.
    std::wstring PriceListName(int index) const;

    // The texts by message number (the string table by default).
    std::function<std::wstring(unsigned)> m_text;

    // --- data -------------------------------------------------------------------------------
    int m_nCurLine = 0;
    CRefParams m_params;
    int m_nSpecialMode = 0;
    int m_nRefGrp = 0;
    bool m_bPackaging = false;
    wchar_t m_chDecimal = L'.';
    std::array<bool, kFamilies> m_bFamilyShown{false, false, true, true};
    std::array<std::array<bool, kRefKinds>, kFamilies> m_bKindShown{};
    // Records 0 to 8 per kind (entry 0 the connection choice), record 9 the
    // JBA cable choice.
    std::array<std::array<int, 5>, 10> m_nConnChoice{};
    CRefConfig m_config;
    // The split slot 96 of the lighting family is in use for the line.
    bool m_bSplitSlot96 = false;
    // The arrangement chosen in the header's list (-1: none).
    int m_nArrangementChoice = -1;
    // The automatic buttons of tap-off categories 1 and 2.
    bool m_bAutoButton1 = false;
    bool m_bAutoButton2 = false;
    int m_nFeedSel = -1;
    int m_nStraightSel = -1;
    int m_nFillerSel = -1;
    int m_nFixingSel = -1;
    int m_nLumFixSel = -1;

private:
    const CRefLine& ResultLine(int mode) const;
    int ItemRow(const CRefLine& line, int row, int column, std::wstring& text, int mode) const;
    int TotalRow(int row, int column, std::wstring& text, int mode) const;
    std::wstring Money(std::int64_t value, int mode) const;
    // The JDP counters 21 to 36 from the sections (or the number); true when
    // a counter had to be held to 9999.
    bool FillSectionCounters(const CRefConfig::OptionRow& available);

    std::array<CRefLine, kMaxLines + 1> m_lines;
    int m_nLineCount = 0;
    int m_nSelectedNode = kNodeNone;
    int m_nPanelState = kPanelNone;
    std::array<bool, 3> m_bTabEnabled{};
    int m_nGuideSetting = 1;
    int m_nCalcSetting = 1;
    std::map<int, int> m_groupCounts;
    std::array<std::wstring, kRefPriceLists> m_strPriceLists;
    std::array<int, CRefConfig::kOptions> m_paramBlock{};
};
