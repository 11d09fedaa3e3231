#include "bom/CDxfHider.h"

#include "bom/DxfDrawing.h"
#include "document/PlaneGeometry.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// A line cut again and again by rounding of its crossings stops being cut
// this many pieces down; its pieces are still removed when inside.
constexpr int kMaxCutDepth = 16;

CPoint Middle(CPoint a, CPoint b)
{
    return CPoint(static_cast<int>((std::int64_t{a.x} + b.x) / 2), static_cast<int>((std::int64_t{a.y} + b.y) / 2));
}

} // namespace

CDxfHider::CDxfHider(CDxfDrawing& drawing, std::vector<CPoint> polygon)
    : m_drawing(drawing), m_polygon(std::move(polygon))
{
    if (m_polygon.empty())
        return;
    m_nLeft = m_nRight = m_polygon.front().x;
    m_nBottom = m_nTop = m_polygon.front().y;
    for (const CPoint& p : m_polygon) {
        m_nLeft = std::min(m_nLeft, p.x);
        m_nRight = std::max(m_nRight, p.x);
        m_nBottom = std::min(m_nBottom, p.y);
        m_nTop = std::max(m_nTop, p.y);
    }
}

bool CDxfHider::MayTouch(int left, int bottom, int right, int top) const
{
    return right >= m_nLeft && left <= m_nRight && top >= m_nBottom && bottom <= m_nTop;
}

bool CDxfHider::InsidePolygon(CPoint point) const
{
    return PointInConvexPolygon(point.x, point.y, m_polygon.data(), static_cast<int>(m_polygon.size()) - 1);
}

int CDxfHider::Hide(int first, int mark)
{
    auto& entities = m_drawing.m_entities;
    const int count = static_cast<int>(entities.size());
    if (m_polygon.size() < 4 || first >= count)
        return mark;
    first = std::max(first, 0);
    // From the first entity that changes on, the rest is rebuilt in `tail`;
    // the entities before it stay where they are.
    int tailStart = -1;
    std::vector<CDxfEntity> tail;
    std::vector<CDxfEntity> pieces;
    int newMark = mark;
    for (int i = first; i < count; ++i) {
        if (i == mark && tailStart >= 0)
            newMark = tailStart + static_cast<int>(tail.size());
        const CDxfEntity& entity = entities[static_cast<std::size_t>(i)];
        bool keep = true;
        pieces.clear();
        if (entity.m_nKind == CDxfEntity::kindLine &&
            MayTouch(std::min(entity.a, entity.c), std::min(entity.b, entity.d), std::max(entity.a, entity.c),
                     std::max(entity.b, entity.d))) {
            CutLine(entity, 0, pieces);
            keep = pieces.size() == 1 && pieces.front().a == entity.a && pieces.front().b == entity.b &&
                   pieces.front().c == entity.c && pieces.front().d == entity.d;
        } else if (entity.m_nKind == CDxfEntity::kindText && MayTouch(entity.a, entity.b, entity.c, entity.d) &&
                   CoversText(entity)) {
            Drop(entity);
            keep = false;
        }
        if (tailStart < 0) {
            if (keep)
                continue;
            tailStart = i;
            if (i == mark)
                newMark = i;
        }
        if (keep)
            tail.push_back(entity);
        else
            tail.insert(tail.end(), pieces.begin(), pieces.end());
    }
    if (tailStart < 0)
        return mark;
    if (mark >= count)
        newMark = tailStart + static_cast<int>(tail.size());
    entities.resize(static_cast<std::size_t>(tailStart));
    entities.insert(entities.end(), tail.begin(), tail.end());
    // Styles stand before every text, so they keep their places.
    for (const int style : m_droppedStyles)
        --entities[static_cast<std::size_t>(style)].e;
    m_droppedStyles.clear();
    return newMark;
}

void CDxfHider::CutLine(const CDxfEntity& original, int depth, std::vector<CDxfEntity>& out)
{
    CDxfEntity line = original;
    // Each cut puts the far piece right after the line, before the pieces
    // cut off earlier.
    std::vector<CDxfEntity> after;
    for (std::size_t k = 0; k + 1 < m_polygon.size() && depth < kMaxCutDepth; ++k) {
        const CPoint& p = m_polygon[k];
        const CPoint& q = m_polygon[k + 1];
        const auto crossing = IntersectSegments(p.x, p.y, q.x, q.y, line.a, line.b, line.c, line.d, 0);
        if (!crossing || *crossing == CPoint(line.a, line.b) || *crossing == CPoint(line.c, line.d))
            continue;
        CDxfEntity piece = line;
        piece.a = crossing->x;
        piece.b = crossing->y;
        ++m_drawing.m_layers[static_cast<std::size_t>(piece.e)].m_nUses;
        after.insert(after.begin(), piece);
        line.c = crossing->x;
        line.d = crossing->y;
    }
    if (InsidePolygon(Middle(CPoint(line.a, line.b), CPoint(line.c, line.d))))
        Drop(line);
    else
        out.push_back(line);
    for (const CDxfEntity& piece : after)
        CutLine(piece, depth + 1, out);
}

bool CDxfHider::CoversText(const CDxfEntity& text) const
{
    const CPoint box[5] = {CPoint(text.a, text.d), CPoint(text.c, text.d), CPoint(text.c, text.b),
                           CPoint(text.a, text.b), CPoint(text.a, text.d)};
    for (std::size_t k = 0; k + 1 < m_polygon.size(); ++k) {
        const CPoint& p = m_polygon[k];
        const CPoint& q = m_polygon[k + 1];
        for (int j = 0; j < 4; ++j)
            if (IntersectSegments(p.x, p.y, q.x, q.y, box[j].x, box[j].y, box[j + 1].x, box[j + 1].y, 0))
                return true;
    }
    if (InsidePolygon(Middle(box[0], box[2])))
        return true;
    return PointInConvexPolygon(m_polygon.front().x, m_polygon.front().y, box, 4);
}

void CDxfHider::Drop(const CDxfEntity& entity)
{
    auto& layers = m_drawing.m_layers;
    if (entity.e >= 0 && entity.e < static_cast<int>(layers.size()))
        --layers[static_cast<std::size_t>(entity.e)].m_nUses;
    if (entity.m_nKind == CDxfEntity::kindText)
        m_droppedStyles.push_back(entity.m_nStyle);
}
