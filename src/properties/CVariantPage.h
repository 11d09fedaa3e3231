#pragma once
// The dimension variant page of a JHF feed unit: the variant (AA, AB, AC,
// AD, AK or AL, chosen from pictures; code bits 20 to 23) and its centre
// distance e, the variant's standard value or one typed within its range
// ("ENTRAX").

#include "app/COwnerListBox.h"
#include "properties/CElementPage.h"
#include "properties/CPagePictures.h"

class CVariantPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 191;
    static constexpr int kPictures = 1003;
    static constexpr int kName = 1326;
    static constexpr int kStandard = 1465;
    static constexpr int kStandardValue = 1463;
    static constexpr int kCustom = 1106;
    static constexpr int kCustomValue = 1254;
    static constexpr int kRange = 1464;
    // The picture names, ";"-separated.
    static constexpr UINT kPictureNames = 700;

    explicit CVariantPage(CRun* run);

    int m_nStdCentre = 0;
    int m_nMinCentre = 0;
    int m_nMaxCentre = 0;
    bool m_bReduced = false;
    int m_nPicture = -1;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSelChangePicture();
    void OnStandardCentre();
    void OnCustomCentre();
    // Shows the variant's standard value and range.
    void ShowVariant(int variant);
    // Applies e: false when a typed value is refused.
    bool SaveCentre();
    void ShowCentre();
    void CheckCentre(bool standard);

    COwnerListBox m_lbPictures;
    CPagePictures m_pictures;
};
