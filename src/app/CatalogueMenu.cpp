/*
 * Ties catalogue numbers to menu commands and keeps the pop-up that offers them. One table holds
 * the commands, and a catalogue's number is its place there plus one. Both lookups and the rebuild
 * rely on that order.
 */
#include "app/CatalogueMenu.h"

#include "platform/framework/CMenu.h"

#include <array>

namespace {

// The numbers run in three separate blocks, so a command is turned back into its catalogue by a
// search, not by subtraction: 32689 at index 6 is catalogue 7.
constexpr std::array<UINT, 15> kCommands = {32883, 32884, 32885, 32886, 32887, 32888, 32689, 32690,
                                            32691, 32978, 32979, 32980, 32981, 32982, 32983};

// Catalogues 1 to 4 are listed even without a name.
constexpr int kAlwaysListed = 4;

} // namespace

UINT CatalogueCommand(int index)
{
    if (index < 0 || index >= static_cast<int>(kCommands.size()))
        return 0;
    return kCommands[static_cast<std::size_t>(index)];
}

int CatalogueOfCommand(UINT id)
{
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (kCommands[i] == id)
            return static_cast<int>(i) + 1;
    return 0;
}

CMenu* FindCataloguePopup(CMenu* menuBar)
{
    if (!menuBar)
        return nullptr;
    int position = 4;
    if (const CMenu* first = menuBar->GetSubMenu(0); first && first->GetMenuItemID(0) == SC_RESTORE)
        ++position;
    return menuBar->GetSubMenu(position);
}

int RebuildCataloguePopup(CMenu* popup, const std::function<std::wstring(int)>& nameOf, bool justOne,
                          int storedCurrent)
{
    int current = 0;
    for (int number = 1; number <= static_cast<int>(kCommands.size()); ++number) {
        const UINT command = CatalogueCommand(number - 1);
        const std::wstring name = nameOf(number);
        // Removed before the name is tested, so an item whose catalogue has lost its name goes
        // too, and the append below cannot duplicate one.
        if (popup)
            popup->RemoveMenu(command, MF_BYCOMMAND);
        if (number > kAlwaysListed && name.empty())
            continue;
        // Reached only by listed catalogues: a stored 7 without a name was skipped above, and the
        // result stays 0.
        if (number == storedCurrent)
            current = number;
        else if (justOne)
            continue;
        if (popup)
            popup->AppendMenu(MF_STRING, command, name);
    }
    return current;
}
