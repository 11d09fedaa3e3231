#pragma once
// An element page whose own class is not built yet: a property page made
// from the page class's dialog that remembers the class it stands for and
// what the run made it with (the flag of a cover page). While its dialog is
// missing the window gives it a tab without a page.

#include "properties/CPropPage.h"

#include <string>
#include <string_view>

class CPlaceholderPage : public CPropPage {
public:
    CPlaceholderPage(std::wstring_view className, int dialogId, CRun* run)
        : CPropPage(static_cast<UINT>(dialogId), run), m_strClass(className)
    {
    }

    const std::wstring& ClassName() const { return m_strClass; }

    // Set by a run's page list for the property window; 0 when made.
    int m_nMark = 0;
    // The flag a cover page is made with (1 or 0).
    int m_nFlag = 0;

private:
    std::wstring m_strClass;
};
