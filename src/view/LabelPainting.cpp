// Paints the labels of a document kind by kind, with the sheet filter of
// the single-run display, and finds the label under a point.

#include "view/LabelDrawing.h"

#include "document/CBomViewLink.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CDC.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CLabelFigure.h"
#include "view/CLabelPainter.h"
#include "view/LabelPainting.h"

#include <array>

namespace {

bool InRun(const CDev* element, const CRun* run) { return element && element->m_pRun == run; }

// Whether the label belongs on the sheet now shown.
bool OnSheet(CPavinDoc& doc, const CLabel& label)
{
    const bool single = doc.IsSingleRunDisplay() != 0;
    CRun* current = doc.GetCurrentRun();
    CRun* sheetRun = single ? current : nullptr;
    if ((label.m_nFlags & CLabel::flagBoundRun) && label.m_pBoundRun != sheetRun)
        return false;
    const CDev* element = label.GetElement();
    const auto* owner = std::get_if<CRun*>(&label.m_owner);
    const CRun* run = owner ? *owner : nullptr;
    if (single) {
        if (label.m_nKind <= CLabel::kindPos || (label.m_nKind == CLabel::kindText && element))
            return InRun(element, current);
        if (label.m_nKind >= CLabel::kindBom && label.m_nKind <= CLabel::kindBusbar)
            return run == current && (label.m_nKind != CLabel::kindBom || (current && current->m_nState != 0));
        if (label.m_nKind == CLabel::kindDist) {
            const auto* distance = dynamic_cast<const CLabelEx*>(&label);
            return distance && InRun(distance->m_pEnd[0], current) && InRun(distance->m_pEnd[1], current);
        }
        return true;
    }
    if (label.m_nKind == CLabel::kindBom) {
        // All runs shown: only the project's table, once every run is
        // calculated.
        CBomViewLink* bom = doc.GetBomView();
        if (!bom || run != bom->GetProjectRun() || !bom->HasProjectGrid())
            return false;
        for (int i = 0; i < doc.GetRunCount(); ++i)
            if (doc.GetRun(i)->m_nState == 0)
                return false;
    }
    return true;
}

// The kinds in the order they are painted: the piece lengths under the
// dimension texts of the branches, both under the position marks, and the
// labels of the sheet above them all.
constexpr std::array<int, CLabel::kKindCount> kPaintOrder{
    CLabel::kindDim,  CLabel::kindBranch, CLabel::kindPos,   CLabel::kindBom,  CLabel::kindRun,
    CLabel::kindBusbar, CLabel::kindText, CLabel::kindImage, CLabel::kindCart, CLabel::kindDist};

} // namespace

void DrawLabels(CPavinDoc& doc, CDC& dc)
{
    CLabelPainter& painter = CLabelPainter::Get();
    const int saved = dc.SaveDC();
    painter.m_rcTitleBlock = CRect();
    auto& labels = doc.GetLabels();
    const CDrawingState& state = CDrawingState::Get();
    bool cleared = false;
    for (const int kind : kPaintOrder) {
        if (!state.IsLabelVisible(kind))
            continue;
        painter.SetUp(dc, kind, nullptr);
        // From the last label to the first; drawing a distance may take it
        // out of the list, which leaves the labels before it where they were.
        for (std::size_t i = labels.size(); i-- > 0;) {
            if (i >= labels.size())
                continue;
            CLabel& label = *labels[i];
            if (!cleared)
                label.m_nFlags &= ~CLabel::flagDrawn;
            if (label.m_nKind != kind || !OnSheet(doc, label))
                continue;
            CLabelFigure(label).Draw(dc, CLabelFigure::drawPrepared);
        }
        cleared = true;
    }
    if (!cleared)
        for (auto& label : labels)
            label->m_nFlags &= ~CLabel::flagDrawn;
    dc.RestoreDC(saved);
}

CLabel* FindLabelAt(CPavinDoc& doc, CPoint device)
{
    auto& labels = doc.GetLabels();
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        if (((*it)->m_nFlags & CLabel::flagDrawn) && (*it)->m_rcDraw.PtInRect(device))
            return it->get();
    return nullptr;
}
