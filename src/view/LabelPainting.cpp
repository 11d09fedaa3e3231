// Paints the labels of a document kind by kind, with the sheet filter of
// the single-run display, and finds the label under a point. With all runs
// shown, the runs' information blocks are stacked so that none covers
// another.

#include "document/DrawingSeams.h"

#include "bom/CBOMGrid.h"
#include "document/CBomViewLink.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CDC.h"
#include "platform/framework/GdiConstants.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CLabelEx.h"
#include "view/CLabelPainter.h"
#include "view/LabelPainting.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Offsets of the labels placed on the sheet are 2000ths of its size.
constexpr long long kSheetScale = 2000;

bool InRun(const CDev* element, const CRun* run) { return element && element->m_pRun == run; }

// Whether the label belongs on the sheet now shown.
bool OnSheet(CPavinDoc& doc, const CLabel& label)
{
    const bool single = doc.m_bSingleRunDisplay != 0;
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
        if (!bom || run != bom->GetProjectRun() || !bom->GetProjectGrid())
            return false;
        for (int i = 0; i < doc.GetRunCount(); ++i)
            if (doc.GetRun(i)->m_nState == 0)
                return false;
    }
    return true;
}

// Where a label placed on the sheet is drawn now, in device pixels; empty
// when it is not drawn.
CRect SheetRect(CLabel& label, CDC& dc)
{
    LabelLayout layout{};
    if (label.PlaceAnchors(dc, layout) < 0)
        return CRect();
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    const CRect rect = label.MeasureContent(dc, layout);
    dc.RestoreDC(saved);
    return rect;
}

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// All runs shown: every run gets its information block at the same place
// when it is made, so the blocks are stacked in the runs' order, each moved
// down below the blocks of the runs before it that it would cover. A block
// keeps the place it is moved to, as if the user had dragged it there.
// Printing keeps the places of the screen.
void StackRunBlocks(CPavinDoc& doc, CDC& dc)
{
    const long long height = std::llabs(dc.GetSurfaceRect().Height()) - 1;
    if (dc.IsPrinting() || height <= 0)
        return;
    std::vector<CRect> taken;
    for (int i = 0; i < doc.GetRunCount(); ++i) {
        const CRun* run = doc.GetRun(i);
        CLabel* block = nullptr;
        for (auto it = doc.GetLabels().rbegin(); it != doc.GetLabels().rend() && !block; ++it)
            if ((*it)->m_nKind == CLabel::kindRun && (*it)->IsOwnedBy(run) && OnSheet(doc, **it))
                block = it->get();
        if (!block)
            continue;
        CRect rect = SheetRect(*block, dc);
        if (rect.IsRectEmpty())
            continue;
        // Each move clears one block below; a rounding short of it takes one
        // more.
        for (std::size_t moves = 0; moves <= 2 * taken.size(); ++moves) {
            const auto covered =
                std::find_if(taken.begin(), taken.end(), [&rect](const CRect& r) { return Overlap(r, rect); });
            if (covered == taken.end())
                break;
            const long long down = covered->bottom + 1 - rect.top;
            block->m_nOffsetY += static_cast<int>((down * kSheetScale + height - 1) / height);
            rect = SheetRect(*block, dc);
        }
        taken.push_back(rect);
    }
}

} // namespace

void DrawLabels(CPavinDoc& doc, CDC& dc)
{
    CLabelPainter& painter = CLabelPainter::Get();
    const int saved = dc.SaveDC();
    painter.m_rcTitleBlock = CRect();
    auto& labels = doc.GetLabels();
    const CDrawingState& state = CDrawingState::Get();
    bool cleared = false;
    for (int kind = 0; kind < CLabel::kKindCount; ++kind) {
        if (!state.IsLabelVisible(kind))
            continue;
        painter.SetUp(dc, kind, nullptr);
        if (kind == CLabel::kindRun && doc.m_bSingleRunDisplay == 0)
            StackRunBlocks(doc, dc);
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
            label.Draw(dc, CLabel::drawPrepared);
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
