/*
 * Hands out a reference into the shared state, so a write through it changes the choice for its
 * other readers.
 */
#include "properties/TapOffChoiceAccess.h"

#include "runs/CTapOffState.h"

CTapOffRow& TheLastTapOffChoice() { return CTapOffState::Get().LastTapOffChoice; }
