#pragma once
// What a host prints or previews: pages that a source draws on demand, each
// on a drawing context of the printer (or of the preview) in device units.

#include "platform/core/WinTypes.h"

#include <string>

class CDC;

class CPageSource {
public:
    virtual ~CPageSource() = default;

    // The document's name in the printer queue and the preview's caption.
    virtual std::wstring GetTitle() const = 0;
    // The pages the source has (max 0xFFFF: it does not know; it stops
    // itself).
    virtual void GetPageRange(UINT& minPage, UINT& maxPage) const = 0;
    // Before the first page, with a context of the device.
    virtual void BeginPrinting(CDC& dc) = 0;
    // Draws one page; false when the page does not exist (printing stops).
    virtual bool PrintPage(CDC& dc, UINT page) = 0;
    // After the last page.
    virtual void EndPrinting(CDC& dc) = 0;
};
