#include "view/CDrawingState.h"

CDrawingState& CDrawingState::Get()
{
    static CDrawingState state;
    return state;
}
