#pragma once
// A drawing backend that draws nothing and keeps every primitive it gets
// (CRecordedPrimitive), for tests. Text is measured with fixed metrics that
// depend only on the font's device height and weight:
//   em  = -lfHeight (character height); for lfHeight > 0, em = lfHeight * 100 / 115; 12 for 0
//   tmHeight = em * 115 / 100 (lfHeight itself when positive), tmInternalLeading = tmHeight - em
//   tmAscent = tmHeight * 4 / 5, tmDescent = the rest
//   every character is max(1, em / 2) wide, one more in a bold font (weight 600 and up).
// Bitmaps made compatible with it are white pictures in memory (CPixelSurface).

#include "platform/framework/CDrawingBackend.h"
#include "platform/headless/CRecordedPrimitive.h"

#include <memory>
#include <vector>

class CRecordingBackend : public CDrawingBackend {
public:
    using Recording = std::vector<CRecordedPrimitive>;

    // A device of the given size; the primitives go to the recording (a new
    // one when none is given).
    explicit CRecordingBackend(CDeviceCaps caps, std::shared_ptr<Recording> recording = nullptr);
    // A memory device of this kind (draws into the bitmap selected into it).
    static std::unique_ptr<CRecordingBackend> CreateMemory(CDeviceCaps caps = CDeviceCaps());

    const Recording& Primitives() const { return *m_recording; }
    std::shared_ptr<Recording> GetRecording() const { return m_recording; }
    // The surface a memory backend draws into, when one is selected.
    std::shared_ptr<CBitmapSurface> GetSelectedSurface() const { return m_surface; }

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
    CRecordedPrimitive& Add(CRecordedPrimitive::Kind kind, const CDeviceDrawState& state);

    CDeviceCaps m_caps;
    bool m_memory = false;
    std::shared_ptr<CBitmapSurface> m_surface;
    std::shared_ptr<Recording> m_recording;
};
