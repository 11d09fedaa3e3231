#pragma once
// The option dialog of the linear line page (dialog 256), run modally by the
// form with a mode that says what to edit in the working line: 0 and 1 the
// upstream connection options, 2 the downstream ones, 3 a count (slot 13),
// 4 to 6 a mounting height (low byte of slot 24), 7 the transformer kind
// (slot 4), and 20 to 24 tap-off group 1 to 5: the units REF_COFF offers
// the line's range, by unit kind, each with a quantity and, where a unit
// has two, a choice of its two protection variants. Nothing of the line
// changes until OK; OK writes the shown options or every unit of the group
// (of every kind) into slots 30 to 129 and ends with IDOK.

#include "platform/framework/CDialog.h"
#include "pricing/linear/CLinearTapOffUnits.h"
#include "pricing/linear/LinearTableRecords.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class CLinearFormModel;
class CLinearLine;

class CTapOffGroupsDlg : public CDialog {
public:
    static constexpr UINT IDD = 256;
    static constexpr int kRows = 10;
    static constexpr int IDC_KIND = 1059;
    static constexpr int IDC_HEAD_RATING = 1150;
    static constexpr int IDC_HEAD_IP = 1152;
    static constexpr int IDC_HEAD_TYPE = 1276;
    static constexpr int IDC_SEPARATOR = 1324;
    static constexpr int IDC_COUNT = 1279;
    static constexpr int IDC_COUNT_SPIN = 1280;
    static constexpr int IDC_COUNT_TEXT = 1296;
    static constexpr int IDC_WIDE_TEXT = 1335;
    static constexpr int IDC_NOTE = 1646;
    static constexpr int IDC_TEXT1 = 1290;
    // Per row: rating text, IP54 text, variant check, type text, quantity, spin.
    struct RowIds {
        int rating, ip54, variant, type, quantity, spin;
    };
    static const std::array<RowIds, kRows>& Rows();
    static constexpr std::array<int, 4> kChecks = {1291, 1292, 1294, 1297};
    static constexpr std::array<int, 6> kRadios = {1332, 1333, 1334, 1336, 1337, 1338};

    CTapOffGroupsDlg(CLinearFormModel& model, int mode, CWnd* parent = nullptr);

    // The REF_COFF rules for the group modes; nothing when the table could
    // not be opened (a group mode then ends with Cancel).
    std::optional<std::vector<CLinearTapOffRule>> m_rules;
    wchar_t m_chDecimal = L'.';

    // The range kind of a line: its range, or 12 for the lighting units of
    // the product "JBL" (family 3 with slot 125 above 0).
    static int RangeKindOf(const CLinearLine& line);
    // The unit rows of a group mode (after OK: as written).
    const std::vector<CLinearTapOffUnit>& UnitRows() const { return m_units; }
    int SubList() const { return m_nSubList; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CLinearLine& Line();
    // Modes 0 to 7.
    bool InitOptions();
    void PlaceCheck(int id, UINT text, int slot, int& top);
    void PlaceRadio(int id, const std::wstring& text, bool on, int& top);
    void OnCheck(int id);
    void OnRadio(int id);
    bool ApplyOptions();
    // Modes 20 to 24.
    bool InitGroup();
    void ShowKind(int kind);
    // Shows a unit in a control row placed at top; the row's height.
    int ShowRow(int row, CLinearTapOffUnit& unit, int top);
    void ShowWideType(const CLinearTapOffUnit& unit, int& top);
    void ShowSubList10Row(int row, const CLinearTapOffUnit& unit, int top);
    bool TakeRows();
    void OnVariant(int row);
    void OnKindChange();
    // Layout: moves a control to a height and shows it; the next height.
    int Place(int id, int top, bool show = true);
    int PlaceAt(int id, int left, int top, int width);
    void ShowItem(int id, bool show);
    void HideAll();
    void FinishLayout(int top);

    CLinearFormModel& m_model;
    int m_nMode;
    std::vector<CLinearTapOffUnit> m_units;
    std::array<int, kRows> m_shown{}; // the unit row in each control row (-1 none)
    int m_nGroup = 0;
    int m_nSubList = 0;
    int m_nRangeKind = 0;
    bool m_bIP54 = false;
    int m_nKindShown = -1;
    int m_nKindIndex = 0;
    int m_nRowsTop = 0;
    int m_nMaxHeight = 0;
    std::array<int, 35> m_offered{};
    std::wstring m_strNoType;
};
