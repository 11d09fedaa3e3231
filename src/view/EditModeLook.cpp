/*
 * Looks up the cursor and prompt of an edit mode in one table indexed by the mode number, with
 * drag states of two modes overriding the cursor.
 */
#include "view/EditModeLook.h"

#include "view/CEditContext.h"

#include <array>

namespace edit_mode {
namespace {

struct Look {
    UINT cursor;
    UINT prompt;
};

// Rows stand in mode order, so mode 3 gets the turn cursor and prompt 31475; a row moved or left
// out shifts those after it.
constexpr std::array<Look, kCount> kLooks{{
    {cursor::kSelect, 31472},
    {cursor::kExtend, 31473},
    {cursor::kInsertSpecial, 31474},
    {cursor::kTurn, 31475},
    {cursor::kMakeStart, 31476},
    {cursor::kInsertKit, 31477},
    {cursor::kInsertJoint, 31478},
    {cursor::kZoomWindow, 31469},
    {cursor::kPan, 31470},
    {cursor::kPan, 31471},
    {cursor::kPlaceRun, 31479},
    {0, 0},
    {cursor::kPlaceRun, 0},
    {cursor::kRotate, 31468},
    {cursor::kSelect, 0},
    {cursor::kTapOff, 0},
}};

} // namespace

UINT CursorOf(int mode, int dragState)
{
    if (mode < 0 || mode >= kCount)
        return 0;
    // Covers 1 and 3, the region drag and its export.
    if (mode == kZoomWindow && dragState != 0)
        return cursor::kPictureRegion;
    if (mode == kMoveRun && dragState == 1)
        return cursor::kCopyRun;
    return kLooks[static_cast<std::size_t>(mode)].cursor;
}

UINT PromptOf(int mode)
{
    return mode >= 0 && mode < kCount ? kLooks[static_cast<std::size_t>(mode)].prompt : 0;
}

} // namespace edit_mode
