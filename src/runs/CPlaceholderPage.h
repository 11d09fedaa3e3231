#pragma once
// A property page of a run that stands in for the page class it names until
// the property window's pages exist: it remembers the page class, its dialog
// and the run that owns it, and what the run made it with (the flag of a
// cover page, the preferred lengths of a lengths page). The run owns its
// pages and deletes them with itself.

#include <array>
#include <string>
#include <string_view>

class CRun;

class CPlaceholderPage {
public:
    CPlaceholderPage(std::wstring_view className, int dialogId, CRun* run)
        : m_strClass(className), m_nDialogId(dialogId), m_pRun(run)
    {
    }

    const std::wstring& ClassName() const { return m_strClass; }
    int DialogId() const { return m_nDialogId; }
    CRun* Run() const { return m_pRun; }

    // What the page adapts itself to, set by a page list (0 normally).
    int m_nMode = 0;
    // Set by a run's page list for the property window; 0 when made.
    int m_nMark = 0;
    // The flag a cover page is made with (1 or 0).
    int m_nFlag = 0;
    // The four preferred lengths of a lengths page, in millimetres.
    std::array<int, 4> m_nLengths{};

private:
    std::wstring m_strClass;
    int m_nDialogId;
    CRun* m_pRun;
};
