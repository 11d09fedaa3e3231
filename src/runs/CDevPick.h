#pragma once
// A mouse pick of the element tools: the mouse position in the design view's
// drawing coordinates, the box under the mouse when the document's hit test
// found one, and the point that receives the new focus point.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"

class CBox;

struct CDevPick {
    CDevPick() = default;
    explicit CDevPick(CPoint mouse, CBox* box = nullptr) : m_ptMouse(mouse), m_pBox(box) {}

    CPoint m_ptMouse;
    CBox* m_pBox = nullptr;
    C3DPoint m_ptFocus;
};
