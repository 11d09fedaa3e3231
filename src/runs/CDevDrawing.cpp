// The drawing of an element's boxes, which the box drawing of the design
// view does by the element's range and kind.

#include "runs/CDev.h"

#include "document/CBox.h"

void CDev::DrawBox(CDC& dc, CBox& box) { box.Draw(dc); }
