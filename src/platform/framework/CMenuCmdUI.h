#pragma once
// The update of one menu item: what its update handler asks (enable, check,
// text) is done on the item itself. A handler that adds or removes items
// (the recent-file list) moves m_nIndex to the last item it dealt with.

#include "platform/core/CCmdUI.h"

class CMenu;

class CMenuCmdUI : public CCmdUI {
public:
    CMenuCmdUI(CMenu& menu, UINT index);

    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetRadio(bool on = true) override;
    void SetText(const std::wstring& text) override;

    CMenu* m_pMenu;
};
