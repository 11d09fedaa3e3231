/*
 * Chooses which extra lines and pictures go on one painted face of a box, and draws them. Draw
 * takes one of three branches: busbar details, the cover line, or the special figures followed by
 * a start element's picture and frame. Shapes are built in model space from the box's corners and
 * normals and become drawing points only in Project, which needs the scene that Draw stores first.
 * The cover line's ends can be asked for without drawing, and the colour-word helpers need no
 * object.
 */
#include "view/CFaceDetails.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CElementFacts.h"
#include "runs/TextNumber.h"
#include "view/CBusbarDetails.h"
#include "view/CSpecialFigures.h"
#include "view/FaceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace qlm::view;

namespace {

constexpr int kStart = 0;
constexpr int kCoverKind = 3;
constexpr int kCoverSlot = 8;
constexpr COLORREF kDetailGrey = RGB(0x80, 0x80, 0x80);
constexpr UINT kEmblem = 30997;
// Side of the bitmap in its own pixels; the stretch reads a square of this size.
constexpr int kEmblemPixels = 20;
constexpr int kCirclePoints = 40;
// The lightning sign in 25ths of the half square.
constexpr std::array<std::array<int, 2>, 12> kLightning = {
    {{2, -11}, {7, -11}, {-1, -3}, {7, -3}, {-5, 9}, {-3, 11}, {-9, 11}, {-9, 5}, {-7, 7}, {0, 0}, {-9, 0}, {2, -11}}};
// The side faces of bits 26-27.
constexpr std::array<int, 4> kPictureSide = {5, 0, 1, 4};
// The face the start element's frame turns to, -1 none.
constexpr std::array<int, 6> kFrameTurn = {5, 0, -1, -1, 1, 4};

// A property that is absent reads as empty text.
std::wstring DetailText(const std::wstring* text) { return text ? *text : std::wstring(); }

// Starts at centre + u and passes centre - v after a quarter turn. The modulo maps step 40 back
// onto angle 0, so the 41st point equals the first exactly and the polyline closes.
std::vector<C3DPoint> Ellipse(const C3DPoint& centre, const C3DPoint& u, const C3DPoint& v)
{
    std::vector<C3DPoint> points;
    for (int k = 0; k <= kCirclePoints; ++k) {
        const double t = 2 * std::numbers::pi * (k % kCirclePoints) / kCirclePoints;
        points.push_back(centre + u * std::cos(t) - v * std::sin(t));
    }
    return points;
}

} // namespace

CFaceDetails::CFaceDetails(CBox& box, CDC& dc, const CElementFacts& facts)
    : m_box(box), m_dc(dc), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

CPoint CFaceDetails::Project(const C3DPoint& point) const { return ProjectPoint(m_pScene, point); }

// Bits 24-25 decide first; bit 26 counts alone only when both are clear, since for kinds 1 and 2
// it is part of the side number. 0x04000000 gives 3, 0x03000000 gives 0.
int CFaceDetails::PictureKind(std::uint32_t colour)
{
    const int kind = static_cast<int>((colour >> 24) & 3);
    if (kind == 1 || kind == 2)
        return kind;
    return kind == 0 && (colour & (1u << 26)) ? 3 : 0;
}

std::vector<int> CFaceDetails::PictureFaces(std::uint32_t colour)
{
    switch (PictureKind(colour)) {
    case 1:
    case 2: {
        // 0x0D000000 is kind 1 with side index 3, hence face 4 and its opposite. The order
        // matters, because DrawPicture greys the second entry.
        const int side = kPictureSide[(colour >> 26) & 3];
        return {side, OppositeFace(side)};
    }
    case 3: return {2, 3};
    default: return {};
    }
}

void CFaceDetails::Draw(int face, int detail)
{
    if (!m_pOwner || face < 0 || face > 5)
        return;
    // Has to come before any drawing, since Project maps through this scene.
    m_pScene = m_facts.Scene(*m_pOwner);
    const bool start = m_pOwner->GetType() == kStart;
    const bool bars = detail >= 10;
    // Only a start element's faces ask about the range.
    const std::wstring* catalog = start && !bars ? m_pOwner->GetRunProp(L"Catalog") : nullptr;
    const CRangeDrawTraits traits = catalog ? DrawTraitsOf(*catalog) : CRangeDrawTraits{};
    // A cover box on such a range gets neither figures, picture nor frame, even when its slot
    // means that no line is drawn.
    const bool coverLine = !bars && traits.startCoverLine && start && m_box.GetPartTag() == kCoverKind;
    CSpecialFigures figures(m_box, m_facts);
    const bool special = !bars && !coverLine && figures.Applies(face);
    // Most faces carry no detail: the pen is chosen only for those that do.
    if (!bars && !coverLine && !special && !start)
        return;
    CPen* oldPen = static_cast<CPen*>(m_dc.SelectStockObject(BLACK_PEN));
    if (bars) {
        CBusbarDetails details(m_box, m_dc, m_facts);
        if (details.Plan(face, detail))
            details.Draw();
    } else if (coverLine) {
        if (m_box.GetSlot() == kCoverSlot)
            DrawCoverLine(face);
    } else {
        if (special)
            figures.Draw(m_dc);
        if (start) {
            DrawPicture(face);
            if (traits.cableEntryFrame)
                DrawStartFrame(face);
        }
    }
    if (oldPen)
        m_dc.SelectObject(oldPen);
}

void CFaceDetails::Outline(const std::vector<C3DPoint>& points)
{
    std::vector<CPoint> projected;
    for (const C3DPoint& p : points)
        projected.push_back(Project(p));
    // CoverLine's empty result ends here without drawing.
    if (projected.size() >= 2)
        m_dc.Polyline(projected.data(), static_cast<int>(projected.size()));
}

void CFaceDetails::DrawPicture(int face)
{
    const std::uint32_t colour = m_box.m_nStyle;
    const int kind = PictureKind(colour);
    const std::vector<int> faces = PictureFaces(colour);
    const auto at = std::find(faces.begin(), faces.end(), face);
    if (at == faces.end())
        return;
    CPen grey(PS_SOLID, 0, kDetailGrey);
    // The second face of a pair shows its picture in grey; the emblem never takes the grey pen.
    if (kind != 3 && at != faces.begin())
        m_dc.SelectObject(&grey);

    // A square on the face around its centre.
    const C3DPoint c3 = m_box.GetCorner(CBox::kFaceCorners[face][3]);
    const C3DPoint v0 = m_box.GetCorner(CBox::kFaceCorners[face][0]) - c3;
    const C3DPoint v2 = m_box.GetCorner(CBox::kFaceCorners[face][2]) - c3;
    const C3DPoint c = c3 + v0 / 2.0 + v2 / 2.0;
    const double l0 = Length(v0), l2 = Length(v2);
    const double side = std::min(l0, l2);
    C3DPoint hm = v0 / 2.0, ho = v2 / 2.0;
    // The longer half edge is cut to the shorter one and keeps its direction. With edges of 400
    // and 200, hm goes from 200 to 200 * (200 / 400) = 100, the length of ho.
    if (l0 > l2 && l0 > 0)
        hm = hm * (l2 / l0);
    else if (l2 > l0 && l2 > 0)
        ho = ho * (l0 / l2);

    if (kind == 1) {
        std::vector<CPoint> points;
        // A table value of 11 lands at 11 * 0.04 = 0.44 of the half edge. The first and last
        // entries are equal, which closes the outline.
        for (const auto& [x, y] : kLightning)
            points.push_back(Project(c + hm * (0.04 * x) + ho * (0.04 * y)));
        m_dc.Polyline(points.data(), static_cast<int>(points.size()));
    } else if (kind == 2) {
        for (const double sign : {-1.0, 1.0}) {
            const C3DPoint foot = c + hm * (sign / 2);
            // For sign +1 the foot is at 0.5 hm and the ring, centred at 0.2, spans -0.1 to 0.5.
            // The mirrored ring spans -0.5 to 0.1, so the two overlap in the middle. A line runs
            // outward from each foot to 0.8.
            const std::vector<C3DPoint> ring = Ellipse(foot - hm * (0.3 * sign), hm * 0.3, ho * 0.24);
            std::vector<CPoint> points;
            for (const C3DPoint& p : ring)
                points.push_back(Project(p));
            m_dc.Polyline(points.data(), static_cast<int>(points.size()));
            Outline({foot, foot + hm * (0.3 * sign)});
        }
    } else {
        // The emblem is centred on the middle of the square's border, not on the face centre.
        DrawEmblem(face, face == 2 ? c - hm : c + ho, side / 3);
    }
    // Takes the grey pen out of the context before it is destroyed, and leaves black for a frame
    // that may follow.
    m_dc.SelectStockObject(BLACK_PEN);
}

// The size is used directly in logical units, so the emblem is not foreshortened with its face. A
// white circle of the same extent replaces the bitmap when the device cannot stretch, a recording
// runs, or the bitmap or its memory context cannot be had.
void CFaceDetails::DrawEmblem(int /*face*/, const C3DPoint& centre, double size)
{
    const CPoint at = Project(centre);
    int width = static_cast<int>(size), height = width;
    // Where the mapping runs against the device's axes the picture is given
    // a negative size, so that it stands upright.
    std::array<CPoint, 2> probe = {CPoint(0, 0), CPoint(10, 10)};
    m_dc.DPtoLP(probe.data(), 2);
    if (probe[1].x < probe[0].x)
        width = -width;
    if (probe[1].y < probe[0].y)
        height = -height;
    // The signed sizes also place the corner: with y growing upward a height of 60 becomes -60,
    // and top is at.y + 30, the upper edge.
    const int left = at.x - width / 2, top = at.y - height / 2;
    const bool recording = CDxfRecorder::Get().IsRecording();
    if ((m_dc.GetDeviceCaps(RASTERCAPS) & RC_STRETCHBLT) && !recording) {
        CBitmap picture;
        CDC source;
        if (picture.LoadBitmap(kEmblem) && source.CreateCompatibleDC(&m_dc)) {
            CBitmap* old = source.SelectObject(&picture);
            m_dc.StretchBlt(left, top, width, height, &source, 0, 0, kEmblemPixels, kEmblemPixels, SRCCOPY);
            source.SelectObject(old);
            return;
        }
    }
    CBrush* oldBrush = static_cast<CBrush*>(m_dc.SelectStockObject(WHITE_BRUSH));
    m_dc.Ellipse(left, top, left + width, top + height);
    if (oldBrush)
        m_dc.SelectObject(oldBrush);
}

// The line follows one edge of the face, moved in by the inset. Side r comes from the element's
// subtype and is turned round when it lies towards box 7.
std::vector<C3DPoint> CFaceDetails::CoverLine(int face) const
{
    const std::wstring capot = DetailText(m_pOwner->GetElementProp(L"CAPOT"));
    const int kind = qlm::TextToInt(capot);
    const std::size_t slash = capot.find(L'/');
    if ((kind != 25 && kind != 26) || slash == std::wstring::npos)
        return {};
    // A text of 25/40 is kind 25 with an inset of 40.
    const int inset = qlm::TextToInt(std::wstring_view(capot).substr(slash + 1));
    // A code of 0x00300003 has subtype 3 and arrangement 3, which picks connection side 1 below.
    const int subtype = static_cast<int>(m_pOwner->GetCode() & 0xFF);
    const int arrangement = static_cast<int>((m_pOwner->GetCode() >> 20) & 0xF);
    int r = -1;
    if (subtype == 2)
        r = m_pOwner->GetEntryPort();
    else if (subtype == 3)
        r = m_box.ConnectionSide(arrangement == 3 ? 1 : 3, 0);
    else if (subtype == 6)
        r = m_box.ConnectionSide(arrangement == 1 ? 1 : 3, 0);
    if (SharedEdge(face, r) < 0)
        return {};
    const CBox* part = m_pOwner->GetBox(7);
    if (part) {
        const C3DPoint atR = EdgeCorner(m_box, face, SharedEdge(face, r), 0);
        const C3DPoint atOther = EdgeCorner(m_box, face, SharedEdge(face, OppositeFace(r)), 0);
        // Corner 0 stands for each edge. If the edge at r is nearer to box 7, the opposite side is
        // taken, so the line lies away from that box.
        if (Length(atR - part->m_Centre) < Length(atOther - part->m_Centre))
            r = OppositeFace(r);
    }
    const int edge = SharedEdge(face, r);
    const C3DPoint m = m_box.GetFaceNormal(r) * static_cast<double>(inset);
    return {EdgeCorner(m_box, face, edge, 0) - m, EdgeCorner(m_box, face, edge, 1) - m};
}

void CFaceDetails::DrawCoverLine(int face)
{
    Outline(CoverLine(face));
}

void CFaceDetails::DrawStartFrame(int face)
{
    if (m_box.GetSlot() != 7 || (m_pOwner->GetCode() & 0xFF) != 10 || CDxfRecorder::Get().IsRecording())
        return;
    const CBox* body = m_pOwner->GetBox(6);
    if (!body)
        return;
    const int s0 = m_box.ConnectionSide(0, 0), s1 = m_box.ConnectionSide(1, 0);
    // A side without an edge on face 3 gets a huge distance and loses to one that has it; on a tie
    // s0 is kept.
    auto distance = [&](int side) {
        const int edge = SharedEdge(side, 3);
        return edge < 0 ? 1e300 : Length(EdgeCorner(m_box, side, edge, 0) - body->m_Centre);
    };
    const int k = distance(s1) < distance(s0) ? s1 : s0;
    // k is an index into kFrameTurn below, so a negative side must stop here.
    if (k < 0)
        return;
    const C3DPoint o = m_box.GetFaceNormal(2);
    C3DPoint m;
    double alongM = 0, alongO = 0, offsetM = 0, offsetO = 0;
    const int turned = kFrameTurn[static_cast<std::size_t>(k)];
    if (face == k) {
        m = m_box.GetFaceNormal(m_box.ConnectionSide(2, 0));
        // Around the face centre this spans -300 to 300 along m and 100 - 950 = -850 to 1050 along
        // o.
        alongM = 600, alongO = 1900, offsetM = 0, offsetO = 100;
    } else if (turned >= 0 && (face == turned || face == OppositeFace(turned))) {
        m = m_box.GetFaceNormal(k);
        // On the two faces beside k the frame is small: 105 to 205 along m and -600 to 0 along o.
        alongM = 100, alongO = 600, offsetM = 155, offsetO = -300;
    } else {
        return;
    }
    const C3DPoint centre = FaceCentre(m_box, face) + m * offsetM + o * offsetO;
    const C3DPoint p0 = centre - m * (alongM / 2) - o * (alongO / 2);
    const C3DPoint p1 = p0 + m * alongM, p2 = p1 + o * alongO, p3 = p2 - m * alongM;
    Outline({p0, p1, p2, p3, p0});
}
