#pragma once
// Placing a tap-off unit on an outlet that the user picked: a new unit from
// the last choice, a move of an existing unit, or a copy of one.

#include "document/C3DPoint.h"

class CBox;
class CDev;

// `box` is a box of the straight part picked, `point` the picked point and
// `plug` the plug index of the outlet (10 to 29; negated: a copy of `unit`,
// which becomes the last choice). Without `unit` a new unit is made from
// the last choice. Returns 1 when the unit now stands on the outlet, else
// 0; a refused move puts everything back as it was. A quiet call only
// tests: 1 when a unit would fit there, nothing changes. A refusal by the
// clearance check is shown as a warning, unless `refusal` is given: it then
// receives the message number (0 when there was none) and nothing is shown.
int MoveTapOffUnit(CBox* box, const C3DPoint& point, int plug, CDev* unit, int quiet, int* refusal = nullptr);
