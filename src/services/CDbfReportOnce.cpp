/*
 * Filters repeated engine reports through a set of code and detail pairs that is emptied between
 * actions.
 */
#include "services/CDbfReportOnce.h"

void CDbfReportOnce::Report(const qlm::CDbfErrorReport& report)
{
    if (!m_shown.emplace(report.code, report.detail).second)
        return;
    // A report raised from inside m_show must leave the flag to the outermost call.
    const bool outer = !m_bShowing;
    m_bShowing = true;
    m_show(report);
    if (outer)
        m_bShowing = false;
}

void CDbfReportOnce::ActionEnded()
{
    if (!m_bShowing)
        m_shown.clear();
}
