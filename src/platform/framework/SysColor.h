#pragma once
// The system's colours (the desktop theme's where the host knows them).

#include "platform/framework/Types.h"

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;

// The colour of a COLOR_ index: the current host's, else the classic
// defaults (black for an unknown index).
COLORREF GetSysColor(int index);
// The classic defaults alone.
COLORREF DefaultSysColor(int index);
