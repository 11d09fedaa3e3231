/*
 * Stores the selected element and part together; a null element forces partNone.
 */
#include "runs/CDevSelection.h"

void CDevSelection::Set(CDev* element, int part)
{
    s_pElement = element;
    s_nPart = element ? part : partNone;
}
