/*
 * Works out where a conductor's bar stands on one face of a box, then draws its outline, crosses
 * and label there. Plan reads the element's code and run properties, picks the reference side by
 * the casing or the single-bar rules, builds a frame on the edge shared with that side, and sets
 * sizes for a bar or a flexible connection. Draw relies on that frame: m_m points out over the
 * edge, m_o runs across the bar and m_t is the current conductor's centre. Drawing moves m_t and
 * may change the split and the count, so each Draw needs a fresh object and a successful Plan.
 */
#include "view/CBusbarDetails.h"

#include "services/TextUtilities.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CElementFacts.h"
#include "runs/TextNumber.h"
#include "view/FaceGeometry.h"

#include <array>
#include <cmath>

using namespace qlm::view;

namespace {

constexpr int kMinSide = 20;
// Boxes 10..15 are the conductors' bars, 16 and up flexible connections.
constexpr int kLastBar = 15;
constexpr int kFlexible = 16;
constexpr int kEarth = 14;
constexpr int kNoLabel = 0;
constexpr COLORREF kStripGrey = RGB(0x96, 0x96, 0x96);

// Turns a property that is not set into an empty text, so callers need no null check.
std::wstring Text(const std::wstring* text) { return text ? *text : std::wstring(); }

// The two sides of a face: its extents along the box's axes.
int ShortSide(const CBox& box, int face)
{
    // The default case stands for faces 2 and 3, as Plan has already refused numbers outside 0 to
    // 5.
    switch (face) {
    case 0:
    case 4: return std::min(box.GetLength(), box.GetHeight());
    case 1:
    case 5: return std::min(box.GetWidth(), box.GetHeight());
    default: return std::min(box.GetLength(), box.GetWidth());
    }
}

} // namespace

CBusbarDetails::CBusbarDetails(CBox& box, CDC& dc, const CElementFacts& facts)
    : m_box(box), m_dc(dc), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

// Without a box in slot 7 every point is at distance 0, so the comparison in PlanCasing sees a
// tie.
double CBusbarDetails::DistanceToPart7(const C3DPoint& point) const
{
    const CBox* part = m_pOwner->GetBox(7);
    return part ? Length(point - part->m_Centre) : 0.0;
}

// On a fresh object a false result leaves m_nEdgeIndex at -1, which makes Draw do nothing.
bool CBusbarDetails::Plan(int face, int detail)
{
    if (!m_pOwner || face < 0 || face > 5 || detail < 10)
        return false;
    m_nFace = face;
    m_nDetail = detail;
    m_pScene = m_facts.Scene(*m_pOwner);
    const std::wstring* catalog = m_pOwner->GetRunProp(L"Catalog");
    m_traits = DrawTraitsOf(catalog ? std::wstring_view(*catalog) : std::wstring_view());
    m_bSplitBars = m_traits.barDetail == BarDetail::kSplitBars;
    // The low byte is the subtype and bits 20 to 23 the bar arrangement: code 0x00200006 gives
    // subtype 6 and arrangement 2.
    m_nSubtype = static_cast<int>(m_pOwner->GetCode() & 0xFF);
    m_nBarArrangement = static_cast<int>((m_pOwner->GetCode() >> 20) & 0xF);
    m_nArrangement = m_nBarArrangement;
    m_bCasing = m_nSubtype == 6 || m_bSplitBars;
    if (!(m_bCasing ? PlanCasing(face) : PlanSingleBars(face)))
        return false;
    PlanFrame();
    if (m_nEdgeIndex < 0)
        return false;
    if (detail <= kLastBar)
        PlanBars();
    else
        PlanFlexible();
    return true;
}

bool CBusbarDetails::PlanCasing(int face)
{
    if (ShortSide(m_box, face) < kMinSide)
        return false;
    const int rating = qlm::TextToInt(Text(m_pOwner->GetRunProp(L"Calibre")));
    const bool special = m_traits.specialCasingTurned && m_traits.IsSpecialRating(rating);
    const int direction = m_pOwner->GetEntryPort();
    int r = m_nBarArrangement == 2 ? direction : m_box.ConnectionSide(3, 0);
    if (special)
        r = m_box.ConnectionSide(1, 0);
    // For subtypes 2, 3 and 6 this choice replaces the one made above, including that for a
    // special rating.
    if (m_bSplitBars) {
        if (m_nSubtype == 2)
            r = direction;
        else if (m_nSubtype == 3)
            r = m_box.ConnectionSide(m_nBarArrangement == 3 ? 1 : 3, 0);
        else if (m_nSubtype == 6)
            r = m_box.ConnectionSide(m_nBarArrangement == 1 ? 1 : 3, 0);
        // Becomes 150 once 100 is added below, the value at which DrawLabel writes no label.
        if (m_nSubtype != 6 && m_nBarArrangement != 3)
            m_nArrangement = 50;
    }
    // Side 2 is the fallback when the chosen side does not border this face. If side 2 does not
    // border it either, PlanFrame finds no edge and Plan fails.
    if (SharedEdge(face, r) < 0) {
        r = 2;
    } else {
        const C3DPoint atR = EdgeCorner(m_box, face, SharedEdge(face, r), 0);
        const C3DPoint atOther = EdgeCorner(m_box, face, SharedEdge(face, OppositeFace(r)), 0);
        const bool nearer = DistanceToPart7(atR) < DistanceToPart7(atOther);
        // Bars end up on the side farther from part 7, flexible connections on the nearer one. On
        // a tie a bar keeps r and a flexible connection takes the opposite side.
        if (nearer != (m_nDetail >= kFlexible))
            r = OppositeFace(r);
    }
    m_nArrangement += 100;
    m_nReference = r;
    return true;
}

bool CBusbarDetails::PlanSingleBars(int face)
{
    const int direction = m_pOwner->GetEntryPort();
    if (m_nBarArrangement == 1) {
        if (face != m_box.ConnectionSide(0, 0) && face != m_box.ConnectionSide(1, 0))
            return false;
        // The bar's edge lies on the side away from the entry port when a neighbour stands there,
        // otherwise on the port's own side.
        m_nReference = m_pOwner->GetNeighbour(direction) ? OppositeFace(direction) : direction;
        return m_nReference >= 0;
    }
    if (m_nBarArrangement == 2) {
        if (face != direction && face != OppositeFace(direction))
            return false;
        const int order = m_facts.PhaseOrder(*m_pOwner, 0);
        const int d = m_nDetail;
        // Two of the three phases share connection side 1, and the phase order decides which. With
        // order 0 these are 11 and 12, otherwise 12 and 13; slots 17 to 19 follow the same pattern
        // six higher.
        const bool second = d == 12 || d == 18 || ((d == 11 || d == 17) && order == 0) ||
                            ((d == 13 || d == 19) && order != 0);
        m_nReference = m_box.ConnectionSide(second ? 1 : 0, 0);
        return m_nReference >= 0;
    }
    // Other arrangements have no reference side: the box shows no bars.
    return false;
}

void CBusbarDetails::PlanFrame()
{
    // Cleared first, so that an early return below reads as failure in Plan.
    m_nEdgeIndex = -1;
    m_m = m_box.GetFaceNormal(m_nReference);
    m_pEdgeBox = &m_box;
    if (m_bCasing) {
        // Perpendicular to both normals, this axis lies in the face and runs along the reference
        // edge.
        m_o = CScene3D::Cross(m_m, m_box.GetFaceNormal(m_nFace));
    } else {
        m_o = m_box.GetFaceNormal(m_box.ConnectionSide(2, 0));
        // A flexible connection's bar takes the corners of its element's
        // box in the matching slot; an empty slot gives no frame.
        if (m_nDetail >= kFlexible)
            m_pEdgeBox = m_nDetail - 6 < CBoxOwner::kBoxSlots ? m_pOwner->GetBox(m_nDetail - 6) : nullptr;
    }
    const int edge = SharedEdge(m_nFace, m_nReference);
    if (!m_pEdgeBox || edge < 0)
        return;
    m_nEdgeIndex = edge;
    const C3DPoint c0 = EdgeCorner(*m_pEdgeBox, m_nFace, edge, 0);
    const C3DPoint c1 = EdgeCorner(*m_pEdgeBox, m_nFace, edge, 1);
    m_nEdge = c0.Distance(c1);
    m_mid = (c0 + c1) / 2.0;
    m_dDepth = Length(EdgeCorner(*m_pEdgeBox, m_nFace, edge, 2) - c1);
    // Taken from the box itself, while m_dDepth comes from the edge box; for a flexible connection
    // outside a casing the two can be different boxes.
    m_depth = EdgeCorner(m_box, m_nFace, edge, 2) - EdgeCorner(m_box, m_nFace, edge, 1);
    m_dInset = m_bSplitBars ? 40 : 50;
    // The outline reaches m_dInset to both sides of this point, so it starts on the edge and ends
    // 80 inside it for split bars, 100 otherwise.
    m_t = m_mid - m_m * m_dInset;
    // Copied before PlanBars or PlanFlexible shifts m_t to one half of a split bar, so the label
    // stays centred on the edge.
    m_label = m_t;
}

void CBusbarDetails::PlanBars()
{
    int s = m_nEdge;
    const bool plainEntrax = (m_nSubtype == 2 || m_nSubtype == 6) && m_nBarArrangement == 1 &&
                             Text(m_pOwner->GetElementProp(L"ENTRAX")).empty();
    if (!m_bSplitBars) {
        m_nHalfWidth = s >= 90 ? 50 : 35;
    } else {
        // m_t moves to the first half's centre, and m_dSplit is the distance to the second's. An
        // edge of 400 gives a split of 215 and half widths of 50. An edge of 180 gives a split of
        // 90 and half widths of 45, so the two halves touch in the middle.
        if (s >= 350) {
            m_dSplit = s / 2 + 15;
            m_t = m_t + m_o * (m_dSplit / 2);
        } else if (s >= 160 && s <= 200 && !plainEntrax) {
            m_dSplit = s / 2;
            s /= 2;
            m_t = m_t + m_o * (m_dSplit / 2);
        }
        m_nHalfWidth = s >= 100 ? 50 : s / 2;
    }
    // For earth the base only has to differ from kNoLabel, since LabelText returns "PE" without
    // using it. Another bar goes unlabelled when the slot six higher holds a box, whose flexible
    // connection yields the same digit: 12 - 10 and 18 - 16 are both 2.
    if (m_nDetail == kEarth || m_nDetail == kEarth + 1)
        m_nLabelBase = 1;
    else if (!m_pOwner->GetBox(m_nDetail + 6) || m_nArrangement >= 200)
        m_nLabelBase = 10;
    else
        m_nLabelBase = kNoLabel;
    m_bMarks = m_bSplitBars || m_nDetail != kEarth || m_nArrangement >= 200;
}

void CBusbarDetails::PlanFlexible()
{
    m_nClinq = qlm::TextToInt(Text(m_pOwner->GetElementProp(L"CLINQ")));
    m_nCount = m_nClinq == 3 || m_nClinq == 5 || m_nClinq == 7 ? 2 : 1;
    m_nLabelBase = kFlexible;
    if (!m_bSplitBars) {
        // Holds the whole edge length here. For a flexible connection the value only decides in
        // DrawMarks between two and four crosses.
        m_nHalfWidth = m_nEdge;
    } else {
        const bool plainEntrax = (m_nSubtype == 2 || m_nSubtype == 6) && m_nBarArrangement == 1 &&
                                 Text(m_pOwner->GetElementProp(L"ENTRAX")).empty();
        int s = m_nEdge;
        int split = (s == 160 || s == 200) && !plainEntrax ? s / 2 : 0;
        // These three widths leave a gap between the conductors. At 270 the centres lie 95 to
        // either side of the middle, and DrawFlexibleStrip fills the 110 between the bars, which
        // leaves 80 for each.
        if (s == 270 || s == 330 || s == 390)
            split = s == 270 ? 190 : s == 330 ? 230 : 270;
        m_dSplit = split;
        if (split != 0) {
            m_t = m_t + m_o * (split / 2);
            m_nCount = 2;
            s = static_cast<int>(m_dDepth);
        }
        m_nHalfWidth = s > 99 ? 50 : s / 2;
    }
    // Doubling comes after the split has set its count, so a split connection gets four
    // conductors: two at the near edge and two at the far one, in the order MoveAfter walks them.
    if (m_nClinq == 8)
        m_nCount *= 2;
}

std::wstring CBusbarDetails::LabelText() const
{
    if (m_nLabelBase == kNoLabel)
        return {};
    // Tested before the subtraction, which would turn slot 14 into the digit 4.
    if (m_nDetail == kEarth || m_nDetail == kEarth + 1)
        return L"PE";
    if (m_nDetail == m_nLabelBase) {
        const std::wstring neutral = Text(m_pOwner->GetRunProp(L"Neutral"));
        return m_traits.neutralCountsBars && qlm::TextToInt(neutral) == 4 && neutral != L"4" ? L"4" : L"N";
    }
    return std::to_wstring(m_nDetail - m_nLabelBase);
}

void CBusbarDetails::Line(const C3DPoint& from, const C3DPoint& to)
{
    m_dc.MoveTo(ProjectPoint(m_pScene, from));
    m_dc.LineTo(ProjectPoint(m_pScene, to));
}

void CBusbarDetails::Draw()
{
    if (m_nEdgeIndex < 0)
        return;
    if (m_nDetail <= kLastBar) {
        if (m_bMarks)
            DrawOutlines();
    } else if (m_bSplitBars && m_dSplit != 0) {
        DrawFlexibleStrip();
    }
    // MoveAfter may reverse or swap the axes while the marks are drawn, and DrawLabel needs the
    // planned ones.
    const C3DPoint m = m_m, o = m_o;
    DrawMarks();
    m_m = m;
    m_o = o;
    DrawLabel();
}

void CBusbarDetails::DrawOutlines()
{
    const bool shown = m_box.GetFaceFlags(m_nFace) != 0;
    if (shown)
        DrawOutline(m_t);
    if (m_dSplit == 0)
        return;
    // The second conductor of a split bar.
    m_t = m_t - m_o * m_dSplit;
    if (shown)
        DrawOutline(m_t);
    m_nCount = 2;
    // m_t now stands on the second half, so the sign is turned for MoveAfter to step back to the
    // first. With a split of 90 the outlines lie at +45 and -45, and the marks follow at -45 and
    // then +45.
    m_dSplit = -m_dSplit;
}

void CBusbarDetails::DrawOutline(const C3DPoint& t)
{
    const C3DPoint mu = m_m * m_dInset, ow = m_o * static_cast<double>(m_nHalfWidth);
    // The first corner is repeated because Polyline does not close the figure.
    const std::array<CPoint, 5> points = {ProjectPoint(m_pScene, t - mu - ow), ProjectPoint(m_pScene, t + mu - ow),
                                          ProjectPoint(m_pScene, t + mu + ow), ProjectPoint(m_pScene, t - mu + ow),
                                          ProjectPoint(m_pScene, t - mu - ow)};
    m_dc.Polyline(points.data(), static_cast<int>(points.size()));
}

void CBusbarDetails::DrawFlexibleStrip()
{
    const int split = static_cast<int>(m_dSplit);
    // These splits come from edges of 160 and 200, where the halves touch and a single dividing
    // line is enough.
    if (split == 80 || split == 100) {
        Line(m_mid, m_mid - m_m * m_dDepth);
        return;
    }
    const double q = split == 190 ? 55 : split == 230 ? 65 : 75;
    const C3DPoint e = m_mid, oq = m_o * q, m80 = m_m * 80.0, md = m_m * m_dDepth;
    auto fill = [this](const std::array<C3DPoint, 4>& quad) {
        const std::array<CPoint, 4> points = {ProjectPoint(m_pScene, quad[0]), ProjectPoint(m_pScene, quad[1]),
                                              ProjectPoint(m_pScene, quad[2]), ProjectPoint(m_pScene, quad[3])};
        m_dc.Polygon(points.data(), 4);
    };
    m_dc.SelectStockObject(WHITE_BRUSH);
    fill({e - oq - m80, e - oq - md, e + oq - md, e + oq - m80});
    CBrush grey;
    grey.CreateSolidBrush(kStripGrey);
    m_dc.SelectObject(&grey);
    fill({e - oq - m80, e + oq - m80, e + oq, e - oq});
    // Takes the grey brush out of the device context before it is destroyed, and leaves the
    // context with a hollow brush.
    m_dc.SelectStockObject(NULL_BRUSH);
}

void CBusbarDetails::DrawCross(const C3DPoint& at)
{
    Line(at - m_m * 7.0, at + m_m * 7.0);
    Line(at - m_o * 7.0, at + m_o * 7.0);
}

void CBusbarDetails::DrawMarks()
{
    const bool shown = m_box.GetFaceFlags(m_nFace) != 0 && m_bMarks;
    for (int conductor = 0; conductor < m_nCount; ++conductor) {
        if (shown) {
            // The crosses lie half an inset to either side of m_t. A half width of 36 or more also
            // moves them 25 off the centre line, and the third and fourth mirror them at +25;
            // narrower bars get just two, on the centre line.
            C3DPoint first = m_t - m_m * (m_dInset / 2);
            if (m_nHalfWidth >= 36)
                first = first - m_o * 25.0;
            const C3DPoint second = first + m_m * m_dInset;
            const C3DPoint third = second + m_o * 50.0;
            const C3DPoint fourth = third - m_m * m_dInset;
            DrawCross(first);
            DrawCross(second);
            if (m_nHalfWidth > 35) {
                DrawCross(third);
                DrawCross(fourth);
            }
        }
        MoveAfter(conductor);
    }
}

// Moves m_t to the next conductor's centre, and for a connection outside split bars may also turn
// the axes.
void CBusbarDetails::MoveAfter(int conductor)
{
    if (m_bSplitBars) {
        if (conductor == 0 && m_dSplit != 0)
            m_t = m_t - m_o * m_dSplit;
        else if (conductor <= 1)
            m_t = m_t + m_depth + m_m * 80.0;
        else if (conductor == 2)
            m_t = m_t + m_o * m_dSplit;
        return;
    }
    if (m_nLabelBase != kFlexible || conductor != 0)
        return;
    const int e = m_nEdgeIndex;
    if (m_nArrangement >= 100) {
        m_t = (EdgeCorner(m_box, m_nFace, e, 2) + EdgeCorner(m_box, m_nFace, e, 3)) / 2.0 + m_m * 50.0;
        // The outward direction at the far edge is the opposite one.
        m_m = m_m * -1.0;
        return;
    }
    const C3DPoint a = EdgeCorner(m_box, m_nFace, e, 0), b = EdgeCorner(m_box, m_nFace, e, 1);
    // If neither corner is within 150 of the centre, b counts as the near one and the next
    // conductor goes to a's end.
    const bool nearA = Length(a - m_t) < 150;
    const C3DPoint far = nearA ? b : a, nearCorner = nearA ? a : b;
    const int d = far.Distance(nearCorner);
    if (d == 0)
        return;
    const C3DPoint u = (far - nearCorner) / d;
    m_t = far - u * 50.0 - m_m * 50.0;
    if (d > 150) {
        // Turns the cross pattern to run along the edge. m_o has to take the old m_m before that
        // is overwritten.
        m_o = m_m;
        m_m = u;
    }
}

// Hides the labels when the view runs nearly along the line from box 11 to box 13, where they
// would fall on top of each other. For a view direction of length 1, the limit 0.99 is about 8
// degrees. Both boxes must exist and lie at least 1 apart, which also keeps the division below
// from zero.
bool CBusbarDetails::LabelVisible() const
{
    const CBox* first = m_pOwner->GetBox(11);
    const CBox* last = m_pOwner->GetBox(13);
    if (!first || !last)
        return false;
    const C3DPoint v = last->m_Centre - first->m_Centre;
    const double length = Length(v);
    if (length < 1)
        return false;
    const C3DPoint view = m_pScene ? m_pScene->GetViewDirection() : C3DPoint(0, 0, 1);
    const double along = CScene3D::DotProduct(v / length, view);
    return along >= -0.99 && along <= 0.99;
}

void CBusbarDetails::DrawLabel()
{
    // Values below 100 come from PlanSingleBars, so only bars in casings are labelled.
    if (m_nLabelBase == kNoLabel || m_nArrangement < 100 || m_nArrangement == 150 || !LabelVisible())
        return;
    LOGFONT logFont = TextToLogFont(L"Arial,90,0");
    CFont font;
    font.CreateFontIndirect(&logFont);
    // Restoring the saved state deselects the font before its object is destroyed.
    const int saved = m_dc.SaveDC();
    m_dc.SelectObject(&font);
    m_dc.SetBkMode(TRANSPARENT);
    // Starting from the inset point, this lands 100 outside the edge, or 110 for split bars.
    const CPoint at = ProjectPoint(m_pScene, m_label + m_m * 150.0);
    // The rectangle is empty: with centring and DT_NOCLIP the text is placed around the point
    // itself.
    CRect rect(at.x, at.y, at.x, at.y);
    m_dc.DrawText(LabelText(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    m_dc.RestoreDC(saved);
}
