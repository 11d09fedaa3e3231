// Printing the shown bill-of-materials grid: one logical unit prints as
// large as one screen pixel (times the document's print scale), pages run
// down the grid first, then across, each with a header and a page footer.

#include "bom/CBOMView.h"

#include "bom/CBOMGrid.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/CScreenDC.h"
#include "platform/framework/CStockObjects.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/GdiConstants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kFooterText = 31463;

} // namespace

// Rounding up gives a partly filled page its own sheet: 1500 pixels at 0.25 mm and scale 1 are 375
// mm, which on 257 printable mm need 2 pages.
int CBOMView::PagesFor(int pixels, double scale, double mmPerPixel, int printableMm)
{
    // A page whose margins leave nothing printable still prints one page.
    if (printableMm <= 0 || pixels <= 0)
        return 1;
    return std::max(1, static_cast<int>(std::ceil(pixels * scale * mmPerPixel / printableMm)));
}

// With 3 pages down, page 5 has index 4 and lands in column band 1, row band 1. Both arguments are
// raised to at least 1, which also avoids a division by zero.
CPoint CBOMView::PageCell(int page, int pagesDown)
{
    const int index = std::max(page, 1) - 1;
    const int down = std::max(pagesDown, 1);
    return CPoint(index / down, index % down);
}

bool CBOMView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void CBOMView::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    CFormView::OnBeginPrinting(dc, info);
    CScreenDC screen;
    const int screenMm = screen.HasBackend() ? screen.GetDeviceCaps(HORZSIZE) : 0;
    const int screenPixels = screen.HasBackend() ? screen.GetDeviceCaps(HORZRES) : 0;
    // Without usable screen measurements the factor falls back to 0.25, so the divisions by it
    // below stay valid.
    m_fMmPerPixel = screenMm > 0 && screenPixels > 0 ? static_cast<double>(screenMm) / screenPixels : 0.25;
    const int widthMm = dc->GetDeviceCaps(HORZSIZE);
    const int heightMm = dc->GetDeviceCaps(VERTSIZE);
    // The page is kept in screen pixels so that grid sizes apply unchanged: 210 mm at 0.25 mm per
    // pixel make 840.
    m_nPageWidth = static_cast<int>(widthMm / m_fMmPerPixel);
    m_nPageHeight = static_cast<int>(heightMm / m_fMmPerPixel);
    const CPavinDoc* doc = Doc();
    // PrintPart falls back to 1.0 in the same way. The two must agree, or the page count would not
    // fit the bands printed.
    const double scale = doc && doc->GetBomPrintScale() > 0 ? doc->GetBomPrintScale() : 1.0;
    const CBOMGrid* grid = GetShownGrid();
    m_nPagesDown = PagesFor(grid ? grid->GetTotalHeight() : 0, scale, m_fMmPerPixel, heightMm - kMarginTop - kMarginBottom);
    m_nPagesAcross = PagesFor(grid ? grid->GetTotalWidth() : 0, scale, m_fMmPerPixel, widthMm - kMarginLeft - kMarginRight);
    if (info)
        info->SetMaxPage(static_cast<UINT>(m_nPagesDown * m_nPagesAcross));
}

void CBOMView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (!info) {
        CFormView::OnPrepareDC(dc, info);
        return;
    }
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetViewportExt(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    dc->SetViewportOrg(0, 0);
    // The page's screen pixels are stretched over the device's full resolution: 4200 device pixels
    // across 840 units give 5 each. An extent of 0 is not valid, hence the minimum of 1.
    dc->SetWindowExt(std::max(m_nPageWidth, 1), std::max(m_nPageHeight, 1));
    dc->SetWindowOrg(0, 0);
    if (info->m_nCurPage > static_cast<UINT>(m_nPagesAcross * m_nPagesDown))
        info->m_bContinuePrinting = false;
}

void CBOMView::OnPrint(CDC* dc, CPrintInfo* info)
{
    // PrintPart takes the page number from this member, not from info.
    m_nCurPage = static_cast<int>(info->m_nCurPage);
    const double s = m_fMmPerPixel;
    const int saved = dc->SaveDC();
    // The clip is in screen pixels, so a 10 mm margin at 0.25 is 40 units. It keeps cells that
    // cross a band's edge out of the margins.
    if (!info->m_bPreview)
        dc->IntersectClipRect(static_cast<int>(kMarginLeft / s), static_cast<int>(kMarginTop / s),
                              m_nPageWidth - static_cast<int>(kMarginRight / s) + 1,
                              m_nPageHeight - static_cast<int>(kMarginBottom / s) - 1);
    PrintPart(dc, info);
    // This lifts the clip, since PrintFrame draws its header and footer inside the margins.
    dc->RestoreDC(saved);
    if (info->m_bPreview) {
        // Without clipping the margins are painted over.
        auto* white = dynamic_cast<CBrush*>(CStockObjects::Get(WHITE_BRUSH));
        const int w = m_nPageWidth;
        const int h = m_nPageHeight;
        if (white) {
            // The strips reach 5 units past the page to cover its edges. They come before
            // PrintFrame, which would otherwise be painted over.
            dc->FillRect(CRect(-5, -5, w + 5, static_cast<int>(kMarginTop / s)), white);
            dc->FillRect(CRect(-5, -5, static_cast<int>(kMarginLeft / s), h + 5), white);
            dc->FillRect(CRect(-5, h - static_cast<int>(kMarginBottom / s), w + 5, h + 5), white);
            dc->FillRect(CRect(w - static_cast<int>(kMarginRight / s), -5, w + 5, h + 5), white);
        }
    }
    PrintFrame(dc, info);
}

void CBOMView::PrintPart(CDC* dc, CPrintInfo* /*info*/)
{
    CBOMGrid* grid = GetShownGrid();
    if (!grid)
        return;
    const CPavinDoc* doc = Doc();
    const double k = doc && doc->GetBomPrintScale() > 0 ? doc->GetBomPrintScale() : 1.0;
    const double s = m_fMmPerPixel;
    const CSize extent = dc->GetWindowExt();
    const CPoint origin = dc->GetWindowOrg();
    // Fewer units over the same page make the drawing larger: a scale of 2 halves the extent and
    // doubles the size.
    dc->SetWindowExt(static_cast<int>(extent.cx / k), static_cast<int>(extent.cy / k));
    // This is the part of the grid that fits between the margins: 840 units less 80 leave 760, or
    // 380 at scale 2.
    const int w = static_cast<int>(std::floor((m_nPageWidth - (kMarginLeft + kMarginRight) / s) / k));
    const int h = static_cast<int>(std::floor((m_nPageHeight - (kMarginTop + kMarginBottom) / s) / k));
    const CPoint cell = PageCell(m_nCurPage, m_nPagesDown);
    const int column = cell.x;
    const int band = cell.y;
    // The band's first unit has to land on the margin: for column band 1 the origin is 760 - 40 =
    // 720, which puts grid position 760 at 40.
    dc->SetWindowOrg(column * w - static_cast<int>(std::floor(kMarginLeft / k / s)),
                     band * h - static_cast<int>(std::floor(kMarginTop / k / s)));
    grid->PrintRegion(dc, column * w, band * h, column * w + w, band * h + h);
    // PrintFrame works in unscaled page units, so the mapping is put back.
    dc->SetWindowOrg(origin);
    dc->SetWindowExt(extent);
}

void CBOMView::PrintFrame(CDC* dc, CPrintInfo* info)
{
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    const int th = metrics.tmHeight;
    const CRect page(0, 0, m_nPageWidth, m_nPageHeight);
    const CPavinDoc* doc = Doc();
    auto prop = [doc](const wchar_t* name) {
        const std::wstring* value = doc ? doc->GetDocProp(name) : nullptr;
        return value ? *value : std::wstring();
    };
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(page.left, page.top, prop(L"Name"));
    std::wstring author = prop(L"Modifier");
    if (author.empty())
        author = prop(L"Creator");
    dc->TextOut(page.right - dc->GetTextExtent(author).cx, page.top, author);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(page.left, page.top + th + 1);
    dc->LineTo(page.right, page.top + th + 1);
    dc->MoveTo(page.left, page.bottom - th - 3);
    dc->LineTo(page.right, page.bottom - th - 3);
    // The pen is a local, so it is selected out before it is destroyed.
    dc->SelectObject(old);
    std::wstring footer = AfxLoadString(kFooterText);
    // A footer text without the mark is printed as it stands.
    if (const std::size_t at = footer.find(L"%1"); at != std::wstring::npos)
        footer.replace(at, 2, std::to_wstring(info ? info->m_nCurPage : 1));
    CRect band(page.left, page.bottom - th - 1, page.right, page.bottom);
    dc->DrawText(footer, &band, DT_CENTER | DT_SINGLELINE);
}
