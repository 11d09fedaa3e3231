#pragma once
// The mapping of a drawing context from logical to device units: a mapping
// mode, window and viewport origins and extents.
//
//   device = (logical - window origin) * viewport extent / window extent + viewport origin
//   logical = (device - viewport origin) * window extent / viewport extent + window origin
//
// in integer arithmetic, each quotient truncated toward zero. MM_TEXT keeps
// both extents at (1, 1). MM_ISOTROPIC keeps one logical unit equally long on
// both axes: whenever an extent changes, the viewport extent of the axis with
// the larger scale is shrunk to the scale of the other (taking the device's
// pixels per inch into account), its sign kept. MM_ANISOTROPIC takes the
// extents as given.

#include "platform/core/Types.h"

class CMapping {
public:
    int GetMapMode() const { return m_mode; }
    // Answers the previous mode, or 0 for an unknown mode (nothing changes).
    // Switching to MM_TEXT resets both extents to (1, 1).
    int SetMapMode(int mode);

    CPoint GetWindowOrg() const { return m_windowOrg; }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    CSize GetWindowExt() const { return m_windowExt; }
    CSize GetViewportExt() const { return m_viewportExt; }

    void SetWindowOrg(CPoint origin) { m_windowOrg = origin; }
    void SetViewportOrg(CPoint origin) { m_viewportOrg = origin; }
    // Ignored in MM_TEXT; a zero extent is refused. Answer whether the
    // extent was taken.
    bool SetWindowExt(CSize extent);
    bool SetViewportExt(CSize extent);

    // The device's pixels per inch, which the isotropic adjustment uses.
    void SetPixelsPerInch(int x, int y);

    CPoint LPtoDP(CPoint p) const;
    CPoint DPtoLP(CPoint p) const;
    // Lengths: scaled by the magnitudes of the extents, sign kept.
    CSize LPtoDP(CSize s) const;
    CSize DPtoLP(CSize s) const;

    // True when device y grows the other way from logical y.
    bool FlipsY() const;
    bool FlipsX() const;

    friend bool operator==(const CMapping&, const CMapping&) = default;

private:
    bool SetExtent(CSize& target, CSize extent);
    void AdjustIsotropic();

    int m_mode = 1; // MM_TEXT
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    int m_pixelsPerInchX = 96;
    int m_pixelsPerInchY = 96;
};
