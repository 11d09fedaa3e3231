#pragma once
// The choice dialog of the reference line page's element groups (dialog
// 30734), run modally by the form with a mode: 0 to 9 choose one option of
// a group or a value of the line (RefGroupChoices), 20 to 26 list the
// tap-off units of category 1 to 7 from REF_COFF with a quantity each, by
// unit kind and poles, each with its two protection variants. It writes
// into the form's model and ends with OK only when something changed
// (always OK for a tap-off category).

#include "platform/framework/CDialog.h"
#include "pricing/reference/RefGroupChoices.h"
#include "pricing/reference/RefTapOffGroups.h"
#include "pricing/reference/RefTapOffRules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CRefFormModel;

class CRefTapOffGroupsDlg : public CDialog {
public:
    static constexpr UINT IDD = 30734;
    static constexpr int kRows = 10;
    static constexpr int IDC_KIND = 1059;
    static constexpr int IDC_POLES = 1166;
    static constexpr int IDC_COUNT_LIST = 1167;
    static constexpr int IDC_SPACING = 1253;
    static constexpr int IDC_SPACING_SPIN = 1254;
    static constexpr int IDC_SPACING_TEXT = 1250;
    static constexpr int IDC_HINT = 1151;
    // Per row: rating text, IP54 text, variant check, type text, quantity, spin.
    struct RowIds {
        int rating, ip54, variant, type, quantity, spin;
    };
    static const std::array<RowIds, kRows>& Rows();
    static constexpr std::array<int, 6> kRadios = {1332, 1333, 1334, 1336, 1337, 1338};

    CRefTapOffGroupsDlg(CRefFormModel& model, int mode, CWnd* parent = nullptr);

    // The REF_COFF rules (nothing: the table could not be opened, and a
    // category ends with Cancel).
    std::optional<std::vector<CRefTapOffRow>> m_rules;
    // The caption of an element option (group, option, flags).
    std::function<std::wstring(int, int, int)> m_optionText;
    wchar_t m_chDecimal = L'.';

    // The unit rows of a category mode (after the dialog ran: as written).
    const std::vector<CRefUnitRow>& UnitRows() const { return m_units; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool InitChoices();
    bool InitCategory();
    void ShowKind(int kind);
    void ShowRows();
    bool TakeRows();
    void OnRadio(int id);
    void OnVariant(int row);
    void OnKindChange();
    void OnPolesChange();
    int Place(int id, int top, bool show = true);
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);

    CRefFormModel& m_model;
    int m_nMode;
    CRefGroupChoice m_choice;
    std::vector<CRefUnitRow> m_units;
    std::array<int, kRows> m_shown{}; // the unit row in each control row (-1 none)
    int m_nSubList = 0;
    int m_nKindShown = -1;
    int m_nKindIndex = 0;
    int m_nUnitKind = 0; // the line's kind, 9 for variant 3
    bool m_bIP54 = false;
};
