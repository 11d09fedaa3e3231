#pragma once
// The per-kind label settings of section [Label] as the labels are made and
// drawn with them: visible flag, opaque flag, font (its height the size in
// points), text and background colours and the flags word. A kind's key is
// its prefix ("Branch", "Dim" ...) followed by "Visible", "Opaque", "Font",
// "FontColor", "BkGrd" or "Flags"; kinds 1 and 2 name their fonts
// "DimensionFont" and "PositionFont". Missing keys give the program's
// defaults; a font text that does not parse, or one whose size is 0 or less
// or above 1000 points, gives the kind's default font.

#include "document/CLabelEx.h"

#include <string>

namespace label_styles {

// The settings of kind 0..9 as the application holds them now; the
// defaults without an application.
CLabelStyle Read(int kind);
// The settings flags of a kind (the "...Flags" integer).
std::uint32_t Flags(int kind);
// The font of a settings text, or the kind's default font when the text is
// no usable font.
LOGFONT FontFromText(int kind, const std::wstring& text);
// The font itself when usable (a face, a size above 0 and up to 1000
// points), else the kind's default font.
LOGFONT UsableFont(int kind, const LOGFONT& font);
// Writes the opaque flag, font, colours and flags of a kind into [Label]
// and into the application's arrays (the label dialogs' "save as default").
void Write(int kind, const CLabelStyle& style);

} // namespace label_styles
