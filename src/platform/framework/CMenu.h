#pragma once
// A menu: a menu bar or a pop-up, with items that carry a command id and a
// text, pop-ups that hold their own items, and separators. The program
// changes a menu through the usual calls (by command id or by position);
// the host shows a frame's menu bar and rebuilds a pop-up from it each time
// the pop-up opens, after the frame's update handlers have set its items'
// states.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"
#include "platform/framework/WindowStyles.h"

#include <memory>
#include <string>
#include <vector>

struct CMenuTemplate;
class CWnd;

// Item options besides those of menu templates (MF_GRAYED, MF_CHECKED, ...).
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// TrackPopupMenu options.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// The first command of a maximised document window's system menu.
constexpr UINT SC_RESTORE = 0xF120;

// GetMenuState and CheckMenuItem answer this for an item that is not there.
constexpr UINT MENU_ITEM_NOT_FOUND = 0xFFFFFFFF;

class CMenu {
public:
    struct Item {
        UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_OWNERDRAW, MF_SEPARATOR, breaks
        UINT id = 0;
        std::wstring text;
        std::unique_ptr<CMenu> popup;
        DWORD_PTR data = 0; // the owner's value of an owner-drawn item
    };

    CMenu();
    ~CMenu();
    CMenu(const CMenu& other);
    CMenu& operator=(const CMenu& other);

    // The menu of resource id (through the application); false when there
    // is none. The menu had before is replaced.
    bool LoadMenu(UINT resourceId);
    bool LoadMenuIndirect(const CMenuTemplate& menuTemplate);
    // An empty menu bar or pop-up.
    bool CreateMenu();
    bool CreatePopupMenu();
    void DestroyMenu();
    // Whether the menu was made (LoadMenu, CreateMenu, ...) and not destroyed.
    bool IsCreated() const { return m_bCreated; }

    UINT GetMenuItemCount() const { return static_cast<UINT>(m_items.size()); }
    // The command of the item at pos: 0 for a separator, 0xFFFFFFFF for a
    // pop-up or a position out of range.
    UINT GetMenuItemID(int pos) const;
    CMenu* GetSubMenu(int pos) const;
    // MF_ state of an item (for a pop-up also MF_POPUP and, in the high
    // byte, its item count); MENU_ITEM_NOT_FOUND when absent. With
    // MF_BYCOMMAND, pop-ups are searched too.
    UINT GetMenuState(UINT idOrPos, UINT flags) const;
    std::wstring GetMenuString(UINT idOrPos, UINT flags) const;

    bool AppendMenu(UINT flags, UINT id = 0, const std::wstring& text = {});
    bool AppendPopup(std::unique_ptr<CMenu> popup, const std::wstring& text, UINT flags = MF_STRING);
    // Before the item at idOrPos (by position: -1 or past the end appends).
    bool InsertMenu(UINT idOrPos, UINT flags, UINT id = 0, const std::wstring& text = {});
    bool InsertPopup(UINT pos, std::unique_ptr<CMenu> popup, const std::wstring& text, UINT flags = MF_STRING);
    bool ModifyMenu(UINT idOrPos, UINT flags, UINT id = 0, const std::wstring& text = {});
    // Both take the item out; a pop-up is destroyed with it.
    bool RemoveMenu(UINT idOrPos, UINT flags);
    bool DeleteMenu(UINT idOrPos, UINT flags);

    // Return the previous MF_CHECKED / MF_GRAYED|MF_DISABLED bits, or
    // MENU_ITEM_NOT_FOUND.
    UINT CheckMenuItem(UINT idOrPos, UINT check);
    UINT EnableMenuItem(UINT idOrPos, UINT enable);
    bool SetMenuItemData(UINT idOrPos, UINT flags, DWORD_PTR data);

    // Shows the pop-up at a screen point; the chosen command goes to owner as
    // WM_COMMAND, or with TPM_RETURNCMD is returned (0 when none was chosen).
    UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

    const std::vector<Item>& Items() const { return m_items; }

private:
    // The item and the menu that holds it; by command the search goes into
    // pop-ups.
    Item* Find(UINT idOrPos, UINT flags, CMenu** holder = nullptr);
    const Item* Find(UINT idOrPos, UINT flags) const;
    bool Insert(std::size_t index, Item item);

    std::vector<Item> m_items;
    bool m_bCreated = false;
};
