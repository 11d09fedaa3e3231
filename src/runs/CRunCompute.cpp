// What a run's calculation asks of the run: its engine, its status texts
// and its wait cursor. The calculation itself is CRunCalculation's.

#include "runs/CRun.h"

#include "document/CDesignApp.h"
#include "runs/CRunCalculation.h"
#include "runs/CSplitEngine.h"

void CRun::SetEngine(std::unique_ptr<CSplitEngine> engine) { m_pEngine = std::move(engine); }

void CRun::ShowStatus(unsigned id)
{
    if (CDesignApp* app = CDesignApp::Get())
        app->ShowStatusString(id);
}

void CRun::BeginWait()
{
    ++m_nWaits;
    if (CDesignApp* app = CDesignApp::Get())
        app->SetWaitCursor(true);
}

void CRun::EndWait()
{
    if (m_nWaits <= 0)
        return;
    --m_nWaits;
    if (CDesignApp* app = CDesignApp::Get())
        app->SetWaitCursor(false);
}

int CRun::Compute(int mode) { return CRunCalculation(*this).Run(mode); }
