/*
 * Keeps a menu as a tree in memory, where a pop-up item owns the menu below it. Calls that take an
 * id or position together with flags go through Find, which yields a pointer to the item and, on
 * request, the menu holding it; additions end in Insert. Those pointers lead into a vector, so an
 * insertion or removal in the same menu invalidates them. Showing a pop-up is left to the host,
 * once the owner has had its chance to update the items.
 */
#include "platform/framework/CMenu.h"

#include "platform/framework/CHost.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "platform/resources/CMenuTemplate.h"

namespace {

// The bits an item stores. Selectors such as MF_BYPOSITION arrive in the same argument and must be
// masked out before storing.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW |
                            MF_SEPARATOR | MF_HELP | MF_BITMAP;

// Copies template items depth first: a nested pop-up is filled by recursion before AppendPopup
// takes ownership of it.
void AddItems(CMenu& menu, const std::vector<CMenuItemTemplate>& items)
{
    for (const CMenuItemTemplate& item : items) {
        if (item.popup) {
            auto popup = std::make_unique<CMenu>();
            popup->CreatePopupMenu();
            AddItems(*popup, item.items);
            menu.AppendPopup(std::move(popup), item.text, item.flags & kStateBits);
        } else if (item.IsSeparator()) {
            menu.AppendMenu(MF_SEPARATOR);
        } else {
            menu.AppendMenu(item.flags & kStateBits, item.id, item.text);
        }
    }
}

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

// Deep copy: a unique_ptr cannot be copied, so each pop-up is cloned through this constructor and
// the two trees share no items. The data value is copied as it is.
CMenu::CMenu(const CMenu& other) : m_bCreated(other.m_bCreated)
{
    for (const Item& item : other.m_items) {
        Item copy;
        copy.flags = item.flags;
        copy.id = item.id;
        copy.text = item.text;
        copy.data = item.data;
        if (item.popup)
            copy.popup = std::make_unique<CMenu>(*item.popup);
        m_items.push_back(std::move(copy));
    }
}

CMenu& CMenu::operator=(const CMenu& other)
{
    if (this != &other) {
        // The copy is finished before the old items go, so a menu can be assigned from one of its
        // own pop-ups.
        CMenu copy(other);
        m_items = std::move(copy.m_items);
        m_bCreated = copy.m_bCreated;
    }
    return *this;
}

bool CMenu::LoadMenu(UINT resourceId)
{
    CWinApp* app = AfxGetApp();
    CMenuTemplate menuTemplate;
    // The template is loaded before CreateMenu clears anything, so a failed load leaves the
    // present items in place.
    if (!app || !app->LoadMenuResource(resourceId, menuTemplate))
        return false;
    return LoadMenuIndirect(menuTemplate);
}

bool CMenu::LoadMenuIndirect(const CMenuTemplate& menuTemplate)
{
    CreateMenu();
    AddItems(*this, menuTemplate.items);
    return true;
}

bool CMenu::CreateMenu()
{
    m_items.clear();
    m_bCreated = true;
    return true;
}

bool CMenu::CreatePopupMenu()
{
    return CreateMenu();
}

void CMenu::DestroyMenu()
{
    m_items.clear();
    m_bCreated = false;
}

UINT CMenu::GetMenuItemID(int pos) const
{
    if (pos < 0 || pos >= static_cast<int>(m_items.size()))
        return MENU_ITEM_NOT_FOUND;
    const Item& item = m_items[static_cast<std::size_t>(pos)];
    return item.popup ? MENU_ITEM_NOT_FOUND : item.id;
}

CMenu* CMenu::GetSubMenu(int pos) const
{
    if (pos < 0 || pos >= static_cast<int>(m_items.size()))
        return nullptr;
    // The item keeps ownership, so the pointer is good only while the item exists. A plain item
    // gives null.
    return m_items[static_cast<std::size_t>(pos)].popup.get();
}

// By position only this menu is looked at. By command the search is depth first, so with duplicate
// ids the first match wins, and a pop-up's contents come before the items after it. The holder is
// written only when an item is found.
CMenu::Item* CMenu::Find(UINT idOrPos, UINT flags, CMenu** holder)
{
    if (flags & MF_BYPOSITION) {
        if (idOrPos >= m_items.size())
            return nullptr;
        if (holder)
            *holder = this;
        return &m_items[idOrPos];
    }
    for (Item& item : m_items) {
        // Separators are stored with id 0 and pop-ups have no command of their own; without these
        // tests a search for 0 would stop at one of them.
        if (!item.popup && !(item.flags & MF_SEPARATOR) && item.id == idOrPos) {
            if (holder)
                *holder = this;
            return &item;
        }
        if (item.popup)
            if (Item* found = item.popup->Find(idOrPos, flags, holder))
                return found;
    }
    return nullptr;
}

const CMenu::Item* CMenu::Find(UINT idOrPos, UINT flags) const
{
    return const_cast<CMenu*>(this)->Find(idOrPos, flags, nullptr);
}

UINT CMenu::GetMenuState(UINT idOrPos, UINT flags) const
{
    const Item* item = Find(idOrPos, flags);
    if (!item)
        return MENU_ITEM_NOT_FOUND;
    UINT state = item->flags & kStateBits;
    // A checked pop-up with 3 items answers MF_CHECKED | MF_POPUP | 0x300.
    if (item->popup)
        state |= MF_POPUP | (item->popup->GetMenuItemCount() << 8);
    return state;
}

std::wstring CMenu::GetMenuString(UINT idOrPos, UINT flags) const
{
    const Item* item = Find(idOrPos, flags);
    return item ? item->text : std::wstring();
}

bool CMenu::Insert(std::size_t index, Item item)
{
    if (!m_bCreated)
        m_bCreated = true;
    // Position -1 arrives as 0xFFFFFFFF and is cut to the item count, which is how the append
    // calls reach the end.
    if (index > m_items.size())
        index = m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return true;
}

bool CMenu::AppendMenu(UINT flags, UINT id, const std::wstring& text)
{
    return InsertMenu(MENU_ITEM_NOT_FOUND, flags | MF_BYPOSITION, id, text);
}

bool CMenu::AppendPopup(std::unique_ptr<CMenu> popup, const std::wstring& text, UINT flags)
{
    return InsertPopup(MENU_ITEM_NOT_FOUND, std::move(popup), text, flags);
}

bool CMenu::InsertMenu(UINT idOrPos, UINT flags, UINT id, const std::wstring& text)
{
    Item item;
    item.flags = flags & kStateBits;
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    item.text = (flags & MF_SEPARATOR) ? std::wstring() : text;
    if (flags & MF_BYPOSITION)
        return Insert(idOrPos, std::move(item));
    CMenu* holder = nullptr;
    Item* before = Find(idOrPos, flags, &holder);
    if (!before)
        return false;
    // The item found may sit in a nested pop-up, so its index is counted from the start of the
    // holder's vector and the new item goes there, not into this menu.
    return holder->Insert(static_cast<std::size_t>(before - holder->m_items.data()), std::move(item));
}

bool CMenu::InsertPopup(UINT pos, std::unique_ptr<CMenu> popup, const std::wstring& text, UINT flags)
{
    if (!popup)
        return false;
    Item item;
    // A pop-up may not carry the separator bit, which would make it count as both kinds.
    item.flags = flags & kStateBits & ~MF_SEPARATOR;
    item.text = text;
    item.popup = std::move(popup);
    return Insert(pos, std::move(item));
}

bool CMenu::ModifyMenu(UINT idOrPos, UINT flags, UINT id, const std::wstring& text)
{
    Item* item = Find(idOrPos, flags);
    if (!item)
        return false;
    // The flags are replaced, not merged: leaving out MF_CHECKED removes the check mark. The data
    // value stays, and so does a pop-up unless the item becomes a separator.
    item->flags = flags & kStateBits;
    if (flags & MF_SEPARATOR) {
        item->id = 0;
        item->text.clear();
        item->popup.reset();
    } else {
        item->id = id;
        item->text = text;
    }
    return true;
}

bool CMenu::RemoveMenu(UINT idOrPos, UINT flags)
{
    CMenu* holder = nullptr;
    Item* item = Find(idOrPos, flags, &holder);
    if (!item)
        return false;
    holder->m_items.erase(holder->m_items.begin() + (item - holder->m_items.data()));
    return true;
}

bool CMenu::DeleteMenu(UINT idOrPos, UINT flags)
{
    return RemoveMenu(idOrPos, flags);
}

UINT CMenu::CheckMenuItem(UINT idOrPos, UINT check)
{
    Item* item = Find(idOrPos, check);
    if (!item)
        return MENU_ITEM_NOT_FOUND;
    const UINT previous = item->flags & MF_CHECKED;
    // The argument both selects the item and carries the new state, so only its MF_CHECKED bit is
    // taken over.
    item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT idOrPos, UINT enable)
{
    Item* item = Find(idOrPos, enable);
    if (!item)
        return MENU_ITEM_NOT_FOUND;
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are cleared first because MF_ENABLED is 0 and could not switch anything off by
    // itself.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

bool CMenu::SetMenuItemData(UINT idOrPos, UINT flags, DWORD_PTR data)
{
    Item* item = Find(idOrPos, flags);
    if (!item)
        return false;
    item->data = data;
    return true;
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner)
{
    if (!owner || !owner->HasWindow())
        return 0;
    // The owner sets the items' states before the pop-up shows.
    owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), 0);
    const UINT chosen = AfxGetHost().TrackPopupMenu(*this, CPoint(x, y), *owner);
    if (flags & TPM_RETURNCMD)
        return chosen;
    // Posted rather than sent, so the command is handled after this call has returned.
    if (chosen != 0)
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0 ? 1 : 0;
}
