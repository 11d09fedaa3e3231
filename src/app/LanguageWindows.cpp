/*
 * Carries the language object's font and menu texts over to real windows and menus. The font is
 * built afresh from the stored description for each call and sent to a window and its descendants.
 * Menu texts go the other way: they are copied into the language object's numbered slots, and each
 * item remembers its slot. Both public operations do nothing while the language is inactive.
 */
#include "app/LanguageWindows.h"

#include "platform/framework/CFont.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CWinApp.h"

namespace {

// Keeps the texts of the menu's items from its last item on, from slot
// next, recursing into the drop-down menus.
void KeepMenuTexts(CLanguageUi& language, CMenu& menu, bool inDropDown, std::size_t& next)
{
    // Slot and mark share one value: slot 5 inside a drop-down is stored as 0x10005, on the menu
    // bar as 5.
    const std::uintptr_t mark = inDropDown ? 0x10000 : 0;
    for (int pos = static_cast<int>(menu.GetMenuItemCount()) - 1; pos >= 0; --pos) {
        const CMenu::Item& item = menu.Items()[static_cast<std::size_t>(pos)];
        if (!item.popup && (item.id == 0 || item.id == ID_FILE_MRU_FILE1))
            continue;
        // Once the slots are used up the walk goes on but stores nothing, and the remaining items
        // keep their item data.
        if (next < CLanguageUi::kMenuSlots) {
            language.KeepMenuText(next, item.text);
            menu.SetMenuItemData(static_cast<UINT>(pos), MF_BYPOSITION, next | mark);
            ++next;
        }
        // The counter is shared by reference, so a drop-down's items follow their own title. With
        // drop-downs A and B of two items each, starting at 0, B takes slot 0, its items 1 and 2,
        // A slot 3 and its items 4 and 5.
        if (item.popup)
            KeepMenuTexts(language, *item.popup, true, next);
    }
}

} // namespace

std::unique_ptr<CFont> MakeLanguageFont(const CLanguageUi& language)
{
    const LOGFONT* description = language.GetWindowFont();
    if (!description)
        return nullptr;
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(description);
    return font;
}

bool ApplyLanguageFont(CWnd* window, std::wstring* caption, bool redraw, const CLanguageUi& language)
{
    if (!language.m_bActive || !window)
        return true;
    const std::unique_ptr<CFont> font = MakeLanguageFont(language);
    if (!font)
        return true;
    // Each window keeps its own copy of the description: the font made here
    // may go once they have it.
    window->SetFont(font.get(), redraw);
    window->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), redraw ? 1 : 0, true);
    if (caption)
        *caption = window->GetWindowText();
    return true;
}

bool MakeMenuOwnerDrawn(CMenu* menu, bool secondRange, CLanguageUi& language)
{
    if (!language.m_bActive || !menu)
        return true;
    std::size_t next = secondRange ? 100 : 0;
    KeepMenuTexts(language, *menu, false, next);
    if (CWinApp* app = AfxGetApp())
        if (auto* frame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd); frame && frame->HasWindow())
            frame->DrawMenuBar();
    return true;
}
