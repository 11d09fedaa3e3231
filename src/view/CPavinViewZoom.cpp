// The design view's zooms, wheel zoom and preset projections.

#include "view/CPavinView.h"

#include "document/CPavinDoc.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CMapping.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "view/ViewSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Changes what the view shows by setting the extent and centre kept in the document; ScreenMapping
// combines these with the client size to give the mapping between drawing units and pixels.
// Rectangle zooms and the first-run framing end in ZoomBetween, which lets FitShape match the
// extent to the window's proportions. Wheel zooming wraps ZoomIn and ZoomOut and then corrects the
// centre, while a preset turns the scene and finishes with ZoomAll. Sums are done in 64 bits or in
// doubles and held to the 32-bit range before they are stored.
constexpr std::int64_t kMaxExtent = std::numeric_limits<std::int32_t>::max();
// The smallest side a zoom rectangle may have.
constexpr std::int64_t kMinZoomSide = 3;
// What the view shows across its narrower side round the start of a design's
// first run, in drawing units: the new design's area.
constexpr std::int64_t kFirstRunSpan = 8000;

// Each row holds three angles in the order SetRotation takes them. A preset's number is its place
// here, and that number is stored in the document, so moving a row changes what a stored number
// means.
constexpr std::array<std::array<int, 3>, CPavinView::kPresetCount> kPresets = {{
    {330, 315, 0}, {330, 45, 0}, {330, 135, 0}, {330, 225, 0}, {30, 315, 0}, {30, 45, 0}, {30, 135, 0},
    {30, 225, 0},  {270, 0, 0},  {90, 0, 0},    {0, 270, 0},   {0, 90, 0},   {0, 0, 0},   {0, 180, 0},
}};

// The lower limit of 1 keeps an extent from reaching zero, since extents are divided by when
// mapping.
std::int32_t HoldExtent(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, kMaxExtent));
}

std::int32_t HoldCoordinate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

// The number must be from 0 to kPresetCount - 1; at() throws for others, including negatives,
// which the cast turns into huge values.
const std::array<int, 3>& CPavinView::PresetAngles(int preset)
{
    return kPresets.at(static_cast<std::size_t>(preset));
}

// Angles must match exactly, so 360 is not taken for 0. No two rows are equal, so the search order
// doesn't affect the result; -1 means no preset fits.
int CPavinView::FindPreset(const std::array<int, 3>& angles)
{
    for (int preset = kPresetCount - 1; preset >= 0; --preset)
        if (kPresets[static_cast<std::size_t>(preset)] == angles)
            return preset;
    return -1;
}

CMapping CPavinView::ScreenMapping() const
{
    const CPavinDoc* doc = GetDocument();
    const CSize size = ClientSize();
    CMapping mapping;
    mapping.SetMapMode(MM_ISOTROPIC);
    const CSize extent = doc->GetViewExtent();
    mapping.SetWindowExt(CSize(std::max(extent.cx, 1), std::max(extent.cy, 1)));
    // The negative height makes y grow upwards. In MM_ISOTROPIC, GDI shrinks the viewport to keep
    // both scales equal, so the window extent is set first and the viewport is read back before
    // use.
    mapping.SetViewportExt(CSize(size.cx, -size.cy));
    const CSize viewport = mapping.GetViewportExt();
    const CSize window = mapping.GetWindowExt();
    const CPoint centre = doc->GetViewCentre();
    // Finds the origin that puts the view centre in the middle of the client area. With 800 by 600
    // pixels, an extent of 8000 by 6000 and centre (1000, 500), x is 100 and y is -50, so the
    // origin is (300, 350).
    const std::int64_t x = static_cast<std::int64_t>(centre.x) * viewport.cx / window.cx;
    const std::int64_t y = static_cast<std::int64_t>(centre.y) * viewport.cy / window.cy;
    // Device coordinates stay well inside 32 bits, whatever the file held.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    mapping.SetViewportOrg(CPoint(static_cast<int>(std::clamp<std::int64_t>(size.cx / 2 - x, -kLimit, kLimit)),
                                  static_cast<int>(std::clamp<std::int64_t>(size.cy / 2 - y, -kLimit, kLimit))));
    return mapping;
}

void CPavinView::FitShape()
{
    CPavinDoc* doc = GetDocument();
    const CSize client = ClientSize();
    CSize extent = doc->GetViewExtent();
    const double sx = static_cast<double>(extent.cx) / client.cx;
    const double sy = static_cast<double>(extent.cy) / client.cy;
    // The axis with more units per pixel sets the scale and the other side grows to match, so
    // nothing asked for is cut off. For 800 by 600 pixels, an extent of 4000 by 1000 becomes 4000
    // by 3000.
    if (sx >= sy)
        extent.cy = HoldExtent(static_cast<std::int64_t>(client.cy * sx));
    else
        extent.cx = HoldExtent(static_cast<std::int64_t>(client.cx * sy));
    doc->SetViewExtent(extent);
}

void CPavinView::ZoomToRect(int x1, int y1, int x2, int y2)
{
    m_edit.m_ptAnchor = CPoint(x1, y1);
    ZoomToAnchor(x2, y2);
}

void CPavinView::ZoomToAnchor(int x, int y)
{
    ZoomBetween(m_edit.m_ptAnchor.x, m_edit.m_ptAnchor.y, x, y);
}

// Corners may come in any order, and 64-bit arguments keep their differences from overflowing.
// From (100, 50) to (40, 250) the sides are 60 and 200 and the centre is (70, 150). If either side
// is under kMinZoomSide, it beeps and leaves the view as it was.
void CPavinView::ZoomBetween(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    const std::int64_t dx = std::llabs(x2 - x1);
    const std::int64_t dy = std::llabs(y2 - y1);
    if (dx < kMinZoomSide || dy < kMinZoomSide) {
        Beep();
    } else {
        doc->SetViewExtent(CSize(HoldExtent(dx), HoldExtent(dy)));
        doc->SetViewCentre(
            CPoint(HoldCoordinate(std::min(x1, x2) + dx / 2), HoldCoordinate(std::min(y1, y2) + dy / 2)));
        // FitShape reads the extent back from the document, so it has to follow SetViewExtent.
        FitShape();
        doc->SetModifiedFlag();
    }
    Invalidate();
}

void CPavinView::ZoomAll()
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    const CRect extents = DocumentExtents();
    const int lowX = std::min(extents.left, extents.right);
    const int highX = std::max(extents.left, extents.right);
    const int lowY = std::min(extents.top, extents.bottom);
    const int highY = std::max(extents.top, extents.bottom);
    // An empty drawing has nothing to fit: the view stays as it is.
    if (highX == lowX && highY == lowY) {
        Invalidate();
        return;
    }
    const double all = view_settings::ZoomAll();
    // Dividing by the setting leaves a margin when it is below 1: a width of 900 at 0.5 gives an
    // extent of 1800. The centre multiplies half of that by 0.5 again, giving 450, the middle of
    // the drawing. A drawing with one flat side gets an extent of 1 there.
    const CSize extent(HoldExtent(static_cast<std::int64_t>((static_cast<double>(highX) - lowX) / all)),
                       HoldExtent(static_cast<std::int64_t>((static_cast<double>(highY) - lowY) / all)));
    const CPoint centre(HoldCoordinate(static_cast<std::int64_t>((extent.cx / 2) * all + lowX)),
                        HoldCoordinate(static_cast<std::int64_t>((extent.cy / 2) * all + lowY)));
    doc->FrameDrawing({static_cast<float>(lowX), static_cast<float>(lowY), static_cast<float>(highX),
                       static_cast<float>(highY)},
                      centre, extent);
    FitShape();
    doc->SetModifiedFlag();
    Invalidate();
}

void CPavinView::ZoomIn()
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    const double factor = 1.0 - view_settings::ZoomIn();
    const CSize extent = doc->GetViewExtent();
    const double width = std::trunc(factor * extent.cx);
    const double height = std::trunc(factor * extent.cy);
    // Truncation can bring a tiny extent to zero: at a setting of 0.25, 1000 becomes 750 but 1
    // becomes 0, which beeps and keeps the old extent.
    if (width <= 0 || height <= 0) {
        Beep();
    } else {
        // The snapshot is taken before the extent changes, so undo has the earlier view to return
        // to.
        doc->GetUndoManager().Snapshot(UndoCode('Z', '+'), false, true);
        doc->SetViewExtent(
            CSize(HoldExtent(static_cast<std::int64_t>(width)), HoldExtent(static_cast<std::int64_t>(height))));
    }
    doc->SetModifiedFlag();
    Invalidate();
}

void CPavinView::ZoomOut()
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    const double factor = 1.0 + view_settings::ZoomOut();
    const CSize extent = doc->GetViewExtent();
    double width = std::trunc(factor * extent.cx);
    double height = std::trunc(factor * extent.cy);
    if (width < 0 || height < 0 || width >= static_cast<double>(kMaxExtent) ||
        height >= static_cast<double>(kMaxExtent)) {
        Beep();
        return;
    }
    doc->GetUndoManager().Snapshot(UndoCode('Z', '-'), false, true);
    // Truncation can also leave a small extent unchanged, and zooming out would then stick. At
    // 0.25, a side of 3 stays 3, so an extent of 3 by 100 becomes 4 by 101 instead.
    if (width == extent.cx || height == extent.cy) {
        width = static_cast<double>(extent.cx) + 1;
        height = static_cast<double>(extent.cy) + 1;
    }
    doc->SetViewExtent(
        CSize(HoldExtent(static_cast<std::int64_t>(width)), HoldExtent(static_cast<std::int64_t>(height))));
    doc->SetModifiedFlag();
    Invalidate();
}

bool CPavinView::OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    CPavinDoc* doc = GetDocument();
    CHost* host = CHost::Current();
    // Zooming needs Ctrl held and no mouse capture, so a drag in progress isn't disturbed; other
    // wheel turns go to the base class.
    if (!doc || (flags & MK_CONTROL) == 0 || (host && host->GetCapture()))
        return CView::OnMouseWheel(flags, delta, screenPoint);
    CPoint cursor = screenPoint;
    ScreenToClient(&cursor);
    const CMapping before = ScreenMapping();
    const CPoint anchor = before.DPtoLP(cursor);
    const CPoint centreDevice = before.LPtoDP(doc->GetViewCentre());
    doc->SetViewCentre(anchor);
    if (delta > 0)
        ZoomIn();
    else
        ZoomOut();
    const CMapping after = ScreenMapping();
    // Keeps the drawing point under the cursor in place. With the old centre at 0 and the cursor
    // 100 pixels to its right at 10 units a pixel, the anchor is 1000. At 7.5 units a pixel the
    // old centre's pixel lies 750 units left of the cursor, so the new centre is 250.
    const CPoint anchorAfter = after.DPtoLP(cursor);
    const CPoint centreAfter = after.DPtoLP(centreDevice);
    doc->SetViewCentre(CPoint(HoldCoordinate(static_cast<std::int64_t>(anchor.x) + centreAfter.x - anchorAfter.x),
                              HoldCoordinate(static_cast<std::int64_t>(anchor.y) + centreAfter.y - anchorAfter.y)));
    Invalidate();
    return true;
}

void CPavinView::SetViewPreset(int preset)
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    // A number outside the table doesn't turn the view; it just records which preset the present
    // angles match, or -1.
    if (preset < 0 || preset >= kPresetCount) {
        doc->SetViewPreset(FindPreset(doc->GetScene().GetAngles()));
        return;
    }
    doc->GetUndoManager().Snapshot(UndoCode('Z', 'V'), true, true);
    LeaveRotateMode();
    const std::array<int, 3>& angles = PresetAngles(preset);
    // The rotation comes before RebuildRuns, so the runs are rebuilt at the new angles, and
    // ZoomAll comes last to fit the turned drawing.
    doc->GetScene().SetRotation(angles[0], angles[1], angles[2], false, false);
    doc->RebuildRuns();
    doc->SetViewPreset(preset);
    Invalidate();
    UpdateWindow();
    ZoomAll();
}

void CPavinView::LeaveRotateMode()
{
    // The rotate command toggles its mode: given again, it leaves it.
    const CPavinDoc* doc = GetDocument();
    // SendMessage returns after the command has been handled, so the caller carries on with the
    // mode already dealt with.
    if (doc && doc->GetEditMode() == kRotateMode)
        SendMessage(WM_COMMAND, ID_ROTATE, 0);
}

void CPavinView::FrameFirstRun()
{
    // The first run of a design is drawn from its start outward: the view
    // centres on the start and shows the new design's area round it across
    // its narrower side, whatever scale the window had come to.
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return;
    const CPoint start = doc->GetScene().Project(doc->GetFocus());
    const std::int64_t half = kFirstRunSpan / 2;
    // Widening to 64 bits first keeps a start near the integer limits from overflowing. The square
    // is 8000 units a side, and in an 800 by 600 window FitShape widens it to 10666 by 8000.
    ZoomBetween(static_cast<std::int64_t>(start.x) - half, static_cast<std::int64_t>(start.y) - half,
                static_cast<std::int64_t>(start.x) + half, static_cast<std::int64_t>(start.y) + half);
}
