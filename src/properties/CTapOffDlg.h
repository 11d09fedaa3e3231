#pragma once
// The tap-off selection (dialog 328): the units "REF_COFF.DBF" offers the
// range of the current run, narrowed in four steps: a kind (up to eight
// buttons), a variant, an IP and poles combination, then one unit (up to
// ten buttons). OK copies the unit into the last tap-off choice with its
// kind mask and ends with OK, or with 6 when the run's units are to be
// re-spaced first (check box 1677). A current reference names the selected
// unit: the dialog then opens on its choice and can only be closed; a
// leading "?" asks for an immediate OK instead. The configurator button
// (1712) is offered on JSA and JSC runs, whose frames it composes.

#include "platform/framework/CDialog.h"
#include "runs/CTapOffRow.h"
#include "properties/TapOffDlgRules.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CRun;

class CTapOffDlg : public CDialog {
public:
    static constexpr UINT IDD = 328;
    static constexpr UINT kCaption = 31008;
    // Results besides OK and Cancel.
    static constexpr int kResultRespace = 6;
    static constexpr int kResultUnitEdited = 4;

    static constexpr int IDC_CONFIGURATOR = 1712;
    static constexpr int IDC_VARIANTS = 1630;
    static constexpr int IDC_IP_GROUP = 1159;
    static constexpr int IDC_IP_POLES = 1500;
    static constexpr int IDC_EDIT_CLOSE = 1644;
    static constexpr int IDC_EDIT_CAPTION = 1645;
    static constexpr int IDC_RESPACE_NOTE = 1646;
    static constexpr int IDC_RESPACE = 1677;
    // Kind buttons of kinds 1 to 8, in resource order.
    static constexpr std::array<int, 8> kKindButtons = {1628, 1629, 1107, 1108, 1109, 1631, 1632, 1633};
    // Unit buttons t1 to t10.
    static constexpr std::array<int, tapoff::kUnitButtons> kUnitButtons = {1110, 1113, 1115, 1117, 1119,
                                                                          1112, 1114, 1116, 1118, 1120};

    explicit CTapOffDlg(CWnd* parent = nullptr);

    // Reads the rows of the catalogue code's range; false when the table
    // cannot be opened (the engine has said why) or lacks a field.
    bool LoadRows(const std::wstring& catalog);
    void FillVariants();
    void FillIpPoles();
    void FillButtons();
    // The tip of a unit button; empty for none.
    std::wstring OnToolTipText(int buttonId) const;

    const std::vector<CTapOffRow>& Rows() const { return m_rows; }
    int RangeKind() const { return m_nRangeKind; }
    int SelectedKind() const { return m_nSelectedKind; }
    // The row unit button t1 .. t10 (0 .. 9) shows; -1 for none.
    int ButtonRow(int button) const { return m_buttonRows[static_cast<std::size_t>(button)]; }

    // Set by the caller.
    std::wstring m_strCatalog;
    std::wstring m_strCurrentRef; // after OK: the chosen reference
    CRun* m_pRun = nullptr;
    // The result: the kind mask of the choice.
    int m_nKindMask = 0;
    // What the configurator button does while a selected unit is edited:
    // true when the unit took the new frame and the dialog ends with
    // kResultUnitEdited. Without it the new frame becomes the choice.
    std::function<bool()> m_applyFrameToUnit;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring Text(int id);
    void SetKindTexts();
    void PlaceKindButtons();
    void OnKindClicked(int kind);
    void OnUnitClicked(int button);
    void OnMtpfConfig();
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    bool KindOffered(int kind) const;
    void CheckOnly(const int* ids, std::size_t count, int checked);

    std::wstring m_strCaption;
    std::wstring m_strGroupText;
    int m_nRangeKind = 0;
    int m_nPreselected = -1;
    bool m_bEditing = false;
    std::vector<CTapOffRow> m_rows;
    std::array<int, tapoff::kUnitButtons> m_buttonRows;
    int m_nSelectedKind = 0;
    int m_nSelectedVariant = 0;
    std::array<CRect, 8> m_kindPlaces{};
    std::array<CRect, tapoff::kUnitButtons> m_unitPlaces{};
    std::map<int, std::wstring> m_texts;
};
