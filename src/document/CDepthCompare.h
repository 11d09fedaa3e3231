#pragma once
// The depth order of two boxes in one view: first by what the elements know
// of their boxes (the link pieces and body of an element and its neighbours,
// the parts of a feed element), then geometrically, from the depths where
// their projected edges cross and where each one's face centres fall on the
// other's faces.

#include "document/CBox.h"

#include <optional>

class CScene3D;

class CDepthCompare {
public:
    explicit CDepthCompare(const CScene3D& scene) : m_scene(scene) {}

    // > 0 when a lies in front of b, < 0 behind, 0 when no order is needed.
    // flagsA and flagsB are the boxes' node flags (bit 1: second node).
    int Compare(const CBox& a, const CBox& b, int flagsA, int flagsB) const
    {
        if (&a == &b)
            return (flagsA & 2) ? 1 : -1;
        if (!ViewBoundsOverlap(a, b))
            return 0;
        return CompareOverlapping(a, a.GetSlot(), b, flagsA, flagsB);
    }
    // Whether the view rectangles of two boxes may overlap with some area:
    // boxes whose rectangles only touch or miss need no order (bounds that
    // are not numbers rule nothing out).
    static bool ViewBoundsOverlap(const CBox& a, const CBox& b)
    {
        return !(a.m_ProjMin.m_x >= b.m_ProjMax.m_x || a.m_ProjMax.m_x <= b.m_ProjMin.m_x ||
                 a.m_ProjMin.m_y >= b.m_ProjMax.m_y || a.m_ProjMax.m_y <= b.m_ProjMin.m_y);
    }
    // Compare for two distinct boxes whose view rectangles overlap; slotA is
    // a.GetSlot(), which a caller comparing one box with many works out once.
    int CompareOverlapping(const CBox& a, int slotA, const CBox& b, int flagsA, int flagsB) const;
    // Whether b's corners, seen in a's frame, reach into a on every axis.
    static bool BoxesOverlap(const CBox& a, const CBox& b);

private:
    std::optional<int> ByLinks(const CBox& a, const CBox& b, int i, int k) const;
    std::optional<int> ByFeedParts(const CBox& a, const CBox& b, int i, int k, int flagsA, int flagsB) const;
    int ByFacePair(const CBox& a, int faceA, const CBox& b, int faceB) const;
    // The rectangle the truncated view points of a box's eight corners
    // span: a face of the box never holds a view point outside it.
    struct ViewRect {
        int x0, y0, x1, y1;
    };
    double ByGeometry(const CBox& a, const CBox& b) const;
    double ByFaceCentres(const CBox& a, const CBox& b, const ViewRect& rectB) const;

    const CScene3D& m_scene;
};
