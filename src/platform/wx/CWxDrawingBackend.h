#pragma once
// The wx host's drawing backend: draws the framework's primitives on a wx DC
// through its graphics context, without antialiasing, by the classic pixel
// rules (CWxPainter).
//
// Three kinds:
//   - memory (CreateMemory): owns a wxMemoryDC and draws into the bitmap
//     surface selected into it (compatible bitmaps are CWxBitmapSurface;
//     other surfaces are copied in and written back when deselected);
//   - window (made by CWxWindowSurface): draws into a window's back buffer;
//   - any other wx DC (ForDC): printer pages, print previews, PDF surfaces.
//
// Raster operations other than R2_COPYPEN (the XOR rubber bands and drag
// outlines) and focus rectangles work on the pixels themselves: the shape
// is drawn into a picture of its own, and the covered pixels of the target
// are combined with it and written back. GTK's cairo drawing has no XOR, so
// this is what makes drawing a shape twice in R2_NOTXORPEN restore the
// picture exactly. It needs a target whose pixels can be read (memory and
// window kinds); on other DCs these operations draw as R2_COPYPEN.

#include "platform/framework/CDrawingBackend.h"
#include "platform/wx/CWxBitmapSurface.h"
#include "platform/wx/CWxFontCache.h"
#include "platform/wx/CWxPainter.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <functional>
#include <memory>
#include <optional>

class CWxDrawingBackend : public CDrawingBackend {
public:
    // A memory device with nothing selected yet.
    static std::unique_ptr<CWxDrawingBackend> CreateMemory();
    // Draws on a DC that lives longer than the backend. printer: the device
    // answers IsPrinting and its pixels per inch are the DC's. A DC without
    // a graphics context (a GTK printer DC) is wrapped into a wxGCDC.
    static std::unique_ptr<CWxDrawingBackend> ForDC(wxDC& dc, bool printer);
    // The same with the device's size and resolution given (a DC on a
    // graphics context that does not know them, such as a PDF page).
    static std::unique_ptr<CWxDrawingBackend> ForDC(wxDC& dc, const CDeviceCaps& caps);
    // Draws into a window's back buffer (see CWxWindowSurface): pixels
    // readable, release called when the backend goes.
    CWxDrawingBackend(wxMemoryDC& buffer, CDeviceCaps caps, std::shared_ptr<void> keepAlive,
                      std::function<void()> release);
    ~CWxDrawingBackend() override;

    // The wx DC drawn on.
    wxDC& GetDC() const { return *m_dc; }

    CDeviceCaps GetCaps() const override;
    bool IsMemoryDevice() const override { return m_memory; }
    std::unique_ptr<CDrawingBackend> CreateCompatibleBackend() const override;
    std::shared_ptr<CBitmapSurface> CreateCompatibleSurface(CSize size) const override;
    bool SelectSurface(std::shared_ptr<CBitmapSurface> surface) override;

    void Polyline(const CDeviceDrawState& state, std::span<const CPoint> points) override;
    void Polygon(const CDeviceDrawState& state, std::span<const CPoint> points) override;
    void Rectangle(const CDeviceDrawState& state, const CRect& rect) override;
    void Ellipse(const CDeviceDrawState& state, const CRect& rect) override;
    void RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner) override;
    void FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush) override;
    void SetPixel(const CDeviceDrawState& state, CPoint point, COLORREF colour) override;
    COLORREF GetPixel(CPoint point) const override;
    void FocusRect(const CDeviceDrawState& state, const CRect& rect) override;
    void TextOut(const CDeviceDrawState& state, CPoint topLeft, std::wstring_view text, const CRect* clip) override;
    CSize GetTextExtent(const LOGFONT& font, std::wstring_view text) const override;
    TEXTMETRIC GetTextMetrics(const LOGFONT& font) const override;
    bool Blit(const CDeviceDrawState& state, const CRect& dest, const CDrawingBackend* source,
              const CRect& sourceRect, std::uint32_t rop) override;
    bool TransparentBlit(const CDeviceDrawState& state, const CRect& dest, const CDrawingBackend& source,
                         const CRect& sourceRect, COLORREF transparent) override;
    void DrawImage(const CDeviceDrawState& state, CPoint topLeft, const CPixelImage& image) override;

private:
    CWxDrawingBackend() = default;
    using Draw = std::function<void(CWxPainter&, const CDeviceDrawState&)>;

    // The fonts and text measures of memory and window contexts: the
    // host's, kept from one paint to the next.
    static std::shared_ptr<CWxFontCache> ScreenFonts();
    wxGraphicsContext* Context() const;
    // Sets the DC's clipping to the state's clip (and the extra rectangle);
    // false when nothing can be drawn.
    void ResetDeviceClip();
    bool ApplyClip(const CClipRegion* clip, const CRect* extra = nullptr);
    // Draws a shape with the state's raster operation.
    void Shape(const CDeviceDrawState& state, CRect bounds, const Draw& draw);
    void CombinePixels(const CDeviceDrawState& state, CRect bounds, const Draw& draw);
    // The part of the source's pixels, or an invalid image.
    wxImage SourcePixels(const CDrawingBackend& source, const CRect& sourceRect) const;
    void Deselect();
    CRect SurfaceRect() const;

    wxDC* m_dc = nullptr;
    wxMemoryDC* m_pixels = nullptr; // the target, when its pixels can be read
    std::unique_ptr<wxMemoryDC> m_ownedMemory;
    std::unique_ptr<wxGCDC> m_ownedGc;
    std::shared_ptr<void> m_keepAlive;
    std::function<void()> m_release;
    CDeviceCaps m_caps;
    bool m_memory = false;
    std::shared_ptr<CWxBitmapSurface> m_selected;
    std::shared_ptr<CBitmapSurface> m_copiedFrom; // a non-wx surface drawn through a copy
    bool m_drawn = false;
    std::shared_ptr<CWxFontCache> m_fonts;
    std::optional<CClipRegion> m_appliedClip;
    bool m_clipKnown = false;
    mutable wxGraphicsContext* m_preparedContext = nullptr;
    CWxPainterTools m_tools;
};
