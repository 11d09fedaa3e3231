#pragma once
// The lines and texts of a DXF recording, in drawing order, and the hiding
// of what an opaque convex polygon covers among them: lines that cross its
// edges are cut there, the pieces whose middle lies inside it are removed,
// and texts whose box it overlaps are removed whole. A cut line's pieces
// take its place in the order.
//
// The entities are found through a grid over the drawing, so that a polygon
// looks only at those near it; a drawing of many small faces is hidden in
// time proportional to its size.

#include "platform/core/Types.h"

#include <vector>

struct CDxfDrawing;
struct CDxfEntity;

class CDxfHider {
public:
    // The layers' use counts and the styles' text counts live in the
    // drawing; they follow what is cut and removed.
    explicit CDxfHider(CDxfDrawing& drawing);

    // Forgets every entity added.
    void Clear();
    // Adds a line or text after the others.
    void Add(const CDxfEntity& entity);
    // How many entities were added so far: a mark for Hide.
    int Added() const { return m_nAdded; }

    // Hides behind the polygon (drawing units, closed: its first point
    // repeated at the end) what remains of the entities added from mark
    // `from` on.
    void Hide(const std::vector<CPoint>& polygon, int from);

    // The entities kept, in drawing order, after those in `out`.
    void AppendTo(std::vector<CDxfEntity>& out) const;

private:
    struct Node {
        int next = -1;   // the next entity in drawing order
        int source = 0;  // the Add whose entity this is, or a piece of
        bool alive = true;
    };

    void Index(int id);
    bool MayTouch(const CDxfEntity& entity) const;
    bool InsidePolygon(CPoint point) const;
    bool CoversText(const CDxfEntity& text) const;
    void CutLine(const CDxfEntity& line, int depth, std::vector<CDxfEntity>& out);
    void Drop(const CDxfEntity& entity);
    // Puts the pieces in the place of entity `id` (removed when none).
    void Replace(int id, const std::vector<CDxfEntity>& pieces);

    CDxfDrawing& m_drawing;
    std::vector<CDxfEntity> m_entities; // by id
    std::vector<Node> m_nodes;          // by id
    int m_nAdded = 0;
    int m_nFirst = -1; // the first and last entities in drawing order
    int m_nLast = -1;

    // The grid: the ids of the entities whose box meets each cell (a line
    // cut shorter stays in the cells it met before), and those too large
    // for it.
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_large;
    // The Hide call that last collected each entity.
    std::vector<unsigned> m_seen;
    unsigned m_nPass = 0;

    // The polygon of the Hide call under way and its box.
    std::vector<CPoint> m_polygon;
    int m_nLeft = 0;
    int m_nBottom = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    // Styles of the texts removed by the Hide call under way.
    std::vector<int> m_droppedStyles;
};
