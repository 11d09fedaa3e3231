#pragma once
// A print job's pages as a wx printout: for the printer each page is drawn
// on the printer's context at its resolution; for the preview it is drawn
// into a picture of the paper at 150 pixels per inch, which the preview
// shows scaled to its page.

#include "platform/framework/CPageSource.h"
#include "platform/framework/CPrintSettings.h"

#include <wx/print.h>

#include <memory>

class CWxPrintout : public wxPrintout {
public:
    static constexpr int kPreviewPixelsPerInch = 150;

    CWxPrintout(std::shared_ptr<CPageSource> source, CPrintSettings settings);

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool OnPrintPage(int page) override;

private:
    bool PrintPreviewPage(UINT page);

    std::shared_ptr<CPageSource> m_source;
    CPrintSettings m_settings;
    bool m_bStopped = false;
};
