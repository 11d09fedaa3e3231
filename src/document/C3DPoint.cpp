/*
 * Measures distances and keeps the file record, both in whole millimetres. Storing loses the
 * fractions: 12.7 comes back as 12, and -12.7 as -12.
 */
#include "document/C3DPoint.h"

#include "document/PlaneGeometry.h"
#include "platform/archive/CArchive.h"

#include <cmath>

int C3DPoint::Distance(const C3DPoint& other) const
{
    const C3DPoint d = *this - other;
    return TruncateToInt(std::sqrt(d.m_x * d.m_x + d.m_y * d.m_y + d.m_z * d.m_z));
}

void C3DPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(TruncateToInt(m_x)) << static_cast<std::int32_t>(TruncateToInt(m_y))
           << static_cast<std::int32_t>(TruncateToInt(m_z));
        return;
    }
    std::int32_t x = 0, y = 0, z = 0;
    ar >> x >> y >> z;
    m_x = x;
    m_y = y;
    m_z = z;
}
