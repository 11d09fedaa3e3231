/*
 * Places a run's tap-off units again and deletes those that a failed check, a text or a lost
 * carrier rules out. Because deleting shortens the run's element list, the units to go are
 * gathered by UnitsLastFirst before the first DeleteUnit; only the placing pass walks the live
 * list, and it guards its index. The chain test counts joints the same way as FindTapOffLength,
 * and the two must stay alike.
 */
#include "runs/TapOffRemoval.h"

#include "document/CBox.h"
#include "document/Ports.h"
#include "runs/CTapOffRemovalReport.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffFit.h"
#include "runs/TapOffPlacement.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TapOffMarks.h"

#include <algorithm>
#include <vector>

using namespace tapoff;

namespace {

// The run's units that satisfy the test, last first.
template <typename Test>
std::vector<CDev*> UnitsLastFirst(const CRun& run, Test test)
{
    std::vector<CDev*> units;
    const auto& elements = run.GetElements();
    for (std::size_t i = elements.size(); i-- > 0;)
        if (IsUnit(elements[i].get()) && test(*elements[i]))
            units.push_back(elements[i].get());
    return units;
}

bool IsAnchorType(const CDev& element)
{
    return CElementType::IsPathOrBend(element.m_nType);
}

// Whether `element` lies on the unit's chain from its anchor up to its
// carrying joint (both included).
bool OnChainBeforeJoint(const CDev& unit, const CDev& element)
{
    const int walk = WalkPort(unit);
    if (walk > 5)
        return false;
    int counter = Ordinal(unit);
    int steps = 0;
    for (const CDev* e = unit.m_pHost; e && counter > 0 && steps < CDev::kMaxTreeDepth;
         e = e->m_pNeighbour[static_cast<std::size_t>(walk)], ++steps) {
        // Tested before the joint is counted, so the carrying joint still belongs to the chain:
        // with ordinal 1 it can match, and the walk ends right after it.
        if (e == &element)
            return true;
        if (e->m_nType == CDev::typeJoint && e->IsPlaced() && e->GetVariant() == Variant(unit))
            --counter;
    }
    return false;
}

} // namespace

int ValidateTapOffUnits(CRun& run)
{
    CTapOffRemovalReport report;
    int count = 0;
    const auto& elements = run.GetElements();
    for (std::size_t i = elements.size(); i-- > 0;) {
        // Placing can delete units, so the index is brought back inside the shortened list. For an
        // empty list size() - 1 wraps to the largest value and leaves i alone, and the check that
        // follows ends the loop.
        i = std::min(i, elements.size() - 1);
        if (elements.empty())
            break;
        if (PlaceTapOffUnit(elements[i].get(), 0) > 0)
            ++count;
    }
    // A second pass, run once the units are all placed, because clearance depends on where the
    // others stand.
    const auto misfits = UnitsLastFirst(run, [](const CDev& unit) {
        const CBox* body = unit.GetBox(CDev::kBodySlot);
        return body && body->IsInList();
    });
    for (CDev* unit : misfits) {
        if (FitTapOffUnit(unit, kFitCheck) == 0)
            continue;
        CTapOffState::Get().CountRemovedUnit();
        DeleteUnit(*unit);
        // The placing pass had counted it.
        --count;
    }
    return count;
}

int RemoveTapOffsByText(CRun& run, const std::wstring& text)
{
    const auto doomed = UnitsLastFirst(
        run, [&text](const CDev& unit) { return text.empty() || unit.m_strRef.find(text) != std::wstring::npos; });
    for (CDev* unit : doomed)
        DeleteUnit(*unit);
    return static_cast<int>(doomed.size());
}

int DetachTapOffUnits(CDev* element)
{
    if (!element || !element->m_pRun)
        return 0;
    CRun& run = *element->m_pRun;
    if (IsUnit(element)) {
        UpdateTapOffBomLines(element, 0);
        // A unit already out of the list only loses its lines; it must not be deleted a second
        // time.
        if (run.IndexOfElement(element) < 0)
            return 0;
        DeleteUnit(*element);
        return 1;
    }
    if (!IsAnchorType(*element))
        return 0;
    const auto doomed = UnitsLastFirst(run, [element](const CDev& unit) { return unit.m_pHost == element; });
    for (CDev* unit : doomed)
        DeleteUnit(*unit);
    return static_cast<int>(doomed.size());
}

int RemoveChainTapOffs(CDev& element)
{
    CRun* run = element.m_pRun;
    if (!run || run->m_nState == 0)
        return 0;
    const int up = OppositePort(element.m_nEntryPort);
    if (up < 0 || up > 5)
        return 0;
    const CDev* anchor = nullptr;
    int steps = 0;
    for (const CDev* e = &element; e && steps < CDev::kMaxTreeDepth;
         e = e->m_pNeighbour[static_cast<std::size_t>(up)], ++steps)
        if (IsAnchorType(*e)) {
            anchor = e;
            break;
        }
    if (!anchor)
        return 0;
    const auto doomed = UnitsLastFirst(*run, [&](const CDev& unit) {
        // Units with another anchor count too when they walk through the element's entry port;
        // OnChainBeforeJoint then decides.
        return (unit.m_pHost == anchor || element.m_nEntryPort == WalkPort(unit)) &&
               OnChainBeforeJoint(unit, element);
    });
    for (CDev* unit : doomed)
        DeleteUnit(*unit);
    return static_cast<int>(doomed.size());
}
