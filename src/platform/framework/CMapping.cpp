/*
 * Converts between logical and device coordinates with an origin and an extent on each side; the
 * ratio of the extents gives the scale and their signs the direction. MM_TEXT keeps both extents
 * at 1 and refuses others, while MM_ISOTROPIC evens out the axes after each change of mode, extent
 * or resolution. That adjustment overwrites the viewport extent, so in this mode the window extent
 * should be set first. SetExtent refuses zero extents, which the conversions would otherwise
 * divide by.
 */
#include "platform/framework/CMapping.h"

#include "platform/core/GdiConstants.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The product is formed in 64 bits so that it cannot overflow an int; the division cuts towards
// zero, so -3 * 1 / 2 gives -1.
int Scale(int value, int numerator, int denominator)
{
    return static_cast<int>(static_cast<std::int64_t>(value) * numerator / denominator);
}

// value * numerator / denominator rounded to the nearest whole number.
std::int64_t ScaleRounded(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    // Adding half the denominator rounds correctly only for values that are not negative, which is
    // why the caller passes absolute extents. 5 * 1 / 2 becomes (5 + 1) / 2 = 3.
    const std::int64_t product = value * numerator;
    return (product + denominator / 2) / denominator;
}

int SignOf(int value) { return value < 0 ? -1 : 1; }

} // namespace

int CMapping::SetMapMode(int mode)
{
    // 0 reports a mode that is not supported and leaves the mapping as it was.
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    const int previous = m_mode;
    m_mode = mode;
    if (mode == MM_TEXT) {
        m_windowExt = CSize(1, 1);
        m_viewportExt = CSize(1, 1);
    } else if (mode == MM_ISOTROPIC) {
        AdjustIsotropic();
    }
    return previous;
}

bool CMapping::SetExtent(CSize& target, CSize extent)
{
    if (m_mode == MM_TEXT || extent.cx == 0 || extent.cy == 0)
        return false;
    target = extent;
    if (m_mode == MM_ISOTROPIC)
        AdjustIsotropic();
    return true;
}

bool CMapping::SetWindowExt(CSize extent) { return SetExtent(m_windowExt, extent); }

bool CMapping::SetViewportExt(CSize extent) { return SetExtent(m_viewportExt, extent); }

void CMapping::SetPixelsPerInch(int x, int y)
{
    m_pixelsPerInchX = x > 0 ? x : 96;
    m_pixelsPerInchY = y > 0 ? y : 96;
    if (m_mode == MM_ISOTROPIC)
        AdjustIsotropic();
}

// Compares the physical length of one logical unit on each axis and shrinks
// the viewport extent of the longer one.
void CMapping::AdjustIsotropic()
{
    const std::int64_t vx = std::abs(m_viewportExt.cx);
    const std::int64_t vy = std::abs(m_viewportExt.cy);
    const std::int64_t wx = std::abs(m_windowExt.cx);
    const std::int64_t wy = std::abs(m_windowExt.cy);
    // The two ratios are cross-multiplied to avoid fractions. With window 100 x 100, viewport 200
    // x 100 and 96 pixels per inch on both axes, this is 1920000 against 960000, so x is too long
    // and its extent shrinks to 100.
    const std::int64_t xLength = vx * wy * m_pixelsPerInchY;
    const std::int64_t yLength = vy * wx * m_pixelsPerInchX;
    if (xLength > yLength) {
        std::int64_t shrunk = ScaleRounded(vy * wx, m_pixelsPerInchX, wy * m_pixelsPerInchY);
        // An extent rounded down to 0 would make DPtoLP divide by zero.
        if (shrunk < 1)
            shrunk = 1;
        m_viewportExt.cx = SignOf(m_viewportExt.cx) * static_cast<int>(shrunk);
    } else if (yLength > xLength) {
        std::int64_t shrunk = ScaleRounded(vx * wy, m_pixelsPerInchY, wx * m_pixelsPerInchX);
        if (shrunk < 1)
            shrunk = 1;
        m_viewportExt.cy = SignOf(m_viewportExt.cy) * static_cast<int>(shrunk);
    }
}

CPoint CMapping::LPtoDP(CPoint p) const
{
    // With window origin 10 and extent 100, viewport origin 50 and extent -200, x = 30 gives 20 *
    // -200 / 100 + 50 = 10.
    return {Scale(p.x - m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x,
            Scale(p.y - m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y};
}

CPoint CMapping::DPtoLP(CPoint p) const
{
    // The inverse with the extents swapped; as both ways drop fractions, a round trip may not
    // return the starting point.
    return {Scale(p.x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx) + m_windowOrg.x,
            Scale(p.y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy) + m_windowOrg.y};
}

CSize CMapping::LPtoDP(CSize s) const
{
    // Sizes ignore the origins and the signs of the extents, so a width stays positive on a
    // flipped axis.
    return {Scale(s.cx, std::abs(m_viewportExt.cx), std::abs(m_windowExt.cx)),
            Scale(s.cy, std::abs(m_viewportExt.cy), std::abs(m_windowExt.cy))};
}

CSize CMapping::DPtoLP(CSize s) const
{
    return {Scale(s.cx, std::abs(m_windowExt.cx), std::abs(m_viewportExt.cx)),
            Scale(s.cy, std::abs(m_windowExt.cy), std::abs(m_viewportExt.cy))};
}

// Two negative extents cancel out; only one alone turns the axis round.
bool CMapping::FlipsX() const { return (m_viewportExt.cx < 0) != (m_windowExt.cx < 0); }

bool CMapping::FlipsY() const { return (m_viewportExt.cy < 0) != (m_windowExt.cy < 0); }
