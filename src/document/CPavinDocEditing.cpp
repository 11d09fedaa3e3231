// Editing the design document with the mouse: picking the front-most element
// under a point, selecting, the element tools of the edit modes, deleting the
// selection, the property-window shortcuts and the refresh of the element
// states.

#include "document/CPavinDoc.h"

#include "services/CLanguageUi.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPropWindowLink.h"
#include "document/EditModes.h"
#include "document/Ports.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CDev.h"
#include "runs/CDevPick.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

namespace {

constexpr int kShiftKey = 4;
// The question before a deletion.
constexpr UINT kDeleteQuestion = 31464;

void Beep()
{
    if (CDesignApp* app = CDesignApp::Get())
        app->Beep();
}

bool IsStarted(const CRun* run) { return run && (run->m_nFlags & CRun::kFlagStarted) != 0; }

} // namespace

// Returns the element whose box lies foremost under the point, or null; hit is written only on
// success, so callers should set it beforehand.
CDev* CPavinDoc::PickElement(CPoint point, CBox** hit)
{
    for (CBox* box = m_scene.Iterate(0); box; box = m_scene.Iterate(1)) {
        if (box->HitTest(point.x, point.y, 1) == 0)
            continue;
        // Only the front-most box hit counts.
        auto* element = dynamic_cast<CDev*>(box->m_pOwner);
        // The first box hit settles the matter: if its owner is no element, or the element's run
        // is not started or not in this document, the answer is null and nothing behind it is
        // tried.
        if (!element || !IsStarted(element->m_pRun) || FindRun(element->m_pRun) < 0)
            return nullptr;
        if (hit)
            *hit = box;
        return element;
    }
    return nullptr;
}

// Returns 1 when an element was hit and 0 after a click on nothing, which clears the selection.
int CPavinDoc::SelectAt(int x, int y, UINT flags)
{
    CBox* box = nullptr;
    CDev* element = PickElement(CPoint(x, y), &box);
    if (!element) {
        CDev::SelectBox(CDevSelection::Element(), 0, nullptr);
        return 0;
    }
    if (element->m_pRun == m_pCurrentRun) {
        // Shift matters only on a tap-off: its box is then handed to the deselecting call below as
        // well.
        const bool keepMarks = (flags & kShiftKey) != 0 && element->m_nType == CDev::typeTapOff;
        CDev* current = m_pCurrentRun->GetCurrentElement();
        // The old selection is taken back before the new one is made; the run's current element
        // goes first, with the global selection as fallback.
        CDev::SelectBox(current ? current : CDevSelection::Element(), 0, keepMarks ? box : nullptr);
        CDev::SelectBox(element, 1, box);
        return 1;
    }
    // A click on another run's element makes that run current and passes no new element to
    // SelectBox.
    CDev::SelectBox(CDevSelection::Element(), 0, nullptr);
    SetCurrentRun(element->m_pRun);
    return 1;
}

// The common end of the successful element tools. It reloads the directions TurnToward may use
// from the current element's ports; without a current element the old mask stays.
void CPavinDoc::ElementToolDone()
{
    if (const CDev* current = m_pCurrentRun ? m_pCurrentRun->GetCurrentElement() : nullptr)
        m_nAllowedDirs = static_cast<std::uint32_t>(current->GetPortMask());
    SetModifiedFlag(true);
}

int CPavinDoc::ExtendRunAt(int x, int y)
{
    if (!IsStarted(m_pCurrentRun) || !m_pCurrentRun->GetCurrentElement())
        return 0;
    CDevPick pick{CPoint(x, y)};
    if (!m_pCurrentRun->GetCurrentElement()->ExtendAt(pick))
        return 0;
    // The run has gone on from its pending element, so the flag is dropped before
    // RemovePendingElement could act on it.
    m_bTempPending = 0;
    m_ptFocus = pick.m_ptFocus;
    ElementToolDone();
    return 1;
}

// The tool is passed as a member pointer and called on whatever element is picked, which need not
// belong to the current run. The focus point is left alone, unlike in ExtendRunAt.
int CPavinDoc::InsertAtPick(int x, int y, int (CDev::*insert)(CDevPick&))
{
    CDevPick pick{CPoint(x, y)};
    CDev* element = PickElement(pick.m_ptMouse, &pick.m_pBox);
    if (!element || !(element->*insert)(pick))
        return 0;
    ElementToolDone();
    return 1;
}

int CPavinDoc::InsertType8At(int x, int y) { return InsertAtPick(x, y, &CDev::InsertSpecialAt); }

int CPavinDoc::InsertType7At(int x, int y) { return InsertAtPick(x, y, &CDev::InsertKitAt); }

int CPavinDoc::InsertType9At(int x, int y) { return InsertAtPick(x, y, &CDev::InsertJointAt); }

bool CPavinDoc::RemovePendingElement()
{
    if (!m_bTempPending)
        return false;
    // Cleared before the element is checked, so the flag serves for one attempt even if nothing is
    // removed.
    m_bTempPending = 0;
    // Only the elbow lying straight that waits to be turned goes: a flag
    // left over from another run's head must not take a real element.
    CDev* pending = m_pCurrentRun ? m_pCurrentRun->GetCurrentElement() : nullptr;
    return pending && pending->m_nType == CDev::typeElbowStraight && pending->Remove(CDevSelection::partBody) != 0;
}

int CPavinDoc::MakeHeadAt(int x, int y)
{
    // The pending elbow goes before the pick, so that the pick cannot return an element about to
    // be removed. The result is 0 for no change, 1 for the removal alone and 2 for a new head.
    int result = RemovePendingElement() ? 1 : 0;
    CDevPick pick{CPoint(x, y)};
    if (CDev* element = PickElement(pick.m_ptMouse, &pick.m_pBox); element && element->MakeHeadAt(pick)) {
        m_ptFocus = pick.m_ptFocus;
        result = 2;
    }
    if (result != 0)
        ElementToolDone();
    return result;
}

int CPavinDoc::InsertType11At(int x, int y)
{
    const bool removed = RemovePendingElement();
    CDevPick pick{CPoint(x, y)};
    CDev* element = PickElement(pick.m_ptMouse, &pick.m_pBox);
    if (!element || !element->InsertBranchAt(pick)) {
        // The result is 0 because no branch was inserted, yet the removal has changed the document
        // and has to be marked.
        if (removed)
            SetModifiedFlag(true);
        return 0;
    }
    m_ptFocus = pick.m_ptFocus;
    ElementToolDone();
    return 1;
}

int CPavinDoc::TurnToward(int x, int y)
{
    CDev* current = m_pCurrentRun ? m_pCurrentRun->GetCurrentElement() : nullptr;
    const int direction = m_scene.AxisToward(m_ptFocus, CPoint(x, y));
    // The direction is a bit tested against the allowed mask: 4 passes a mask of 5, 2 does not.
    // The -1 must be caught first, because as an unsigned number it has all bits set and would
    // pass any mask but zero.
    if (!current || direction == -1 || (static_cast<std::uint32_t>(direction) & m_nAllowedDirs) == 0)
        return 0;
    if (!current->ToggleBranch(PortFromDirection(direction)))
        return 0;
    ElementToolDone();
    return 1;
}

int CPavinDoc::MakeRunStartAt(int x, int y)
{
    CDev* element = PickElement(CPoint(x, y), nullptr);
    if (!element || !element->MakeRunStart())
        return 0;
    ElementToolDone();
    return 1;
}

int CPavinDoc::DeleteSelection()
{
    if (!IsStarted(m_pCurrentRun) || !m_pCurrentRun->GetCurrentElement())
        return 0;
    CPropWindowLink::CloseIfNotPinned();
    // Highlighted and repainted before the question, so the user sees what would go; the cancel
    // and failure paths both take the highlight back.
    CDev::HighlightSelectedSubtree(1);
    UpdateAllViews(nullptr);
    if (theLanguageUi.MessageBoxId(kDeleteQuestion, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) {
        CDev::HighlightSelectedSubtree(0);
        // Cancelling also returns 1, so a result of 1 does not prove that something was deleted.
        return 1;
    }
    const int result = CDev::DeleteSelection();
    if (result) {
        m_pCurrentRun->ValidateTapOffUnits();
        SetModifiedFlag(true);
    } else {
        Beep();
        CDev::HighlightSelectedSubtree(0);
    }
    return result;
}

void CPavinDoc::ShowRunProperties()
{
    // The document's own properties are signed off before the window is shown and the run
    // announces itself.
    CPropWindowLink::Notify(&m_props, CPropWindowLink::msgGone);
    CPropWindowLink::Show();
    if (m_pCurrentRun)
        m_pCurrentRun->NotifyPropWindow(CPropWindowLink::msgShow);
}

void CPavinDoc::ShowSelectionProperties()
{
    CDev* selected = CDevSelection::Element();
    // Outside select mode, or without a selected element and part, the window is left untouched.
    if (m_nEditMode != edit_mode::kSelect || !selected || CDevSelection::Part() == CDevSelection::partNone)
        return;
    CPropWindowLink::Notify(&m_props, CPropWindowLink::msgGone);
    CPropWindowLink::Show();
    selected->NotifyPropWindow(CPropWindowLink::msgShow);
}

int CPavinDoc::SelectAtAndShowProperties(int x, int y)
{
    CPropWindowLink::Notify(&m_props, CPropWindowLink::msgGone);
    CPropWindowLink::Show();
    SelectAt(x, y, 0);
    // The current run's properties are shown only if the click left no element selected.
    if (!CDevSelection::Element() && m_pCurrentRun)
        m_pCurrentRun->NotifyPropWindow(CPropWindowLink::msgShow);
    return 1;
}

void CPavinDoc::RefreshElementStates()
{
    for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
        (*it)->UpdateAll(1);
    // Marks the document as modified even when there are no runs to update.
    SetModifiedFlag(true);
}

// Sets the two values TurnToward works from, the point it measures from and the permitted
// directions, so they have to describe the same head.
void CPavinDoc::MoveHeadTo(const C3DPoint& focus, std::uint32_t allowedDirections)
{
    m_ptFocus = focus;
    m_nAllowedDirs = allowedDirections;
}
