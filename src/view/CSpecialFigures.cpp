/*
 * Builds and paints the figures on one face of a special element's box. Applies must run first and
 * return true: it derives a small coordinate frame from the face's corners, and the figure, pen
 * and hatch methods work from that frame and the subtype. Draw asks for the figure and the hatch
 * as world points, projects them and paints the midline, the strokes and the hatch in that order.
 * The neutral side comes from the shared drawing state and both suppresses strokes and selects the
 * hatched face.
 */
#include "view/CSpecialFigures.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "runs/CElementFacts.h"
#include "view/CDrawingState.h"
#include "view/FaceGeometry.h"

#include <cmath>
#include <numbers>

using namespace qlm::view;

namespace {

constexpr int kSpecial = 8;
constexpr COLORREF kFigureBlack = RGB(0, 0, 0);
constexpr COLORREF kFigureBlue = RGB(0, 0, 0xC8);
constexpr COLORREF kFigureRed = RGB(0xC8, 0, 0);
// The run flag that shows the neutral side.
constexpr std::uint32_t kFigureShowNeutral = 2;
constexpr int kFigureCirclePoints = 40;

// Shifts the first two points by one vector and the last two by another, which changes the slope
// of the part between them. The line must have at least four points.
CSpecialFigures::Polyline Moved(CSpecialFigures::Polyline line, const C3DPoint& front, const C3DPoint& back)
{
    line[0] = line[0] + front;
    line[1] = line[1] + front;
    line[2] = line[2] + back;
    line[3] = line[3] + back;
    return line;
}

// The closed 40-point ellipse centre + u cos t - v sin t.
CSpecialFigures::Polyline FigureEllipse(const C3DPoint& centre, const C3DPoint& u, const C3DPoint& v)
{
    CSpecialFigures::Polyline points;
    for (int k = 0; k <= kFigureCirclePoints; ++k) {
        // The modulo gives the 41st point the same angle as the first, so the open polyline closes
        // exactly without a rounding gap.
        const double t = 2 * std::numbers::pi * (k % kFigureCirclePoints) / kFigureCirclePoints;
        points.push_back(centre + u * std::cos(t) - v * std::sin(t));
    }
    return points;
}

} // namespace

CSpecialFigures::CSpecialFigures(CBox& box, const CElementFacts& facts)
    : m_box(box), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

bool CSpecialFigures::Applies(int face)
{
    if (!m_pOwner || m_pOwner->GetType() != kSpecial)
        return false;
    m_nSubtype = static_cast<int>(m_pOwner->GetCode() & 0xFF);
    m_nSlot = m_box.GetSlot();
    // Slots below 6 carry no figure, and neither does subtype 12.
    if (m_nSubtype < 5 || m_nSubtype > 13 || m_nSubtype == 12 || m_nSlot < 6 || m_nSlot >= CBoxOwner::kBoxSlots)
        return false;
    m_nFace = face;
    m_nEdge = SharedEdge(face, m_pOwner->GetEntryPort());
    if (m_nEdge < 0)
        return false;
    m_g0 = EdgeCorner(m_box, face, m_nEdge, 0);
    m_g1 = EdgeCorner(m_box, face, m_nEdge, 1);
    m_g2 = EdgeCorner(m_box, face, m_nEdge, 2);
    m_g3 = EdgeCorner(m_box, face, m_nEdge, 3);
    // The frame has its origin at the face centre. One step along the edge shared with the
    // direction face is a fifth of that edge, and the step across it has the same length, so an
    // edge of 100 gives steps of 20 both ways and figures keep their proportions on long faces.
    m_o = (m_g0 - m_g1) / 5.0;
    const C3DPoint across = m_g0 - m_g3;
    const double length = Length(across);
    // A face with no extent across the edge gets a zero step instead of a division by zero.
    m_m = length > 0 ? across * (Length(m_o) / length) : C3DPoint();
    m_l = FaceCentre(m_box, face);
    const int side = CDrawingState::Get().m_nNeutralSide;
    m_nNeutral = side >= 0 && side <= 3 ? m_box.ConnectionSide(side, 0) : -1;
    return true;
}

bool CSpecialFigures::HasMidline() const { return m_nSubtype == 7 || m_nSubtype == 8 || m_nSubtype == 13; }

// True when the neutral face meets this face at the direction edge or at the edge numbered just
// before it; the + 3 modulo 4 steps back by one, so edge 0 pairs with 3. It chooses between the
// two mirrored strokes.
bool CSpecialFigures::NeutralEdgeIsDirectionSide() const
{
    const int edge = SharedEdge(m_nFace, m_nNeutral);
    return edge == m_nEdge || edge == (m_nEdge + 3) % 4;
}

// A straight piece, a slanted crossing and another straight piece. On a face 100 along the edge
// and 200 across, measured from the centre as (along, across), the points are (30, -80), (30,
// -30), (-30, 30) and (-30, 80). On a square face the straight pieces shrink to nothing.
CSpecialFigures::Polyline CSpecialFigures::StrokeA() const
{
    const C3DPoint slant = m_m - m_o;
    return {m_g3 + m_m - m_o, m_l - slant * 1.5, m_l + slant * 1.5, m_g1 - m_m + m_o};
}

// Mirrors StrokeA by moving its start back and its end forward three steps: with steps of 20, 30
// becomes -30 and -30 becomes 30, so the two strokes cross.
CSpecialFigures::Polyline CSpecialFigures::StrokeB() const { return Moved(StrokeA(), m_o * -3.0, m_o * 3.0); }

std::vector<CSpecialFigures::Polyline> CSpecialFigures::Figure() const
{
    std::vector<Polyline> figure;
    if (m_nEdge < 0)
        return figure;
    // The midline is added before the side and slot checks, so subtypes 7, 8 and 13 keep it on
    // faces that get no strokes. Draw relies on it being the first entry.
    if (HasMidline())
        figure.push_back({(m_g0 + m_g3) / 2.0, (m_g1 + m_g2) / 2.0});
    const bool neutralSide = m_nFace == m_nNeutral || m_nFace == OppositeFace(m_nNeutral);
    // Slot 6 gives up its strokes when the element also has a box in slot 10.
    if (neutralSide || m_nSlot == 11 || m_nSlot == 14 || (m_nSlot == 6 && m_pOwner->GetBox(10)))
        return figure;
    const C3DPoint &o = m_o, &m = m_m, &l = m_l;
    switch (m_nSubtype) {
    case 5: {
        figure.push_back({(m_g2 + m_g3) / 2.0 + m, l - m * 2.0, l - m + o * 1.5, l + m - o * 1.5, l + m * 2.0,
                          (m_g0 + m_g1) / 2.0 - m});
        const int direction = m_pOwner->GetEntryPort();
        const C3DPoint lift = m_box.GetFaceNormal(direction) * 12.0;
        const C3DPoint h = m_g2 + lift, h2 = m_g3 + lift, j = (h2 - h) / 5.0;
        // Start and end are the same point, one fifth in from either end of the lifted edge, so
        // only the rounded ends of the wide pen leave a mark.
        figure.push_back({h + j, h + j});
        figure.push_back({h2 - j, h2 - j});
        break;
    }
    case 6: {
        const C3DPoint x = (m_g2 + m_g3) / 2.0 + m * 2.0;
        const Polyline arrow = {l - m, x, x + o, x - m, x - o, x};
        figure.push_back(arrow);
        Polyline mirrored;
        // Reflects the arrow through the face centre: with the centre at 50, a coordinate of 30
        // becomes 70.
        for (const C3DPoint& p : arrow)
            mirrored.push_back(l * 2.0 - p);
        figure.push_back(mirrored);
        break;
    }
    case 7:
        figure.push_back(NeutralEdgeIsDirectionSide() ? StrokeA() : StrokeB());
        break;
    case 8:
        figure.push_back(StrokeA());
        figure.push_back(StrokeB());
        break;
    case 9:
    case 10:
    case 11:
        figure.push_back({(m_g2 + m_g3) / 2.0 + m / 2.0, l - m * 2.0, l + o * 2.0});
        figure.push_back({(m_g0 + m_g1) / 2.0 - m / 2.0, l + m});
        figure.push_back({l + m + o, l + m - o});
        if (m_nSubtype == 10) {
            figure.push_back({l + m * 1.3 + o * 0.6, l + m * 2.5 - o * 0.6});
            figure.push_back({l + m * 2.5 + o * 0.6, l + m * 1.3 - o * 0.6});
        } else {
            // The ellipse reaches 0.4 + 0.6 = 1 step from the centre, so it touches the crossbar
            // drawn at that distance.
            figure.push_back(FigureEllipse(l + m * 0.4, m * 0.6, o * 0.6));
        }
        break;
    case 13: {
        const bool b = NeutralEdgeIsDirectionSide();
        const Polyline stroke = b ? StrokeB() : StrokeA();
        figure.push_back(stroke);
        // Together the three strokes permute three lanes. With steps of 20 and StrokeA as the
        // base, the first goes from 30 to -30, the second from -30 to 0 and the third from 0 to
        // 30.
        const C3DPoint q = o * (b ? -1.5 : 1.5);
        const Polyline pair = Moved(stroke, q * -2.0, q);
        figure.push_back(pair);
        Polyline again;
        for (const C3DPoint& p : pair)
            again.push_back(p + q);
        figure.push_back(again);
        break;
    }
    default:
        break;
    }
    return figure;
}

int CSpecialFigures::PenWidth() const
{
    return m_nSubtype == 7 || m_nSubtype == 8 || m_nSubtype == 13 ? 15 : 10;
}

COLORREF CSpecialFigures::PenColour() const
{
    return m_nSubtype == 7 ? kFigureBlue : m_nSubtype == 8 || m_nSubtype == 13 ? kFigureRed : kFigureBlack;
}

CSpecialFigures::Polyline CSpecialFigures::Hatch() const
{
    if (m_nEdge < 0 || m_nNeutral < 0 || (m_facts.RunFlags(*m_pOwner) & kFigureShowNeutral) == 0)
        return {};
    if (m_nSlot == 10 || m_nSlot == 12 || m_nSlot == 13 || m_nSlot == 15)
        return {};
    const bool onNeutral = m_nFace == m_nNeutral;
    // Subtype 7 is hatched on the face opposite the neutral one as well.
    if (!onNeutral && !(m_nSubtype == 7 && m_nFace == OppositeFace(m_nNeutral)))
        return {};
    if (m_nSubtype != 7)
        return {m_g0, m_g1, m_g2, m_g3};
    const C3DPoint mid0 = (m_g0 + m_g3) / 2.0, mid1 = (m_g1 + m_g2) / 2.0;
    // Each of the two faces gets one half, divided at the midline: the half away from the
    // direction edge on the neutral face, the half beside it on the opposite face.
    return onNeutral ? Polyline{mid0, mid1, m_g2, m_g3} : Polyline{m_g0, m_g1, mid1, mid0};
}

void CSpecialFigures::Draw(CDC& dc)
{
    const CScene3D* scene = m_facts.Scene(*m_pOwner);
    const bool recording = CDxfRecorder::Get().IsRecording();
    auto project = [scene](const Polyline& line) {
        std::vector<CPoint> points;
        for (const C3DPoint& p : line)
            points.push_back(ProjectPoint(scene, p));
        return points;
    };
    std::vector<Polyline> figure = Figure();
    std::size_t first = 0;
    if (HasMidline() && !figure.empty()) {
        const std::vector<CPoint> midline = project(figure[0]);
        CPen* old = static_cast<CPen*>(dc.SelectStockObject(BLACK_PEN));
        dc.MoveTo(midline[0]);
        dc.LineTo(midline[1]);
        // LineTo leaves out its end point, so the last pixel is set separately; a recording takes
        // the line alone.
        if (!recording)
            dc.SetPixel(midline[1], kFigureBlack);
        if (old)
            dc.SelectObject(old);
        first = 1;
    }
    if (figure.size() > first) {
        CPen pen(PS_SOLID, PenWidth(), PenColour());
        CPen* old = dc.SelectObject(&pen);
        for (std::size_t k = first; k < figure.size(); ++k) {
            const std::vector<CPoint> points = project(figure[k]);
            dc.Polyline(points.data(), static_cast<int>(points.size()));
        }
        // The old pen goes back before the local one is destroyed, since a GDI object must not be
        // deleted while it is selected.
        if (old)
            dc.SelectObject(old);
    }
    const Polyline hatch = Hatch();
    // The hatch is left out of a recording.
    if (hatch.empty() || recording)
        return;
    const std::vector<CPoint> points = project(hatch);
    CBrush brush;
    brush.CreateHatchBrush(HS_DIAGCROSS, kFigureBlack);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // With the null pen the polygon shows only its hatch, and the transparent mode keeps the
    // picture visible between the hatch lines.
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(NULL_PEN));
    const int mode = dc.SetBkMode(TRANSPARENT);
    dc.Polygon(points.data(), static_cast<int>(points.size()));
    dc.SetBkMode(mode);
    if (oldPen)
        dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}
