#pragma once
// The system's colours and metrics as the program reads them: the colours of
// selections and button faces, and the sizes of window parts. The current
// host answers (the toolkit's own values on wx, fixed ones headless).

#include "platform/core/Types.h"

// GetSysColor indexes.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;

// GetSystemMetrics indexes.
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;

// The colour of a system colour index; black for an unknown index.
COLORREF GetSysColor(int index);
// A size in pixels; 0 for an unknown index. The sizing frame (SM_CXFRAME,
// SM_CYFRAME) is 0: the windows the program measures with it are children
// without a frame.
int GetSystemMetrics(int index);

namespace qlm {

// The classic values, used where the host has none of its own.
COLORREF DefaultSysColor(int index);
int DefaultSystemMetric(int index);

} // namespace qlm
