#include "properties/TapOffChoiceAccess.h"

#include "properties/CTapOffState.h"

CTapOffRow& TheLastTapOffChoice() { return CTapOffState::Get().LastTapOffChoice; }
