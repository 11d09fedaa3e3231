#pragma once
// Zoom window and picture region (mode 7, drag state 0 and 1): a drag draws
// a rubber band from the anchor; releasing zooms to it, or exports the
// region as a picture (the whole view when released at the anchor). The
// mode then returns to the mode it was entered from.

#include "view/CEditMode.h"

class CZoomWindowMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;
    void OnLButtonUp(const CEditEvent& event) override;
    void OnMouseMove(const CEditEvent& event) override;
    void Cancel() override;

private:
    void EraseBand();
    void Zoom(CPoint point);
    void ExportRegion(CPoint point);
    void Finish();
};
