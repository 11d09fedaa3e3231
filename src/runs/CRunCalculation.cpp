// The calculation of a run: the range hands over its split engine after the
// reset, the engine cuts the path into parts, and the run adds its joint
// marks, supports and special parts, orders its bill of materials and weighs
// itself. With the dialog the user may fix a length and calculate again.

#include "runs/CRunCalculation.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/CSceneHold.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "runs/CSplitEngine.h"

#include <cstdint>

namespace {

// Status-bar texts of the calculation.
constexpr unsigned kStatusCalculating = 31503;
constexpr unsigned kStatusCalculated = 31505;
constexpr unsigned kStatusCalculatedWithRemarks = 31506;

// What the dialog answers when the user fixed a length.
constexpr int kRerun = 2;

// Whether the document's rebuild lays `run` out again: only a run of the
// document that the rebuild shows.
bool LaidOutOnRebuild(const CRun& run)
{
    const CPavinDoc* doc = run.GetDocument();
    return doc && doc->RebuildLaysOut(&run);
}

} // namespace

CCalculationPlan CCalculationPlan::ForCalculation(const CRun& run)
{
    CCalculationPlan plan;
    plan.sceneRebuiltAtEnd = true;
    plan.rebuildLaysOutRun = LaidOutOnRebuild(run);
    return plan;
}

CCalculationPlan CCalculationPlan::ForReset(const CRun& run)
{
    CCalculationPlan plan;
    plan.sceneRebuiltAtEnd = false;
    plan.rebuildLaysOutRun = LaidOutOnRebuild(run);
    return plan;
}

CRunCalculation::CRunCalculation(CRun& run)
    : m_run(run), m_pDoc(run.GetDocument()), m_plan(CCalculationPlan::ForCalculation(run))
{
}

int CRunCalculation::Run(int mode)
{
    if (mode < 0 && !m_run.GetCatalog().empty())
        return Reset();
    // Whatever happens below, the engine lives no longer than this call and
    // the wait cursor of the reset before it ends; a scene the reset left
    // empty is rebuilt.
    struct EndOfCalculation {
        CRun& run;
        ~EndOfCalculation()
        {
            run.m_pEngine.reset();
            while (run.m_nWaits > 0)
                run.EndWait();
            if (run.m_bSceneAside && run.m_pDoc)
                run.m_pDoc->RebuildRuns();
            run.m_bSceneAside = false;
        }
    } end{m_run};
    if (m_run.GetCatalog().empty())
        return 0;
    return Calculate(mode);
}

int CRunCalculation::Reset()
{
    // The scene stays empty until the calculation's rebuild at its end.
    m_run.ResetToDrawing(0, m_plan);
    m_run.NotifyPropWindow(CPropWindowLink::msgGone);
    CDevSelection::Clear();
    m_run.BeginWait();
    CRun::ShowStatus(kStatusCalculating);
    return 0;
}

int CRunCalculation::Calculate(int mode)
{
    if (!m_run.m_pEngine)
        return 0;
    CSplitEngine& engine = *m_run.m_pEngine;
    int answer = 0;
    do {
        Pass(engine, mode);
        answer = mode > 0 ? engine.ShowErrors() : 0;
        // The errors dialog may change the document before the next pass
        // (it can reset the run): that pass plans again.
        if (answer == kRerun)
            m_plan = CCalculationPlan::ForCalculation(m_run);
    } while (answer == kRerun);
    m_run.MarkDocumentModified();
    return 1;
}

void CRunCalculation::Pass(CSplitEngine& engine, int mode)
{
    // The scene is rebuilt from the runs at the end of the pass: until then
    // it stays empty.
    CSceneHold hold(m_pDoc);
    engine.FollowPlan(m_plan);

    CBillOfMaterials::SwitchItemNumbering();
    engine.BuildChains();
    engine.Compute(mode);
    m_run.TrackJointMarks(1);
    m_run.ComputeSupports();
    CBillOfMaterials::SwitchItemNumbering();
    m_run.PostProcessBom();
    m_run.m_nState = engine.HasRemarks() ? 1 : 2;
    CRun::ShowStatus(m_run.m_nState == 1 ? kStatusCalculatedWithRemarks : kStatusCalculated);

    // The rebuild paints the run's elements as it lays them out again: one
    // walk over their boxes instead of two. A run it passes by is painted
    // after it (so is one it should have reached but left unpainted).
    hold.Release();
    if (m_pDoc) {
        m_run.PaintOnRebuild(m_plan.rebuildLaysOutRun);
        m_pDoc->RebuildRuns();
        if (!m_plan.rebuildLaysOutRun || m_run.PaintsOnRebuild()) {
            m_run.PaintOnRebuild(false);
            m_run.UpdateAll(0);
        }
    }
    m_run.m_bSceneAside = false;
    m_run.ComputeWeight();
    if (!m_pDoc)
        return;
    if (CBomViewLink* bom = m_pDoc->GetBomView())
        bom->UpdateTotals(false, false);
    if (CDev* start = m_run.GetOrigin())
        m_pDoc->SetAllowedDirections(static_cast<std::uint32_t>(start->GetPortMask()));
    m_pDoc->UpdateAllViews(nullptr);
}
