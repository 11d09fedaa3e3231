// The extents of the design document's drawing, which the design view fits
// into its window.

#include "document/CPavinDoc.h"

#include "document/CBox.h"
#include "document/CLabel.h"

#include <algorithm>

namespace {

// A union of rectangles that starts empty; the first rectangle added is
// taken as it stands.
class CExtents {
public:
    void Add(int left, int top, int right, int bottom)
    {
        // Merging the first rectangle with the zero one instead would stretch the result to the
        // origin.
        if (!m_bAny) {
            m_rect.SetRect(left, top, right, bottom);
            m_bAny = true;
            return;
        }
        m_rect.left = std::min(m_rect.left, left);
        m_rect.top = std::min(m_rect.top, top);
        m_rect.right = std::max(m_rect.right, right);
        m_rect.bottom = std::max(m_rect.bottom, bottom);
    }
    // With nothing added the result is an empty rectangle at the origin.
    CRect Result() const { return m_bAny ? m_rect : CRect(); }

private:
    CRect m_rect;
    bool m_bAny = false;
};

bool CountsInExtents(const CLabel& label)
{
    // A label not marked as drawn is left out whatever its kind.
    if ((label.m_nFlags & CLabel::flagDrawn) == 0)
        return false;
    switch (label.m_nKind) {
    case CLabel::kindBranch:
    case CLabel::kindDim:
    case CLabel::kindPos:
    case CLabel::kindDist:
        return true;
    default:
        return false;
    }
}

} // namespace

void CPavinDoc::GetExtents(CRect& rect)
{
    CExtents extents;
    // Iterate(0) starts the walk and Iterate(1) continues it, so the position is kept by the scene
    // and no other walk may start inside the loop. The casts drop fractions towards zero: -3.7
    // becomes -3.
    for (CBox* box = m_scene.Iterate(0); box; box = m_scene.Iterate(1))
        extents.Add(static_cast<int>(box->m_ProjMin.m_x), static_cast<int>(box->m_ProjMin.m_y),
                    static_cast<int>(box->m_ProjMax.m_x), static_cast<int>(box->m_ProjMax.m_y));
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it)
        if (CountsInExtents(**it)) {
            const CRect& r = (*it)->m_rcLogical;
            extents.Add(r.left, r.top, r.right, r.bottom);
        }
    // Assigned in every case, so a drawing without boxes or counted labels overwrites the caller's
    // old values with an empty rectangle.
    rect = extents.Result();
}

void CPavinDoc::SetViewCentre(CPoint centre)
{
    m_nCentreX = centre.x;
    m_nCentreY = centre.y;
}

void CPavinDoc::SetViewExtent(CSize extent)
{
    m_nExtentX = extent.cx;
    m_nExtentY = extent.cy;
}

// Sets bounds, extent and centre together, so that the three describe the same framing.
void CPavinDoc::FrameDrawing(const std::array<float, 4>& bounds, CPoint centre, CSize extent)
{
    m_fBounds = bounds;
    SetViewExtent(extent);
    SetViewCentre(centre);
}
