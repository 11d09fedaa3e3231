#pragma once
// The camera and display list of a design document. Three rotation angles
// (whole degrees, 0..359) give the rotation matrix of an orthographic
// projection: view x and y are the first two rotated coordinates, the third
// is the depth (larger nearer the viewer). The display list keeps the boxes
// of the elements from back to front: drawing walks it from the head,
// picking from the tail.

#include "document/C3DPoint.h"
#include "document/CBoxProjector.h"
#include "document/CBoxSlotMap.h"
#include "document/CDisplayList.h"
#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CBox;

class CScene3D : public CBoxProjector {
public:
    static constexpr int kCirclePoints = 40;
    // The edge face f (row) shares with face g (column): e is the edge from
    // corner e to corner (e+1) mod 4 of f's corner list; -1 the same face,
    // -2 the opposite one.
    static constexpr int kSharedEdge[6][6] = {{-1, 2, 3, 1, -2, 0}, {0, -1, 3, 1, 2, -2}, {3, 0, -1, -2, 1, 2},
                                              {0, 3, -2, -1, 2, 1}, {-2, 0, 3, 1, -1, 2}, {2, -2, 3, 1, 0, -1}};

    // Angles 330, 315, 0 and an empty list.
    CScene3D();
    ~CScene3D();
    CScene3D(const CScene3D&) = delete;
    CScene3D& operator=(const CScene3D&) = delete;

    // Each angle becomes (angle + delta + 720) mod 360, from 0 unless
    // `relative`; with `resort` the list is sorted again for the new view.
    void SetRotation(int a, int b, int c, bool resort, bool relative);
    const std::array<int, 3>& GetAngles() const { return m_angles; }
    // The unit vector toward the viewer (the third row of the matrix).
    const C3DPoint& GetViewDirection() const { return m_viewDirection; }

    // The view point of p (truncated toward zero); *rotated receives the
    // untruncated view x, view y and depth.
    CPoint Project(const C3DPoint& p, C3DPoint* rotated = nullptr) const;
    double Depth(const C3DPoint& p) const;
    C3DPoint Unrotate(const C3DPoint& p) const;
    C3DPoint Unproject(CPoint view, int depth) const;
    // Where the line of sight through the view point meets the plane through
    // q with normal n; none when they are (nearly) parallel.
    std::optional<C3DPoint> IntersectPlane(CPoint view, const C3DPoint& q, const C3DPoint& n) const;

    static int Distance(const C3DPoint& a, const C3DPoint& b) { return a.Distance(b); }
    static int ScreenDistance(CPoint u, CPoint v);
    static C3DPoint Cross(const C3DPoint& a, const C3DPoint& b);
    static double DotProduct(const C3DPoint& a, const C3DPoint& b);
    // A normal of face f from the world corners, as long as the face's area.
    static C3DPoint FaceNormal(const CBox& box, int face);

    // Projected corners, world and view bounds; clears the face nibbles. A
    // box stamped with this view and its present corners keeps what it has.
    void ProjectBox(CBox& box) const override;
    // Names the view: scenes at the same angles project alike. Never 0.
    std::uint64_t GetProjectionKey() const { return m_nProjectionKey; }
    // The circle centre + u cos t - v sin t, projected at 41 points (the
    // last repeats the first); returns 40.
    int ProjectCircle(const C3DPoint& centre, const C3DPoint& u, const C3DPoint& v);
    const std::array<CPoint, kCirclePoints + 1>& GetCircle() const { return m_circle; }

    // The world axis direction whose projection from p points toward the
    // mouse (within 4 degrees): its bit (1 +x, 2 -x, 4 +y, 8 -y, 32 +z,
    // 16 -z), or -1. A *inout of 0..5 prefers that direction; on success
    // *inout receives the distance along it in internal units.
    int AxisToward(const C3DPoint& p, CPoint mouse, int* inout = nullptr) const;
    int DistanceToward(const C3DPoint& p, CPoint mouse, int preferred) const;

    // The display list.
    void Insert(CBox* box);
    void Remove(CBox* box);
    void Clear();
    // Sorts the list again after a rotation.
    void Resort();
    // Between the two, boxes entering the list are only noted (with their
    // face flags worked out as on entry) and a box leaving it drops its
    // notes; the last EndBatch of nested batches sorts the noted boxes in,
    // in the order they entered, so that a box that enters and leaves
    // several times is sorted once.
    void BeginBatch();
    void EndBatch();
    // The nodes the box has in the list, noted ones included.
    int CountNodes(const CBox* box) const;
    // 10 first (rear-most), -1 next toward the front, 0 last (front-most),
    // 1 next toward the back; any other code resets and gives null. Marks
    // the box returned as its second node (style bit 28) or not.
    CBox* Iterate(int code);
    // > 0 when a lies in front of b, < 0 behind, 0 when no order is needed.
    int CompareDepth(const CBox& a, const CBox& b, int flagsA, int flagsB) const;
    // Facing and drawn faces of a box entering the list.
    void UpdateFaceFlags(CBox& box) const;
    // Whether b's corners, seen in a's frame, reach into a on every axis.
    static bool BoxesOverlap(const CBox& a, const CBox& b);
    const CDisplayList& GetDisplayList() const { return m_list; }

    // The 3D point under a view point: without a mode the point on the
    // front-most face; with a mode, snapped to the element that was hit, and
    // *mode receives the result code (connection point, reference point,
    // outlet, support or distance along the link); *box the box.
    std::optional<C3DPoint> Pick(CPoint view, int* mode = nullptr, CBox** box = nullptr);
    // Whether picking snaps to supports ([Design] Support).
    void SetShowSupports(bool show) { m_bShowSupports = show; }
    bool GetShowSupports() const { return m_bShowSupports; }

private:
    std::array<int, 3> m_angles{};
    std::array<double, 3> m_radians{};
    double m_rotation[3][3] = {};
    double m_inverse[3][3] = {};
    C3DPoint m_viewDirection;
    std::uint64_t m_nProjectionKey = 0;
    std::array<C3DPoint, 3> m_axes;
    CDisplayList m_list;
    int m_nBatches = 0; // nested batches open
    std::vector<CBox*> m_pending;                                       // null once left
    CBoxSlotMap m_pendingSlots{1}; // indices in m_pending; the list's map has role 0
    int m_cursor = CDisplayList::kNone;
    std::array<CPoint, kCirclePoints + 1> m_circle{};
    bool m_bShowSupports = false;

    // Cross product of two edges of face f: a normal as long as the face's
    // area, zero for a face without area.
    static C3DPoint FaceCross(const CBox& box, int face);
    // The facing nibbles of the box's faces; *cornersOnly is false when a
    // face without area took its normal from the axes.
    std::uint32_t FacingNibbles(const CBox& box, bool* cornersOnly) const;
    // The same for corners on an axis grid, from the three corner steps;
    // false (nibbles untouched) when a face has no area or an area beyond
    // a number.
    bool GridFacing(const CBox& box, std::uint32_t& nibbles) const;
    // ProjectBox from the eight corners, and from the two that span an
    // axis grid.
    void ProjectCorners(CBox& box) const;
    void ProjectGrid(CBox& box) const;
    // View x, view y and depth (rows) of the eight corners.
    using Rotated = double[3][8];
    // The least and the greatest of the values, walked from the first.
    static void WalkBounds(const double (&values)[8], double& lower, double& upper);
    // The projected corners and their view bounds into the box.
    static void StoreProjection(const Rotated& rotated, CBox& box);
};
