#pragma once
// Owner drawing on wx: the program draws an item of a control through a
// framework drawing context on the wx DC the control paints with, and sizes
// it, through WM_DRAWITEM and WM_MEASUREITEM sent to the control's parent.

#include "platform/framework/MessageTypes.h"
#include "platform/core/Types.h"
#include "platform/core/Types.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

class CWnd;

namespace qlm {

// Sends WM_DRAWITEM for one item of control to its parent, with a context
// that draws on dc; rect is the item's rectangle on dc, which starts in the
// background colour.
void SendDrawItem(CWnd& control, wxDC& dc, const wxRect& rect, UINT type, int item, UINT state,
                  DWORD_PTR data, COLORREF background = RGB(255, 255, 255));
// The height the parent gives an item (WM_MEASUREITEM); 16 when it gives
// none.
int SendMeasureItem(CWnd& control, UINT type, int item, DWORD_PTR data);

} // namespace qlm
