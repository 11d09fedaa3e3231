#pragma once
// One print job or print preview of a view: the page range, the page being
// printed, the area to draw in, and the settings of the printer chosen for
// it. The view fills the page range in OnPreparePrinting; the framework then
// prints page after page (OnPrepareDC, OnPrint) while m_bContinuePrinting
// holds.

#include "platform/framework/CPrintSettings.h"
#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>

class CPrintInfo {
public:
    CPrintInfo() = default;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    // 0xFFFF when the view did not say (it prints until it stops itself).
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages the user chose (the whole range unless a range was chosen).
    UINT GetFromPage() const;
    UINT GetToPage() const;

    bool m_bPreview = false;         // a preview rather than a print
    bool m_bDirect = false;          // printed without the print dialog
    bool m_bContinuePrinting = true; // a view clears it to stop after a page
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    std::wstring m_strPageDesc;      // the preview's page text ("Page %u")
    CRect m_rectDraw;                // the page's printable area, in device units

    // The printer and what the user chose for this job.
    CPrintSettings m_settings;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
