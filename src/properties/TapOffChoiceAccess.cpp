#include "properties/TapOffChoiceAccess.h"

#include "properties/CTapOffRow.h"

CTapOffRow& TheLastTapOffChoice()
{
    static CTapOffRow choice;
    return choice;
}
