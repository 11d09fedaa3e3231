/*
 * A right click is handed to the form's callback, then to the base class.
 */
#include "pricing/linear/CLinearResultsArea.h"

void CLinearResultsArea::OnRButtonDown(UINT flags, CPoint point)
{
    if (m_onRightClick)
        m_onRightClick(point);
    COwnerDrawStatic::OnRButtonDown(flags, point);
}
