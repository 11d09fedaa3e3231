/*
 * Implements the drawing interface by appending each call to a shared list instead of producing
 * pixels. Every drawing method goes through Add, which stores the kind and a copy of the state,
 * and then fills in the fields its kind needs. Text measurement is computed from the font's height
 * and weight alone, so layouts come out the same on any machine. A memory backend works the same
 * way but takes its size from the selected surface, whose pixels the drawing methods leave
 * untouched.
 */
#include "platform/headless/CRecordingBackend.h"

#include "platform/framework/CPixelSurface.h"

#include <algorithm>

namespace {

// Sizes in device units: em is the character height without the internal leading, height includes
// it.
struct Metrics {
    int em = 0;
    int height = 0;
    int charWidth = 0;
};

// Integer division rounds down. lfHeight -13 gives em 13, height 1495 / 100 = 14 and width 6, or 7
// in bold. lfHeight 16 gives height 16 and em 1600 / 115 = 13.
Metrics Measure(const LOGFONT& font)
{
    Metrics m;
    if (font.lfHeight < 0) {
        m.em = -font.lfHeight;
        m.height = m.em * 115 / 100;
    } else if (font.lfHeight > 0) {
        m.height = font.lfHeight;
        m.em = font.lfHeight * 100 / 115;
    } else {
        m.em = 12;
        m.height = m.em * 115 / 100;
    }
    // The lower limit of 1 keeps very small fonts from measuring as zero wide: em 1 would give 1 /
    // 2 = 0.
    m.charWidth = std::max(1, m.em / 2) + (font.lfWeight >= 600 ? 1 : 0);
    return m;
}

} // namespace

// The list is shared, so a caller that passes one in can read it after the backend is gone, and
// several backends can append to the same list in call order.
CRecordingBackend::CRecordingBackend(CDeviceCaps caps, std::shared_ptr<Recording> recording)
    : m_caps(caps), m_recording(recording ? std::move(recording) : std::make_shared<Recording>())
{
}

CDeviceCaps CRecordingBackend::GetCaps() const
{
    CDeviceCaps caps = m_caps;
    // A memory device is as large as its selected surface; with none selected the size is a
    // default CSize, whatever size the original caps held.
    if (m_memory)
        caps.size = m_surface ? m_surface->GetSize() : CSize();
    return caps;
}

// No list is passed on, so the memory backend starts its own. Primitives drawn into it do not show
// up in the recording of the device it was made for; there only the later blit appears.
std::unique_ptr<CRecordingBackend> CRecordingBackend::CreateMemory(CDeviceCaps caps)
{
    caps.printer = false;
    auto backend = std::make_unique<CRecordingBackend>(caps);
    backend->m_memory = true;
    return backend;
}

std::unique_ptr<CDrawingBackend> CRecordingBackend::CreateCompatibleBackend() const { return CreateMemory(m_caps); }

std::shared_ptr<CBitmapSurface> CRecordingBackend::CreateCompatibleSurface(CSize size) const
{
    // A size without area yields null, so callers must check the result before using it.
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    return std::make_shared<CPixelSurface>(CPixelImage(size.cx, size.cy));
}

// Refused on a device that is not a memory device, and its surface stays as it was. A null surface
// is accepted and leaves the memory device with none.
bool CRecordingBackend::SelectSurface(std::shared_ptr<CBitmapSurface> surface)
{
    if (!m_memory)
        return false;
    m_surface = std::move(surface);
    return true;
}

// The returned reference is valid only until the next Add, because the vector may move its
// elements when it grows. Callers fill in their fields at once and do not keep it.
CRecordedPrimitive& CRecordingBackend::Add(CRecordedPrimitive::Kind kind, const CDeviceDrawState& state)
{
    CRecordedPrimitive& p = m_recording->emplace_back();
    p.kind = kind;
    p.state = state;
    // The state's clip pointer belongs to the caller and may dangle later, so the region is copied
    // by value and the pointer cleared. A null pointer leaves p.clip empty, which means no
    // clipping.
    p.state.clip = nullptr;
    if (state.clip != nullptr)
        p.clip = *state.clip;
    return p;
}

void CRecordingBackend::Polyline(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    Add(CRecordedPrimitive::Kind::Polyline, state).points.assign(points.begin(), points.end());
}

void CRecordingBackend::Polygon(const CDeviceDrawState& state, std::span<const CPoint> points)
{
    Add(CRecordedPrimitive::Kind::Polygon, state).points.assign(points.begin(), points.end());
}

void CRecordingBackend::Rectangle(const CDeviceDrawState& state, const CRect& rect)
{
    Add(CRecordedPrimitive::Kind::Rectangle, state).rect = rect;
}

void CRecordingBackend::Ellipse(const CDeviceDrawState& state, const CRect& rect)
{
    Add(CRecordedPrimitive::Kind::Ellipse, state).rect = rect;
}

void CRecordingBackend::RoundRect(const CDeviceDrawState& state, const CRect& rect, CSize corner)
{
    auto& p = Add(CRecordedPrimitive::Kind::RoundRect, state);
    p.rect = rect;
    p.size = corner;
}

void CRecordingBackend::FillRect(const CDeviceDrawState& state, const CRect& rect, const CDeviceBrush& brush)
{
    auto& p = Add(CRecordedPrimitive::Kind::FillRect, state);
    p.rect = rect;
    // The brush passed in replaces the one from the state, so the record shows the brush that this
    // fill really used.
    p.state.brush = brush;
}

void CRecordingBackend::SetPixel(const CDeviceDrawState& state, CPoint point, COLORREF colour)
{
    auto& p = Add(CRecordedPrimitive::Kind::SetPixel, state);
    p.points.push_back(point);
    p.colour = colour;
}

// Nothing is rendered, so there is no colour to read back at any point.
COLORREF CRecordingBackend::GetPixel(CPoint) const { return CLR_INVALID; }

void CRecordingBackend::FocusRect(const CDeviceDrawState& state, const CRect& rect)
{
    Add(CRecordedPrimitive::Kind::FocusRect, state).rect = rect;
}

void CRecordingBackend::TextOut(const CDeviceDrawState& state, CPoint topLeft, std::wstring_view text,
                                const CRect* clip)
{
    auto& p = Add(CRecordedPrimitive::Kind::Text, state);
    p.points.push_back(topLeft);
    // The view may refer to a short-lived buffer, so the characters are copied into the record.
    p.text = std::wstring(text);
    if (clip != nullptr)
        p.textClip = *clip;
}

// The width is the number of wchar_t units times one fixed width, so line breaks and tabs count
// like any other character. "Name" at lfHeight -13 and normal weight gives 4 * 6 = 24 by 14.
CSize CRecordingBackend::GetTextExtent(const LOGFONT& font, std::wstring_view text) const
{
    const Metrics m = Measure(font);
    return {m.charWidth * static_cast<int>(text.size()), m.height};
}

TEXTMETRIC CRecordingBackend::GetTextMetrics(const LOGFONT& font) const
{
    const Metrics m = Measure(font);
    TEXTMETRIC tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.height * 4 / 5;
    // Taken as the remainder, so that ascent and descent add up to the height despite rounding:
    // height 14 gives 11 and 3.
    tm.tmDescent = m.height - tm.tmAscent;
    tm.tmInternalLeading = m.height - m.em;
    tm.tmAveCharWidth = m.charWidth;
    tm.tmMaxCharWidth = m.charWidth;
    tm.SetStyleFrom(font);
    return tm;
}

bool CRecordingBackend::Blit(const CDeviceDrawState& state, const CRect& dest, const CDrawingBackend* source,
                             const CRect& sourceRect, std::uint32_t rop)
{
    // Other raster operations are refused before Add, so a failed call leaves no record.
    if (rop != SRCCOPY && rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS)
        return false;
    auto& p = Add(CRecordedPrimitive::Kind::Blit, state);
    p.rect = dest;
    p.sourceRect = sourceRect;
    p.rop = rop;
    // The source may be null, as PATCOPY, BLACKNESS and WHITENESS need none; the recorded size
    // then keeps its default.
    if (source != nullptr)
        p.size = source->GetCaps().size;
    return true;
}

bool CRecordingBackend::TransparentBlit(const CDeviceDrawState& state, const CRect& dest,
                                        const CDrawingBackend& source, const CRect& sourceRect,
                                        COLORREF transparent)
{
    auto& p = Add(CRecordedPrimitive::Kind::TransparentBlit, state);
    p.rect = dest;
    p.sourceRect = sourceRect;
    p.colour = transparent;
    p.size = source.GetCaps().size;
    return true;
}

// Keeps only where the image lands and how large it is. Two different pictures of the same size at
// the same place give equal records.
void CRecordingBackend::DrawImage(const CDeviceDrawState& state, CPoint topLeft, const CPixelImage& image)
{
    Add(CRecordedPrimitive::Kind::Image, state).rect = CRect(topLeft, image.Size());
}
