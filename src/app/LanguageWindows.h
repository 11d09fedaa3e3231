#pragma once
// The language object's font and menu texts applied to windows: the window
// half of theLanguageUi, which keeps only their descriptions and texts.
// Each takes the language object to read (theLanguageUi unless given).

#include "services/CLanguageUi.h"

#include <memory>
#include <string>

class CFont;
class CMenu;
class CWnd;

// The language font as a font of the framework, made from the language
// object's description; null while the language object is inactive.
std::unique_ptr<CFont> MakeLanguageFont(const CLanguageUi& language = theLanguageUi);

// When the language is active: the window and every window inside it take
// the language font (WM_SETFONT), redrawn when asked. A caption given
// receives the window's text. The window keeps its text: the window manager
// draws captions, so there is no caption of the program's own to draw in the
// language font. Always true.
bool ApplyLanguageFont(CWnd* window, std::wstring* caption = nullptr, bool redraw = false,
                       const CLanguageUi& language = theLanguageUi);

// When the language is active: keeps the text of every item of the menu
// (from the last to the first, into the slots from 0, or from 100 with
// secondRange), skipping separators and the recent-file entry, and gives
// each item its slot as item data (plus 0x10000 inside a drop-down menu);
// then the main window's menu bar is shown again. The items stay text
// items: the toolkit draws menus itself, in the desktop's font. Items
// beyond slot 149 keep no text. Always true.
bool MakeMenuOwnerDrawn(CMenu* menu, bool secondRange = false, CLanguageUi& language = theLanguageUi);
