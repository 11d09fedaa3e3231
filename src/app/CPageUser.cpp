/*
 * Exchanges the five user texts with their edit boxes without checking length or content.
 */
#include "app/CPageUser.h"

#include "platform/framework/DataExchange.h"

void CPageUser::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_PHONE, m_strPhone);
    DDX_Text(pDX, IDC_DEPT, m_strDept);
    DDX_Text(pDX, IDC_FAX, m_strFax);
    DDX_Text(pDX, IDC_EMAIL, m_strEmail);
}
