/*
 * Gives each undoable command or gesture a constant built from two characters by UndoCode. Related
 * actions share their first character, such as 'R' for the run codes and 'Z' for pan, rotate and
 * zoom. Letter case tells some pairs apart, so a new code has to be checked against the list with
 * its case kept.
 */
#pragma once
// The undo action codes of the design view's commands and gestures.

#include "document/CUndoManager.h"

namespace undo_code {
inline constexpr std::uint32_t kExtend = UndoCode('D', 'V');
inline constexpr std::uint32_t kInsertSpecial = UndoCode('D', 'A');
inline constexpr std::uint32_t kTurn = UndoCode('D', 'T');
inline constexpr std::uint32_t kMakeStart = UndoCode('D', 'E');
inline constexpr std::uint32_t kInsertKit = UndoCode('D', 'P');
inline constexpr std::uint32_t kInsertJoint = UndoCode('D', 'J');
inline constexpr std::uint32_t kDelete = UndoCode('D', 'D');
inline constexpr std::uint32_t kMoveRun = UndoCode('R', 'M');
inline constexpr std::uint32_t kCopyRun = UndoCode('R', 'C');
inline constexpr std::uint32_t kFixStart = UndoCode('R', 'S');
inline constexpr std::uint32_t kNewRun = UndoCode('R', 'N');
// Differs from kFixStart only in the lower-case 's'; folding the case would make the two actions
// one.
inline constexpr std::uint32_t kCalculate = UndoCode('R', 's');
inline constexpr std::uint32_t kReset = UndoCode('R', 'u');
inline constexpr std::uint32_t kNewTapOff = UndoCode('T', 'N');
inline constexpr std::uint32_t kMoveTapOff = UndoCode('T', 'M');
inline constexpr std::uint32_t kCopyTapOff = UndoCode('T', 'C');
inline constexpr std::uint32_t kPanDrag = UndoCode('Z', 'P');
inline constexpr std::uint32_t kRotateDrag = UndoCode('Z', 'R');
inline constexpr std::uint32_t kZoomWindow = UndoCode('Z', 'W');
inline constexpr std::uint32_t kArrowPan = UndoCode('Z', 'S');
inline constexpr std::uint32_t kNewDistance = UndoCode('3', 'N');
// Differs from kNewTapOff, which is 'T' and 'N', only in the case of its first letter.
inline constexpr std::uint32_t kNewText = UndoCode('t', 'N');
inline constexpr std::uint32_t kNewImage = UndoCode('i', 'N');
inline constexpr std::uint32_t kEditText = UndoCode('t', 'D');
inline constexpr std::uint32_t kEditImage = UndoCode('i', 'D');
inline constexpr std::uint32_t kEditDistance = UndoCode('3', 'D');
} // namespace undo_code
