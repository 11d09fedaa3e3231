// The recorder's drawing operations while recording: the mapping of logical
// points to drawing units and the frame, lines, polylines, polygons,
// rectangles, ellipses, texts with their styles, and the clipping rectangle.

#include "bom/CDxfRecorder.h"

#include "bom/CDxfHider.h"
#include "document/PlaneGeometry.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"
#include "platform/core/GdiConstants.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kDrawingWidth = 10000;
constexpr int kEllipsePoints = 40;
// A full turn divided by the 40 points, in radians: 6.2831853 / 40 = 0.1570796.
constexpr double kEllipseStep = 0.157079632;
// Mapped coordinates stay within this bound, so that the products of the
// geometry tests keep to 64 bits; the frame is about 10000 units wide.
constexpr int kCoordinateLimit = 1 << 29;

// The client area the context draws into: its window's, else its bitmap's,
// else its device surface.
CSize ClientSize(CDC& dc)
{
    if (CWnd* window = dc.GetWindow()) {
        CRect client;
        window->GetClientRect(&client);
        return CSize(client.Width(), client.Height());
    }
    if (CBitmap* bitmap = dc.GetCurrentBitmap())
        return bitmap->GetSize();
    const CRect surface = dc.GetSurfaceRect();
    return CSize(surface.Width(), surface.Height());
}

// With both values within 2^29 of zero, a difference is at most 2^30 and a product of two
// differences at most 2^60, which leaves room for summing in 64 bits.
int Bounded(double value) { return std::clamp(TruncateToInt(value), -kCoordinateLimit, kCoordinateLimit); }

// The sum is taken in 64 bits by the callers; division rounds toward zero, so -3 gives -1.
int Half(std::int64_t sum) { return static_cast<int>(sum / 2); }

bool HasFillBrush(const CDC& dc) { return dc.GetCurrentLogBrush().lbStyle != BS_NULL; }
bool HasVisiblePen(const CDC& dc) { return dc.GetCurrentLogPen().lopnStyle != PS_NULL; }

// Line breaks as blanks: the entity holds one line of text.
std::wstring OnOneLine(const std::wstring& text)
{
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and the LF supplies the blank, so the pair counts as
        // one character when the text is measured.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        line += (text[i] == L'\r' || text[i] == L'\n') ? L' ' : text[i];
    }
    return line;
}

} // namespace

// The points are overwritten even when the result is false, so a caller must then discard them.
// The first call with a non-empty client area also fixes the frame for the whole recording,
// whatever its mode.
bool CDxfRecorder::MapPoints(CDC& dc, CPoint* points, int count, int mode)
{
    const CSize client = ClientSize(dc);
    const int W = client.cx;
    const int H = client.cy;
    if (W <= 0 || H <= 0)
        return false;
    // The drawing height keeps the client's proportions: 800 by 600 pixels gives 600 * 10000 / 800
    // = 7500. The product is formed in 64 bits.
    const int A = static_cast<int>(std::int64_t{H} * kDrawingWidth / W);
    const CMapping& mapping = dc.GetMapping();
    double ex = mapping.GetWindowExt().cx;
    double ey = mapping.GetWindowExt().cy;
    double ox = mapping.GetWindowOrg().x;
    double oy = mapping.GetWindowOrg().y;
    std::int64_t vx = mapping.GetViewportOrg().x;
    std::int64_t vy = mapping.GetViewportOrg().y;
    // How much of the client the viewport extent spans (1 unless the
    // isotropic mode shrank an axis).
    double spanX = 1.0;
    double spanY = 1.0;
    // In pixel mode y runs downwards, so the negative extent turns it over and the origin puts the
    // bottom row at 0. With H = 600 and A = 7500 the scale is -12.5: y = 599 gives 0 and y = 0
    // gives 7487 after truncation.
    if (mapping.GetMapMode() == MM_TEXT) {
        ex = W;
        ey = -H;
        oy = H - 1;
    } else {
        spanX = mapping.GetViewportExt().cx / static_cast<double>(W);
        spanY = -mapping.GetViewportExt().cy / static_cast<double>(H);
        // The viewport origin is in pixels and is brought to drawing units here, with y turned
        // over: for H = 600, row 599 becomes 0.
        vx = vx * kDrawingWidth / W;
        vy = A * (H - vy - 1) / H;
    }
    if (!m_drawing.m_bFrameSet) {
        // The frame lies just outside the outermost pixels. For 800 by 600, 12.5 * 799 = 9987.5
        // gives xMax 9988 and 12.5 * 599 = 7487.5 gives yMax 7488, with -1 on the other sides.
        const int xMax = TruncateToInt(static_cast<double>(kDrawingWidth) / W * (W - 1)) + 1;
        const int yMax = TruncateToInt(static_cast<double>(A) / H * (H - 1)) + 1;
        // Corners run top left, top right, bottom right, bottom left, so edges 0 to 3 are top,
        // right, bottom and left. The cutting below, the text box test and the writer depend on
        // this order.
        m_drawing.m_frame = {CPoint(-1, yMax), CPoint(xMax, yMax), CPoint(xMax, -1), CPoint(-1, -1)};
        m_drawing.m_bFrameSet = true;
    }
    // Premapped points are already in drawing units and must not be scaled twice, but they still
    // go through the frame test below.
    if (!m_bPremapped) {
        const double sx = kDrawingWidth / ex * spanX;
        const double sy = A / ey * spanY;
        for (int i = 0; i < count; ++i) {
            // The scaled offset is truncated before the viewport origin is added, so moving the
            // viewport does not change how a shape is rounded.
            points[i].x = Bounded(std::trunc((points[i].x - ox) * sx) + static_cast<double>(vx));
            points[i].y = Bounded(std::trunc(sy * (points[i].y - oy)) + static_cast<double>(vy));
        }
    }
    const auto& frame = m_drawing.m_frame;
    if (mode == 1) {
        for (int i = 1; i < count; ++i) {
            // These are references, so each edge works on the segment as already cut by the edges
            // before it, and a line crossing the whole frame loses both ends. A cut end is also
            // the start of the next segment; LineTo, which uses this mode, passes one segment at a
            // time.
            CPoint& from = points[i - 1];
            CPoint& to = points[i];
            for (int edge = 0; edge < 4; ++edge) {
                const CPoint& p = frame[static_cast<std::size_t>(edge)];
                const CPoint& q = frame[static_cast<std::size_t>((edge + 1) % 4)];
                const auto crossing = IntersectSegments(p.x, p.y, q.x, q.y, from.x, from.y, to.x, to.y, 0);
                if (!crossing)
                    continue;
                // Decides which end lies outside the crossed edge and is replaced. From (5000,
                // 3000) to (12000, 3000) with the right edge at 9988, to.x is beyond it, so the
                // end becomes (9988, 3000) and the start stays.
                const bool beyond = edge == 0   ? to.y > frame[0].y
                                    : edge == 1 ? to.x > frame[1].x
                                    : edge == 2 ? to.y < frame[2].y
                                                : to.x < frame[3].x;
                (beyond ? to : from) = *crossing;
            }
            // After cutting, the segment no longer passes through the frame's border, so its
            // middle stands for all of it.
            const CPoint middle(Half(std::int64_t{from.x} + to.x), Half(std::int64_t{from.y} + to.y));
            if (!PointInConvexPolygon(middle.x, middle.y, frame.data(), 4))
                return false;
        }
    } else if (mode == 2 && count >= 2) {
        // Text cannot be shortened like a line, so a box that sticks out on one side is rejected
        // whole.
        const auto [left, right] = std::minmax(points[0].x, points[1].x);
        const auto [bottom, top] = std::minmax(points[0].y, points[1].y);
        if (left < frame[0].x || right > frame[1].x || bottom < frame[2].y || top > frame[0].y)
            return false;
    }
    return true;
}

void CDxfRecorder::LineTo(CDC& dc, CPoint to)
{
    CPoint ends[2] = {dc.GetCurrentPosition(), to};
    if (MapPoints(dc, ends, 2, 1))
        AddLine(ends[0], ends[1]);
    // The position moves to the uncut logical end even when nothing was recorded, so the next line
    // starts where the caller meant it to.
    dc.MoveTo(to);
}

void CDxfRecorder::Polyline(CDC& dc, const CPoint* points, int count)
{
    if (count < 1)
        return;
    dc.MoveTo(points[0]);
    for (int i = 1; i < count; ++i)
        LineTo(dc, points[i]);
}

void CDxfRecorder::Polygon(CDC& dc, const CPoint* points, int count)
{
    if (count < 1)
        return;
    // The face hides everything recorded so far, from mark 0. This has to come before the outline
    // is added, or the polygon would hide its own edges.
    if (HasFillBrush(dc))
        HideBehind(dc, points, count, 0);
    if (!HasVisiblePen(dc))
        return;
    dc.MoveTo(points[0]);
    // Walking backwards from the last point closes the outline without an extra line: three points
    // give 0 to 2, 2 to 1, 1 to 0.
    for (int i = count - 1; i >= 0; --i)
        LineTo(dc, points[i]);
}

void CDxfRecorder::Rectangle(CDC& dc, const CRect& rect)
{
    const CPoint corners[4] = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                               CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom)};
    // As in Polygon, hiding precedes the outline.
    if (HasFillBrush(dc))
        HideBehind(dc, corners, 4, 0);
    if (!HasVisiblePen(dc))
        return;
    dc.MoveTo(corners[0]);
    for (int i = 1; i <= 4; ++i)
        LineTo(dc, corners[i % 4]);
}

void CDxfRecorder::Ellipse(CDC& dc, const CRect& rect)
{
    CPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    // Mode 0 lets an ellipse that is partly outside the frame through; its outline is cut later,
    // segment by segment, in LineTo.
    if (!MapPoints(dc, corners, 2, 0))
        return;
    // The mapping may turn either axis over, so the mapped corners are sorted before use.
    const std::int64_t a = std::min(corners[0].x, corners[1].x);
    const std::int64_t b = std::max(corners[0].x, corners[1].x);
    const std::int64_t d = std::min(corners[0].y, corners[1].y);
    const std::int64_t c = std::max(corners[0].y, corners[1].y);
    const std::int64_t rx = (b - a) / 2;
    const std::int64_t ry = (c - d) / 2;
    const int gx = static_cast<int>((a + b) / 2);
    const int gy = static_cast<int>((c + d) / 2);
    CPoint p[kEllipsePoints];
    // The four extreme points come from the box itself, not from centre plus radius, so an odd
    // width is still reached: from 0 to 101 the centre and radius are both 50, but p[0].x is 101.
    p[0] = CPoint(static_cast<int>(b), gy);
    p[10] = CPoint(gx, static_cast<int>(c));
    p[20] = CPoint(static_cast<int>(a), gy);
    p[30] = CPoint(gx, static_cast<int>(d));
    // One quarter is computed and mirrored into the other three; k = 1 fills points 1, 19, 21 and
    // 39. In a box 100 wide and 60 high at the origin, k = 5 gives offsets 35 and 21, so p[5] is
    // (85, 51).
    for (int k = 1; k <= 9; ++k) {
        const double angle = k * kEllipseStep;
        const int dx = TruncateToInt(static_cast<double>(rx) * std::cos(angle));
        const int dy = TruncateToInt(static_cast<double>(ry) * std::sin(angle));
        p[k] = CPoint(gx + dx, gy + dy);
        p[20 - k] = CPoint(gx - dx, gy + dy);
        p[20 + k] = CPoint(gx - dx, gy - dy);
        p[40 - k] = CPoint(gx + dx, gy - dy);
    }
    // The outline leaves the context's current position where it was.
    const CPoint position = dc.GetCurrentPosition();
    // The points are in drawing units, and Polygon passes them on to HideBehind and LineTo, which
    // both call MapPoints. Meanwhile the context's current position holds drawing units too, hence
    // the restore afterwards.
    m_bPremapped = true;
    Polygon(dc, p, kEllipsePoints);
    m_bPremapped = false;
    dc.MoveTo(position);
}

void CDxfRecorder::DrawText(CDC& dc, const std::wstring& original, const CRect& rect, unsigned format)
{
    const std::wstring text = OnOneLine(original);
    const CSize extent = dc.GetTextExtent(text);
    // The text is centred vertically whatever the format says: top 100, bottom 140 and a height of
    // 20 give 130 and 110. The format only decides the horizontal placing.
    const std::int64_t lower = (std::int64_t{rect.top} + rect.bottom + extent.cy) / 2;
    const std::int64_t upper = lower - extent.cy;
    std::int64_t left = rect.left;
    std::int64_t right = left + extent.cx;
    if (format & DT_RIGHT) {
        right = rect.right;
        left = right - extent.cx;
    }
    // Tested after DT_RIGHT, so centring wins if both are set. From 0 to 200 with a text 50 wide,
    // the box runs from 75 to 125.
    if (format & DT_CENTER) {
        left = (std::int64_t{rect.left} + rect.right - extent.cx) / 2;
        right = left + extent.cx;
    }
    // A box beyond the logical range cannot lie in the frame.
    const auto logical = [](std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; };
    if (!logical(lower) || !logical(upper) || !logical(left) || !logical(right))
        return;
    CPoint box[2] = {CPoint(static_cast<int>(left), static_cast<int>(lower)),
                     CPoint(static_cast<int>(right), static_cast<int>(upper))};
    if (!MapPoints(dc, box, 2, 2))
        return;

    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    // One vector carries two measures through the mapping: the descent in x and the ascent without
    // internal leading in y. Taking differences from the mapped zero point removes the origin.
    CPoint size[2] = {CPoint(0, 0), CPoint(metrics.tmDescent, metrics.tmAscent - metrics.tmInternalLeading)};
    // The result can be ignored: mode 0 fails only for an empty client area, and the call above
    // has already ruled that out.
    MapPoints(dc, size, 2, 0);
    CDxfEntity style;
    style.m_nKind = CDxfEntity::kindStyle;
    style.a = static_cast<int>(std::llabs(std::int64_t{size[1].x} - size[0].x));
    style.b = static_cast<int>(std::llabs(std::int64_t{size[1].y} - size[0].y));
    style.c = metrics.tmWeight;
    style.d = metrics.tmItalic ? 1 : 0;

    CDxfEntity entity;
    entity.m_nKind = CDxfEntity::kindText;
    // This must come before the text's own index is taken, because a new style appends its face
    // name to m_texts.
    entity.m_nStyle = FindStyle(style, dc.GetTextFace());
    // The box's corners in drawing units, whichever way the logical y runs.
    entity.a = std::min(box[0].x, box[1].x);
    entity.c = std::max(box[0].x, box[1].x);
    entity.b = std::min(box[0].y, box[1].y);
    entity.d = std::max(box[0].y, box[1].y);
    entity.m_nText = static_cast<int>(m_drawing.m_texts.size());
    m_drawing.m_texts.push_back(text);
    AddEntity(entity);
}

void CDxfRecorder::TextOut(CDC& dc, CPoint at, const std::wstring& text)
{
    const CSize extent = dc.GetTextExtent(text);
    const unsigned align = dc.GetTextAlign();
    // Logical y grows downwards unless the mapping turns it upwards.
    const int down = dc.GetMapping().FlipsY() ? -1 : 1;
    std::int64_t left = at.x;
    // The TA_CENTER bits include the TA_RIGHT bit, so it is compared as a whole and tested first.
    // TA_BASELINE and TA_BOTTOM below are related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= extent.cx / 2;
    else if (align & TA_RIGHT)
        left -= extent.cx;
    std::int64_t top = at.y;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        // Goes from the baseline up to the top of the text: y = 100 with an ascent of 16 gives 84,
        // or 116 where y runs upwards.
        top -= std::int64_t{down} * metrics.tmAscent;
    } else if (align & TA_BOTTOM) {
        top -= std::int64_t{down} * extent.cy;
    }
    const std::int64_t right = left + extent.cx;
    const std::int64_t bottom = top + std::int64_t{down} * extent.cy;
    const auto logical = [](std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; };
    if (!logical(left) || !logical(right) || !logical(top) || !logical(bottom))
        return;
    // The box is exactly as high as the text, so DrawText's vertical centring leaves it in place,
    // also when top is greater than bottom.
    DrawText(dc, text,
             CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)),
             DT_LEFT);
}

int CDxfRecorder::FindStyle(const CDxfEntity& style, const std::wstring& face)
{
    const int styles = m_drawing.StyleCount();
    for (int i = 0; i < styles; ++i) {
        const CDxfEntity& s = m_drawing.m_entities[static_cast<std::size_t>(i)];
        // Sizes are compared in drawing units. The use count in e is left out, as it differs
        // between otherwise equal styles.
        if (m_drawing.TextOf(s) == face && s.b == style.b && s.c == style.c && s.d == style.d && s.a == style.a)
            return i;
    }
    CDxfEntity added = style;
    added.m_nText = static_cast<int>(m_drawing.m_texts.size());
    m_drawing.m_texts.push_back(face);
    AddEntity(added);
    // The count taken before the addition is the new style's index, since AddEntity puts it right
    // after the existing ones.
    return styles;
}

void CDxfRecorder::ExcludeClipRect(CDC& dc, const CRect& rect)
{
    // An excluded rectangle is applied when the next one arrives: it then cuts what was recorded
    // since its own call, and earlier entities are left alone. A rectangle without width or height
    // counts as none.
    if (m_excluded[0].x != m_excluded[2].x && m_excluded[0].y != m_excluded[2].y) {
        m_bPremapped = true;
        HideBehind(dc, m_excluded.data(), 4, m_nExcludedFrom);
        m_bPremapped = false;
    }
    std::array<CPoint, 4> corners = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                                     CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom)};
    if (MapPoints(dc, corners.data(), 4, 0)) {
        m_excluded = corners;
        // The mark separates what is already recorded from what follows and must stay out of this
        // rectangle.
        m_nExcludedFrom = m_hider.Added();
    }
}

void CDxfRecorder::HideBehind(CDC& dc, const CPoint* points, int count, int first)
{
    // A repeated closing point is removed so that the limits count real corners; the polygon is
    // closed again after mapping. Five points with the last equal to the first become four, then
    // five.
    if (count >= 2 && points[count - 1] == points[0])
        --count;
    // Fewer than three corners enclose nothing, and a polygon of more than 100 hides nothing. The
    // 40 points of an ellipse are within the limit.
    if (count < 3 || count > 100)
        return;
    // A copy, because MapPoints overwrites its points and the caller still needs the originals for
    // the outline.
    std::vector<CPoint> polygon(points, points + count);
    if (!MapPoints(dc, polygon.data(), count, 0))
        return;
    polygon.push_back(polygon.front());
    m_hider.Hide(polygon, first);
}
