/*
 * Both classes work by their lifetime: constructors raise a depth in CTapOffState and destructors
 * lower it, and the report that brings its depth to 0 takes the count and shows the warning.
 */
#include "runs/CTapOffRemovalReport.h"

#include "services/CLanguageUi.h"
#include "document/CDesignApp.h"
#include "platform/core/FrameworkText.h"
#include "runs/CTapOffState.h"

CTapOffRemovalReport::CTapOffRemovalReport() { ++CTapOffState::Get().m_nReportDepth; }

CTapOffRemovalReport::~CTapOffRemovalReport()
{
    CTapOffState& state = CTapOffState::Get();
    if (--state.m_nReportDepth > 0)
        return;
    state.m_nReportDepth = 0;
    // Taking the count zeroes it even when no application can show the warning, so the next edit
    // starts afresh.
    const int removed = state.TakeRemovedUnits();
    if (removed <= 0)
        return;
    std::wstring text = AfxLoadString(kRemovedUnitsText);
    CLanguageUi::FormatMessageD(text, removed);
    if (CDesignApp* app = CDesignApp::Get())
        app->ShowWarning(text);
}

CTapOffQuietRemovals::CTapOffQuietRemovals() { ++CTapOffState::Get().m_nQuietHolds; }

CTapOffQuietRemovals::~CTapOffQuietRemovals()
{
    CTapOffState& state = CTapOffState::Get();
    if (state.m_nQuietHolds > 0)
        --state.m_nQuietHolds;
}
