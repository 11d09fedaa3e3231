#pragma once
// The catalogue pop-up of the design menu: commands 32875 (refresh the
// article data) and 32878 (import from the part-number tool), a separator,
// then one item per catalogue offered, each with its catalogue's command.

#include "platform/core/WinTypes.h"

#include <functional>
#include <string>

class CMenu;

// The command of catalogue index 0 to 14 (catalogue 1 to 15); 0 for any
// other index.
UINT CatalogueCommand(int index);
// The catalogue (1 to 15) that a command chooses; 0 for other commands.
int CatalogueOfCommand(UINT id);

// The catalogue pop-up of a menu bar: its fifth pop-up, or the sixth when
// the first is a maximised document window's system menu (first item
// SC_RESTORE). Nothing when the menu has no such pop-up.
CMenu* FindCataloguePopup(CMenu* menuBar);

// Takes every catalogue command out of the pop-up and appends, in number
// order, catalogues 1 to 4 and those from 5 on that have a name (nameOf),
// each as a plain item with its name. With justOne only the stored current
// catalogue is appended. Returns the stored current catalogue when it is
// among the listed ones, else 0; without a pop-up only that is worked out.
int RebuildCataloguePopup(CMenu* popup, const std::function<std::wstring(int)>& nameOf, bool justOne,
                          int storedCurrent);
