/*
 * Writes a page source into a PDF through cairo. Print opens a surface of the paper's size in
 * points and gives the source a CDC that works in pixels. One CPdfPage stays open for the whole
 * job to serve BeginPrinting and EndPrinting, while each printed page gets its own, which must be
 * gone before the page is emitted.
 */
#include "platform/wx/CWxPdfPrinter.h"

#include "platform/base/Utf16.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPageSource.h"
#include "platform/wx/CWxDrawingBackend.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <memory>
#include <utility>

namespace {

struct SurfaceCloser {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// A drawing context on one page of the surface.
class CPdfPage {
public:
    CPdfPage(cairo_surface_t* surface, CSize pixels) : m_cairo(cairo_create(surface))
    {
        // PDF units are points, 72 to the inch, so one pixel at 300 per inch is 0.24 points.
        const double scale = 72.0 / CWxPdfPrinter::kPixelsPerInch;
        cairo_scale(m_cairo, scale, scale);
        wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(m_cairo);
        m_dc = std::make_unique<wxGCDC>(gc);
        CDeviceCaps caps;
        caps.size = pixels;
        caps.pixelsPerInchX = caps.pixelsPerInchY = CWxPdfPrinter::kPixelsPerInch;
        caps.printer = true;
        m_ok = m_dc->IsOk() && m_page.AttachBackend(CWxDrawingBackend::ForDC(*m_dc, caps));
    }
    ~CPdfPage()
    {
        // Taken down in reverse order of making: the backend draws on the wx context, which draws
        // on the cairo context.
        m_page.DeleteDC();
        m_dc.reset();
        cairo_destroy(m_cairo);
    }
    CPdfPage(const CPdfPage&) = delete;
    CPdfPage& operator=(const CPdfPage&) = delete;

    bool IsOk() const { return m_ok; }
    CDC& DC() { return m_page; }

private:
    cairo_t* m_cairo;
    std::unique_ptr<wxGCDC> m_dc;
    CDC m_page;
    bool m_ok = false;
};

} // namespace

bool CWxPdfPrinter::Print(const CPrintSettings& settings, CPageSource& source, const std::wstring& path)
{
    int widthMm = settings.paperWidthMm;
    int heightMm = settings.paperHeightMm;
    if (settings.orientation == CPrintSettings::Orientation::Landscape)
        std::swap(widthMm, heightMm);
    const double widthPoints = widthMm * 72.0 / 25.4;
    const double heightPoints = heightMm * 72.0 / 25.4;
    // Multiplied before dividing to stay in whole numbers: 210 mm gives 630000 / 254 = 2480
    // pixels, rounded down.
    const CSize pixels(widthMm * kPixelsPerInch * 10 / 254, heightMm * kPixelsPerInch * 10 / 254);
    std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(
        cairo_pdf_surface_create(qlm::ToUtf8(path).c_str(), widthPoints, heightPoints));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    UINT first = 1;
    UINT last = 1;
    source.GetPageRange(first, last);
    int printed = 0;
    {
        CPdfPage device(surface.get(), pixels);
        if (!device.IsOk())
            return false;
        source.BeginPrinting(device.DC());
        // The test against 0 ends the loop when the counter wraps after the largest UINT; a first
        // page of 0 prints nothing.
        for (UINT page = first; page <= last && page != 0; ++page) {
            bool drawn = false;
            {
                CPdfPage sheet(surface.get(), pixels);
                drawn = sheet.IsOk() && source.PrintPage(sheet.DC(), page);
            }
            if (!drawn)
                break;
            // Reached once `sheet` is destroyed, so its drawing is complete before the page is
            // closed.
            cairo_surface_show_page(surface.get());
            ++printed;
        }
        source.EndPrinting(device.DC());
    }
    // Finishing writes the rest of the file, so the status is read afterwards to catch write
    // errors too.
    cairo_surface_finish(surface.get());
    return printed > 0 && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}
