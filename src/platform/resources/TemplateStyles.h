/*
 * Holds constants only; the button peer, for one, picks its widget by them. In a 32-bit style word
 * the WS_ bits lie in the upper 16 bits, while the dialog and control styles lie in the lower 16.
 * The lower half therefore has a meaning only together with the window's class: 0x0002 is
 * BS_CHECKBOX, SS_RIGHT, ES_RIGHT, CBS_DROPDOWN or LBS_SORT. Some values are single bits, others
 * are numbers in a masked field or several bits together, and those must be compared whole.
 */
#pragma once
// The numbers that resource images carry: resource types, the control class
// ordinals of dialog templates, window and control styles, menu item options
// and accelerator flags. The values are those of the published resource
// formats, so that images built here read like any other.

#include <cstdint>

// Resource types.
enum class ResourceType : std::uint16_t {
    // Types 12 and 14 are the group types of the Windows format, whose single images have types 1
    // and 3; here one PNG stands for the group and its images.
    Cursor = 12,      // RT_GROUP_CURSOR; the image is a PNG file
    Bitmap = 2,       // RT_BITMAP; the image is a PNG file
    Icon = 14,        // RT_GROUP_ICON; the image is a PNG file
    Menu = 4,         // standard menu template
    Dialog = 5,       // standard dialog template
    // A string's block is its id / 16 + 1 and its place there id % 16, so id 100 is in block 7 at
    // place 4.
    String = 6,       // string-table block of 16 strings
    Accelerator = 9,  // accelerator table
    ToolBar = 241     // toolbar: version, button size, button ids
};

// Predefined control classes of dialog items.
inline constexpr std::uint16_t CLASS_BUTTON = 0x0080;
// In a dialog template the word 0xFFFF says that an ordinal follows instead of a class name, so
// 0xFFFF 0x0081 makes an edit control.
inline constexpr std::uint16_t CLASS_EDIT = 0x0081;
inline constexpr std::uint16_t CLASS_STATIC = 0x0082;
inline constexpr std::uint16_t CLASS_LISTBOX = 0x0083;
inline constexpr std::uint16_t CLASS_SCROLLBAR = 0x0084;
inline constexpr std::uint16_t CLASS_COMBOBOX = 0x0085;

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
// This is the top bit of the word: in a signed 32-bit type the value would turn negative, so
// styles stay unsigned.
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER | WS_DLGFRAME. A window has a caption only when (style & WS_CAPTION) ==
// WS_CAPTION; a non-zero result may be just a border.
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
// This bit and the next are WS_GROUP and WS_TABSTOP again. On a control they mean group and tab
// stop, on a framed window the two boxes, so look at the kind of window before testing them.
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;

// Extended window styles.
inline constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001;
// Extended styles travel in a word of their own, which is why WS_EX_STATICEDGE can have the value
// of WS_GROUP. Mixing the two words would change the meaning of the bits.
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr std::uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr std::uint32_t WS_EX_RIGHT = 0x00001000;
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;

// Dialog styles.
inline constexpr std::uint32_t DS_ABSALIGN = 0x0001;
inline constexpr std::uint32_t DS_SYSMODAL = 0x0002;
inline constexpr std::uint32_t DS_LOCALEDIT = 0x0020;
// This bit changes the template's layout: font data follows the title when it is set, and a reader
// that ignores it would take the font for the first item.
inline constexpr std::uint32_t DS_SETFONT = 0x0040;
inline constexpr std::uint32_t DS_MODALFRAME = 0x0080;
inline constexpr std::uint32_t DS_NOIDLEMSG = 0x0100;
inline constexpr std::uint32_t DS_SETFOREGROUND = 0x0200;
inline constexpr std::uint32_t DS_3DLOOK = 0x0004;
// Combined with DS_SETFONT it gives 0x0048, the pair that Windows names DS_SHELLFONT.
inline constexpr std::uint32_t DS_FIXEDSYS = 0x0008;
inline constexpr std::uint32_t DS_NOFAILCREATE = 0x0010;
inline constexpr std::uint32_t DS_CONTROL = 0x0400;
inline constexpr std::uint32_t DS_CENTER = 0x0800;
inline constexpr std::uint32_t DS_CENTERMOUSE = 0x1000;
inline constexpr std::uint32_t DS_CONTEXTHELP = 0x2000;

// Button styles (the low 4 bits are the button kind).
inline constexpr std::uint32_t BS_TYPEMASK = 0x000F;
// Zero cannot be found by a bit test; mask with BS_TYPEMASK and compare. Style 0x50010003 masked
// gives 3, an automatic check box.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
inline constexpr std::uint32_t BS_CHECKBOX = 0x0002;
// The kinds are numbers, not flags: 3 contains the bits of 1 and 2 but is neither a default button
// nor a manual check box.
inline constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
inline constexpr std::uint32_t BS_RADIOBUTTON = 0x0004;
inline constexpr std::uint32_t BS_3STATE = 0x0005;
inline constexpr std::uint32_t BS_AUTO3STATE = 0x0006;
inline constexpr std::uint32_t BS_GROUPBOX = 0x0007;
inline constexpr std::uint32_t BS_USERBUTTON = 0x0008;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x0009;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x000B;
inline constexpr std::uint32_t BS_LEFTTEXT = 0x0020;
inline constexpr std::uint32_t BS_ICON = 0x0040;
inline constexpr std::uint32_t BS_BITMAP = 0x0080;
inline constexpr std::uint32_t BS_LEFT = 0x0100;
inline constexpr std::uint32_t BS_RIGHT = 0x0200;
// Equals BS_LEFT | BS_RIGHT, so a test for BS_LEFT alone also hits centred buttons; mask with
// BS_CENTER first and compare.
inline constexpr std::uint32_t BS_CENTER = 0x0300;
inline constexpr std::uint32_t BS_TOP = 0x0400;
inline constexpr std::uint32_t BS_BOTTOM = 0x0800;
// The vertical field works the same way, being BS_TOP | BS_BOTTOM.
inline constexpr std::uint32_t BS_VCENTER = 0x0C00;
inline constexpr std::uint32_t BS_PUSHLIKE = 0x1000;
inline constexpr std::uint32_t BS_MULTILINE = 0x2000;
inline constexpr std::uint32_t BS_NOTIFY = 0x4000;
inline constexpr std::uint32_t BS_FLAT = 0x8000;

// Static control styles (the low 5 bits are the static kind).
inline constexpr std::uint32_t SS_TYPEMASK = 0x001F;
// Style 0x5000020E masked with SS_TYPEMASK gives 0x000E, SS_BITMAP; SS_CENTERIMAGE (0x0200) lies
// outside the mask and can accompany a kind.
inline constexpr std::uint32_t SS_LEFT = 0x0000;
inline constexpr std::uint32_t SS_CENTER = 0x0001;
inline constexpr std::uint32_t SS_RIGHT = 0x0002;
inline constexpr std::uint32_t SS_ICON = 0x0003;
inline constexpr std::uint32_t SS_BLACKRECT = 0x0004;
inline constexpr std::uint32_t SS_GRAYRECT = 0x0005;
inline constexpr std::uint32_t SS_WHITERECT = 0x0006;
inline constexpr std::uint32_t SS_BLACKFRAME = 0x0007;
inline constexpr std::uint32_t SS_GRAYFRAME = 0x0008;
inline constexpr std::uint32_t SS_WHITEFRAME = 0x0009;
inline constexpr std::uint32_t SS_SIMPLE = 0x000B;
inline constexpr std::uint32_t SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr std::uint32_t SS_OWNERDRAW = 0x000D;
inline constexpr std::uint32_t SS_BITMAP = 0x000E;
inline constexpr std::uint32_t SS_ETCHEDHORZ = 0x0010;
inline constexpr std::uint32_t SS_ETCHEDVERT = 0x0011;
inline constexpr std::uint32_t SS_ETCHEDFRAME = 0x0012;
inline constexpr std::uint32_t SS_NOPREFIX = 0x0080;
inline constexpr std::uint32_t SS_NOTIFY = 0x0100;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x0200;
inline constexpr std::uint32_t SS_RIGHTJUST = 0x0400;
inline constexpr std::uint32_t SS_SUNKEN = 0x1000;

// Edit control styles.
inline constexpr std::uint32_t ES_LEFT = 0x0000;
// Alignment is held in the low two bits, with zero for left, so left is what remains when neither
// this nor ES_RIGHT is set.
inline constexpr std::uint32_t ES_CENTER = 0x0001;
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t ES_MULTILINE = 0x0004;
inline constexpr std::uint32_t ES_UPPERCASE = 0x0008;
inline constexpr std::uint32_t ES_LOWERCASE = 0x0010;
inline constexpr std::uint32_t ES_PASSWORD = 0x0020;
inline constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr std::uint32_t ES_OEMCONVERT = 0x0400;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;
inline constexpr std::uint32_t ES_NUMBER = 0x2000;

// Combo box styles.
inline constexpr std::uint32_t CBS_SIMPLE = 0x0001;
inline constexpr std::uint32_t CBS_DROPDOWN = 0x0002;
// Equals CBS_SIMPLE | CBS_DROPDOWN, yet is a third kind: compare style & 0x0003 with it, or a
// list-only box passes for an editable one.
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003;
inline constexpr std::uint32_t CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t CBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040;
inline constexpr std::uint32_t CBS_OEMCONVERT = 0x0080;
inline constexpr std::uint32_t CBS_SORT = 0x0100;
// List boxes have another value for the same idea: LBS_HASSTRINGS is 0x0040, which in a combo box
// is CBS_AUTOHSCROLL.
inline constexpr std::uint32_t CBS_HASSTRINGS = 0x0200;
inline constexpr std::uint32_t CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr std::uint32_t CBS_DISABLENOSCROLL = 0x0800;
inline constexpr std::uint32_t CBS_UPPERCASE = 0x2000;
inline constexpr std::uint32_t CBS_LOWERCASE = 0x4000;

// List box styles.
inline constexpr std::uint32_t LBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t LBS_SORT = 0x0002;
inline constexpr std::uint32_t LBS_NOREDRAW = 0x0004;
inline constexpr std::uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr std::uint32_t LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr std::uint32_t LBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t LBS_USETABSTOPS = 0x0080;
inline constexpr std::uint32_t LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr std::uint32_t LBS_MULTICOLUMN = 0x0200;
inline constexpr std::uint32_t LBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr std::uint32_t LBS_EXTENDEDSEL = 0x0800;
inline constexpr std::uint32_t LBS_DISABLENOSCROLL = 0x1000;
inline constexpr std::uint32_t LBS_NOSEL = 0x4000;

// Scroll bar styles.
inline constexpr std::uint32_t SBS_HORZ = 0x0000;
// Horizontal is zero, so the direction is told by this bit alone.
inline constexpr std::uint32_t SBS_VERT = 0x0001;

// Menu item options of menu templates.
inline constexpr std::uint16_t MF_GRAYED = 0x0001;
inline constexpr std::uint16_t MF_DISABLED = 0x0002;
inline constexpr std::uint16_t MF_BITMAP = 0x0004;
inline constexpr std::uint16_t MF_CHECKED = 0x0008;
// An item with this option carries no id in a standard template; its text is followed by the items
// of its submenu.
inline constexpr std::uint16_t MF_POPUP = 0x0010;
inline constexpr std::uint16_t MF_MENUBARBREAK = 0x0020;
inline constexpr std::uint16_t MF_MENUBREAK = 0x0040;
// Set on the last item of each menu level. A reader returns to the level above on it, so a popup
// can carry it too: 0x0010 | 0x0080 = 0x0090.
inline constexpr std::uint16_t MF_END = 0x0080;
inline constexpr std::uint16_t MF_OWNERDRAW = 0x0100;
inline constexpr std::uint16_t MF_HELP = 0x4000;

// Accelerator flags.
inline constexpr std::uint16_t FVIRTKEY = 0x01;
inline constexpr std::uint16_t FNOINVERT = 0x02;
// The flags add up: a virtual key with Ctrl and Shift is 0x01 | 0x04 | 0x08 = 0x0D, and 0x8D as
// the table's last entry.
inline constexpr std::uint16_t FSHIFT = 0x04;
inline constexpr std::uint16_t FCONTROL = 0x08;
inline constexpr std::uint16_t FALT = 0x10;
inline constexpr std::uint16_t ACCEL_LAST = 0x80; // marks the table's last entry
