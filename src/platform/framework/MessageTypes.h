#pragma once
// Records that travel with messages: a queued message, and the headers of
// WM_NOTIFY notifications.

#include "platform/framework/ControlPeers.h"
#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

class CDC;
class CWnd;

struct MSG {
    CWnd* hwnd = nullptr; // null for a message to the thread (WM_QUIT)
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Sent with WM_NOTIFY: wParam the control id, lParam the header.
struct NMHDR {
    CWnd* hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    int code = 0;
};

// TVN_ notifications.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0; // TVE_ for expanding, how for selection changes
    HTREEITEM itemOld = nullptr;
    HTREEITEM itemNew = nullptr;
    CPoint ptDrag;
};

// UDN_DELTAPOS: the position and the change the spin button proposes; a
// non-zero result refuses the change.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// Owner drawing (WM_DRAWITEM, WM_MEASUREITEM): control types, actions and
// item states.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODT_TAB = 101;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    int itemID = -1;
    UINT itemAction = 0;
    UINT itemState = 0;
    CWnd* hwndItem = nullptr;
    CDC* pDC = nullptr;
    CRect rcItem;
    DWORD_PTR itemData = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    int itemID = -1;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};
