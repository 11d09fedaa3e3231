#pragma once
// Picking in the scene: the front-most box under a view point, the 3D point
// on it, and the snap of that point to the element that was hit (its
// connection points, reference point, tap-off outlets and supports).

#include "document/C3DPoint.h"
#include "platform/core/Types.h"

#include <optional>

class CBox;
class CBoxOwner;
class CScene3D;

class CScenePicker {
public:
    explicit CScenePicker(CScene3D& scene) : m_scene(scene) {}

    // See CScene3D::Pick.
    std::optional<C3DPoint> Pick(CPoint view, int* mode, CBox** box);

private:
    // Where the snap stands: the element and its box slot (100: a body whose
    // connection points are tried), the point, the result code and the box.
    struct Snap {
        const CBoxOwner* element = nullptr;
        int slot = 0;
        C3DPoint point;
        int code = 0;
        CBox* box = nullptr;
    };

    std::optional<C3DPoint> FrontPoint(CPoint view, bool restrict, CBox*& last);
    std::optional<C3DPoint> SnapToElement(CPoint view, int mode, CBox& hit, const C3DPoint& at, int& code,
                                          CBox*& box);
    void SnapToLink(int mode, const C3DPoint& at, Snap& snap, bool& toBody);
    // The outlet of the joint's piece near the point, read from the joint's
    // link box at `port` (the one toward its parent).
    bool SnapToOutlet(int mode, const C3DPoint& at, const CBoxOwner& joint, int port, const C3DPoint& axis,
                      Snap& snap);
    void HandToElementAtSamePlace(Snap& snap);
    // The nearest connection point; returns its distance (-1 when none).
    int SnapToConnectionPoint(int tag, const C3DPoint& at, Snap& snap);
    void SnapToSupport(const C3DPoint& at, CBox& hit, Snap& snap);

    CScene3D& m_scene;
};
