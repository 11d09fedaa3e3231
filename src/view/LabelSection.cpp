// The schematic cross-section of a run's housing in its section label, to
// scale against the largest housing of the run's range.

#include "view/LabelDrawSteps.h"

#include "platform/base/NumberText.h"
#include "platform/framework/CDC.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"
#include "view/CLabelPainter.h"

#include <algorithm>
#include <cmath>

namespace label_draw {
namespace {

std::wstring Prop(const CRun& run, std::wstring_view key)
{
    const std::wstring* value = run.GetProp(key);
    return value ? *value : std::wstring();
}

// Draws in housing units (millimetres) scaled into device pixels around an
// origin at the housing's top-left.
struct Scaled {
    CDC& dc;
    double scale;
    double x0, y0;
    // Each coordinate is rounded from its absolute position, not added up from rounded steps, so
    // rounding errors do not accumulate across a row of bars.
    int X(double x) const { return static_cast<int>(std::lround(x0 + x * scale)); }
    int Y(double y) const { return static_cast<int>(std::lround(y0 + y * scale)); }
    void Box(double left, double top, double right, double bottom) const
    {
        // Thin bars keep at least one pixel of extent: at scale 0.1 with origin 0, a box from 50
        // to 52 has both sides at pixel 5, and its right side is moved to 6.
        dc.Rectangle(X(left), Y(top), std::max(X(right), X(left) + 1), std::max(Y(bottom), Y(top) + 1));
    }
    void Line(double ax, double ay, double bx, double by) const
    {
        dc.MoveTo(X(ax), Y(ay));
        dc.LineTo(X(bx), Y(by));
    }
};

// Lips at the open side of a housing.
void Lips(const Scaled& s, double w, double lip)
{
    s.Line(0, 0, lip, 0);
    s.Line(w - lip, 0, w, 0);
}

// Draws what lies inside the outline, in housing units. The outline has to be drawn before this,
// since Rectangle also fills its inside with the selected brush and could cover the bars.
void Bars(const Scaled& s, const CRangeDrawTraits& traits, int neutral, double w, double h)
{
    switch (traits.sectionDrawing) {
    case SectionDrawing::kConductorColumns: {
        // A missing or zero neutral still draws one column. The columns split the width into n + 1
        // equal parts: a width of 120 with 3 columns puts them at 30, 60 and 90.
        const int n = std::clamp(neutral, 1, 12);
        const double pitch = w / (n + 1);
        // From a height of 271 each column is split in two, leaving a gap of 30 units around the
        // middle.
        const bool twoRows = h >= 271;
        for (int i = 1; i <= n; ++i) {
            const double x = pitch * i;
            if (twoRows) {
                s.Box(x - 2, pitch, x + 2, h / 2 - 15);
                s.Box(x - 2, h / 2 + 15, x + 2, h - pitch);
            } else {
                s.Box(x - 2, pitch, x + 2, h - pitch);
            }
        }
        break;
    }
    case SectionDrawing::kFourLayers:
        for (int i = 0; i < 4; ++i) {
            // The tops are spread evenly between 20 and h - 20: a height of 100 gives 20, 40, 60
            // and 80.
            const double y = 20 + (h - 40) * i / 3.0;
            s.Box(6, y, w - 6, y + 3);
        }
        break;
    case SectionDrawing::kFiveLayers:
        Lips(s, w, traits.sectionLip);
        for (int i = 0; i < 5; ++i) {
            // Neutral 3 leaves out the second layer but does not move the others: at a height of
            // 120 the layers sit at 20, 60, 80 and 100.
            if (i == 1 && neutral == 3)
                continue;
            const double y = h * (i + 1) / 6.0;
            s.Box(w * 0.2, y - 2, w * 0.8, y + 2);
        }
        break;
    case SectionDrawing::kPitchedColumns: {
        Lips(s, w, traits.sectionLip);
        const int n = std::clamp(neutral, 1, 12);
        // Centres the group at a fixed pitch of 20: a width of 100 with 3 bars gives 30, 50 and
        // 70.
        const double left = (w - 20.0 * (n - 1)) / 2;
        for (int i = 0; i < n; ++i)
            s.Box(left + 20.0 * i - 2, 13.5, left + 20.0 * i + 2, h - 13.5);
        break;
    }
    case SectionDrawing::kFlangedColumns: {
        // The flanges reach 30 units beyond the housing on both sides, so they lie outside the
        // outline.
        s.Line(-30, 0, 0, 0);
        s.Line(w, 0, w + 30, 0);
        const double pitch = 72.0 / 4;
        const int count = 4;
        const double left = (w - pitch * (count - 1)) / 2;
        for (int i = 0; i < count; ++i)
            s.Box(left + pitch * i - 2, h * 0.2, left + pitch * i + 2, h * 0.8);
        break;
    }
    case SectionDrawing::kSlottedColumns: {
        // Lips, and N + 1 bar slots over the slot span in the middle.
        Lips(s, w, traits.sectionLip);
        // Gives 2 to 6 bars. With a width of 100, a span of 60 and neutral 2, the 3 bars stand at
        // 20, 50 and 80.
        const int n = std::clamp(neutral, 1, 5) + 1;
        const double span = traits.sectionSlotSpan;
        const double left = (w - span) / 2;
        for (int i = 0; i < n; ++i) {
            const double x = n > 1 ? left + span * i / (n - 1) : w / 2;
            // The cap at 244 ends the bars at 207.4 at the lowest, clear of the second box, which
            // starts at 374.
            s.Box(x - 1.5, h * 0.15, x + 1.5, std::min(h, 244.0) * 0.85);
        }
        // The second box ends at 374 + 244 = 618, so a lower housing could not contain it.
        if (h >= 618)
            s.Box(0, 244 + 130, w, 244 + 130 + 244);
        break;
    }
    }
}

} // namespace

void DrawSection(CLabel& label, CDC& dc, const CRect& rect, int lineHeight, int below)
{
    // The owner is a variant: get_if gives null when the label belongs to something other than a
    // run, and the run pointer it holds may itself be null.
    const auto* owner = std::get_if<CRun*>(&label.m_owner);
    if (!owner || !*owner)
        return;
    const CRun& run = **owner;
    const CLabelPainter& painter = CLabelPainter::Get();
    const int mx = painter.m_nMX, my = painter.m_nMY;
    // The left margin of 4 * mx is the 2 * mx from housing to height arrow plus the 2 * mx from
    // arrow to its letter. The bottom margin leaves room for the width arrow and for the `below`
    // pixels.
    const CRect area(rect.left + 4 * mx, rect.top + lineHeight + my, rect.right - mx, rect.bottom - 3 * my - below);
    const CHousingRow own = run.GetHousing(L"");
    CHousingRow largest = own;
    // The last rating row is taken as the largest housing, so the scale depends on the order of
    // that table. Without rows the run's own housing sets the scale.
    if (const CRangeTables* tables = run.GetRangeTables(); tables && !tables->m_arrRatings.empty())
        largest = run.GetHousing(tables->m_arrRatings.back().first);
    // The sizes become divisors below, so zero ones must stop here.
    if (own.m_nWidth <= 0 || own.m_nHeight <= 0 || largest.m_nWidth <= 0 || largest.m_nHeight <= 0 ||
        area.Width() <= 0 || area.Height() <= 0)
        return;
    const CRangeDrawTraits traits = DrawTraitsOf(Prop(run, L"Catalog"));
    // Fits the longer side of the largest housing, which keeps drawings within one range
    // comparable. An area of 200 x 100 and a largest housing of 400 x 150 give 0.5, so a run's own
    // 200 x 150 housing is drawn 100 x 75 before the range's factor.
    double scale = largest.m_nWidth > largest.m_nHeight ? static_cast<double>(area.Width()) / largest.m_nWidth
                                                        : static_cast<double>(area.Height()) / largest.m_nHeight;
    scale *= traits.sectionScale;
    const double w = own.m_nWidth, h = own.m_nHeight;
    // Half of the unused space goes on each side, so a smaller housing sits in the middle of the
    // area.
    const Scaled s{dc, scale, area.left + (area.Width() - w * scale) / 2, area.top + (area.Height() - h * scale) / 2};
    s.Box(0, 0, w, h);
    Bars(s, traits, qlm::ParseIntOrZero(Prop(run, L"Neutral")), w, h);
    // The two dimension arrows: "h" on the left, the width below.
    const int left = s.X(0) - 2 * mx, top = s.Y(0), bottom = s.Y(h);
    dc.MoveTo(left, top);
    dc.LineTo(left, bottom);
    const CPoint up[3] = {CPoint(left - mx / 2, top + my), CPoint(left, top), CPoint(left + mx / 2, top + my)};
    const CPoint down[3] = {CPoint(left - mx / 2, bottom - my), CPoint(left, bottom), CPoint(left + mx / 2, bottom - my)};
    dc.Polyline(up, 3);
    dc.Polyline(down, 3);
    // Raised by half the text height to centre the letter on the arrow.
    dc.TextOut(left - 2 * mx, (top + bottom) / 2 - painter.m_nPixelHeight / 2, L"h");
    const int y = s.Y(h) + my, x0 = s.X(0), x1 = s.X(w);
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
    const CPoint l[3] = {CPoint(x0 + my, y - mx / 2), CPoint(x0, y), CPoint(x0 + my, y + mx / 2)};
    const CPoint r[3] = {CPoint(x1 - my, y - mx / 2), CPoint(x1, y), CPoint(x1 - my, y + mx / 2)};
    dc.Polyline(l, 3);
    dc.Polyline(r, 3);
}

} // namespace label_draw
