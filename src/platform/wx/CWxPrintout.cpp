/*
 * Feeds a page source's pages to wx, which asks for the page range, brackets the job with the
 * begin and end calls and requests pages one at a time. A page goes straight to the printer's
 * context, or through a bitmap for the preview. When the source returns false from PrintPage,
 * m_bStopped is set and HasPage ends the job.
 */
#include "platform/wx/CWxPrintout.h"

#include "platform/framework/CDC.h"
#include "platform/wx/CWxDrawingBackend.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <utility>

// The base class is built first, so the title is read before source is moved away; source must not
// be null.
CWxPrintout::CWxPrintout(std::shared_ptr<CPageSource> source, CPrintSettings settings)
    : wxPrintout(wxString(source->GetTitle())), m_source(std::move(source)), m_settings(std::move(settings))
{
}

void CWxPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    UINT first = 1;
    UINT last = 1;
    m_source->GetPageRange(first, last);
    *minPage = static_cast<int>(first);
    *maxPage = static_cast<int>(last);
    *pageFrom = static_cast<int>(first);
    *pageTo = static_cast<int>(last);
}

bool CWxPrintout::HasPage(int page)
{
    UINT first = 1;
    UINT last = 1;
    m_source->GetPageRange(first, last);
    return !m_bStopped && page >= static_cast<int>(first) && page <= static_cast<int>(last);
}

void CWxPrintout::OnBeginPrinting()
{
    m_bStopped = false;
    if (wxDC* dc = GetDC()) {
        CDC device;
        device.AttachBackend(CWxDrawingBackend::ForDC(*dc, true));
        m_source->BeginPrinting(device);
    }
}

void CWxPrintout::OnEndPrinting()
{
    if (wxDC* dc = GetDC()) {
        CDC device;
        device.AttachBackend(CWxDrawingBackend::ForDC(*dc, true));
        m_source->EndPrinting(device);
    }
}

bool CWxPrintout::OnPrintPage(int page)
{
    if (page <= 0 || m_bStopped)
        return false;
    if (IsPreview())
        return PrintPreviewPage(static_cast<UINT>(page));
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    CDC pageDc;
    if (!pageDc.AttachBackend(CWxDrawingBackend::ForDC(*dc, true)))
        return false;
    // The page just drawn still counts as printed; the stop takes effect at the next HasPage or
    // OnPrintPage.
    if (!m_source->PrintPage(pageDc, static_cast<UINT>(page)))
        m_bStopped = true;
    return true;
}

bool CWxPrintout::PrintPreviewPage(UINT page)
{
    wxDC* target = GetDC();
    if (!target)
        return false;
    // The paper at the preview's resolution.
    int widthMm = m_settings.paperWidthMm;
    int heightMm = m_settings.paperHeightMm;
    if (m_settings.orientation == CPrintSettings::Orientation::Landscape)
        std::swap(widthMm, heightMm);
    // Multiplying before dividing by 254 keeps the integer result close: A4 portrait, 210 by 297
    // mm, gives 1240 by 1753 pixels.
    const wxSize size(widthMm * kPreviewPixelsPerInch * 10 / 254, heightMm * kPreviewPixelsPerInch * 10 / 254);
    wxBitmap picture(size.x, size.y, 24);
    {
        // The block must end before the picture is used: that flushes the graphics context and
        // releases the bitmap from the memory DC.
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        wxGCDC graphics(memory);
        CDeviceCaps caps;
        caps.size = CSize(size.x, size.y);
        caps.pixelsPerInchX = caps.pixelsPerInchY = kPreviewPixelsPerInch;
        caps.printer = true;
        CDC pageDc;
        if (!pageDc.AttachBackend(CWxDrawingBackend::ForDC(graphics, caps)))
            return false;
        if (!m_source->PrintPage(pageDc, page))
            m_bStopped = true;
    }
    FitThisSizeToPaper(size);
    target->DrawBitmap(picture, 0, 0);
    return true;
}
