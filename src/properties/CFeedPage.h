#pragma once
// The feed element page: the equipment upstream of a feed (a transformer or
// a switchboard, chosen from two pictures), its arrangement, rotation and
// protection (the top byte of the element code), and on a JT pack unit the
// transformer power ("KVA"), the switchboard's breaker ("DISJ") and the pack
// option ("JTBPACK"). The equipment's box is edited in CEquipmentDlg.

#include "app/COwnerListBox.h"
#include "properties/CElementPage.h"
#include "properties/CPagePictures.h"

class CFeedPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30737;
    static constexpr int kPictures = 1003;
    static constexpr int kKindLabel = 1326;
    static constexpr int kKind = 1017;
    static constexpr int kArrangementLabel = 1468;
    static constexpr int kArrangement = 1466;
    static constexpr int kProtectionLabel = 1469;
    static constexpr int kProtection = 1467;
    static constexpr int kPower = 1473;
    static constexpr int kBreaker = 1675;
    static constexpr int kPack = 1603;
    static constexpr int kRotate = 1470;
    static constexpr int kDimensions = 1472;
    static constexpr int kCover = 1474;
    static constexpr int kCoverLabel = 1471;
    static constexpr UINT kRotateBitmap = 31030;
    static constexpr UINT kDimensionsBitmap = 31041;

    explicit CFeedPage(CRun* run);

    int m_nEquipment = -1;
    int m_nKinds = 0;
    int m_nSides = 0;
    int m_nPackMode = 0;
    int m_nPending = 0;
    int m_bSideLimited = 0;

    // The cover mode of the equipment dialog (its button is never shown).
    void OnCoverDims();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSelChangeEquipment();
    void OnSelChangeArrangement();
    void OnRotate();
    void OnSelChangeProtection();
    void OnEquipmentDims();
    void OnSelChangeKind();
    void OnSelChangePower();
    void OnSelChangeBreaker();

    void FillControls();
    void Apply();
    // The kind of the chosen picture: 2 transformer, 1 switchboard, 0 none.
    int ChosenKind() const;
    bool SecondKindChosen() const;
    int ListData(int id) const;
    void ResetEquipment(bool fourth);
    void BuildBreakerList();
    void RefreshNeighbourPages(int flags);
    void RunEquipmentDialog(int mode, const std::wstring& title);
    int EntryPort() const;

    COwnerListBox m_lbEquipment;
    CPagePictures m_pictures;
};
