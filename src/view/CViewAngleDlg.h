#pragma once
// The view angles (dialog 304): the list of the oblique and flat presets and
// the three scene angles, shown between -180 and 180 with the first one's
// sign inverted, so that a positive value looks down on the design. Apply
// and OK turn the scene to the typed angles (undo step "ZV") and fit the
// drawing; while the dialog is open the document's preset index is that of
// typed angles.

#include "platform/framework/CDialog.h"

#include <array>

class CPavinView;

class CViewAngleDlg : public CDialog {
public:
    static constexpr UINT IDD = 304;
    static constexpr int IDC_PRESETS = 1059;
    static constexpr int IDC_ANGLE1 = 1499;
    static constexpr int IDC_ANGLE2 = 1500;
    static constexpr int IDC_ANGLE3 = 1501;
    static constexpr int IDC_APPLY = 12321;

    explicit CViewAngleDlg(CPavinView* view, CWnd* parent = nullptr);

    // The presets of the list, by list entry.
    static int PresetOfEntry(int entry) { return entry <= 3 ? entry : entry + 4; }
    // The list entry of a preset; -1 for presets the list does not hold.
    static int EntryOfPreset(int preset);
    // The angles as shown: each in -180..180, the first inverted.
    static std::array<int, 3> Shown(const std::array<int, 3>& angles);

    std::array<int, 3> m_nAngle{};

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnSelectPreset();
    // Reads and checks the angles, then turns the scene; false when a value
    // was refused.
    bool Apply();
    void ShowMatchingEntry();

    CPavinView* m_pView;
};
