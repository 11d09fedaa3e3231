#pragma once
// How a control tells its parent what happened; the hosts call these when
// the user (or the program) changes a control.

#include "platform/framework/MessageTypes.h"
#include "platform/core/WinTypes.h"

class CWnd;

// WM_COMMAND with the control's id and code, lParam the control.
void AfxNotifyParent(CWnd& control, int code);
// WM_SETFOCUS or WM_KILLFOCUS to the control, then the focus notification
// of its kind (EN_, CBN_, LBN_ with LBS_NOTIFY) to its parent. other is the
// window losing or getting the focus.
void AfxNotifyFocus(CWnd& control, bool gained, CWnd* other);
// WM_NOTIFY: fills the header's sender fields and returns the parent's
// result (0 when there is no parent).
LRESULT AfxSendNotify(CWnd& control, NMHDR& header);
