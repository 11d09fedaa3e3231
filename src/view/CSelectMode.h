#pragma once
// Select mode (0): a click picks an element or makes another run current, a
// press on a label starts dragging it, a selected tap-off unit pressed and
// moved off its box starts a tap-off drag; double clicks open the property
// window or a label's dialog; the right button switches a dimension's side.

#include "view/CEditMode.h"

class CSelectMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnLButtonUp(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;
    void OnRButtonDown(const CEditEvent& event) override;
    void OnLButtonDblClk(const CEditEvent& event) override;
    void OnRButtonDblClk(const CEditEvent& event) override;

    // Labels placed in drawing units (dimensions, positions, distances and
    // labels fixed to an element); the others sit in client pixels.
    static bool UsesDrawingUnits(const CLabel& label);

private:
    void StartLabelDrag(CLabel& label, const CEditEvent& event);
    // The double click on a text, picture or distance label; true when it
    // ends the double click.
    bool EditLabel(CLabel& label);
};
