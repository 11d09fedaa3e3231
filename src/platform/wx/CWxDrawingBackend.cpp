/*
 * Draws the framework's shapes, text and pictures on a wx DC. Shapes go through Shape, which
 * either paints straight through a CWxPainter or, for raster operations on a readable target,
 * combines pixels read back from it. Before output, ApplyClip puts the caller's clip on the DC and
 * reports whether anything can be drawn; it remembers the last clip, so a change of the DC's
 * bitmap must make it forget. A memory backend draws nothing until SelectSurface has given it a
 * bitmap, and Deselect carries the result back to a foreign surface.
 */
#include "platform/wx/CWxDrawingBackend.h"

#include "platform/framework/CBmpCodec.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPainter.h"
#include "platform/wx/WxImageConvert.h"

#include <wx/dcprint.h>
#include <wx/region.h>

#include <algorithm>

namespace {

// The binary raster operation on one colour: for each bit, code - 1 is the
// truth table indexed by 2 x pen bit + destination bit.
std::uint32_t Combine(int rop2, std::uint32_t pen, std::uint32_t dest)
{
    // R2_NOTXORPEN is 10, so the table is 9 (binary 1001): bits where pen and destination agree
    // become 1. A black pen then inverts the destination, and a second pass restores it.
    const unsigned table = static_cast<unsigned>(rop2 - 1);
    std::uint32_t out = 0;
    if (table & 1)
        out |= ~pen & ~dest;
    if (table & 2)
        out |= ~pen & dest;
    if (table & 4)
        out |= pen & ~dest;
    if (table & 8)
        out |= pen & dest;
    return out & 0xFFFFFF;
}

std::uint32_t Packed(const unsigned char* rgb) { return rgb[0] << 16 | rgb[1] << 8 | rgb[2]; }

void Unpack(std::uint32_t v, unsigned char* rgb)
{
    rgb[0] = static_cast<unsigned char>(v >> 16);
    rgb[1] = static_cast<unsigned char>(v >> 8);
    rgb[2] = static_cast<unsigned char>(v);
}

// Needs at least one point. Right and bottom are exclusive, hence the + 1: (2,3) and (5,3) give
// the box 2,3 to 6,4.
CRect Bounds(std::span<const CPoint> points)
{
    CRect r(points[0], points[0]);
    for (CPoint p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x + 1);
        r.bottom = std::max(r.bottom, p.y + 1);
    }
    return r;
}

// The state as it draws the coverage of a shape: everything it touches white.
CDeviceDrawState CoverageState(const CDeviceDrawState& state)
{
    CDeviceDrawState cover = state;
    cover.pen.colour = RGB(255, 255, 255);
    cover.textColour = RGB(255, 255, 255);
    cover.bkColour = RGB(255, 255, 255);
    // A hatched brush stays hatched, so gaps it may leave open are not counted as covered, and a
    // null brush stays null, so the interior stays out. Other brushes, patterns included, cover
    // their whole area and become solid white.
    if (cover.brush.style == BS_HATCHED)
        cover.brush.colour = RGB(255, 255, 255);
    else if (!cover.brush.IsNull())
        cover.brush = CDeviceBrush{BS_SOLID, RGB(255, 255, 255), 0, nullptr};
    return cover;
}

// Whole pixels: no antialiasing, and no half-pixel shift of wx's own (the
// painter places its strokes on pixel centres itself).
void PrepareContext(wxGraphicsContext& gc)
{
    gc.SetAntialiasMode(wxANTIALIAS_NONE);
    gc.EnableOffset(false);
}

wxBitmap BlankPicture(CSize size, const wxColour& colour)
{
    wxBitmap bitmap(size.cx, size.cy, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

} // namespace

// --- making ------------------------------------------------------------------------

std::shared_ptr<CWxFontCache> CWxDrawingBackend::ScreenFonts()
{
    if (auto* host = dynamic_cast<CWxHost*>(CHost::Current()))
        return host->ScreenFonts();
    return std::make_shared<CWxFontCache>();
}

std::unique_ptr<CWxDrawingBackend> CWxDrawingBackend::CreateMemory()
{
    std::unique_ptr<CWxDrawingBackend> backend(new CWxDrawingBackend());
    backend->m_ownedMemory = std::make_unique<wxMemoryDC>();
    backend->m_dc = backend->m_ownedMemory.get();
    backend->m_pixels = backend->m_ownedMemory.get();
    backend->m_memory = true;
    backend->m_fonts = ScreenFonts();
    return backend;
}

std::unique_ptr<CWxDrawingBackend> CWxDrawingBackend::ForDC(wxDC& dc, bool printer)
{
    std::unique_ptr<CWxDrawingBackend> backend(new CWxDrawingBackend());
    backend->m_dc = &dc;
    // Painting needs a graphics context. A printer DC without one is wrapped; another kind of DC
    // without one is refused with null. m_pixels stays null here, so GetPixel and FocusRect have
    // nothing to work on and shapes cannot be combined with what is already there.
    if (dc.GetGraphicsContext() == nullptr) {
        auto* printerDc = dynamic_cast<wxPrinterDC*>(&dc);
        if (printerDc == nullptr)
            return nullptr;
        backend->m_ownedGc = std::make_unique<wxGCDC>(*printerDc);
        backend->m_dc = backend->m_ownedGc.get();
    }
    const wxSize size = dc.GetSize();
    const wxSize ppi = dc.GetPPI();
    backend->m_caps.size = CSize(size.x, size.y);
    backend->m_caps.pixelsPerInchX = ppi.x > 0 ? ppi.x : 96;
    backend->m_caps.pixelsPerInchY = ppi.y > 0 ? ppi.y : 96;
    backend->m_caps.printer = printer;
    backend->m_fonts = std::make_shared<CWxFontCache>(*backend->m_dc);
    return backend;
}

std::unique_ptr<CWxDrawingBackend> CWxDrawingBackend::ForDC(wxDC& dc, const CDeviceCaps& caps)
{
    std::unique_ptr<CWxDrawingBackend> backend = ForDC(dc, caps.printer);
    if (backend)
        backend->m_caps = caps;
    return backend;
}

// m_memory stays false for a window's buffer: its size comes from caps, and SelectSurface refuses
// to change its bitmap.
CWxDrawingBackend::CWxDrawingBackend(wxMemoryDC& buffer, CDeviceCaps caps, std::shared_ptr<void> keepAlive,
                                     std::function<void()> release)
    : m_dc(&buffer), m_pixels(&buffer), m_keepAlive(std::move(keepAlive)), m_release(std::move(release)),
      m_caps(caps), m_fonts(ScreenFonts())
{
}

CWxDrawingBackend::~CWxDrawingBackend()
{
    // Deselecting here, while the owned DC still exists, also writes a copied surface back.
    if (m_memory)
        Deselect();
    else if (m_clipKnown && !m_appliedClip->IsUnlimited() && m_dc->GetGraphicsContext() != nullptr)
        ResetDeviceClip(); // the DC is someone else's: leave it unclipped
    // Called in the destructor's body, before the members go, so that what m_keepAlive holds is
    // still there while it runs.
    if (m_release)
        m_release();
}

CDeviceCaps CWxDrawingBackend::GetCaps() const
{
    CDeviceCaps caps = m_caps;
    if (m_memory)
        caps.size = m_selected ? m_selected->GetSize() : CSize();
    return caps;
}

CRect CWxDrawingBackend::SurfaceRect() const { return CRect(CPoint(0, 0), GetCaps().size); }

std::unique_ptr<CDrawingBackend> CWxDrawingBackend::CreateCompatibleBackend() const { return CreateMemory(); }

std::shared_ptr<CBitmapSurface> CWxDrawingBackend::CreateCompatibleSurface(CSize size) const
{
    // Callers must expect null: for a side that is zero, negative or above the codec's limit, and
    // for a bitmap wx could not make.
    if (size.cx <= 0 || size.cy <= 0 || size.cx > CBmpCodec::kMaxSide || size.cy > CBmpCodec::kMaxSide)
        return nullptr;
    auto surface = std::make_shared<CWxBitmapSurface>(size);
    return surface->Bitmap().IsOk() ? surface : nullptr;
}

void CWxDrawingBackend::Deselect()
{
    if (!m_selected)
        return;
    m_ownedMemory->SelectObject(wxNullBitmap);
    m_selected->SetHolder(nullptr);
    // A foreign surface gets its pixels back only if ApplyClip has let some drawing through since
    // it was selected; otherwise the copy is unchanged.
    if (m_copiedFrom && m_drawn)
        m_copiedFrom->WritePixels(qlm::FromWxImage(m_selected->Bitmap().ConvertToImage()));
    m_selected.reset();
    m_copiedFrom.reset();
    m_drawn = false;
    // Both memories belong to the old bitmap's context. A new context could even have the same
    // address, so without the reset it might be taken as prepared, with antialiasing left on.
    m_clipKnown = false;
    m_preparedContext = nullptr;
}

bool CWxDrawingBackend::SelectSurface(std::shared_ptr<CBitmapSurface> surface)
{
    if (!m_memory)
        return false;
    // The old surface goes first, so after a failed selection nothing is selected. A null surface
    // asks for just that and counts as success.
    Deselect();
    if (!surface)
        return true;
    auto own = std::dynamic_pointer_cast<CWxBitmapSurface>(surface);
    // A surface of another kind is drawn through a 24-bit copy; m_copiedFrom remembers where
    // Deselect has to write it back.
    if (!own) {
        own = std::make_shared<CWxBitmapSurface>(wxBitmap(qlm::ToWxImage(surface->ReadPixels()), 24));
        m_copiedFrom = surface;
    }
    if (!own->Bitmap().IsOk()) {
        m_copiedFrom.reset();
        return false;
    }
    m_ownedMemory->SelectObject(own->Bitmap());
    own->SetHolder(m_ownedMemory.get());
    m_selected = std::move(own);
    return true;
}

// --- drawing state ---------------------------------------------------------------------

wxGraphicsContext* CWxDrawingBackend::Context() const
{
    wxGraphicsContext* gc = m_dc->GetGraphicsContext();
    if (gc != nullptr && gc != m_preparedContext) {
        PrepareContext(*gc);
        m_preparedContext = gc;
    }
    return gc;
}

void CWxDrawingBackend::ResetDeviceClip()
{
    // A DC on a graphics context it was given (a PDF page) knows no size, and
    // wx would clip it to that empty size: the context's clip is reset itself.
    wxGraphicsContext* gc = m_dc->GetGraphicsContext();
    if (gc != nullptr && m_dc->GetSize() == wxSize(0, 0)) {
        gc->ResetClip();
        return;
    }
    m_dc->DestroyClippingRegion();
}

bool CWxDrawingBackend::ApplyClip(const CClipRegion* clip, const CRect* extra)
{
    // Callers draw only on true, which also means that m_appliedClip is set and Context() is not
    // null; they dereference both without a check.
    if (m_memory && !m_selected)
        return false;
    CClipRegion wanted = clip != nullptr ? *clip : CClipRegion();
    if (extra != nullptr)
        wanted.Intersect(*extra);
    if (wanted.IsEmpty())
        return false;
    m_drawn = true;
    if (m_clipKnown && m_appliedClip == wanted)
        return Context() != nullptr;
    // wx intersects a new clipping region with the current one, so without the reset the clip
    // could only shrink from call to call.
    ResetDeviceClip();
    if (!wanted.IsUnlimited()) {
        wxRegion region;
        for (const CRect& r : wanted.GetRects())
            region.Union(r.left, r.top, r.Width(), r.Height());
        m_dc->SetDeviceClippingRegion(region);
    }
    m_appliedClip = wanted;
    m_clipKnown = true;
    return Context() != nullptr;
}

// --- shapes ------------------------------------------------------------------------------

void CWxDrawingBackend::Shape(const CDeviceDrawState& state, CRect bounds, const Draw& draw)
{
    if (state.rop2 == R2_NOP)
        return;
    if (state.rop2 != R2_COPYPEN && m_pixels != nullptr) {
        CombinePixels(state, bounds, draw);
        return;
    }
    if (!ApplyClip(state.clip))
        return;
    CWxPainter painter(*Context(), CPoint(), &m_tools, &*m_appliedClip);
    draw(painter, state);
}

// Draws the shape into two pictures of its own (its colours, and white on
// black for the pixels it covers), then combines the covered target pixels
// with its colours by the raster operation.
void CWxDrawingBackend::CombinePixels(const CDeviceDrawState& state, CRect bounds, const Draw& draw)
{
    // Strokes reach beyond the geometric bounds, so the box grows: a pen 3 wide adds 5 pixels on
    // each side.
    const int margin = state.pen.width + 2;
    bounds.InflateRect(margin, margin);
    CRect area;
    // Reading and combining are limited to what lies on the surface and in the box around the
    // clip; if nothing is left, the work ends here.
    if (!area.IntersectRect(bounds, SurfaceRect()))
        return;
    if (state.clip != nullptr && !area.IntersectRect(area, state.clip->GetBox(area)))
        return;
    const CPoint origin = area.TopLeft();
    auto render = [&](const CDeviceDrawState& with, const wxColour& background) {
        wxBitmap picture = BlankPicture(area.Size(), background);
        wxMemoryDC dc(picture);
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        if (gc != nullptr) {
            PrepareContext(*gc);
            CWxPainter painter(*gc, origin);
            draw(painter, with);
        }
        dc.SelectObject(wxNullBitmap);
        return picture.ConvertToImage();
    };
    const wxImage colours = render(state, *wxBLACK);
    // The colours alone cannot tell a black stroke from the black background, so the same shape is
    // drawn again as coverage.
    const wxImage cover = render(CoverageState(state), *wxBLACK);
    const wxRect part(area.left, area.top, area.Width(), area.Height());
    wxImage target = m_pixels->GetAsBitmap(&part).ConvertToImage();
    if (!colours.IsOk() || !cover.IsOk() || !target.IsOk())
        return;
    const unsigned char* c = colours.GetData();
    const unsigned char* k = cover.GetData();
    unsigned char* t = target.GetData();
    const std::size_t count = static_cast<std::size_t>(area.Width()) * area.Height();
    for (std::size_t i = 0; i < count; ++i) {
        // One channel is enough, since coverage is white or black. With R2_NOTXORPEN a black pen
        // over FF8000 writes 007FFF, and FF8000 again the second time.
        if (k[i * 3] > 127)
            Unpack(Combine(state.rop2, Packed(c + i * 3), Packed(t + i * 3)), t + i * 3);
    }
    // Uncovered pixels go back as they were read, and the exact clip is applied only now.
    if (ApplyClip(state.clip))
        m_dc->DrawBitmap(wxBitmap(target, 24), area.left, area.top, false);
}

void CWxDrawingBackend::Polyline(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    // Also keeps an empty span away from Bounds, which reads the first point. The lambda may hold
    // the span because Shape runs it before returning.
    if (points.size() < 2)
        return;
    Shape(state, Bounds(points), [points](CWxPainter& p, const CDeviceDrawState& s) { p.Polyline(s, points); });
}

void CWxDrawingBackend::Polygon(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    if (points.size() < 2)
        return;
    Shape(state, Bounds(points), [points](CWxPainter& p, const CDeviceDrawState& s) { p.Polygon(s, points); });
}

void CWxDrawingBackend::Rectangle(const CDeviceDrawState& state, const CRect& rect)
{
    Shape(state, rect, [rect](CWxPainter& p, const CDeviceDrawState& s) { p.Rectangle(s, rect); });
}

void CWxDrawingBackend::Ellipse(const CDeviceDrawState& state, const CRect& rect)
{
    Shape(state, rect, [rect](CWxPainter& p, const CDeviceDrawState& s) { p.Ellipse(s, rect); });
}

void CWxDrawingBackend::RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner)
{
    Shape(state, rect, [rect, corner](CWxPainter& p, const CDeviceDrawState& s) { p.RoundRect(s, rect, corner); });
}

// Does not go through Shape, so the state's raster operation is not combined here; the brush
// painted is the argument, not the state's.
void CWxDrawingBackend::FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush)
{
    if (!ApplyClip(state.clip))
        return;
    CWxPainter(*Context(), CPoint(), &m_tools).FillRect(state, rect, brush);
}

void CWxDrawingBackend::SetPixel(const CDeviceDrawState& state, CPoint point, COLORREF colour)
{
    FillRect(state, CRect(point, CSize(1, 1)), CDeviceBrush{BS_SOLID, colour, 0, nullptr});
}

COLORREF CWxDrawingBackend::GetPixel(CPoint point) const
{
    // CLR_INVALID stands for a target that cannot be read, a memory device without a bitmap and a
    // point off the surface; the clip plays no part.
    if (m_pixels == nullptr || (m_memory && !m_selected) || !SurfaceRect().PtInRect(point))
        return CLR_INVALID;
    wxColour colour;
    if (!m_pixels->GetPixel(point.x, point.y, &colour))
        return CLR_INVALID;
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

void CWxDrawingBackend::FocusRect(const CDeviceDrawState& state, const CRect& rect)
{
    if (m_pixels == nullptr || rect.IsRectEmpty())
        return;
    CRect area;
    if (!area.IntersectRect(rect, SurfaceRect()))
        return;
    const wxRect part(area.left, area.top, area.Width(), area.Height());
    wxImage target = m_pixels->GetAsBitmap(&part).ConvertToImage();
    if (!target.IsOk())
        return;
    // Every other pixel of the border, counted from the rectangle's corner.
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // The border is that of the whole rectangle, not of the part on the surface, so a side
            // lying outside leaves no dots along the surface's edge.
            const bool border = x == rect.left || x == rect.right - 1 || y == rect.top || y == rect.bottom - 1;
            // With the corner at 10,10 the top row is inverted at x = 10, 12, 14 and the left
            // column at y = 10, 12, 14. Since the pattern hangs on the rectangle alone, drawing it
            // again hits the same pixels and undoes it.
            if (!border || (x - rect.left + y - rect.top) % 2 != 0)
                continue;
            unsigned char* p = target.GetData() + (static_cast<std::size_t>(y - area.top) * area.Width() +
                                                   (x - area.left)) * 3;
            p[0] = static_cast<unsigned char>(~p[0]);
            p[1] = static_cast<unsigned char>(~p[1]);
            p[2] = static_cast<unsigned char>(~p[2]);
        }
    }
    if (ApplyClip(state.clip))
        m_dc->DrawBitmap(wxBitmap(target, 24), area.left, area.top, false);
}

// --- text ----------------------------------------------------------------------------------

void CWxDrawingBackend::TextOut(const CDeviceDrawState& state, CPoint topLeft, std::wstring_view text,
                                const CRect* clip)
{
    if (text.empty())
        return;
    // A text that lies inside its clip rectangle needs no clip of its own
    // (an upright font's glyphs stay inside the extent they measure).
    if (clip != nullptr && state.font.lfItalic == 0 && state.font.lfEscapement == 0) {
        // Leaving the rectangle out lets a run of texts share one device clip, which ApplyClip
        // then need not set again. A box of 10..60 in a clip of 0..100 qualifies; 10..110 keeps
        // the clip.
        const CRect box(topLeft, m_fonts->GetTextExtent(state.font, text));
        if (box.left >= clip->left && box.top >= clip->top && box.right <= clip->right && box.bottom <= clip->bottom)
            clip = nullptr;
    }
    if (!ApplyClip(state.clip, clip))
        return;
    const wxFont font = m_fonts->Get(state.font);
    // The background is filled first, over the measured extent, so that the glyphs land on top of
    // it.
    if (state.bkMode == OPAQUE) {
        const CSize extent = m_fonts->GetTextExtent(state.font, text);
        CWxPainter(*Context()).FillRect(state, CRect(topLeft, extent),
                                        CDeviceBrush{BS_SOLID, state.bkColour, 0, nullptr});
    }
    wxGraphicsContext* gc = Context();
    // On the screen and in memory a text drawn before is painted from its
    // kept mask; a printer gets the text itself.
    if (!m_caps.printer && state.font.lfEscapement == 0 &&
        m_fonts->Texts().Draw(*gc, state.font, font, state.textColour, topLeft, text,
                              m_fonts->GetTextExtent(state.font, text), *m_appliedClip))
        return;
    // Reached for printers, for text with an escapement and when the kept masks decline to draw.
    gc->SetFont(font, qlm::ToWxColour(state.textColour));
    gc->DrawText(wxString(text.data(), text.size()), topLeft.x, topLeft.y);
}

CSize CWxDrawingBackend::GetTextExtent(const LOGFONT& font, std::wstring_view text) const
{
    return m_fonts->GetTextExtent(font, text);
}

TEXTMETRIC CWxDrawingBackend::GetTextMetrics(const LOGFONT& font) const { return m_fonts->GetTextMetrics(font); }

// --- pictures ------------------------------------------------------------------------------

wxImage CWxDrawingBackend::SourcePixels(const CDrawingBackend& source, const CRect& sourceRect) const
{
    const auto* wx = dynamic_cast<const CWxDrawingBackend*>(&source);
    if (wx == nullptr || wx->m_pixels == nullptr || (wx->m_memory && !wx->m_selected))
        return wxImage();
    CRect part;
    // A source from 90 to 110 on a surface 100 wide is cut to 90..100, differs from what was asked
    // and is refused rather than padded.
    if (!part.IntersectRect(sourceRect, wx->SurfaceRect()) || part != sourceRect)
        return wxImage(); // the source must lie on the source surface
    const wxRect rect(part.left, part.top, part.Width(), part.Height());
    return wx->m_pixels->GetAsBitmap(&rect).ConvertToImage();
}

bool CWxDrawingBackend::Blit(const CDeviceDrawState& state, const CRect& dest, const CDrawingBackend* source,
                             const CRect& sourceRect, std::uint32_t rop)
{
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS) {
        CDeviceBrush brush = state.brush;
        if (rop != PATCOPY)
            brush = CDeviceBrush{BS_SOLID, rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255), 0, nullptr};
        FillRect(state, dest, brush);
        return true;
    }
    if (rop != SRCCOPY || source == nullptr)
        return false;
    wxImage picture = SourcePixels(*source, sourceRect);
    if (!picture.IsOk())
        return false;
    CRect to = dest;
    // A reversed edge pair asks for a mirrored picture: left 50 and right 10 flip it and become 10
    // to 50.
    if (to.left > to.right) {
        picture = picture.Mirror(true);
        std::swap(to.left, to.right);
    }
    if (to.top > to.bottom) {
        picture = picture.Mirror(false);
        std::swap(to.top, to.bottom);
    }
    // Nothing to draw is still success, and Rescale below needs sides above zero.
    if (to.IsRectEmpty())
        return true;
    if (to.Size() != sourceRect.Size()) {
        // Smoothing is used only when HALFTONE is asked for; otherwise pixels are repeated or
        // dropped and no new colours appear.
        const wxImageResizeQuality quality =
            state.stretchMode == HALFTONE ? wxIMAGE_QUALITY_BILINEAR : wxIMAGE_QUALITY_NEAREST;
        picture.Rescale(to.Width(), to.Height(), quality);
    }
    if (ApplyClip(state.clip))
        m_dc->DrawBitmap(wxBitmap(picture, 24), to.left, to.top, false);
    return true;
}

bool CWxDrawingBackend::TransparentBlit(const CDeviceDrawState& state, const CRect& dest,
                                        const CDrawingBackend& source, const CRect& sourceRect,
                                        COLORREF transparent)
{
    wxImage picture = SourcePixels(source, sourceRect);
    if (!picture.IsOk())
        return false;
    // The mask colour is set on the unscaled pixels, and scaling takes the nearest pixel, so
    // transparent and opaque colours do not blend into edge shades that the mask would miss.
    picture.SetMaskColour(static_cast<unsigned char>(GetRValue(transparent)),
                          static_cast<unsigned char>(GetGValue(transparent)),
                          static_cast<unsigned char>(GetBValue(transparent)));
    if (dest.IsRectEmpty())
        return true;
    if (dest.Size() != sourceRect.Size())
        picture.Rescale(dest.Width(), dest.Height(), wxIMAGE_QUALITY_NEAREST);
    if (ApplyClip(state.clip))
        m_dc->DrawBitmap(wxBitmap(picture), dest.left, dest.top, true);
    return true;
}

void CWxDrawingBackend::DrawImage(const CDeviceDrawState& state, CPoint topLeft, const CPixelImage& image)
{
    if (image.IsEmpty() || !ApplyClip(state.clip))
        return;
    // The image keeps its own size; transparency is asked for only if it has alpha.
    m_dc->DrawBitmap(wxBitmap(qlm::ToWxImage(image)), topLeft.x, topLeft.y, image.HasAlpha());
}
