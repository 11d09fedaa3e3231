/*
 * Keeps the position inside the range whenever the range changes, for ranges given in either
 * direction.
 */
#include "platform/headless/CHeadlessRange.h"

#include <algorithm>

CHeadlessRange::CHeadlessRange(CHeadlessHost& host, CWnd& wnd, const CRect& rect, int minimum, int maximum)
    : CHeadlessWindow(host, wnd, rect, L""), m_nMin(minimum), m_nMax(maximum), m_nPos(std::min(minimum, maximum))
{
}

void CHeadlessRange::SetRange(int minimum, int maximum)
{
    m_nMin = minimum;
    m_nMax = maximum;
    // std::clamp needs its lower bound first, hence min and max: range 10 to 0 with position 15
    // gives 10.
    m_nPos = std::clamp(m_nPos, std::min(minimum, maximum), std::max(minimum, maximum));
}

void CHeadlessRange::GetRange(int& minimum, int& maximum) const
{
    minimum = m_nMin;
    maximum = m_nMax;
}
