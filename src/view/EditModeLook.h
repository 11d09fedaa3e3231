#pragma once
// The cursor resources and status-bar prompts of the design view's edit
// modes.

#include "platform/core/WinTypes.h"

namespace cursor {
inline constexpr UINT kSelect = 156;
inline constexpr UINT kExtend = 161;
inline constexpr UINT kInsertSpecial = 164;
inline constexpr UINT kTurn = 160;
inline constexpr UINT kMakeStart = 163;
inline constexpr UINT kInsertKit = 162;
inline constexpr UINT kInsertJoint = 155;
inline constexpr UINT kZoomWindow = 182;
inline constexpr UINT kPictureRegion = 30994;
inline constexpr UINT kPan = 159;
inline constexpr UINT kPlaceRun = 185;
inline constexpr UINT kCopyRun = 201;
inline constexpr UINT kRotate = 30992;
inline constexpr UINT kTapOff = 1374;
inline constexpr UINT kLabelDrag = 30993;
inline constexpr UINT kTapOffCopy = 1110;
inline constexpr UINT kTapOffMove = 1113;
} // namespace cursor

namespace edit_mode {
// The cursor of a mode in its drag state; 0 where the mode keeps the
// cursor it has (the label drag, numbers outside 0..15).
UINT CursorOf(int mode, int dragState);
// The prompt string of a mode; 0 for the modes without one.
UINT PromptOf(int mode);
} // namespace edit_mode
