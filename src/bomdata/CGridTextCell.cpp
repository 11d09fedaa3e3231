/*
 * Copies out a cell's own font; a null target also answers false.
 */
#include "bomdata/CGridTextCell.h"

bool CGridTextCell::GetLogFont(LOGFONT* font) const
{
    if (!font || !m_font)
        return false;
    *font = *m_font;
    return true;
}
