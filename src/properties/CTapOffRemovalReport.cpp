/*
 * Counts nested reports in the shared CTapOffState, so that just the outermost one, when
 * destroyed, shows a single warning with the number of removed units. The second guard raises a
 * count of quiet holds in the same state for as long as it lives.
 */
#include "properties/CTapOffRemovalReport.h"

#include "app/CLanguageUi.h"
#include "platform/framework/MessageBoxFlags.h"
#include "properties/CTapOffState.h"
#include "properties/PageTexts.h"

CTapOffRemovalReport::CTapOffRemovalReport() { ++CTapOffState::Get().m_nReportDepth; }

CTapOffRemovalReport::~CTapOffRemovalReport()
{
    CTapOffState& state = CTapOffState::Get();
    if (--state.m_nReportDepth > 0)
        return;
    // Lifts a negative depth to zero, so the next report counts from one.
    state.m_nReportDepth = 0;
    const int removed = state.TakeRemovedUnits();
    if (removed <= 0)
        return;
    std::wstring text = qlm::props::PageText(kRemovedUnitsText);
    CLanguageUi::FormatMessageD(text, removed);
    theLanguageUi.MessageBox(text, MB_OK | MB_ICONWARNING);
}

CTapOffQuietRemovals::CTapOffQuietRemovals() { ++CTapOffState::Get().m_nQuietHolds; }

CTapOffQuietRemovals::~CTapOffQuietRemovals()
{
    CTapOffState& state = CTapOffState::Get();
    if (state.m_nQuietHolds > 0)
        --state.m_nQuietHolds;
}
