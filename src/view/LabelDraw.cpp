// Drawing one label: placing it from its anchors and offsets, and the order
// of its leader, frame and content.

#include "view/CLabel.h"

#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "platform/framework/CDC.h"
#include "platform/framework/GdiConstants.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CLabelEx.h"
#include "view/CLabelPainter.h"
#include "view/ElementLabelGeometry.h"
#include "view/LabelDrawSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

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
    return c < -kDrawEndOn || c > kDrawEndOn;
}

// The origin of the element's first box of the component kind.
bool BoxOfKind(const CDev& element, int kind, C3DPoint& origin)
{
    for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot) {
        const CBox* box = element.GetBox(slot);
        if (box && (box->GetPartTag() == kind || (kind == 7 && slot == 7))) {
            origin = box->GetOrigin();
            return true;
        }
    }
    return false;
}

bool IsNotPlaced(const C3DPoint& p) { return p.m_x == CLabel::kNotPlaced; }

} // namespace

CDev* CLabel::GetElement() const
{
    const auto* element = std::get_if<CDev*>(&m_owner);
    return element ? *element : nullptr;
}

CPavinDoc* CLabel::GetDocument() const
{
    if (const auto* doc = std::get_if<CPavinDoc*>(&m_owner))
        return *doc;
    if (const auto* run = std::get_if<CRun*>(&m_owner))
        return *run ? (*run)->GetDocument() : nullptr;
    if (CDev* element = GetElement())
        return element->GetDocument();
    return nullptr;
}

int CLabel::PlaceAnchors(CDC& dc, LabelLayout& layout)
{
    CPavinDoc* doc = GetDocument();
    if (!doc)
        return -1;
    const CScene3D& scene = doc->GetScene();
    CDev* element = GetElement();
    const bool anchored = m_nKind <= kindPos || (element && (m_nFlags & flagOnElement));
    if (m_nKind == kindDist)
        return PlaceDistance(dc, layout);
    if (!anchored) {
        // The window's (or the page's printable) size in device pixels.
        CSize extent = dc.GetSurfaceRect().Size();
        if (dc.IsPrinting())
            extent = CSize(dc.GetDeviceCaps(HORZRES) - 3, dc.GetDeviceCaps(VERTRES) - 3);
        const long long w = std::abs(extent.cx) - 1, h = std::abs(extent.cy) - 1;
        layout[1] = CPoint(static_cast<int>(w * m_nOffsetX / kSheetScale), static_cast<int>(h * m_nOffsetY / kSheetScale));
        const auto* run = std::get_if<CRun*>(&m_owner);
        if (m_nKind >= kindBom && m_nKind <= kindBusbar && run && *run && (*run)->GetOrigin()) {
            layout[0] = scene.Project((*run)->GetOrigin()->m_ptPos);
            return 1;
        }
        return 0;
    }
    if (!element)
        return -1;
    const bool checkEndOn = m_nKind <= kindDim || m_nKind > kindPos ||
                            !(element->m_nType == 0 || (element->m_nType >= 2 && element->m_nType <= 6));
    if (checkEndOn && SeenEndOn(*element, scene))
        return -1;
    m_ptAnchor[0] = element->m_ptPos;
    C3DPoint anchor = element->m_ptPos;
    const int boxKind = static_cast<int>(m_nFlags >> 28);
    if (m_nKind == kindPos && boxKind != 0)
        BoxOfKind(*element, boxKind, anchor);
    if (m_nFlags & kDrawMidAnchor) {
        const CDev* other = m_nKind == kindBranch ? label_geometry::PreviousNode(*element) : element->GetParent();
        // A branch from the start of the run ends at the run's start element.
        if (!other && m_nKind == kindBranch && element->m_pRun)
            other = element->m_pRun->GetOrigin();
        if (other) {
            anchor = (element->m_ptPos + other->m_ptPos) * 0.5;
            if (m_nKind == kindBranch)
                m_ptAnchor[1] = other->m_ptPos;
        }
    }
    layout[0] = scene.Project(anchor);
    layout[1] = CPoint(layout[0].x + m_nOffsetX, layout[0].y + m_nOffsetY);
    if (m_nKind == kindBranch || m_nKind == kindDim) {
        if (IsNotPlaced(m_ptPosition)) {
            m_ptPosition = anchor - element->m_ptPos;
            m_nOffsetX = m_nOffsetY = 0;
            ComputeAnchors(0, 0, 0);
        }
        layout[1] = scene.Project(m_ptAnchor[0] + m_ptPosition);
    }
    return 2;
}

void CLabel::Draw(CDC& dc, int mode)
{
    LabelLayout layout{};
    const int anchors = PlaceAnchors(dc, layout);
    if (anchors < 0)
        return;
    CLabelPainter& painter = CLabelPainter::Get();
    const bool printing = dc.IsPrinting();
    const bool dragged = (mode & drawDragged) != 0;
    const bool selected = (mode & drawSelected) != 0;
    // Printed, a label placed on the sheet keeps its centre from the screen.
    const bool centred = printing && anchors < 2 && m_nKind != kindCart && !m_rcLogical.IsRectEmpty();
    if (!(mode & drawPrepared) || m_nKind == kindText || m_nKind == kindDist)
        painter.SetUp(dc, m_nKind, this);
    const int saved = dc.SaveDC();
    if (dragged) {
        // The view keeps the drag's start and current point in the drawn
        // rectangle while it drags.
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        layout[1].x += m_rcDraw.right - m_rcDraw.left;
        layout[1].y += m_rcDraw.bottom - m_rcDraw.top;
    } else if (selected) {
        dc.SelectObject(&painter.m_selectionPen);
        dc.SelectStockObject(NULL_BRUSH);
    }
    layout[6] = layout[1];
    // A printed picture keeps the size it had on the screen.
    if (printing && m_nKind == kindImage && !m_rcLogical.IsRectEmpty()) {
        CSize size(m_rcLogical.Width(), m_rcLogical.Height());
        dc.LPtoDP(&size);
        layout[3] = CPoint(std::abs(size.cx), std::abs(size.cy));
    }
    if (anchors > 0)
        dc.LPtoDP(&layout[0], 1);
    if (centred) {
        layout[1] = m_rcLogical.CenterPoint();
        dc.LPtoDP(&layout[1], 1);
    } else if (anchors == 2) {
        dc.LPtoDP(&layout[1], 1);
    }
    const bool leader = m_nKind == kindBranch || m_nKind == kindPos || m_nKind == kindDist ||
                        (m_nKind == kindDim && dragged) || (m_nFlags & flagOnElement);
    label_draw::LeaderStrokes strokes;
    // The leader's feet, kept before the content's measure reuses their
    // slots of the layout for its column widths.
    std::array<CPoint, 2> feet{};
    if (leader && anchors == 2) {
        strokes = label_draw::PrepareLeader(*this, dc, layout, mode);
        feet = {layout[4], layout[5]};
    }
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    CRect rect = MeasureContent(dc, layout);
    if (centred)
        rect.OffsetRect(layout[1].x - rect.CenterPoint().x, layout[1].y - rect.CenterPoint().y);
    if (leader && anchors == 2) {
        // The leader stops at the label's rectangle.
        const bool hole = !painter.m_bOpaque || selected || dragged;
        label_draw::DrawStrokes(dc, strokes, hole ? &rect : nullptr);
    }
    const bool ellipse = (m_nFlags & kDrawEllipse) != 0;
    if (painter.m_bOpaque || selected || dragged || m_nKind == kindPos) {
        if (ellipse) {
            CRect around = rect;
            around.InflateRect(painter.m_nMX, painter.m_nMY);
            dc.Ellipse(around);
        } else {
            dc.Rectangle(rect);
        }
    }
    if (!dragged)
        label_draw::DrawContent(*this, dc, rect, layout);
    dc.RestoreDC(saved);
    if (!printing && !dragged) {
        m_rcDraw = rect;
        m_rcDraw.NormalizeRect();
        CRect logical = rect;
        dc.DPtoLP(&logical);
        logical.NormalizeRect();
        if ((m_nKind == kindBranch || m_nKind == kindDist) && anchors == 2) {
            dc.DPtoLP(feet.data(), 2);
            for (const CPoint& foot : feet) {
                logical.left = std::min(logical.left, foot.x);
                logical.right = std::max(logical.right, foot.x);
                logical.top = std::min(logical.top, foot.y);
                logical.bottom = std::max(logical.bottom, foot.y);
            }
        }
        m_rcLogical = logical;
    }
    m_nFlags |= flagDrawn;
}
