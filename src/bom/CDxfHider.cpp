/*
 * Removes hidden parts of a recorded drawing by testing its lines and texts against one opaque
 * polygon at a time. Entities sit in a vector by id, while a linked list of nodes keeps drawing
 * order, so cut pieces can be spliced in without moving anything. Hide loads the polygon and its
 * box into members that the helpers read, collects candidates from the cell grid, then cuts or
 * drops them. AppendTo walks the list at the end. Use counts in the drawing are adjusted along the
 * way.
 */
#include "bom/CDxfHider.h"

#include "bom/DxfDrawing.h"
#include "document/PlaneGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// A line cut again and again by rounding of its crossings stops being cut
// this many pieces down; its pieces are still removed when inside.
constexpr int kMaxCutDepth = 16;

// The grid's cells per side over the drawing's 10000 units (the drawing
// lies in about that much across; beyond, the edge cells hold it), and the
// number of cells above which an entity is kept aside and looked at by
// every polygon.
constexpr int kCells = 128;
constexpr int kGridWidth = 10000;
constexpr int kLargeCells = 256;

// The sum is formed in 64 bits, so two large coordinates cannot overflow before the halving.
CPoint Middle(CPoint a, CPoint b)
{
    return CPoint(static_cast<int>((std::int64_t{a.x} + b.x) / 2), static_cast<int>((std::int64_t{a.y} + b.y) / 2));
}

// Cells are 10000 / 128, about 78 units, wide: 5000 falls in cell 64, and 12000 would give 153 but
// is clamped to 127. Entities and polygons use the same mapping, so those outside the range still
// meet in the edge cells.
int CellOf(int coordinate)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{coordinate} * kCells / kGridWidth, 0, kCells - 1));
}

struct Box {
    int left, bottom, right, top;
};

// Whether the boxes of two segments meet: segments whose boxes do not
// cannot cross, which spares most exact tests.
bool BoxesMeet(CPoint p, CPoint q, int x1, int y1, int x2, int y2)
{
    // Boxes that merely touch count as meeting, so a crossing right on a border still gets the
    // exact test.
    return std::max(p.x, q.x) >= std::min(x1, x2) && std::min(p.x, q.x) <= std::max(x1, x2) &&
           std::max(p.y, q.y) >= std::min(y1, y2) && std::min(p.y, q.y) <= std::max(y1, y2);
}

// A line's ends may come in any order and are sorted here. Other entities already store left,
// bottom, right and top, and are taken as they are.
Box BoxOf(const CDxfEntity& entity)
{
    if (entity.m_nKind == CDxfEntity::kindLine)
        return Box{std::min(entity.a, entity.c), std::min(entity.b, entity.d), std::max(entity.a, entity.c),
                   std::max(entity.b, entity.d)};
    return Box{entity.a, entity.b, entity.c, entity.d};
}

} // namespace

CDxfHider::CDxfHider(CDxfDrawing& drawing)
    : m_drawing(drawing), m_cells(static_cast<std::size_t>(kCells) * kCells)
{
}

void CDxfHider::Clear()
{
    m_entities = {};
    m_nodes = {};
    m_nAdded = 0;
    m_nFirst = m_nLast = -1;
    // The cells are emptied but their number is kept, since Index and Hide address them without a
    // bounds check.
    m_cells.assign(m_cells.size(), {});
    m_large = {};
    m_seen = {};
    m_nPass = 0;
}

void CDxfHider::Add(const CDxfEntity& entity)
{
    const int id = static_cast<int>(m_entities.size());
    m_entities.push_back(entity);
    // The id is the shared index into m_entities, m_nodes and m_seen, so the three must grow
    // together. The source number is what Hide compares with its mark.
    m_nodes.push_back(Node{-1, m_nAdded++, true});
    m_seen.push_back(0);
    if (m_nLast >= 0)
        m_nodes[static_cast<std::size_t>(m_nLast)].next = id;
    else
        m_nFirst = id;
    m_nLast = id;
    Index(id);
}

void CDxfHider::Index(int id)
{
    const Box box = BoxOf(m_entities[static_cast<std::size_t>(id)]);
    const int x0 = CellOf(box.left), x1 = CellOf(box.right);
    const int y0 = CellOf(box.bottom), y1 = CellOf(box.top);
    // A box of 16 by 16 cells is still spread over the grid; 17 by 16 makes 272 and goes to the
    // large list. This bounds how many cells one entity is written to.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kLargeCells) {
        m_large.push_back(id);
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            m_cells[static_cast<std::size_t>(y * kCells + x)].push_back(id);
}

bool CDxfHider::MayTouch(const CDxfEntity& entity) const
{
    const Box box = BoxOf(entity);
    return box.right >= m_nLeft && box.left <= m_nRight && box.top >= m_nBottom && box.bottom <= m_nTop;
}

// The count leaves out the last point, which repeats the first.
bool CDxfHider::InsidePolygon(CPoint point) const
{
    return PointInConvexPolygon(point.x, point.y, m_polygon.data(), static_cast<int>(m_polygon.size()) - 1);
}

void CDxfHider::Hide(const std::vector<CPoint>& polygon, int from)
{
    // A closed triangle already has four points, so fewer enclose nothing. A mark at or past the
    // count means nothing was added since it was taken.
    if (polygon.size() < 4 || from >= m_nAdded)
        return;
    m_polygon = polygon;
    m_nLeft = m_nRight = m_polygon.front().x;
    m_nBottom = m_nTop = m_polygon.front().y;
    for (const CPoint& p : m_polygon) {
        m_nLeft = std::min(m_nLeft, p.x);
        m_nRight = std::max(m_nRight, p.x);
        m_nBottom = std::min(m_nBottom, p.y);
        m_nTop = std::max(m_nTop, p.y);
    }
    // The entities near the polygon, each once; the pieces cut off below
    // are not looked at again.
    ++m_nPass;
    // Candidates are gathered before anything is cut, because Replace indexes new pieces into the
    // same cell vectors, which must not grow while they are being walked.
    std::vector<int> near;
    auto collect = [&](const std::vector<int>& ids) {
        for (const int id : ids) {
            unsigned& seen = m_seen[static_cast<std::size_t>(id)];
            if (seen == m_nPass)
                continue;
            // Marked even when the entity is then rejected: the verdict would be the same in the
            // other cells it lies in.
            seen = m_nPass;
            const Node& node = m_nodes[static_cast<std::size_t>(id)];
            if (node.alive && node.source >= from && MayTouch(m_entities[static_cast<std::size_t>(id)]))
                near.push_back(id);
        }
    };
    const int x0 = CellOf(m_nLeft), x1 = CellOf(m_nRight);
    const int y0 = CellOf(m_nBottom), y1 = CellOf(m_nTop);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            collect(m_cells[static_cast<std::size_t>(y * kCells + x)]);
    collect(m_large);

    std::vector<CDxfEntity> pieces;
    for (const int id : near) {
        // A copy, as Replace may grow m_entities and move its contents.
        const CDxfEntity entity = m_entities[static_cast<std::size_t>(id)];
        pieces.clear();
        if (entity.m_nKind == CDxfEntity::kindLine) {
            CutLine(entity, 0, pieces);
            // A line that comes back as one identical piece was not touched, so it needs no
            // replacing.
            const bool kept = pieces.size() == 1 && pieces.front().a == entity.a && pieces.front().b == entity.b &&
                              pieces.front().c == entity.c && pieces.front().d == entity.d;
            if (!kept)
                Replace(id, pieces);
        } else if (entity.m_nKind == CDxfEntity::kindText && CoversText(entity)) {
            Drop(entity);
            Replace(id, pieces);
        }
    }
    // Styles stand before every text in the drawing's array.
    for (const int style : m_droppedStyles)
        --m_drawing.m_entities[static_cast<std::size_t>(style)].e;
    // Emptied so that the next polygon does not count these styles down again.
    m_droppedStyles.clear();
}

// The first piece reuses the entity's id and place; further ones get new ids and are linked in
// behind it. With no pieces the node is only marked dead and stays linked, so the walk through the
// list still gets past it.
void CDxfHider::Replace(int id, const std::vector<CDxfEntity>& pieces)
{
    if (pieces.empty()) {
        m_nodes[static_cast<std::size_t>(id)].alive = false;
        return;
    }
    m_entities[static_cast<std::size_t>(id)] = pieces.front();
    const int source = m_nodes[static_cast<std::size_t>(id)].source;
    int previous = id;
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const int piece = static_cast<int>(m_entities.size());
        m_entities.push_back(pieces[k]);
        // Pieces inherit the source number, so a later Hide with a mark treats them like the line
        // they came from.
        m_nodes.push_back(Node{m_nodes[static_cast<std::size_t>(previous)].next, source, true});
        m_nodes[static_cast<std::size_t>(previous)].next = piece;
        m_seen.push_back(m_nPass);
        // Keeps the tail correct when the last line is cut; otherwise the next Add would overwrite
        // the link to its pieces.
        if (m_nLast == previous)
            m_nLast = piece;
        Index(piece);
        previous = piece;
    }
}

void CDxfHider::AppendTo(std::vector<CDxfEntity>& out) const
{
    for (int id = m_nFirst; id >= 0; id = m_nodes[static_cast<std::size_t>(id)].next)
        if (m_nodes[static_cast<std::size_t>(id)].alive)
            out.push_back(m_entities[static_cast<std::size_t>(id)]);
}

// Shortens the line at each crossing and cuts the far pieces again by recursion, since they were
// not tested against the edges already passed. For a line from x = 0 to 100 and a polygon spanning
// 40 to 60, meeting the edge at 40 first leaves 0-40 and 40-100; the recursion splits the latter
// at 60, and 40-60 is dropped.
void CDxfHider::CutLine(const CDxfEntity& original, int depth, std::vector<CDxfEntity>& out)
{
    CDxfEntity line = original;
    // Each cut puts the far piece right after the line, before the pieces
    // cut off earlier.
    std::vector<CDxfEntity> after;
    for (std::size_t k = 0; k + 1 < m_polygon.size() && depth < kMaxCutDepth; ++k) {
        const CPoint& p = m_polygon[k];
        const CPoint& q = m_polygon[k + 1];
        if (!BoxesMeet(p, q, line.a, line.b, line.c, line.d))
            continue;
        const auto crossing = IntersectSegments(p.x, p.y, q.x, q.y, line.a, line.b, line.c, line.d, 0);
        // A crossing at an end of the line would cut off a piece of no length, so it is ignored.
        if (!crossing || *crossing == CPoint(line.a, line.b) || *crossing == CPoint(line.c, line.d))
            continue;
        CDxfEntity piece = line;
        piece.a = crossing->x;
        piece.b = crossing->y;
        // One line has become two on this layer; Drop counts down again for a piece that is
        // removed.
        ++m_drawing.m_layers[static_cast<std::size_t>(piece.e)].m_nUses;
        after.insert(after.begin(), piece);
        line.c = crossing->x;
        line.d = crossing->y;
    }
    // Once cut at the edges, a piece lies on one side of a convex polygon, so its middle speaks
    // for the whole.
    if (InsidePolygon(Middle(CPoint(line.a, line.b), CPoint(line.c, line.d))))
        Drop(line);
    else
        out.push_back(line);
    for (const CDxfEntity& piece : after)
        CutLine(piece, depth + 1, out);
}

// The box and the polygon overlap if their edges cross or if one contains the other. Without a
// crossing, one point settles each containment: the box's middle for a text inside the polygon, a
// polygon corner for a polygon inside the box.
bool CDxfHider::CoversText(const CDxfEntity& text) const
{
    const CPoint box[5] = {CPoint(text.a, text.d), CPoint(text.c, text.d), CPoint(text.c, text.b),
                           CPoint(text.a, text.b), CPoint(text.a, text.d)};
    for (std::size_t k = 0; k + 1 < m_polygon.size(); ++k) {
        const CPoint& p = m_polygon[k];
        const CPoint& q = m_polygon[k + 1];
        for (int j = 0; j < 4; ++j)
            if (BoxesMeet(p, q, box[j].x, box[j].y, box[j + 1].x, box[j + 1].y) &&
                IntersectSegments(p.x, p.y, q.x, q.y, box[j].x, box[j].y, box[j + 1].x, box[j + 1].y, 0))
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
    // Styles are only noted here; Hide lowers their text counts after its loop. The layer count
    // above changes at once.
    if (entity.m_nKind == CDxfEntity::kindText)
        m_droppedStyles.push_back(entity.m_nStyle);
}
