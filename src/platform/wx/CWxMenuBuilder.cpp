/*
 * Builds wx menus from CMenu trees and keeps them in step. BuildBar and BuildPopup create the wx
 * side, and Fill descends into each nested pop-up, noting in m_sources which CMenu stands behind
 * each wxMenu. Refresh updates an existing wx menu in place, or empties and refills it. SourceOf
 * and PositionOf read that map, so a wx menu that went through neither Fill nor Refresh is unknown
 * to them.
 */
#include "platform/wx/CWxMenuBuilder.h"

#include "platform/framework/CMenu.h"
#include "platform/wx/CWxCommandIds.h"

#include <wx/menu.h>

namespace {

bool Contains(CMenu* root, const CMenu* menu)
{
    if (!root)
        return false;
    if (root == menu)
        return true;
    for (const CMenu::Item& item : root->Items())
        if (item.popup && Contains(item.popup.get(), menu))
            return true;
    return false;
}

// The parent and position of menu in the tree under root.
bool Locate(CMenu* root, const CMenu* menu, UINT& position)
{
    for (UINT i = 0; i < root->GetMenuItemCount(); ++i) {
        CMenu* popup = root->GetSubMenu(static_cast<int>(i));
        if (!popup)
            continue;
        if (popup == menu) {
            position = i;
            return true;
        }
        if (Locate(popup, menu, position))
            return true;
    }
    return false;
}

bool IsSeparator(const CMenu::Item& item)
{
    // An entry with no pop-up, no id and no text counts as a separator even without MF_SEPARATOR.
    return (item.flags & MF_SEPARATOR) || (!item.popup && item.id == 0 && item.text.empty());
}

} // namespace

wxMenuBar* CWxMenuBuilder::BuildBar(CMenu& menu)
{
    // A new bar starts the map afresh, which also forgets pop-ups built before it.
    m_sources.clear();
    auto* bar = new wxMenuBar();
    for (const CMenu::Item& item : menu.Items()) {
        auto* popup = new wxMenu();
        if (item.popup)
            Fill(*popup, *item.popup);
        bar->Append(popup, wxString(item.text));
        if (item.flags & (MF_GRAYED | MF_DISABLED))
            bar->EnableTop(bar->GetMenuCount() - 1, false);
    }
    return bar;
}

wxMenu* CWxMenuBuilder::BuildPopup(CMenu& menu)
{
    auto* popup = new wxMenu();
    Fill(*popup, menu);
    return popup;
}

void CWxMenuBuilder::Fill(wxMenu& target, CMenu& source)
{
    m_sources[&target] = &source;
    for (const CMenu::Item& item : source.Items()) {
        wxMenuItem* added = nullptr;
        if (IsSeparator(item)) {
            target.AppendSeparator();
            continue;
        }
        if (item.popup) {
            auto* sub = new wxMenu();
            Fill(*sub, *item.popup);
            added = target.AppendSubMenu(sub, wxString(item.text));
        } else {
            added = target.Append(m_ids.ToWx(item.id), wxString(item.text), wxEmptyString,
                                  (item.flags & MF_CHECKED) ? wxITEM_CHECK : wxITEM_NORMAL);
            if (item.flags & MF_CHECKED)
                added->Check(true);
        }
        added->Enable(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

void CWxMenuBuilder::Refresh(wxMenu& target, CMenu& source)
{
    const wxMenuItemList& items = target.GetMenuItems();
    // Only the kind and id of the items decide here; a changed text does not force a rebuild. An
    // unchecked item may stay on a checkable wx item, but a checked one on a plain wx item needs a
    // rebuild, since Fill makes an item checkable only when it is checked.
    bool same = items.GetCount() == source.GetMenuItemCount();
    std::size_t index = 0;
    for (auto node = items.GetFirst(); same && node; node = node->GetNext(), ++index) {
        const wxMenuItem* shown = node->GetData();
        const CMenu::Item& item = source.Items()[index];
        if (IsSeparator(item))
            same = shown->IsSeparator();
        else if (item.popup)
            same = shown->IsSubMenu();
        else
            same = !shown->IsSeparator() && !shown->IsSubMenu() && shown->GetId() == m_ids.ToWx(item.id) &&
                   shown->IsCheckable() == ((item.flags & MF_CHECKED) != 0 || shown->IsCheckable());
    }
    if (!same) {
        // Each removal moves the rest up, so position 0 is taken until the menu is empty.
        while (target.GetMenuItemCount() > 0)
            target.Destroy(target.FindItemByPosition(0));
        Fill(target, source);
        return;
    }
    index = 0;
    for (auto node = items.GetFirst(); node; node = node->GetNext(), ++index) {
        wxMenuItem* shown = node->GetData();
        const CMenu::Item& item = source.Items()[index];
        if (IsSeparator(item))
            continue;
        if (shown->GetItemLabel() != wxString(item.text))
            shown->SetItemLabel(wxString(item.text));
        shown->Enable(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        if (shown->IsCheckable())
            shown->Check((item.flags & MF_CHECKED) != 0);
        // The nested wx menu is kept while the CMenu behind it may be another object, so its entry
        // is renewed; its own items are left as they are.
        if (item.popup && shown->GetSubMenu())
            m_sources[shown->GetSubMenu()] = item.popup.get();
    }
    m_sources[&target] = &source;
}

CMenu* CWxMenuBuilder::SourceOf(const wxMenu* target, CMenu* root) const
{
    auto it = m_sources.find(target);
    // The stored pointer is only compared until the tree under root is found to hold it, as its
    // menu may have been destroyed since.
    if (it == m_sources.end() || !Contains(root, it->second))
        return nullptr;
    return it->second;
}

UINT CWxMenuBuilder::PositionOf(const wxMenu* target, CMenu* root) const
{
    CMenu* source = SourceOf(target, root);
    UINT position = 0;
    // Root itself has no parent, so Locate does not find it and the position stays 0.
    if (source && root)
        Locate(root, source, position);
    return position;
}
