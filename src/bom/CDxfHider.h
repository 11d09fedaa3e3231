#pragma once
// Hides what an opaque convex polygon covers in a recorded drawing: lines
// that cross its edges are cut there, the pieces whose middle lies inside
// it are removed, and texts whose box it overlaps are removed whole. Text
// styles stay. Entities before the first one looked at are not touched.

#include "platform/framework/Types.h"

#include <vector>

struct CDxfDrawing;
struct CDxfEntity;

class CDxfHider {
public:
    // polygon: drawing units, closed (its first point repeated at the end).
    CDxfHider(CDxfDrawing& drawing, std::vector<CPoint> polygon);

    // Hides behind the polygon from entity `first` on. `mark` is the index
    // of an entity to follow; answers its index afterwards (the index of the
    // next entity kept when it was removed; one past the last when it was).
    int Hide(int first, int mark);

private:
    bool MayTouch(int left, int bottom, int right, int top) const;
    bool InsidePolygon(CPoint point) const;
    bool CoversText(const CDxfEntity& text) const;
    void CutLine(const CDxfEntity& line, int depth, std::vector<CDxfEntity>& out);
    void Drop(const CDxfEntity& entity);

    CDxfDrawing& m_drawing;
    std::vector<CPoint> m_polygon;
    int m_nLeft = 0;
    int m_nBottom = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    // Styles of the texts removed, whose use counts drop once the array is
    // rebuilt.
    std::vector<int> m_droppedStyles;
};
