// Stand-ins for the drawing that other parts of the program provide to the
// design document: the drawing of one element box, the label drawing and the
// end of a DXF recording. Each does the least that keeps its callers right
// until the real one replaces it: a box paints its faces turned toward the
// viewer as plain polygons, labels are not painted, and no exchange file is
// written yet.

#include "document/DrawingSeams.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "platform/framework/CDC.h"

#include <array>

void CBox::Draw(CDC& dc)
{
    for (int face = 0; face < 6; ++face) {
        if (!IsFacing(face))
            continue;
        std::array<CPoint, 4> points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const C3DPoint& p = m_Projected[static_cast<std::size_t>(kFaceCorners[face][i])];
            points[i] = CPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
        }
        dc.Polygon(points.data(), static_cast<int>(points.size()));
    }
}

void UpdateLabelTexts(CPavinDoc& /*doc*/) {}

void DrawLabels(CPavinDoc& /*doc*/, CDC& /*dc*/) {}

void CDxfRecorder::Close() {}
