#include "view/COutletPainter.h"

#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CBoxPositionCache.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "runs/TextNumber.h"
#include "view/CDrawingState.h"
#include "view/CElementFacts.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kOutletJoint = 9;
constexpr int kInLine = 7;
constexpr int kStraight = 1;
constexpr int kOutletTee = 3;
// The straight lengths that continue a JHF joined piece.
constexpr int kJoinedStraight = 123;
// Centres computed for the anchor points, taken on the element's axis.
constexpr int kOnAxis = -2;
// The outlet width drawn without strokes.
constexpr int kPlainWidth = 160;
constexpr COLORREF kOutletYellow = RGB(0xFF, 0xFF, 0x00);
// Positions of kinds 2 and 4 given as centres lie 13 units earlier.
constexpr int kCentreShift = 13;

int Subtype(const CBoxOwner& e) { return static_cast<int>(e.GetCode() & 0xFF); }
int Variant(const CBoxOwner& e) { return static_cast<int>((e.GetCode() >> 8) & 0xF); }
bool Is(const CBoxOwner* e, int type, int subtype) { return e && e->GetType() == type && Subtype(*e) == subtype; }

std::wstring OutletText(const std::wstring* text) { return text ? *text : std::wstring(); }

} // namespace

COutletPainter::COutletPainter(CBox& box, const CElementFacts& facts)
    : m_box(box), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

bool COutletPainter::Shows(int p, const CStretch& s)
{
    if (s.joined)
        return true;
    if (p < s.start || p > s.end)
        return false;
    if (s.full)
        return true;
    if (p < s.start + s.width && (s.ownPiece || !s.rearFacing))
        return false;
    if (p > s.end - s.width && (!s.ownPiece || !s.rearFacing))
        return false;
    return true;
}

C3DPoint COutletPainter::FaceCentre(int face) const
{
    return (m_box.GetCorner(CBox::kFaceCorners[face][0]) + m_box.GetCorner(CBox::kFaceCorners[face][2])) / 2.0;
}

const CBoxOwner* COutletPainter::WalkAhead(CDC* dc)
{
    if (m_pPiece->GetType() == kOutletJoint)
        return m_pPiece;
    const CBoxOwner* e = m_pPiece->GetNeighbour(m_nDirection);
    int steps = 0;
    for (; Is(e, kInLine, 0) && steps < m_nLimit; ++steps)
        e = e->GetNeighbour(m_nDirection);
    if (m_bJHF && e && e->GetType() == kOutletTee && e->GetBox(7) && e->GetNeighbour(m_nDirection)) {
        m_bJoined = true;
        if (dc && m_box.IsFacing(m_nDirection))
            return nullptr;
        e = e->GetNeighbour(m_nDirection);
        for (; Is(e, kStraight, kJoinedStraight) && steps < m_nLimit; ++steps)
            e = e->GetNeighbour(m_nDirection);
    }
    return e;
}

bool COutletPainter::WalkBehind(CDC* dc)
{
    const CBoxOwner* e = m_pPiece->GetNeighbour(m_nBack);
    const bool straights = m_bJHF && !m_bJoined;
    int steps = 0;
    for (; e && (Is(e, kInLine, 0) || (straights && Is(e, kStraight, kJoinedStraight))) && steps < m_nLimit; ++steps)
        e = e->GetNeighbour(m_nBack);
    if (straights && e && e->GetType() == kOutletTee && e->GetBox(7) && e->GetNeighbour(m_nBack)) {
        m_bJoined = true;
        if (dc && !m_box.IsFacing(m_nDirection))
            return false;
        m_nTotal += e->GetChainLength(-1, 0);
        e = e->GetNeighbour(m_nBack);
    }
    return e && e->GetType() == kOutletJoint && e->IsPlaced();
}

bool COutletPainter::FindPiece(CDC* dc)
{
    if (!m_pOwner)
        return false;
    m_nDirection = m_pOwner->GetEntryPort();
    m_nBack = OppositePort(m_nDirection);
    if (m_nBack < 0 || !m_pOwner->GetNeighbour(m_nDirection))
        return false;
    m_strCatalog = OutletText(m_pOwner->GetRunProp(L"Catalog"));
    m_bJHF = m_strCatalog == L"JHF";
    m_nLimit = m_facts.ElementCount(*m_pOwner) + 1;
    m_pPiece = m_pOwner;
    if (m_pOwner->GetBox(m_nDirection) == &m_box)
        m_pPiece = m_pOwner->GetNeighbour(m_nDirection);
    m_pJoint = WalkAhead(dc);
    if (!m_pJoint || m_pJoint->GetType() != kOutletJoint || !m_pJoint->IsPlaced())
        return false;
    m_nTotal = m_pJoint->GetChainLength(-1, 0);
    return WalkBehind(dc);
}

void COutletPainter::Run(CDC* dc, int face, int side)
{
    m_drawn.clear();
    if (face < 0 || face > 5 || !FindPiece(dc))
        return;
    COutletQuery query;
    query.catalog = m_strCatalog;
    query.rating = qlm::TextToInt(OutletText(m_pOwner->GetRunProp(L"Calibre")));
    query.neutral = OutletText(m_pOwner->GetRunProp(L"Neutral"));
    query.step = OutletText(m_pOwner->GetRunProp(L"JT_ED_STEP"));
    query.variant = Variant(*m_pJoint);
    query.total = m_nTotal;
    query.side = side;
    query.sideBit = static_cast<int>((m_pJoint->GetCode() >> 12) & 1);
    query.face = face;
    query.eh44 = m_facts.Option(*m_pJoint, L"EH44");
    query.ed31 = m_facts.Option(*m_pJoint, L"ED31");
    query.drawing = dc != nullptr;
    COutletLayout layout = OutletRules(query);
    if (layout.positions.empty())
        return;

    const CBoxOwner& s = *m_pPiece;
    const int offset = s.GetType() == kOutletJoint ? 0 : s.GetChainLength(m_nDirection, 0);
    const bool shift = !dc && (layout.kind == kOutletJSWide || layout.kind == kOutletJT) && m_strCatalog.substr(0, 2) != L"Js";
    for (int& p : layout.positions) {
        if (shift && !layout.full)
            p -= kCentreShift;
        if (side == 1)
            p = m_nTotal - p;
        p -= offset;
    }

    CStretch stretch;
    const int shown = m_facts.ShownLength(s);
    const CBoxOwner* behind = s.GetNeighbour(m_nBack);
    stretch.start = shown / 2;
    stretch.end = stretch.start + (s.GetLength() - ((behind ? m_facts.ShownLength(*behind) : 0) + shown) / 2) / 2;
    stretch.ownPiece = &s == m_pOwner;
    if (!stretch.ownPiece) {
        stretch.start = stretch.end;
        stretch.end = s.GetLength() - m_facts.ShownLength(*m_pOwner) / 2;
    }
    stretch.start -= layout.width / 2;
    stretch.end += layout.width / 2;
    stretch.width = layout.width;
    stretch.full = layout.full;
    stretch.joined = m_bJoined;
    if (stretch.ownPiece) {
        stretch.rearFacing = m_box.IsFacing(m_nBack);
    } else {
        const CBox* rear = s.GetBox(m_nBack);
        stretch.rearFacing = rear && rear->IsFacing(m_nBack);
    }

    const C3DPoint u = m_box.GetFaceNormal(m_nBack);
    const C3DPoint across = CScene3D::Cross(u, m_box.GetFaceNormal(face));
    C3DPoint origin = FaceCentre(face) - m_box.m_Centre + s.GetPosition();
    if (m_bJHF && layout.kind == kOutletJTVariant4) {
        int r = (query.rating / 10) * 36 - 36;
        if (side == 0)
            r = -r;
        origin = origin + across * r;
    }
    CBoxPositionCache& cache = CBoxPositionCache::Shared();
    C3DPoint along = u;
    // A piece of length 0 keeps the unit step.
    if ((dc || cache.m_nCounter == 0) && s.GetLength() != 0)
        along = u * (static_cast<double>(s.GetDrawnLength()) / s.GetLength());

    if (dc) {
        Draw(*dc, layout, origin, along, across * (layout.depth / 2.0), stretch);
        return;
    }
    if (cache.m_nCounter == kOnAxis)
        origin = s.GetPosition();
    const int count = static_cast<int>(std::min<std::size_t>(layout.positions.size(), CBoxPositionCache::kPoints));
    cache.m_nCounter = layout.kind * 256 + count;
    for (int k = 0; k < count; ++k)
        cache.m_Points[static_cast<std::size_t>(k)] = origin + along * layout.positions[static_cast<std::size_t>(k)];
}

void COutletPainter::Draw(CDC& dc, const COutletLayout& layout, const C3DPoint& origin, const C3DPoint& along,
                          const C3DPoint& halfAcross, const CStretch& stretch)
{
    CPen* oldPen = static_cast<CPen*>(dc.SelectStockObject(BLACK_PEN));
    CBrush yellow;
    CBrush* oldBrush = nullptr;
    if (CDrawingState::Get().m_bBlackAndWhite) {
        oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    } else if (layout.kind == kOutletJTVariant4) {
        yellow.CreateSolidBrush(kOutletYellow);
        oldBrush = dc.SelectObject(&yellow);
    } else {
        oldBrush = static_cast<CBrush*>(dc.SelectStockObject(GRAY_BRUSH));
    }
    const C3DPoint halfAlong = along * (layout.width / 2.0);
    for (const int p : layout.positions) {
        if (!Shows(p, stretch))
            continue;
        DrawOne(dc, origin + along * p, halfAlong, halfAcross, layout.width != kPlainWidth);
        m_drawn.push_back(p);
    }
    dc.SelectStockObject(NULL_BRUSH);
    if (oldBrush)
        dc.SelectObject(oldBrush);
    if (oldPen)
        dc.SelectObject(oldPen);
}

void COutletPainter::DrawOne(CDC& dc, const C3DPoint& q, const C3DPoint& halfAlong, const C3DPoint& halfAcross,
                             bool strokes)
{
    const CScene3D* scene = m_facts.Scene(*m_pOwner);
    auto project = [scene](const C3DPoint& p) {
        return scene ? scene->Project(p) : CPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
    };
    const std::array<CPoint, 4> quad = {project(q + halfAlong + halfAcross), project(q + halfAlong - halfAcross),
                                        project(q - halfAlong - halfAcross), project(q - halfAlong + halfAcross)};
    dc.Polygon(quad.data(), 4);
    if (!strokes)
        return;
    for (const double k : {-0.5, 0.0, 0.5}) {
        const C3DPoint r = q + halfAcross * k;
        dc.MoveTo(project(r - halfAlong));
        dc.LineTo(project(r + halfAlong));
    }
}
