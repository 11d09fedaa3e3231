#pragma once
// What projects a box into the view: the document's scene.

class CBox;

class CBoxProjector {
public:
    // Fills the box's projected corners and its world and view bounds, and
    // clears its face nibbles.
    virtual void ProjectBox(CBox& box) const = 0;

protected:
    ~CBoxProjector() = default;
};
