// The calculation of a run: the range hands over its split engine after the
// reset, the engine cuts the path into parts, and the run adds its joint
// marks, supports and special parts, orders its bill of materials and weighs
// itself. With the dialog the user may fix a length and calculate again.

#include "runs/CRun.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/CSceneHold.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CSplitEngine.h"

namespace {

// Status-bar texts of the calculation.
constexpr unsigned kStatusCalculating = 31503;
constexpr unsigned kStatusCalculated = 31505;
constexpr unsigned kStatusCalculatedWithRemarks = 31506;

// What the dialog answers when the user fixed a length.
constexpr int kRerun = 2;

} // namespace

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

int CRun::Compute(int mode)
{
    // Whatever happens below, the engine lives no longer than this call and
    // the wait cursor of the reset before it ends.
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
    };

    if (m_strCatalog.empty()) {
        EndOfCalculation end{*this};
        return 0;
    }
    if (mode < 0) {
        // The calculation that follows rebuilds the scene: the reset leaves
        // it empty.
        ResetToDrawing(0, false);
        NotifyPropWindow(CPropWindowLink::msgGone);
        CDevSelection::Clear();
        BeginWait();
        ShowStatus(kStatusCalculating);
        return 0;
    }
    EndOfCalculation end{*this};
    if (!m_pEngine)
        return 0;
    CSplitEngine& engine = *m_pEngine;
    int answer = 0;
    do {
        CalculatePass(engine, mode);
        answer = mode > 0 ? engine.ShowErrors() : 0;
    } while (answer == kRerun);
    MarkDocumentModified();
    return 1;
}

void CRun::CalculatePass(CSplitEngine& engine, int mode)
{
    // The scene is rebuilt from the runs at the end of the pass: until then
    // it stays empty.
    CSceneHold hold(m_pDoc);

    CBillOfMaterials::SwitchItemNumbering();
    engine.BuildChains();
    engine.Compute(mode);
    TrackJointMarks(1);
    ComputeSupports();
    CBillOfMaterials::SwitchItemNumbering();
    PostProcessBom();
    m_nState = engine.HasRemarks() ? 1 : 2;
    ShowStatus(m_nState == 1 ? kStatusCalculatedWithRemarks : kStatusCalculated);

    // The rebuild paints the run's elements as it lays them out again: one
    // walk over their boxes instead of two.
    hold.Release();
    if (m_pDoc) {
        PaintOnRebuild(true);
        m_pDoc->RebuildRuns();
    }
    if (PaintsOnRebuild()) {
        PaintOnRebuild(false);
        UpdateAll(0);
    }
    m_bSceneAside = false;
    ComputeWeight();
    if (!m_pDoc)
        return;
    if (CBomViewLink* bom = m_pDoc->GetBomView())
        bom->UpdateTotals(false, false);
    if (CDev* start = GetOrigin())
        m_pDoc->m_nAllowedDirs = static_cast<std::uint32_t>(start->GetPortMask());
    m_pDoc->UpdateAllViews(nullptr);
}
