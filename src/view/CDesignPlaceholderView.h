#pragma once
// The upper view of a design window until the design view is built: a plain
// white area. It takes the design view's place as the document's first
// view, so the document's requests to its design view find nothing to do.

#include "platform/framework/CView.h"

class CDesignPlaceholderView : public CView {
protected:
    void OnDraw(CDC* dc) override;
};
