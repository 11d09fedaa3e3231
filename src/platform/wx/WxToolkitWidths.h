#pragma once
// Widths the toolkit knows and wx does not tell: what a menu bar's titles
// need side by side, and the width the toolkit last gave a window (wx
// answers with the size it asked for, which the window may not have yet).

class wxMenuBar;
class wxWindow;

namespace qlm {

// The least width in which the bar shows all its titles.
int MenuTitlesWidth(wxMenuBar& bar);

// The width the window was last laid out at; 0 before its first layout.
int LaidOutWidth(wxWindow& window);

} // namespace qlm
