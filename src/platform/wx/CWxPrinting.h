#pragma once
// Printing on wx: the platform's print and page set-up dialogs, print jobs
// through wxPrinter (or into a PDF file when the settings name one), and
// the print preview in a preview frame that keeps the job's pages until it
// closes.

#include "platform/framework/CPrintServices.h"

class CWxPrinting : public CPrintServices {
public:
    std::optional<CPrintSettings> PrintDialog(const CPrintSettings& settings, UINT minPage, UINT maxPage,
                                              CWnd* owner) override;
    std::optional<CPrintSettings> PrintSetupDialog(const CPrintSettings& settings, CWnd* owner) override;
    bool Print(const CPrintSettings& settings, CPageSource& source) override;
    bool Preview(const CPrintSettings& settings, std::unique_ptr<CPageSource> source, CWnd* owner) override;
};
