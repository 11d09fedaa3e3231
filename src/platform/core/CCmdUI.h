#pragma once
// The state of one command's user-interface items (menu item, tool-bar
// button, ...) as its update handler decides it. The base records the
// requests; the classes of menus and bars derive from it to show them.

#include "platform/core/WinTypes.h"

#include <string>

class CCmdTarget;

class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(bool on = true);
    virtual void SetText(const std::wstring& text);

    // Routes the update request from target. Without an update handler
    // and with disableIfNoHandler, the item is enabled exactly when a
    // command handler exists along the route. Returns whether an update
    // handler ran.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0; // position of the item in its menu or bar
    // Set by a handler that wants the request routed further.
    bool m_bContinueRouting = false;

    // What the handlers asked for.
    bool m_bEnableChanged = false;
    bool m_bEnabled = true;
    bool m_bCheckChanged = false;
    int m_nCheck = 0;
    bool m_bRadio = false;
    bool m_bTextChanged = false;
    std::wstring m_strText;
};
