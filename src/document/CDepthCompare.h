#pragma once
// The depth order of two boxes in one view: first by what the elements know
// of their boxes (the link pieces and body of an element and its neighbours,
// the parts of a feed element), then geometrically, from the depths where
// their projected edges cross and where each one's face centres fall on the
// other's faces.

#include <optional>

class CBox;
class CScene3D;

class CDepthCompare {
public:
    explicit CDepthCompare(const CScene3D& scene) : m_scene(scene) {}

    // > 0 when a lies in front of b, < 0 behind, 0 when no order is needed.
    // flagsA and flagsB are the boxes' node flags (bit 1: second node).
    int Compare(const CBox& a, const CBox& b, int flagsA, int flagsB) const;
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
