#pragma once
// The process-wide items of the tap-off units, kept together so that a test
// can put them back as at program start (Reset):
// - LastTapOffChoice: the tap-off choice made last (dialog, configurator, or
//   the template of a copied unit); new units are made from it.
// - LastTapOffJoint: the carrying joint found by the last placement, or the
//   unit that occupies the outlet a move asked for; null otherwise.
// - LastOutletSummary, LastOutletPoint: the outlet summary and the outlet
//   point (shift included) of the last placement.
// - MarkedTapOffRun: the one run whose units may carry selection marks.
// - TapOffShiftLimit: the last shift (mm) that passed the fit check.
// Callers read LastTapOffJoint and LastOutletPoint right after the
// placement call that set them. User-interface thread only.
//
// It also counts the existing units that edits remove because they no
// longer fit, so that the edit can end with one warning
// (CTapOffRemovalReport); nothing is counted while a quiet hold is open
// (a document being read or restored by an undo).

#include "document/C3DPoint.h"
#include "runs/CTapOffRow.h"

class CDev;
class CRun;

class CTapOffState {
public:
    static CTapOffState& Get();
    // Everything as at program start: an empty choice, no joint, no marked
    // run, zero points, shift limit and removal count.
    static void Reset();

    CTapOffRow LastTapOffChoice;
    CDev* LastTapOffJoint = nullptr;
    C3DPoint LastOutletSummary;
    C3DPoint LastOutletPoint;
    CRun* MarkedTapOffRun = nullptr;
    int TapOffShiftLimit = 0;

    // An existing unit was removed because it no longer fits.
    void CountRemovedUnit()
    {
        if (m_nQuietHolds == 0)
            ++m_nRemovedUnits;
    }
    // The units counted since the last call; the count starts again at 0.
    int TakeRemovedUnits();

private:
    friend class CTapOffRemovalReport;
    friend class CTapOffQuietRemovals;

    int m_nRemovedUnits = 0;
    int m_nQuietHolds = 0;
    int m_nReportDepth = 0;
};
