/*
 * Exchanges the drawing options between members and controls, while a reset sets the members first
 * and then refreshes the controls if the page has a window.
 */
#include "app/CPageDesign.h"

#include "platform/framework/DataExchange.h"

CPageDesign::CPageDesign() : CTranslatedPage(IDD)
{
    MapCommand(IDC_DEFAULT, [this] { OnReset(); });
}

void CPageDesign::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_BOX_DEBORD, m_nBoxDebord);
    // Each range check follows its own field's exchange, because it reports on the control
    // exchanged last.
    DDV_MinMaxInt(pDX, m_nBoxDebord, 0, 500);
    DDX_Text(pDX, IDC_JOINT_DEBORD, m_nJointDebord);
    DDV_MinMaxInt(pDX, m_nJointDebord, 0, 500);
    DDX_Check(pDX, IDC_REAL_JOINT, m_bRealJoint);
    DDX_Check(pDX, IDC_IMP_BW, m_bImpBW);
    DDX_Check(pDX, IDC_AFF_BW, m_bAffBW);
    DDX_Check(pDX, IDC_IMP_FRM, m_bImpFrm);
    DDX_Check(pDX, IDC_BACK_BUFFER, m_bBackBuffer);
}

void CPageDesign::OnReset()
{
    m_nBoxDebord = 50;
    m_nJointDebord = 10;
    m_bRealJoint = 1;
    m_bImpBW = 0;
    m_bAffBW = 0;
    m_bImpFrm = 1;
    m_bBackBuffer = 1;
    if (HasWindow())
        UpdateData(false);
}
