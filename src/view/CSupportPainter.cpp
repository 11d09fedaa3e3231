/*
 * Marks the places where supports touch a box with filled bands on its faces. The constructor
 * decides once which face the support follows and which layout applies, using the box's index, its
 * element's ports and the marks in the shared position cache. Symbols then goes through the cached
 * points, keeps those near the box and builds quadrilaterals in world points, which Draw projects
 * and fills. The cache must be filled before a painter is built and stay unchanged until it has
 * drawn, because its points are read again for each face.
 */
#include "view/CSupportPainter.h"

#include "document/CBox.h"
#include "document/CBoxPositionCache.h"
#include "document/CDesignApp.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "runs/CDev.h"
#include "view/CDrawingState.h"

#include <cmath>

namespace {

constexpr int kNoFace = 6;
constexpr int kBodySlot = 6;
constexpr int kMaxPoints = 9;
constexpr double kBandHalf = 25.0;
constexpr double kBand = 50.0;
constexpr double kTestCube = 50.0;
// The part of a band beside the side face that stays covered.
constexpr int kSideBand = 70;
// The kind value of a support at an element's end.
constexpr int kEndSupport = 10;
// The side modes.
constexpr int kModeCentred = 0;
constexpr int kModeSide = 1;
constexpr int kModeEnd = 2;

// For perpendicular faces a and b, the face perpendicular to both that forms
// a corner with them; -2 when a and b are the same or opposite.
constexpr int kThirdFace[6][6] = {{-2, 3, 1, 5, -2, 2}, {2, -2, 4, 0, 3, -2}, {5, 0, -2, -2, 1, 4},
                                  {1, 4, -2, -2, 5, 0}, {-2, 2, 5, 1, -2, 3}, {3, -2, 0, 4, 2, -2}};

bool IsSideFace(int face) { return face == 2 || face == 3; }

// Drops the fraction before testing the range, so 5.9 is accepted as 5 for a range of 0 to 5.
// Infinities and NaN are caught first, because casting them to int is undefined.
int WholePart(double value, int low, int high, int outside)
{
    if (!std::isfinite(value))
        return outside;
    const double whole = std::trunc(value);
    return whole >= low && whole <= high ? static_cast<int>(whole) : outside;
}

CBox CentredBox(const C3DPoint& centre, const CBox& like, double length, double width, double height)
{
    CBox box;
    box.SetAxes(like.Axes());
    box.Set(centre, static_cast<int>(length), static_cast<int>(width), static_cast<int>(height));
    return box;
}

} // namespace

bool CSupportPainter::DisplayOn()
{
    CDrawingState& state = CDrawingState::Get();
    // A negative value means the setting has not been read yet. The result is kept in the shared
    // state, so a later change of the setting has no effect until that field is negative again.
    if (state.m_nSupportDisplay < 0) {
        const CDesignApp* app = CDesignApp::Get();
        const std::wstring text = app ? app->GetSetting(L"Design", L"Support", L"2") : std::wstring(L"2");
        state.m_nSupportDisplay = static_cast<int>(qlm::ParseLongPrefix(text));
    }
    return state.m_nSupportDisplay != 0;
}

CSupportPainter::CSupportPainter(CBox& box, int boxIndex)
    : m_box(box), m_pDev(dynamic_cast<const CDev*>(box.m_pOwner)), m_nIndex(boxIndex)
{
    m_bValid = Decide();
}

C3DPoint CSupportPainter::Normal(int face) const
{
    return m_box.GetFaceNormal(face);
}

// Returns the face's corners starting at the given edge: edge 3 gives the table's entries 3, 0, 1,
// 2. Callers pass the edge shared with a chosen face, so q[0] and q[1] lie on it and q[2] and q[3]
// lie opposite.
CSupportPainter::Quad CSupportPainter::Corners(int face, int edge) const
{
    Quad q;
    for (int i = 0; i < 4; ++i)
        q[static_cast<std::size_t>(i)] = m_box.GetCorner(CBox::kFaceCorners[face][(edge + i) % 4]);
    return q;
}

// Returns false when nothing is to be drawn, and Symbols then stays empty. The count is capped at
// nine points.
bool CSupportPainter::Decide()
{
    const CBoxPositionCache& cache = CBoxPositionCache::Shared();
    m_nCount = std::min(cache.m_nCounter, kMaxPoints);
    if (m_nCount <= 0 || !m_pDev || !DisplayOn())
        return false;
    m_nSide = WholePart(cache.m_dMarkA, 0, 5, kNoFace);
    if (m_nIndex >= 0 && m_nIndex < kBodySlot) {
        // A port box inside the element's body shows nothing of its own.
        const CBox* body = m_pDev->GetBox(kBodySlot);
        if (body) {
            // The test box is 2 units smaller in each dimension, one unit per side, so a port box
            // that merely touches the body does not count as inside it.
            const CBox test = CentredBox(m_box.m_Centre, m_box, m_box.GetLength() - 2.0, m_box.GetWidth() - 2.0,
                                         m_box.GetHeight() - 2.0);
            if (CScene3D::BoxesOverlap(test, *body))
                return false;
        }
        m_nSupportFace = m_nIndex;
        m_nMode = kModeCentred;
        return true;
    }
    if (m_nIndex == kBodySlot) {
        const int d0 = m_pDev->m_nEntryPort;
        m_nSupportFace = d0;
        if (CElementType::IsBend(m_pDev->m_nType)) {
            // The leaving port is the first connected one that is neither the entry port nor its
            // opposite; it stays negative when the bend has no such neighbour.
            for (int port = 0; port < CDev::kPorts && m_nLeaving < 0; ++port)
                if (port != d0 && port != OppositePort(d0) && m_pDev->m_pNeighbour[static_cast<std::size_t>(port)])
                    m_nLeaving = port;
            const int o = m_nLeaving;
            // Bends with neither port on face 2 or 3 get the elbow layout. The known leaving port
            // guaranteed here lets Symbols and FindPair use it as an index.
            if (o >= 0 && !IsSideFace(d0) && !IsSideFace(o)) {
                m_bElbowRule = true;
                m_nMode = kModeCentred;
                return d0 >= 0 && d0 < CDev::kPorts;
            }
            if (IsSideFace(o) || IsSideFace(d0)) {
                // The bare side is where the bend's neighbour joins: the leaving port itself, or
                // the face opposite an entry port on 2 or 3. Entry 3 with leaving 1 gives side 2
                // and support face 1. Without a leaving port the support face becomes negative and
                // the final check refuses it.
                m_nSide = o == 2 || d0 == 3 ? 2 : 3;
                if (IsSideFace(d0))
                    m_nSupportFace = o;
            }
        }
        m_nMode = IsSideFace(m_nSide) ? kModeSide : kModeCentred;
        return m_nSupportFace >= 0 && m_nSupportFace < CDev::kPorts;
    }
    m_nSupportValue = WholePart(cache.m_dMarkB, 0, 5, -1);
    if (m_nSupportValue < 0)
        return false;
    if (WholePart(cache.m_dMarkC, 0, 100, -1) == kEndSupport) {
        // Picks a face perpendicular to the support value: faces 1 and 5 are opposite each other,
        // so they get 0, and the others get 1. The end band thus has a shared edge to align with.
        m_nSupportFace = m_nSupportValue == 1 || m_nSupportValue == 5 ? 0 : 1;
        m_nMode = kModeEnd;
    } else {
        m_nSupportFace = m_nSupportValue;
        m_nMode = IsSideFace(m_nSide) ? kModeSide : kModeCentred;
    }
    return true;
}

std::vector<CSupportPainter::Quad> CSupportPainter::Symbols(int face) const
{
    std::vector<Quad> out;
    if (!m_bValid || face < 0 || face > 5 || face == m_nSide)
        return out;
    const int sf = m_nSupportFace;
    int edge;
    if (face == sf || face == OppositePort(sf)) {
        // The support face and its opposite share no edge with the support face, so only elbows
        // draw there, aligned to the leaving port instead.
        if (!m_bElbowRule)
            return out;
        edge = CScene3D::kSharedEdge[face][m_nLeaving];
    } else {
        edge = CScene3D::kSharedEdge[face][sf];
    }
    if (edge < 0)
        return out;
    const Quad q = Corners(face, edge);
    const CBoxPositionCache& cache = CBoxPositionCache::Shared();
    const C3DPoint normal = Normal(sf);
    for (int i = 0; i < m_nCount; ++i) {
        const C3DPoint& point = cache.m_Points[static_cast<std::size_t>(i)];
        const CBox test = CentredBox(point, CBox(), kTestCube, kTestCube, kTestCube);
        // A cube of 50 around the point stands for the support's reach; points whose cube misses
        // this box add nothing to it.
        if (!CScene3D::BoxesOverlap(m_box, test))
            continue;
        if (m_bElbowRule) {
            ElbowSymbol(face, q, out);
            continue;
        }
        C3DPoint shift;
        if (m_nMode == kModeEnd) {
            // Points alternate between the two ends: even indexes belong to the face of the
            // support value, odd ones to its opposite. End bands stay centred, so no shift is set.
            const int c = i % 2 == 0 ? m_nSupportValue : OppositePort(m_nSupportValue);
            if (face != c)
                continue;
        } else {
            shift = point - m_box.m_Centre;
        }
        // The centre line runs between the midpoints of the two edges next to the shared one, then
        // moves with the point's offset from the box centre. Adding 25 either way along the
        // support normal makes the band 50 wide.
        C3DPoint a = (q[0] + q[3]) * 0.5 + shift;
        C3DPoint b = (q[1] + q[2]) * 0.5 + shift;
        if (m_nMode == kModeSide) {
            const C3DPoint edge = q[1] - q[0];
            // The small addition keeps a length such as 199.9999999999 from being cut to 199.
            const int length = static_cast<int>(
                std::trunc(std::sqrt(edge.m_x * edge.m_x + edge.m_y * edge.m_y + edge.m_z * edge.m_z) + 1e-9));
            const int third = kThirdFace[face][sf];
            // One end is moved against the side normal by whatever the edge has beyond 70, so 130
            // for an edge of 200. The third face tells which end it is; edges of 70 or less keep
            // the whole band.
            const C3DPoint pull = Normal(m_nSide) * -static_cast<double>(length - kSideBand);
            if (length > kSideBand && third == m_nSide)
                a = a + pull;
            else if (length > kSideBand && third == OppositePort(m_nSide))
                b = b + pull;
        }
        out.push_back({a + normal * kBandHalf, b + normal * kBandHalf, b - normal * kBandHalf, a - normal * kBandHalf});
    }
    return out;
}

// Looks for two elbows so close that they share one symbol, with this element as either the second
// or the first. On success d is the direction the outer legs have in common and x the one between
// them, so both elbows work out the same pair.
bool CSupportPainter::FindPair(const CDev*& first, const CDev*& second, int& d, int& x) const
{
    if (m_pDev->m_nType != CDev::typeElbow)
        return false;
    const int d0 = m_pDev->m_nEntryPort;
    const int o = m_nLeaving;
    // The second elbow's length must be strictly below the width plus 50: with a width of 80, a
    // length of 120 makes a pair and 130 does not.
    const double limit = m_box.GetWidth() + kBand;
    const CDev* parent = m_pDev->m_pNeighbour[static_cast<std::size_t>(OppositePort(d0))];
    if (parent && parent->m_nType == CDev::typeElbow && parent->m_nEntryPort == o && m_pDev->m_nLength < limit) {
        first = parent;
        second = m_pDev;
        d = o;
        x = d0;
        return true;
    }
    const CDev* next = m_pDev->m_pNeighbour[static_cast<std::size_t>(o)];
    if (next && next->m_nType == CDev::typeElbow && next->m_pNeighbour[static_cast<std::size_t>(d0)] &&
        next->m_nLength < limit) {
        first = m_pDev;
        second = next;
        d = d0;
        x = o;
        return true;
    }
    return false;
}

void CSupportPainter::ElbowSymbol(int face, const Quad& q, std::vector<Quad>& out) const
{
    const double w = m_box.GetWidth();
    const double h = m_box.GetHeight();
    const int sf = m_nSupportFace;
    const int o = m_nLeaving;
    const CDev* first = nullptr;
    const CDev* second = nullptr;
    int d = 0;
    int x = 0;
    if (FindPair(first, second, d, x)) {
        const C3DPoint nx = Normal(x);
        // Half a width along d and half against x makes the shared band run diagonally across the
        // middle between the two positions.
        const C3DPoint across = Normal(d) * (w / 2) - nx * (w / 2);
        const C3DPoint middle = (first->m_ptPos + second->m_ptPos) * 0.5;
        if (IsSideFace(face)) {
            const C3DPoint c = middle + Normal(face) * (h / 2) + nx * kBandHalf;
            out.push_back({c + across, c + across - nx * kBand, c - across - nx * kBand, c - across});
        } else if (face == d || face == OppositePort(d)) {
            const C3DPoint c = middle + Normal(2) * (h / 2) + nx * kBandHalf;
            // On the two end faces the strip starts at the matching end of the diagonal band and
            // goes down the full height from face 2 to face 3, joining the bands on the side
            // faces.
            const C3DPoint s = face == d ? c + across : c - across;
            const C3DPoint down = Normal(3) * h;
            out.push_back({s, s - nx * kBand, s - nx * kBand + down, s + down});
        }
        return;
    }
    const C3DPoint no = Normal(o);
    const C3DPoint ns = Normal(sf);
    if (!IsSideFace(face)) {
        if (face == sf)
            out.push_back({q[0], q[0] - no * kBand, q[1] - no * kBand, q[1]});
        else
            out.push_back({q[2], q[2] + ns * kBand, q[3] + ns * kBand, q[3]});
        return;
    }
    // The turn's handedness decides which diagonal of the side face joins the right corners, and
    // face 3 reverses it because it is seen from the other side. With support face 0 and leaving
    // port 1, face 2 uses corners 3 and 1, and face 3 uses 2 and 0.
    const bool t = (sf == 4 && o == 5) || (sf == 1 && o == 4) || (sf == 5 && o == 0) || (sf == 0 && o == 1);
    const std::size_t k = t != (face == 3) ? 3 : 2;
    const std::size_t k2 = k - 2;
    out.push_back({q[k], q[k] + ns * kBand, q[k2] - no * kBand, q[k2]});
}

void CSupportPainter::Draw(CDC& dc, int face) const
{
    const std::vector<Quad> symbols = Symbols(face);
    if (symbols.empty())
        return;
    const CDesignApp* app = CDesignApp::Get();
    // Colour 14 of the application's element colours is used, or a light red when there is no
    // application object.
    CBrush brush(app ? static_cast<COLORREF>(app->GetElementColor(14)) : RGB(255, 64, 64));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(NULL_PEN));
    dc.SetBkMode(TRANSPARENT);
    const auto* scene = m_pDev ? dynamic_cast<const CScene3D*>(m_pDev->GetScene()) : nullptr;
    for (const Quad& quad : symbols) {
        std::array<CPoint, 4> points;
        // Without a scene the world x and y serve directly as device coordinates.
        for (std::size_t i = 0; i < 4; ++i)
            points[i] = scene ? scene->Project(quad[i])
                              : CPoint(static_cast<int>(quad[i].m_x), static_cast<int>(quad[i].m_y));
        dc.Polygon(points.data(), 4);
    }
    dc.SetBkMode(OPAQUE);
    // Selecting the stock brush takes the local one out of the context before it is destroyed. The
    // context is left with the null brush and opaque mode, so later drawing must select the brush
    // it needs.
    dc.SelectStockObject(NULL_BRUSH);
    if (oldPen)
        dc.SelectObject(oldPen);
    (void)oldBrush;
}
