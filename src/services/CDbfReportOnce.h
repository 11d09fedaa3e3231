#pragma once
// The engine's reports as the user sees them: one message per table and
// problem in one action. A report equal to one already shown (the same
// code and the same file and problem) is not shown again until the action
// ends, that is until the program waits for the user again; a missing
// index thus gives one message, not one per look-up.

#include "platform/dbf/CDbfContext.h"

#include <functional>
#include <set>
#include <string>
#include <utility>

class CDbfReportOnce {
public:
    explicit CDbfReportOnce(std::function<void(const qlm::CDbfErrorReport&)> show) : m_show(std::move(show)) {}

    // Shows the report unless it was shown in this action.
    void Report(const qlm::CDbfErrorReport& report);
    // The action ended (the program is idle): reports are shown again. Not
    // while a report is shown: its message box waits for the user inside
    // the action.
    void ActionEnded();

private:
    std::function<void(const qlm::CDbfErrorReport&)> m_show;
    std::set<std::pair<int, std::string>> m_shown;
    bool m_bShowing = false;
};
