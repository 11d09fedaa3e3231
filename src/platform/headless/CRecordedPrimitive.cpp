/*
 * Turns a recorded primitive into one line of text that tests can compare. Small helpers format
 * colours, points, rectangles, pens and brushes, and Describe joins them in a fixed order: name,
 * geometry and tools, then the modes that affect this kind, then the clipping. A mode is written
 * only where it matters to the primitive, so an unrelated change of state does not alter the line.
 * Changing the order or the spelling changes the strings that tests compare against.
 */
#include "platform/headless/CRecordedPrimitive.h"

#include "platform/base/TextFormat.h"
#include "platform/core/GdiConstants.h"

namespace {

// A COLORREF keeps red in its lowest byte, so the parts are taken out one by one to print red
// first: 0x000000FF becomes #FF0000.
std::wstring Colour(COLORREF c)
{
    return qlm::FormatText(L"#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
}

std::wstring Point(CPoint p) { return qlm::FormatText(L"(%d,%d)", p.x, p.y); }

std::wstring Rect(const CRect& r) { return qlm::FormatText(L"[%d,%d,%d,%d]", r.left, r.top, r.right, r.bottom); }

std::wstring Pen(const CDevicePen& pen)
{
    // Indexed by the pen style, so the order must follow the values from PS_SOLID (0) to PS_NULL
    // (5). The range check below turns a style outside the table into "?" instead of reading past
    // its end.
    static const wchar_t* const names[] = {L"solid", L"dash", L"dot", L"dashdot", L"dashdotdot", L"null"};
    const std::wstring style = pen.style >= 0 && pen.style <= PS_NULL ? names[pen.style] : L"?";
    if (pen.IsNull())
        return L"pen=null";
    return qlm::FormatText(L"pen=%s/%d/%s", style, pen.width, Colour(pen.colour));
}

std::wstring Brush(const CDeviceBrush& brush)
{
    switch (brush.style) {
    case BS_SOLID: return L"brush=solid/" + Colour(brush.colour);
    case BS_HATCHED: return qlm::FormatText(L"brush=hatch%d/%s", brush.hatch, Colour(brush.colour));
    case BS_PATTERN:
        // A pattern shows only its size, so two different pictures of 8 by 8 pixels both give
        // brush=pattern8x8.
        return brush.pattern ? qlm::FormatText(L"brush=pattern%dx%d", brush.pattern->Width(), brush.pattern->Height())
                             : std::wstring(L"brush=pattern");
    default: return L"brush=null";
    }
}

std::wstring Name(CRecordedPrimitive::Kind kind)
{
    using Kind = CRecordedPrimitive::Kind;
    // There is no default case; a value outside the enumeration falls through to "?". A new kind
    // needs a name here and a case in Describe.
    switch (kind) {
    case Kind::Polyline: return L"Polyline";
    case Kind::Polygon: return L"Polygon";
    case Kind::Rectangle: return L"Rectangle";
    case Kind::Ellipse: return L"Ellipse";
    case Kind::RoundRect: return L"RoundRect";
    case Kind::FillRect: return L"FillRect";
    case Kind::SetPixel: return L"SetPixel";
    case Kind::FocusRect: return L"FocusRect";
    case Kind::Text: return L"Text";
    case Kind::Blit: return L"Blit";
    case Kind::TransparentBlit: return L"TransparentBlit";
    case Kind::Image: return L"Image";
    }
    return L"?";
}

} // namespace

// The first switch writes what belongs to the kind; the parts after it add state shared by several
// kinds. Pixel and text primitives must hold at least one point, since points.front() is read
// without a check.
std::wstring CRecordedPrimitive::Describe() const
{
    using Kind = CRecordedPrimitive::Kind;
    const CDevicePen& pen = state.pen;
    const CDeviceBrush& brush = state.brush;
    const LOGFONT& font = state.font;
    const COLORREF textColour = state.textColour;
    const COLORREF bkColour = state.bkColour;
    const int bkMode = state.bkMode;
    std::wstring out = Name(kind);
    switch (kind) {
    case Kind::Polyline:
    case Kind::Polygon:
        for (CPoint p : points)
            out += L" " + Point(p);
        out += L" " + Pen(pen);
        if (kind == Kind::Polygon) {
            out += L" " + Brush(brush);
            // Only the winding mode is named, so a polygon without the word was filled in the
            // other mode.
            if (state.polyFillMode == WINDING)
                out += L" winding";
        }
        break;
    case Kind::Rectangle:
    case Kind::Ellipse:
    case Kind::RoundRect:
        out += L" " + Rect(rect);
        if (kind == Kind::RoundRect)
            out += qlm::FormatText(L" corner=%dx%d", size.cx, size.cy);
        out += L" " + Pen(pen) + L" " + Brush(brush);
        break;
    case Kind::FillRect: out += L" " + Rect(rect) + L" " + Brush(brush); break;
    case Kind::FocusRect: out += L" " + Rect(rect); break;
    case Kind::SetPixel: out += L" " + Point(points.front()) + L" " + Colour(colour); break;
    case Kind::Text:
        out += qlm::FormatText(L" %s \"%s\" font=%s/%d/%d", Point(points.front()), text, font.FaceName(), font.lfHeight,
                               font.lfWeight);
        if (font.lfItalic)
            out += L"/i";
        out += L" colour=" + Colour(textColour);
        // The background colour counts only in OPAQUE mode; otherwise it is left out, so that
        // changing it does not alter the line.
        out += bkMode == OPAQUE ? L" bk=" + Colour(bkColour) : std::wstring(L" transparent");
        // This is the rectangle passed with the text call, separate from the device clipping,
        // which is added at the end.
        if (textClip)
            out += L" within=" + Rect(*textClip);
        break;
    case Kind::Blit:
    case Kind::TransparentBlit:
        out += L" " + Rect(rect) + L" from " + Rect(sourceRect);
        // A plain blit is told apart by its raster operation, for example rop=00CC0020 for
        // SRCCOPY, a transparent one by the colour it leaves out. The recorded size of the source
        // surface is not printed for either.
        if (kind == Kind::Blit)
            out += qlm::FormatText(L" rop=%08X", rop);
        else
            out += L" except " + Colour(colour);
        break;
    case Kind::Image: out += L" " + Rect(rect); break;
    }
    const bool shape = kind == Kind::Polyline || kind == Kind::Polygon || kind == Kind::Rectangle ||
                       kind == Kind::Ellipse || kind == Kind::RoundRect;
    if (shape || kind == Kind::FillRect) {
        // What the text and background colours and the background mode do to
        // this primitive.
        const bool filled = kind != Kind::Polyline;
        // A monochrome pattern has no colours of its own and takes them from the text and
        // background colours, so both belong to the result.
        if (filled && brush.style == BS_PATTERN && brush.pattern && brush.pattern->IsMonochrome())
            out += L" on " + Colour(textColour) + L"/" + Colour(bkColour);
        // Hatches and the pen styles from dash to dashdotdot leave gaps that the background mode
        // either fills or leaves open. FillRect uses no pen and a polyline no brush, so that tool
        // is not considered for them.
        const bool gaps = (filled && brush.style == BS_HATCHED) ||
                          (kind != Kind::FillRect && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT);
        if (gaps)
            out += bkMode == OPAQUE ? L" bk=" + Colour(bkColour) : std::wstring(L" transparent");
    }
    // R2_COPYPEN is the default and stays unwritten. FillRect is not in the shape group, so its
    // line does not mention the mode.
    if (shape && state.rop2 != R2_COPYPEN)
        out += qlm::FormatText(L" rop2=%d", state.rop2);
    if (clip) {
        out += L" clip=";
        // An empty region, which lets nothing through, gives clip=[], while no clipping at all
        // writes nothing. A region of two rectangles gives both in a row, such as
        // clip=[0,0,5,5][10,0,15,5].
        if (clip->IsEmpty())
            out += L"[]";
        for (const CRect& r : clip->GetRects())
            out += Rect(r);
    }
    return out;
}
