#pragma once
// The host's printing: the print and print set-up dialogs, print jobs and
// the print preview. The wx host prints through the platform's printing
// (and into PDF files); the headless host records the pages. A host without
// printing answers every request with failure.

#include "platform/framework/CPrintSettings.h"

#include <memory>
#include <optional>

class CPageSource;
class CWnd;

class CPrintServices {
public:
    virtual ~CPrintServices() = default;

    // The print dialog for pages minPage..maxPage; nothing when cancelled.
    virtual std::optional<CPrintSettings> PrintDialog(const CPrintSettings& settings, UINT minPage, UINT maxPage,
                                                      CWnd* owner) = 0;
    // The print set-up dialog (printer, paper, orientation).
    virtual std::optional<CPrintSettings> PrintSetupDialog(const CPrintSettings& settings, CWnd* owner) = 0;
    // Prints the source's pages (the chosen range); false when the job
    // failed or nothing was printed.
    virtual bool Print(const CPrintSettings& settings, CPageSource& source) = 0;
    // Shows the preview of the source, which it keeps until the preview
    // closes; false when it cannot be shown.
    virtual bool Preview(const CPrintSettings& settings, std::unique_ptr<CPageSource> source, CWnd* owner) = 0;
};

// The printing of a host that has none.
class CNoPrintServices : public CPrintServices {
public:
    std::optional<CPrintSettings> PrintDialog(const CPrintSettings&, UINT, UINT, CWnd*) override { return {}; }
    std::optional<CPrintSettings> PrintSetupDialog(const CPrintSettings&, CWnd*) override { return {}; }
    bool Print(const CPrintSettings&, CPageSource&) override { return false; }
    bool Preview(const CPrintSettings&, std::unique_ptr<CPageSource>, CWnd*) override { return false; }
};
