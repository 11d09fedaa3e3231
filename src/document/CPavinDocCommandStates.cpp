// What the design document's commands may do now: the plain questions the
// window side turns into the states of menu items and tool-bar buttons.

#include "document/CPavinDoc.h"

#include "document/CDesignApp.h"
#include "platform/base/NumberText.h"
#include "ranges/CRangeModelTraits.h"
#include "runs/CRun.h"

// Answers yes-or-no questions from the current run's flags, state, properties and catalogue
// status, working them out anew on each call. Without a current run the answer is false.
bool CPavinDoc::IsCurrentRunStarted() const { return m_pCurrentRun && m_pCurrentRun->m_nFlags != 0; }

bool CPavinDoc::IsCurrentRunStartedAndKnown() const
{
    return IsCurrentRunStarted() && m_pCurrentRun->m_nCatalogStatus != 0;
}

bool CPavinDoc::IsCurrentRunCalculatedAndKnown() const
{
    return m_pCurrentRun && m_pCurrentRun->m_nState != 0 && m_pCurrentRun->m_nCatalogStatus != 0;
}

bool CPavinDoc::CanCalculate() const
{
    const CRun* run = m_pCurrentRun;
    // GetProp may give null, so the pointer is tested before its text is parsed; the number at the
    // start of Calibre has to be above zero.
    const std::wstring* calibre = run ? run->GetProp(L"Calibre") : nullptr;
    return m_bCalcSetting && run && run->m_nCatalogStatus != 0 && run->m_bCalcAllowed != 0 && calibre &&
           qlm::ParseLongPrefix(*calibre) > 0;
}

bool CPavinDoc::CanShowSupports() const
{
    const CRun* run = m_pCurrentRun;
    return run && ModelTraitsOf(run->GetCatalog()).hasSupports;
}

bool CPavinDoc::CanRefreshArticles() const
{
    // With no application object the helper counts as not running, and the current run alone
    // decides.
    const CDesignApp* app = CDesignApp::Get();
    const bool helperRuns = app && app->IsHelperRunning();
    return !helperRuns && m_pCurrentRun && m_pCurrentRun->m_nCatalogStatus != 0;
}
