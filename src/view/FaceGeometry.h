#pragma once
// Small pieces of box geometry the face details share: a face's corners
// counted from one of its edges, its centre, and the projection of world
// points onto the drawing (the scene's, or x and y when there is none).

#include "document/C3DPoint.h"
#include "document/CBox.h"
#include "document/CScene3D.h"
#include "platform/core/Types.h"

#include <cmath>

namespace qlm::view {

// Corner k (0..3) of face `face` counted from the first corner of edge
// `edge` in the face's corner order.
inline C3DPoint EdgeCorner(const CBox& box, int face, int edge, int k)
{
    return box.GetCorner(CBox::kFaceCorners[face][(edge + k) % 4]);
}

// The midpoint of the face's corners 0 and 2.
inline C3DPoint FaceCentre(const CBox& box, int face)
{
    return (box.GetCorner(CBox::kFaceCorners[face][0]) + box.GetCorner(CBox::kFaceCorners[face][2])) / 2.0;
}

inline double Length(const C3DPoint& v) { return std::sqrt(v.m_x * v.m_x + v.m_y * v.m_y + v.m_z * v.m_z); }

// The face opposite (0-4, 1-5, 2-3); -1 for another value.
inline int OppositeFace(int face)
{
    constexpr int opposite[6] = {4, 5, 3, 2, 0, 1};
    return face >= 0 && face < 6 ? opposite[face] : -1;
}

// The edge of `face` shared with `other`; below 0 when they share none.
inline int SharedEdge(int face, int other)
{
    return face >= 0 && face < 6 && other >= 0 && other < 6 ? CScene3D::kSharedEdge[face][other] : -1;
}

inline CPoint ProjectPoint(const CScene3D* scene, const C3DPoint& p)
{
    return scene ? scene->Project(p) : CPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
}

} // namespace qlm::view
