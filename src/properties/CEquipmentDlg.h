#pragma once
// The upstream equipment dialog: six whole-number dimensions, in dimension
// mode those of the feed element's equipment box (with presets from the
// housing table on a pack unit's switchboard), in cover mode those of the
// element's "CAP8". Values out of range are clamped; Cancel changes
// nothing.

#include "platform/framework/CDialog.h"
#include "properties/CEquipmentRules.h"

#include <array>
#include <string>

class CDev;
class CDimension;
class CEquipmentBox;

class CEquipmentDlg : public CDialog {
public:
    static constexpr UINT IDD = 30741;
    static constexpr int kModeDimensions = 0;
    static constexpr int kModeCover = 1;
    static constexpr int kPresets = 1679;
    static constexpr std::array<int, 6> kEdits{1490, 1492, 1494, 1496, 1376, 1499};

    explicit CEquipmentDlg(CWnd* parent = nullptr);

    // Set by the page before running the dialog.
    CDev* m_pElement = nullptr;
    int m_nMode = kModeDimensions;
    std::wstring m_strTitle;

    bool m_bPack = false;
    CEquipmentRules::Dims m_nDim{};
    CEquipmentBox* m_pBox = nullptr;
    std::array<CEquipmentRules::Dims, 3> m_presets{};
    std::array<bool, 3> m_hasPreset{};

    // The element's box in the document's list (the last one first).
    static CEquipmentBox* FindBox(const CDev& element);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillCover();
    void FillDimensions();
    void FillPresets();
    void OnSelChangePreset();
    bool SideOne() const;
    const CDimension* Units() const;
    std::wstring Format(int value) const;
    int Read(int id) const;

    std::wstring m_strCaption;
};
