#pragma once
// The program's menus (CMenu) as wx menus: a frame's menu bar, the items of
// a pop-up rebuilt each time it opens (after the frame's update handlers
// set them), and pop-up menus shown at a point. Command ids go through the
// host's id map. The builder remembers which framework menu each wx menu
// shows, so that an opening pop-up finds the menu its states come from.

#include "platform/core/WinTypes.h"

#include <map>

class CMenu;
class CWxCommandIds;
class wxMenu;
class wxMenuBar;

class CWxMenuBuilder {
public:
    explicit CWxMenuBuilder(CWxCommandIds& ids) : m_ids(ids) {}

    // A menu bar of the menu's pop-ups (items that are no pop-up become
    // pop-ups without items).
    wxMenuBar* BuildBar(CMenu& menu);
    // A pop-up menu of the menu's items.
    wxMenu* BuildPopup(CMenu& menu);
    // Shows the framework menu's items in target: in place when they are
    // the same items as before (texts, states), else built anew.
    void Refresh(wxMenu& target, CMenu& source);

    // The framework menu target was built from, if it is still part of the
    // menu tree under root.
    CMenu* SourceOf(const wxMenu* target, CMenu* root) const;
    // The position of a pop-up within its parent menu (0 when unknown).
    UINT PositionOf(const wxMenu* target, CMenu* root) const;

private:
    void Fill(wxMenu& target, CMenu& source);

    CWxCommandIds& m_ids;
    std::map<const wxMenu*, CMenu*> m_sources;
};
