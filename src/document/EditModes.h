#pragma once
// The edit modes of the design view, named once: the document keeps the
// current one (CPavinDoc::GetEditMode) and files it; the view's modes act on
// it.

namespace edit_mode {
inline constexpr int kSelect = 0;
inline constexpr int kExtend = 1;
inline constexpr int kInsertSpecial = 2;
inline constexpr int kTurn = 3;
inline constexpr int kMakeStart = 4;
inline constexpr int kInsertKit = 5;
inline constexpr int kInsertJoint = 6;
inline constexpr int kZoomWindow = 7;
inline constexpr int kPan = 8;
inline constexpr int kPanDrag = 9;
inline constexpr int kRunStart = 10;
inline constexpr int kLabelDrag = 11;
inline constexpr int kMoveRun = 12;
inline constexpr int kRotate = 13;
inline constexpr int kMeasure = 14;
inline constexpr int kTapOff = 15;
inline constexpr int kCount = 16;
// The modes in which tap-off units flagged out of limits keep their flag
// and show it.
inline constexpr bool ShowsFlaggedTapOffs(int mode)
{
    return mode == kZoomWindow || mode == kPan || mode == kPanDrag || mode == kRotate || mode == kTapOff;
}
} // namespace edit_mode
