// Drawing one label: placing it from its anchors and offsets, and the order
// of its leader, frame and content.

#include "view/CLabelFigure.h"

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CLabelPainter.h"
#include "view/ElementLabelGeometry.h"
#include "view/LabelDrawSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Draws one label at a time. PlaceAnchors puts the anchor into layout[0] and the label's reference
// point into layout[1], and its result tells Draw which units they are in. Draw turns them into
// device pixels, prepares the leader, switches to text mapping, measures the content, then paints
// leader, frame and content. The order matters: the leader is worked out through the drawing
// mapping, the measuring is done in pixels, and each later layer lies over the earlier one. The
// rectangles stored at the end serve hit testing and printing.
constexpr double kDrawEndOn = 0.99;
constexpr int kSheetScale = 2000;
constexpr std::uint32_t kDrawMidAnchor = 0x2;
constexpr std::uint32_t kDrawEllipse = 0x4;

// Whether the element is seen end on: the normal of its main box's face at
// its direction port lies along the view.
bool SeenEndOn(const CDev& element, const CScene3D& scene)
{
    const CBox* body = label_geometry::MainBox(element);
    if (!body)
        return false;
    const double c = label_draw::Cosine(body->GetFaceNormal(label_geometry::DirectionPort(element)),
                                        scene.GetViewDirection());
    // The sign is ignored, so front and back both count; 0.99 is an angle of about 8 degrees from
    // the view.
    return c < -kDrawEndOn || c > kDrawEndOn;
}

// The origin of the element's first box of the component kind.
bool BoxOfKind(const CDev& element, int kind, C3DPoint& origin)
{
    for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot) {
        const CBox* box = element.GetBox(slot);
        // Kind 7 also accepts the box in slot 7 whatever its tag. With no match origin keeps its
        // value, so PlaceAnchors stays at the element's position.
        if (box && (box->GetPartTag() == kind || (kind == 7 && slot == 7))) {
            origin = box->GetOrigin();
            return true;
        }
    }
    return false;
}

bool IsNotPlaced(const C3DPoint& p) { return p.m_x == CLabel::kNotPlaced; }

} // namespace

// Returns -1 when nothing is to be drawn, 0 when only layout[1] is set, 1 when layout[0] is in
// drawing units but layout[1] already in device pixels, and 2 when both are in drawing units. Draw
// converts the points by this number.
int CLabelFigure::PlaceAnchors(CDC& dc, LabelLayout& layout)
{
    CLabel& label = m_label;
    CPavinDoc* doc = label.GetDocument();
    if (!doc)
        return -1;
    const CScene3D& scene = doc->GetScene();
    CDev* element = label.GetElement();
    const bool anchored = label.m_nKind <= CLabel::kindPos || (element && (label.m_nFlags & CLabel::flagOnElement));
    if (label.m_nKind == CLabel::kindDist)
        return PlaceDistance(dc, layout);
    if (!anchored) {
        // The window's (or the page's printable) size in device pixels.
        CSize extent = dc.GetSurfaceRect().Size();
        if (dc.IsPrinting())
            extent = CSize(dc.GetDeviceCaps(HORZRES) - 3, dc.GetDeviceCaps(VERTRES) - 3);
        // Offsets count in 2000ths of the sheet: with a width of 1001 pixels an offset of 500
        // gives 1000 * 500 / 2000 = 250. The product is taken in long long so that it does not
        // overflow an int.
        const long long w = std::abs(extent.cx) - 1, h = std::abs(extent.cy) - 1;
        layout[1] = CPoint(static_cast<int>(w * label.m_nOffsetX / kSheetScale),
                           static_cast<int>(h * label.m_nOffsetY / kSheetScale));
        const auto* run = std::get_if<CRun*>(&label.m_owner);
        if (label.m_nKind >= CLabel::kindBom && label.m_nKind <= CLabel::kindBusbar && run && *run &&
            (*run)->GetOrigin()) {
            layout[0] = scene.Project((*run)->GetOrigin()->m_ptPos);
            return 1;
        }
        return 0;
    }
    if (!element)
        return -1;
    // Kinds above kindDim up to kindPos skip the end-on test on start elements and bends.
    const bool checkEndOn = label.m_nKind <= CLabel::kindDim || label.m_nKind > CLabel::kindPos ||
                            !(element->m_nType == CDev::typeStart || CElementType::IsBend(element->m_nType));
    if (checkEndOn && SeenEndOn(*element, scene))
        return -1;
    label.m_ptAnchor[0] = element->m_ptPos;
    C3DPoint anchor = element->m_ptPos;
    const int boxKind = static_cast<int>(label.m_nFlags >> 28);
    if (label.m_nKind == CLabel::kindPos && boxKind != 0)
        BoxOfKind(*element, boxKind, anchor);
    if (label.m_nFlags & kDrawMidAnchor) {
        const CDev* other =
            label.m_nKind == CLabel::kindBranch ? label_geometry::PreviousNode(*element) : element->GetParent();
        // A branch from the start of the run ends at the run's start element.
        if (!other && label.m_nKind == CLabel::kindBranch && element->m_pRun)
            other = element->m_pRun->GetOrigin();
        if (other) {
            anchor = (element->m_ptPos + other->m_ptPos) * 0.5;
            if (label.m_nKind == CLabel::kindBranch)
                label.m_ptAnchor[1] = other->m_ptPos;
        }
    }
    layout[0] = scene.Project(anchor);
    layout[1] = CPoint(layout[0].x + label.m_nOffsetX, layout[0].y + label.m_nOffsetY);
    if (label.m_nKind == CLabel::kindBranch || label.m_nKind == CLabel::kindDim) {
        if (IsNotPlaced(label.m_ptPosition)) {
            // First placing: the position is kept relative to the element. With the element at x
            // 100 and its neighbour at 300 the middle anchor is 200, so m_ptPosition.m_x starts as
            // 100.
            label.m_ptPosition = anchor - element->m_ptPos;
            label.m_nOffsetX = label.m_nOffsetY = 0;
            ComputeAnchors(0, 0, 0);
        }
        // Replaces the point made from the offsets: these kinds keep their place in scene
        // coordinates and are projected anew at each drawing.
        layout[1] = scene.Project(label.m_ptAnchor[0] + label.m_ptPosition);
    }
    return 2;
}

void CLabelFigure::Draw(CDC& dc, int mode)
{
    CLabel& label = m_label;
    LabelLayout layout{};
    const int anchors = PlaceAnchors(dc, layout);
    if (anchors < 0)
        return;
    CLabelPainter& painter = CLabelPainter::Get();
    const bool printing = dc.IsPrinting();
    const bool dragged = (mode & drawDragged) != 0;
    const bool selected = (mode & drawSelected) != 0;
    // Printed, a label placed on the sheet keeps its centre from the screen.
    const bool centred =
        printing && anchors < 2 && label.m_nKind != CLabel::kindCart && !label.m_rcLogical.IsRectEmpty();
    // Texts and distances are set up one by one even when the caller has prepared the kind. This
    // comes before SaveDC, so RestoreDC does not undo it.
    if (!(mode & drawPrepared) || label.m_nKind == CLabel::kindText || label.m_nKind == CLabel::kindDist)
        painter.SetUp(dc, label.m_nKind, &label);
    const int saved = dc.SaveDC();
    if (dragged) {
        // The view keeps the drag's start and current point in the drawn
        // rectangle while it drags.
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        layout[1].x += label.m_rcDraw.right - label.m_rcDraw.left;
        layout[1].y += label.m_rcDraw.bottom - label.m_rcDraw.top;
    } else if (selected) {
        dc.SelectObject(&painter.m_selectionPen);
        dc.SelectStockObject(NULL_BRUSH);
    }
    // Kept before the conversion below, because PrepareLeader hands this point to ComputeAnchors
    // in drawing units.
    layout[6] = layout[1];
    // A printed picture keeps the size it had on the screen.
    if (printing && label.m_nKind == CLabel::kindImage && !label.m_rcLogical.IsRectEmpty()) {
        CSize size(label.m_rcLogical.Width(), label.m_rcLogical.Height());
        dc.LPtoDP(&size);
        layout[3] = CPoint(std::abs(size.cx), std::abs(size.cy));
    }
    if (anchors > 0)
        dc.LPtoDP(&layout[0], 1);
    if (centred) {
        layout[1] = label.m_rcLogical.CenterPoint();
        dc.LPtoDP(&layout[1], 1);
    } else if (anchors == 2) {
        dc.LPtoDP(&layout[1], 1);
    }
    const bool leader = label.m_nKind == CLabel::kindBranch || label.m_nKind == CLabel::kindPos ||
                        label.m_nKind == CLabel::kindDist || (label.m_nKind == CLabel::kindDim && dragged) ||
                        (label.m_nFlags & CLabel::flagOnElement);
    label_draw::LeaderStrokes strokes;
    // The leader's feet, kept before the content's measure reuses their
    // slots of the layout for its column widths.
    std::array<CPoint, 2> feet{};
    if (leader && anchors == 2) {
        strokes = label_draw::PrepareLeader(label, dc, layout, mode);
        feet = {layout[4], layout[5]};
    }
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    CRect rect = MeasureContent(dc, layout);
    // A sheet label is measured from its top left corner, so it has to be moved: measured from x
    // 300 with a width of 100 its centre is 350, and the shift of -50 gives 250 to 350.
    if (centred)
        rect.OffsetRect(layout[1].x - rect.CenterPoint().x, layout[1].y - rect.CenterPoint().y);
    if (leader && anchors == 2) {
        // The leader stops at the label's rectangle.
        const bool hole = !painter.m_bOpaque || selected || dragged;
        // An opaque label drawn normally gets no hole, as its frame is painted over the line next.
        // With a hollow brush the line would show through.
        label_draw::DrawStrokes(dc, strokes, hole ? &rect : nullptr);
    }
    const bool ellipse = (label.m_nFlags & kDrawEllipse) != 0;
    if (painter.m_bOpaque || selected || dragged || label.m_nKind == CLabel::kindPos) {
        if (ellipse) {
            CRect around = rect;
            around.InflateRect(painter.m_nMX, painter.m_nMY);
            dc.Ellipse(around);
        } else {
            dc.Rectangle(rect);
        }
    }
    if (!dragged)
        label_draw::DrawContent(label, dc, rect, layout);
    // Brings back the drawing mapping, which DPtoLP needs below.
    dc.RestoreDC(saved);
    // Only a normal screen drawing updates the rectangles: a drag keeps its points in m_rcDraw,
    // and printing reads the m_rcLogical left by the screen.
    if (!printing && !dragged) {
        label.m_rcDraw = rect;
        label.m_rcDraw.NormalizeRect();
        CRect logical = rect;
        dc.DPtoLP(&logical);
        logical.NormalizeRect();
        if ((label.m_nKind == CLabel::kindBranch || label.m_nKind == CLabel::kindDist) && anchors == 2) {
            dc.DPtoLP(feet.data(), 2);
            for (const CPoint& foot : feet) {
                // m_rcLogical also takes in both feet of the dimension line: a text from 40 to 80
                // with feet at 10 and 120 gives 10 to 120.
                logical.left = std::min(logical.left, foot.x);
                logical.right = std::max(logical.right, foot.x);
                logical.top = std::min(logical.top, foot.y);
                logical.bottom = std::max(logical.bottom, foot.y);
            }
        }
        label.m_rcLogical = logical;
    }
    // FindLabelAt considers only labels with this flag; DrawLabels clears it during each pass
    // before drawing them again.
    label.m_nFlags |= CLabel::flagDrawn;
}
