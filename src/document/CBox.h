#pragma once
// An oriented box: one drawn part of an element (its body, a link piece, a
// cover, an upstream equipment). It keeps its eight corners, their projection
// by the document's scene and per-face flags, and answers the hit test and
// the connection, outlet and support positions of its owner element.
//
// Corners: bit 1 of the index selects the +width side, bit 0 the -height
// side, bit 2 the -length side. Faces (corners; outward normal):
// 0 (0,1,5,4; -axis 1), 1 (4,5,7,6; -axis 3), 2 (4,6,2,0; +axis 2),
// 3 (5,1,3,7; -axis 2), 4 (6,7,3,2; +axis 1), 5 (2,3,1,0; +axis 3).

#include "document/C3DPoint.h"
#include "document/CBoxOwner.h"
#include "document/CBoxShape.h"
#include "document/CBoxSlotRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CArchive;

class CBox {
public:
    static constexpr int kFaceCorners[6][4] = {{0, 1, 5, 4}, {4, 5, 7, 6}, {4, 6, 2, 0},
                                               {5, 1, 3, 7}, {6, 7, 3, 2}, {2, 3, 1, 0}};
    // Face flags: a nibble per face (4f..4f+3); in it kDrawBit (the face is
    // drawn) and kFacingBit (the face turns toward the viewer).
    static constexpr std::uint32_t kDrawBit = 1;
    static constexpr std::uint32_t kFacingBit = 2;
    static constexpr std::uint32_t kInListBit = 1u << 24;
    static constexpr std::uint32_t kFaceNibbles = 0x00FFFFFFu;
    static constexpr std::uint32_t kTagBits = 0xF0000000u;
    static constexpr std::uint32_t kSecondNodeStyle = 1u << 28;

    CBox() = default;
    virtual ~CBox() = default;
    CBox(const CBox&) = default;
    CBox& operator=(const CBox&) = default;
    // Boxes come from a pool of their own: a calculation deletes and makes
    // three for every joint.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    // Centre and the absolute values of the extents, then the corners.
    void Set(const C3DPoint& centre, int length, int width, int height);
    void SetCentre(const C3DPoint& centre);
    void SetLength(int length);
    void SetWidth(int width);
    void SetHeight(int height);
    // The corners from centre, axes and extents; then UpdateProjection.
    // Centre, axes and extents the same, bit for bit, as for the corners
    // the box has: the corners stay as they are.
    void ComputeCorners();
    // Projection by the scene of the owner's document; nothing without owner.
    void UpdateProjection();

    int GetLength() const { return m_nLength; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    C3DPoint GetOrigin() const { return m_Centre; }
    // Corner 0..7; (0,0,0) for another index.
    C3DPoint GetCorner(int index) const
    {
        if (index < 0 || index >= 8)
            return {};
        if (m_bAxisGrid)
            return GridCorner(index);
        const CBoxShape::Corners* listed = m_Shape.GetCorners();
        return listed ? (*listed)[static_cast<std::size_t>(index)] : C3DPoint();
    }
    // All eight corners; GetCorner for a few.
    std::array<C3DPoint, 8> Corners() const;
    // Corners written directly come from no centre, axes and extents: the
    // next ComputeCorners computes them anew, and the box is projected
    // again before its projection is trusted.
    void SetCorners(const std::array<C3DPoint, 8>& corners);
    void SetCorner(int index, const C3DPoint& corner);
    // The unit axes: width (1), height (2) and length (3). Setting them
    // leaves the corners until ComputeCorners.
    const std::array<C3DPoint, 3>& Axes() const { return m_Shape.GetAxes(); }
    void SetAxes(const std::array<C3DPoint, 3>& axes);
    // Whether the corners lie on an axis grid: each coordinate of corner i
    // is, bit for bit, that of corner 0 or of corner 7 as the index bit of
    // its axis says. ComputeCorners makes such corners for a box along the
    // world axes with every extent above zero; corners written directly or
    // loaded are never taken for a grid.
    bool IsAxisGrid() const { return m_bAxisGrid; }
    // The outward unit normal of face 0..5; (0,0,0) for another value.
    C3DPoint GetFaceNormal(int face) const;
    // The nibble of face 0..5; for another value the in-list bit (0 or 2^24).
    int GetFaceFlags(int face) const;
    // 1 + the first facing face whose projected quadrilateral holds (x, y)
    // strictly; 0 when none. With `restrict`, a special box that is not its
    // owner's body is never hit.
    int HitTest(int x, int y, int restrict) const;
    // The face that serves connection `index` (0..3) of the owner element,
    // the owner's orientation turned by `turn` (0 none, 1000 back to the
    // first orientation); -1 without owner or for another index.
    int ConnectionSide(int index, int turn) const;
    // Connection point 0..7 (a corner chosen by the owner's entry port and
    // orientation) or 8..19 (the middle of two of them); (0,0,0) without
    // owner or for another number.
    C3DPoint GetConnectionPoint(int n) const;
    // Index 0..9: an outlet position of the last outlet computation. Else the
    // outlet descriptor of a joint's link box: x the number of outlets, y the
    // layout code times 256 plus the side flag, z side*256 + port*16 + face
    // (-1 when the run has no neutral side).
    C3DPoint GetAnchorPoint(int index, int request);
    // Index 0..9: a support position of the last support computation. Else
    // computes the supports of the box (at most nine, from the "SUPP" text
    // of the element that carries them) into the shared cache and returns
    // (count, 0, 0). `boxIndex` < 0: the box's own slot.
    C3DPoint GetSupportPoint(int index, int boxIndex);

    // The 244-byte record: per corner the corner and its projected x and y,
    // 56 zero bytes, style, centre, length, width, height. Loading keeps the
    // stored corners and re-projects them.
    void Serialize(CArchive& ar);

    int GetPartTag() const { return static_cast<int>(m_nFaceFlags >> 28); }
    bool IsSpecial() const { return (m_nStyle & kTagBits) != 0; }
    bool IsInList() const { return (m_nFaceFlags & kInListBit) != 0; }
    bool IsFacing(int face) const { return (GetFaceFlags(face) & kFacingBit) != 0; }
    // The box's slot among its owner's 25 (25 when it has none). An owner
    // holds a box in one slot at most: the slot last found, or the one the
    // owner noted, is tried first.
    int GetSlot() const
    {
        if (m_pOwner && m_pOwner->GetBox(m_nSlotHint) == this)
            return m_nSlotHint;
        return FindSlot();
    }
    // The owner tells the box the slot (0..24) it puts it in.
    void NoteSlot(int slot) const
    {
        if (slot >= 0 && slot < CBoxOwner::kBoxSlots)
            m_nSlotHint = static_cast<std::uint8_t>(slot);
    }

    // The projection stamp: whether the projected corners and bounds were
    // made by a projection named `key` from the corners the box has now,
    // and the stamp a projection leaves. Every write of the corners that
    // changes them clears it. The scene writes the projected members only
    // together with the stamp; whoever writes them otherwise clears it.
    bool IsProjectedBy(std::uint64_t key) const { return key != 0 && key == m_nProjectionKey; }
    void StampProjection(std::uint64_t key)
    {
        m_nProjectionKey = key;
        m_bStampedFacing = false;
    }
    void ClearProjectionStamp() { m_nProjectionKey = 0; }
    // Facing nibbles kept with the stamp: the scene works them out from the
    // corners alone, so they hold while IsProjectedBy(key) does. Get is
    // false when none were kept since the stamp was made; Keep does nothing
    // unless the box is stamped with `key`.
    bool GetStampedFacing(std::uint64_t key, std::uint32_t& nibbles) const
    {
        if (!m_bStampedFacing || !IsProjectedBy(key))
            return false;
        nibbles = m_nStampedFacing;
        return true;
    }
    void KeepStampedFacing(std::uint64_t key, std::uint32_t nibbles)
    {
        if (!IsProjectedBy(key))
            return;
        m_nStampedFacing = nibbles;
        m_bStampedFacing = true;
    }
    bool IsOwnerBody() const;
    // The record slot maps of kind `role` (0 or 1) keep in the box; they
    // write it through a const box, as finding the box changes nothing.
    CBoxSlotRecord& SlotRecord(int role) const { return m_SlotRecords[static_cast<std::size_t>(role)]; }

    CBoxOwner* m_pOwner = nullptr;
    std::uint32_t m_nStyle = 0;
    std::uint32_t m_nFaceFlags = 0;

private:
    CBoxShape m_Shape;
    mutable std::array<CBoxSlotRecord, 2> m_SlotRecords;

public:
    C3DPoint m_ProjMin, m_ProjMax;

private:
    C3DPoint EquipmentCorner(int corner) const;
    // Corner 0..7 of the grid the record gives: each coordinate is the
    // source centre's minus (corner 0's side) or plus its half extent, as
    // ComputeGridCorners made it.
    C3DPoint GridCorner(int index) const
    {
        const double hw = m_nSourceWidth * 0.5;
        const double hh = m_nSourceHeight * 0.5;
        const double hl = m_nSourceLength * 0.5;
        const C3DPoint& c = m_SourceCentre;
        return C3DPoint((index & 2) ? c.m_x + hw : c.m_x - hw, (index & 1) ? c.m_y - hh : c.m_y + hh,
                        (index & 4) ? c.m_z - hl : c.m_z + hl);
    }
    // The centre and extents become the record the corners come from.
    void RecordSource();
    // Lists `corners` as the box's own, no grid.
    void ListCorners(const std::array<C3DPoint, 8>& corners);
    bool IsCornerSource() const;
    // GetSlot past the slot tried first.
    int FindSlot() const;
    // The corners from centre, axes and extents when they differ, bit for
    // bit, from those the box has (then the projection stamp goes): the
    // general sums, and the grid of a box along the world axes.
    void ComputeTurnedCorners();
    void ComputeGridCorners();

    // The stamp of the last projection (0: none).
    std::uint64_t m_nProjectionKey = 0;
    std::uint32_t m_nStampedFacing = 0;
    mutable std::uint8_t m_nSlotHint = 0;
    bool m_bStampedFacing = false;
    bool m_bCornerSource = false;
    bool m_bAxisGrid = false;

public:
    C3DPoint m_Centre;
    int m_nLength = 0; // along axis 3
    int m_nWidth = 0;  // along axis 1
    int m_nHeight = 0; // along axis 2

private:
    // What the corners were last computed from, the axes aside: setting
    // them clears m_bCornerSource. With m_bAxisGrid the corners are the
    // grid of this record and are kept nowhere else; otherwise they are
    // listed in m_Shape (all zero when none are). The corners a load reads
    // come from no such record.
    int m_nSourceLength = 0;
    C3DPoint m_SourceCentre;
    int m_nSourceWidth = 0, m_nSourceHeight = 0;

public:
    int m_bHighlight = 0;
    C3DPoint m_BoundsMin, m_BoundsMax;

    std::array<C3DPoint, 8> m_Projected{}; // view x, view y, depth
};
