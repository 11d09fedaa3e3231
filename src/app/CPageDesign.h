#pragma once
// The drawing page of the options sheet: the overhang of boxes and joints
// (0 to 500) and the drawing and printing options.

#include "app/CTranslatedPage.h"

class CPageDesign : public CTranslatedPage {
public:
    static constexpr UINT IDD = 167;
    static constexpr int IDC_DEFAULT = 1023;
    static constexpr int IDC_BOX_DEBORD = 1029;
    static constexpr int IDC_JOINT_DEBORD = 1028;
    static constexpr int IDC_REAL_JOINT = 155;
    static constexpr int IDC_IMP_BW = 1475;
    static constexpr int IDC_AFF_BW = 1476;
    static constexpr int IDC_IMP_FRM = 1477;
    static constexpr int IDC_BACK_BUFFER = 1478;

    CPageDesign();

    int m_nBoxDebord = 0;
    int m_nJointDebord = 0;
    int m_bRealJoint = 1;
    int m_bImpBW = 0;
    int m_bAffBW = 0;
    int m_bImpFrm = 1;
    int m_bBackBuffer = 0;

    void OnReset() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override { return TranslatedOnInitDialog(); }
};
