// The element selection of the design view: selecting a body or a link with
// its highlight and its bill-of-materials row, highlighting a subtree before
// a deletion, and deleting the selection.

#include "runs/CDev.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBomViewLink.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "document/Ports.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"
#include "runs/TapOffMarks.h"

#include <vector>

using namespace DevEditing;

namespace {

// Slots 7 to 24, both included; the link boxes in the slots below the body are left out, so that
// highlighting a body never lights a link.
constexpr int kSelectFirstPartSlot = 7;
constexpr int kSelectLastPartSlot = 24;

void SetHighlight(CBox* box, int flag)
{
    if (box)
        box->m_bHighlight = flag;
}

// The body and the part boxes of an element.
void HighlightBody(CDev& dev, int flag)
{
    SetHighlight(dev.GetBox(CDev::kBodySlot), flag);
    for (int slot = kSelectFirstPartSlot; slot <= kSelectLastPartSlot; ++slot)
        SetHighlight(dev.GetBox(slot), flag);
}

void HighlightAll(CDev& dev, int flag)
{
    for (int slot = 0; slot < CDev::kBoxSlots; ++slot)
        SetHighlight(dev.GetBox(slot), flag);
}

// The slot of the box among the element's, -1 when it holds no such box.
int SlotOf(const CDev& dev, const CBox* box)
{
    // A null box gives -1 even though empty slots also hold null, because the box itself is tested
    // before the comparison.
    for (int slot = 0; slot < CDev::kBoxSlots; ++slot)
        if (box && dev.GetBox(slot) == box)
            return slot;
    return -1;
}

} // namespace

// A null element drops the selection, flag 0 does so after taking the highlight off, and any other
// flag selects what `box` belongs to. In that last case the owner of the box is selected, and
// `element` is only tested for null. A result of 0 means that nothing was newly selected.
int CDev::SelectBox(CDev* element, int flag, CBox* box)
{
    if (!element) {
        // The sync comes before Clear here and below, because it finds the run and the bill view
        // through the selected element.
        SyncBomSelection(0);
        CDevSelection::Clear();
        return 1;
    }
    if (flag == 0) {
        if (!box)
            ClearTapOffMarks(nullptr, 0);
        CDev* selected = CDevSelection::Element();
        if (!selected)
            return 0;
        if (selected->m_nType >= typeStart && selected->m_nType <= typeElbowStraight) {
            const int part = CDevSelection::Part();
            if (part >= CDevSelection::partBody) {
                HighlightBody(*selected, 0);
            } else if (part >= 0 && part < kPorts) {
                // A link is drawn by two boxes, one at each end, so the neighbour's box at the
                // opposite port must lose its highlight too.
                SetHighlight(selected->GetBox(part), 0);
                if (CDev* neighbour = NeighbourAt(*selected, part))
                    SetHighlight(neighbour->GetBox(OppositePort(part)), 0);
            }
        }
        SyncBomSelection(0);
        CDevSelection::Clear();
        element->NotifyPropWindow(CPropWindowLink::msgGone);
        return 1;
    }

    if (!box)
        return 0;
    auto* owner = dynamic_cast<CDev*>(box->m_pOwner);
    // The owner must really hold the box in one of its slots; a box of some other kind of owner
    // ends here with 0.
    const int slot = owner ? SlotOf(*owner, box) : -1;
    if (slot < 0)
        return 0;
    // These types cannot be selected. The earlier selection stays, and only its row in the bill is
    // set again.
    if (owner->m_nType < CDev::typeStart || (owner->m_nType > typeElbowStraight && owner->m_nType != typeTapOff)) {
        SyncBomSelection(1);
        return 0;
    }
    if (owner->m_nType == typeTapOff)
        ClearTapOffMarks(owner, 0);
    // Every slot from the body up counts as the body: a click on a part box in slot 12 stores
    // partBody, not 12.
    if (slot >= kBodySlot) {
        HighlightBody(*owner, 1);
        CDevSelection::Set(owner, CDevSelection::partBody);
    } else if (slot == owner->GetParentPort()) {
        // The parent's end of the link lies at the port through which the parent leads into this
        // element, m_nEntryPort.
        SetHighlight(owner->GetBox(slot), 1);
        if (CDev* parent = owner->GetParent())
            SetHighlight(parent->GetBox(owner->m_nEntryPort), 1);
        CDevSelection::Set(owner, slot);
    } else {
        // A link is always selected from its child's side.
        CDev* neighbour = NeighbourAt(*owner, slot);
        // Asks again with the box at the other end of the link. For a child that slot is its
        // parent port, so the second call takes the branch above. Without a neighbour or its box
        // the result is 0.
        const int result = neighbour ? SelectBox(neighbour, 1, neighbour->GetBox(OppositePort(slot))) : 0;
        SyncBomSelection(1);
        return result;
    }
    owner->NotifyPropWindow(CPropWindowLink::msgShow);
    SyncBomSelection(1);
    return 1;
}

// Finds the row of the current selection and passes it to the bill view. With flag 0, or when no
// row fits, the row passed is -1. Returns 1 only when a row was found.
int CDev::SyncBomSelection(int flag)
{
    CDev* selected = CDevSelection::Element();
    CRun* run = selected ? selected->m_pRun : nullptr;
    CPavinDoc* doc = run ? run->GetDocument() : nullptr;
    CBomViewLink* view = doc ? doc->GetBomView() : nullptr;
    // A view implies that the selected element, its run and its document exist, so the code below
    // uses them unchecked.
    if (!view)
        return 0;
    // The project tab shows the project's bill, any other tab the run's.
    const bool project = view->FindGrid(nullptr) == 0;
    if (project && !view->HasProjectGrid())
        return 0;
    const CBillOfMaterials& bill = project ? view->GetProjectBill() : run->GetBill();
    int row = -1;
    const int part = CDevSelection::Part();
    if (flag && part >= 0 && part <= CDevSelection::partBody) {
        const CBox* box = selected->GetBox(part);
        const CDesignApp* app = CDesignApp::Get();
        // Colour 10 is the one the state painting treats as unknown; a box that carries it gets no
        // row.
        const bool unknown = box && app && box->m_nStyle == app->GetElementColor(10);
        const bool jointBody = selected->m_nType == typeJoint && part == CDevSelection::partBody;
        // While the run's state is 0 only a body has a row: link part 2 then leaves the row at -1
        // and the result at 0. The body of a joint has none in any state.
        if (!unknown && (run->m_nState != 0 || part == CDevSelection::partBody) && !jointBody) {
            const CDev* shown = selected->FindNonGenericNeighbour();
            row = bill.FindRow((shown ? shown : selected)->m_strRef);
        }
    }
    view->SelectGridRow(project ? nullptr : run, row);
    return row >= 0 ? 1 : 0;
}

// Flags what hangs below the element. A start without a parent is refused with 0, and for the body
// of an in-line element or a start only that body is flagged.
int CDev::HighlightSubtree(int part, int flag)
{
    if (m_nType == typeStart && !GetParent())
        return 0;
    if ((CElementType::IsInLineType(m_nType) || m_nType == typeStart) && part >= CDevSelection::partBody) {
        HighlightBody(*this, flag);
        return 1;
    }
    std::vector<CDev*> pending{this};
    // Each push uses up one of `left`, so the walk ends even if the neighbour links form a ring.
    std::size_t left = GetWalkBound();
    while (!pending.empty()) {
        CDev& dev = *pending.back();
        pending.pop_back();
        HighlightAll(dev, flag);
        const int parentPort = dev.GetParentPort();
        // The parent port is skipped, so the walk only leads away from the parent.
        for (int port = kPorts; port-- > 0;)
            if (port != parentPort && dev.m_pNeighbour[static_cast<std::size_t>(port)] && left > 0) {
                --left;
                pending.push_back(dev.m_pNeighbour[static_cast<std::size_t>(port)]);
            }
    }
    return 1;
}

int CDev::HighlightSelectedSubtree(int flag)
{
    CDev* selected = CDevSelection::Element();
    if (!selected)
        return 0;
    const int part = CDevSelection::Part();
    const int result = selected->HighlightSubtree(part, flag);
    // Switching the subtree off also wipes the highlight of the selection itself, so the same part
    // is selected again to bring it back.
    if (flag == 0)
        SelectBox(selected, 1, selected->GetBox(part >= CDevSelection::partBody ? kBodySlot : part));
    return result;
}

int CDev::DeleteSelection()
{
    CDev* selected = CDevSelection::Element();
    if (!selected)
        return 0;
    // Part, type, subtype, run and document are read first, as they are needed after the selection
    // is cleared and the element may have left the run.
    const int part = CDevSelection::Part();
    const int type = selected->m_nType;
    const int subtype = selected->GetSubtype();
    CRun* run = selected->m_pRun;
    CPavinDoc* doc = selected->GetDocument();
    SyncBomSelection(0);
    CDevSelection::Clear();
    selected->NotifyPropWindow(CPropWindowLink::msgGone);
    CBomViewLink* bom = doc ? doc->GetBomView() : nullptr;
    if (bom)
        bom->UpdateTotals(false, false);
    // A selected tap-off does not go through Remove; the call with 1 deals with it, and the
    // deletion counts as done.
    if (type == typeTapOff) {
        ClearTapOffMarks(nullptr, 1);
        return 1;
    }
    RemoveChainTapOffs(*selected);
    // Keeps ownership of what Remove hands out until this function returns.
    std::unique_ptr<CDev> removed;
    const int result = selected->Remove(part, &removed);
    // Remove refused, so the part cleared above becomes the selection again.
    if (!result)
        CDevSelection::Set(selected, part);
    if (type == typeSpecial && run) {
        if (subtype == 7 || subtype == 8 || subtype == 13) {
            run->SetOrientation(0);
        } else if (subtype == 15) {
            run->RefreshOrigin();
            if (doc)
                doc->UpdateAllViews(nullptr);
        }
    }
    // What left the run goes now; a start element that only became a
    // straight again stays.
    return result;
}
