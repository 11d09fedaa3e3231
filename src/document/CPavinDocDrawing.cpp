// Drawing of the design document: the scene's boxes in depth order, each
// drawn by the element that owns it, then the caller's marks, then the
// labels; and the extents of
// the drawing, which the design view fits into its window.

#include "document/CPavinDoc.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/DrawingSeams.h"
#include "platform/framework/CDC.h"
#include "runs/CDev.h"

#include <algorithm>

namespace {

// A union of rectangles that starts empty; the first rectangle added is
// taken as it stands.
class CExtents {
public:
    void Add(int left, int top, int right, int bottom)
    {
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
    CRect Result() const { return m_bAny ? m_rect : CRect(); }

private:
    CRect m_rect;
    bool m_bAny = false;
};

bool CountsInExtents(const CLabel& label)
{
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

void CPavinDoc::Draw(CDC& dc, const std::function<void(CDC&)>& underLabels)
{
    // A DXF export records this repaint: the recorder watches the context
    // until the drawing ends, then writes its file.
    CDxfRecorder& recorder = CDxfRecorder::Get();
    CDCObserver* const observer = dc.GetObserver();
    if (recorder.IsRecording())
        dc.SetObserver(&recorder);
    const int saved = dc.SaveDC();
    for (CBox* box = m_scene.Iterate(10); box; box = m_scene.Iterate(-1)) {
        // Every element box has its element as owner; a box of another owner
        // draws itself.
        if (auto* element = dynamic_cast<CDev*>(box->m_pOwner))
            element->DrawBox(dc, *box);
        else
            box->Draw(dc);
    }
    if (underLabels) {
        const int beforeMarks = dc.SaveDC();
        underLabels(dc);
        dc.RestoreDC(beforeMarks);
    }
    UpdateLabelTexts(*this);
    DrawLabels(*this, dc);
    recorder.Close();
    dc.SetObserver(observer);
    dc.RestoreDC(saved);
}

void CPavinDoc::GetExtents(CRect& rect)
{
    CExtents extents;
    for (CBox* box = m_scene.Iterate(0); box; box = m_scene.Iterate(1))
        extents.Add(static_cast<int>(box->m_ProjMin.m_x), static_cast<int>(box->m_ProjMin.m_y),
                    static_cast<int>(box->m_ProjMax.m_x), static_cast<int>(box->m_ProjMax.m_y));
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it)
        if (CountsInExtents(**it)) {
            const CRect& r = (*it)->m_rcLogical;
            extents.Add(r.left, r.top, r.right, r.bottom);
        }
    rect = extents.Result();
}
