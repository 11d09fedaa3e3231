/*
 * Passes a run's Name and Comment through member strings: they are filled from the run before the
 * edits are shown, and written back after the edits are read.
 */
#include "properties/CRunNamePage.h"

#include "platform/framework/DataExchange.h"
#include "runs/CRun.h"

CRunNamePage::CRunNamePage(CRun* run) : CPropPage(kTemplate, run) {}

void CRunNamePage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    if (!pDX->m_bSaveAndValidate) {
        m_strName = RunProp(L"Name");
        m_strComment = RunProp(L"Comment");
    }
    DDX_Text(pDX, kName, m_strName);
    DDX_Text(pDX, kComment, m_strComment);
    if (pDX->m_bSaveAndValidate) {
        WriteRunProp(L"Name", m_strName);
        WriteRunProp(L"Comment", m_strComment);
    }
    m_bReady = 1;
}
