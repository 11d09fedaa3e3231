#pragma once
// The calculation of a run as one pipeline: the reset to the drawing, the
// engine's passes (chains, cuts, joint marks, supports, bill), the scene's
// rebuild with the realign and painting of the run, the weight and the
// totals, in that order. At its start it decides which later step does the
// work an earlier one would otherwise do twice, and tells the steps.

class CPavinDoc;
class CRun;
class CSplitEngine;

// Which step of a calculation does which work, decided once at its start.
struct CCalculationPlan {
    // The calculation rebuilds the scene from the runs at its end: until
    // then the scene stays empty, so the reset leaves it empty and sorts
    // nothing into it.
    bool sceneRebuiltAtEnd = false;
    // The rebuild (the reset's own, and the calculation's at the end) lays
    // this run out again from its start element, connecting each element
    // to its parent from the final bodies and painting the run as it goes:
    // the reset leaves the connections of the parents it reaches to it, the
    // cuts leave the joints' link boxes to it, and the painting after the
    // passes happens during it. False without a document, and for a run
    // the single-run display hides.
    bool rebuildLaysOutRun = false;

    // The plan of a calculation of `run`.
    static CCalculationPlan ForCalculation(const CRun& run);
    // The plan of a reset alone (after an edit), which sorts the scene
    // itself; its rebuild still lays the run out again.
    static CCalculationPlan ForReset(const CRun& run);
};

class CRunCalculation {
public:
    explicit CRunCalculation(CRun& run);
    CRunCalculation(const CRunCalculation&) = delete;
    CRunCalculation& operator=(const CRunCalculation&) = delete;

    const CCalculationPlan& Plan() const { return m_plan; }

    // What CRun::Compute(mode) does: a mode below 0 only resets the run
    // for the calculation that follows (0); otherwise the passes with the
    // engine the range handed over (1; 0 without one).
    int Run(int mode);

private:
    int Reset();
    int Calculate(int mode);
    void Pass(CSplitEngine& engine, int mode);

    CRun& m_run;
    CPavinDoc* const m_pDoc;
    CCalculationPlan m_plan;
};
