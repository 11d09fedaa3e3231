/*
 * Walks a run from its start element along the branches and compares the distance of each ordinary
 * unit met with the allowed span, then places, deletes or marks units as the mode says.
 * RespaceTapOffs finds the start, CheckTapOffSpacing builds a CRespacing, and its Walk takes one
 * CStep at a time through Enter, Examine and Reach. The marks travel by value in the step, so one
 * branch does not disturb another's distances, while the counts are shared by the whole walk.
 */
#include "properties/TapOffRespacing.h"

#include "services/CLanguageUi.h"
#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "platform/base/NumberText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CTapOffState.h"
#include "properties/TapOffMove.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <vector>

using namespace tapoff;

namespace {

constexpr int kSpacingPositionKind = 6;
constexpr UINT kNoStartText = 30164;
// Asked with this request the outlet points lie on the part's axis.
constexpr int kOnAxis = 2;

struct COutletEntry {
    int distance = 0;
    int plug = 0;
    C3DPoint point;
};

// One element to enter, with the walk state of its branch.
struct CStep {
    CDev* element = nullptr;
    int port = 0;
    // Both marks are relative to the entry of the element at hand: minus the outlet's distance at
    // first, then increased by each length passed; 0 means no mark. A spacing unit 1000 into a
    // 3000 straight gives a = -1000, then 2000, so a unit 500 into the next element is 2500 away.
    int a = 0;
    int b = 0;
    CFreeOutlet free;
};

// Lists the outlets of both faces by rising distance from `from`. On a tie the later one goes in
// front: of plugs 10 and 20 at the same distance, 20 is examined first.
std::vector<COutletEntry> SortedOutlets(CBox& box, const C3DPoint& from)
{
    std::vector<COutletEntry> list;
    for (int face : {10, 20}) {
        const int count = static_cast<int>(box.GetAnchorPoint(face, kOnAxis).m_x);
        std::vector<C3DPoint> points;
        for (int i = 0; i < count; ++i)
            points.push_back(box.GetAnchorPoint(i, kOnAxis));
        for (int i = 0; i < count; ++i) {
            COutletEntry entry{CScene3D::Distance(points[static_cast<std::size_t>(i)], from), face + i,
                               points[static_cast<std::size_t>(i)]};
            auto at = list.begin();
            while (at != list.end() && at->distance < entry.distance)
                ++at;
            list.insert(at, entry);
        }
    }
    return list;
}

class CRespacing {
public:
    CRespacing(int mode, int span) : m_mode(mode), m_span(span) {}

    // Every neighbour of the element, each with no marks.
    void WalkFrom(CDev& start)
    {
        std::vector<CStep> pending;
        // Pushed from the highest port down, because Walk takes from the back and so enters the
        // lowest port first.
        for (int port = CDev::kPorts; port-- > 0;)
            if (CDev* next = start.m_pNeighbour[static_cast<std::size_t>(port)])
                pending.push_back({next, port, 0, 0, {}});
        Walk(std::move(pending));
    }

    // Depth first, ports 0 to 5 in turn; each branch carries its marks by
    // value.
    void Walk(std::vector<CStep> pending)
    {
        while (!pending.empty()) {
            // Copied out before the pop, since the pushes below may move the vector's storage.
            // Enter updates this copy, and the neighbours inherit its marks.
            CStep step = pending.back();
            pending.pop_back();
            Enter(step);
            const int back = OppositePort(step.port);
            for (int port = CDev::kPorts; port-- > 0;)
                if (port != back)
                    if (CDev* next = step.element->m_pNeighbour[static_cast<std::size_t>(port)])
                        pending.push_back({next, port, step.a, step.b, step.free});
        }
    }

    CRespaceCounts m_counts;

private:
    void Enter(CStep& step)
    {
        CDev& entered = *step.element;
        const int back = OppositePort(step.port);
        CDev* previous = entered.m_pNeighbour[static_cast<std::size_t>(back)];
        if (!previous)
            return;
        CDev* examined = &entered;
        CBox* box = entered.GetBox(back);
        // When the element's entry port is not the one walked through, the outlets and the length
        // are taken from the element before it.
        if (entered.m_nEntryPort != step.port) {
            examined = previous;
            box = previous->GetBox(step.port);
        }
        if (examined->m_nType == CDev::typeJoint && examined->GetVariant() != 0 && box)
            for (const COutletEntry& entry : SortedOutlets(*box, previous->m_ptPos))
                Examine(*box, entry, step);
        const int length = examined->m_nLength;
        // An unset mark must stay 0, or the length alone would look like a unit or outlet already
        // met.
        if (step.a != 0)
            step.a += length;
        if (step.b != 0)
            step.b += length;
    }

    void Examine(CBox& box, const COutletEntry& entry, CStep& step)
    {
        CTapOffState& state = CTapOffState::Get();
        for (;;) {
            if (MoveTapOffUnit(&box, entry.point, entry.plug, nullptr, 1) == 1) {
                step.free = {&box, entry.plug, entry.point};
                step.b = -entry.distance;
                return;
            }
            // Read directly after the failed test, as the unit that occupies the outlet; if it is
            // no unit, the outlet is passed over with the marks unchanged.
            CDev* unit = state.LastTapOffJoint;
            if (!IsUnit(unit))
                return;
            // The mark of an earlier respacing is cleared first, so that Reach decides afresh.
            SetKindMask(*unit, KindMask(*unit) & ~kOutOfLimits);
            if ((KindMask(*unit) & kSpacingKind) != 0) {
                step.a = -entry.distance;
                if (m_mode < respace::kRedoSpacing)
                    return;
                DeleteUnit(*unit);
                ++m_counts.deleted;
                // The deleted unit can serve nothing further, so its mark goes too; the repeated
                // test may now record this outlet as the last free one.
                step.a = 0;
                continue; // the outlet is free now
            }
            Reach(*unit, entry, step);
            return;
        }
    }

    // An ordinary unit: within reach of the last spacing unit, served by a
    // new one on the last free outlet, or out of limits.
    void Reach(CDev& unit, const COutletEntry& entry, CStep& step)
    {
        // With the default span of 25000, a = 24000 and an outlet at 1000 are just within reach;
        // at 1001 the free outlet is tried instead.
        if (step.a != 0 && step.a + entry.distance <= m_span)
            return;
        if (step.b != 0 && step.b + entry.distance <= m_span) {
            if (m_mode < respace::kPlaceOnly) {
                Flag(unit);
                return;
            }
            if (Place(step.free)) {
                ++m_counts.added;
                // The new unit stands on the free outlet, so it takes over that outlet's distance.
                step.a = step.b;
            } else {
                Flag(unit);
            }
            // Placed or refused, this outlet is not tried again; the next free one met sets b
            // anew.
            step.b = 0;
            return;
        }
        if (m_mode != respace::kPlaceOnly)
            Flag(unit);
    }

    bool Place(const CFreeOutlet& free)
    {
        int refusal = 0;
        const int placed = MoveTapOffUnit(free.box, free.point, free.plug, nullptr, 0, &refusal);
        // Passing `refusal` keeps MoveTapOffUnit from showing a warning of its own; numbers up to
        // 10 stay silent here too.
        if (placed != 1 && refusal > 10 && !m_bRefusalShown) {
            // One box for all the refusals of one respacing.
            m_bRefusalShown = true;
            theLanguageUi.MessageBoxId(static_cast<UINT>(refusal), MB_OK | MB_ICONWARNING);
        }
        return placed == 1;
    }

    void Flag(CDev& unit)
    {
        SetKindMask(unit, KindMask(unit) | kOutOfLimits);
        ++m_counts.flagged;
    }

    int m_mode;
    int m_span;
    bool m_bRefusalShown = false;
};

int SettingSpan()
{
    const CDesignApp* app = CDesignApp::Get();
    const std::wstring text =
        app ? app->GetSetting(L"Design", L"TapOff2Load", std::wstring(CTapOffSpan::kDefault))
            : std::wstring(CTapOffSpan::kDefault);
    return CTapOffSpan::Parse(text).Span();
}

bool StartsRespacing(const CDev& element)
{
    return (element.m_nType == CDev::typeStart && element.GetSubtype() != 1) ||
           (element.m_nType == CDev::typeSpecial && element.GetSubtype() == 3);
}

} // namespace

CTapOffSpan CTapOffSpan::Parse(std::wstring_view text)
{
    CTapOffSpan span;
    // "5000/30000" gives a span of 25000, while "30000/5000" gives 0, since Span does not go
    // negative.
    span.lo = std::max(0, qlm::ParseIntOrZero(text));
    const std::size_t slash = text.find(L'/');
    if (slash == std::wstring_view::npos || slash == 0)
        span.hi = 30000;
    else
        span.hi = std::max(0, qlm::ParseIntOrZero(text.substr(slash + 1)));
    return span;
}

CRespaceCounts CheckTapOffSpacing(CDev* element, int portOrMode, int a, int b, const CFreeOutlet& free)
{
    if (!element)
        return {};
    if (portOrMode < 0 || portOrMode > 5) {
        CRespacing walk(portOrMode, SettingSpan());
        walk.WalkFrom(*element);
        return walk.m_counts;
    }
    // A branch entered below the top, with the marks given, in the
    // command's mode.
    CRespacing walk(respace::kPlaceOrMark, SettingSpan());
    walk.Walk({CStep{element, portOrMode, a, b, free}});
    return walk.m_counts;
}

int RespaceTapOffs(CRun* run)
{
    if (!run || run->m_nState != 2)
        return 0;
    const CTapOffRow& choice = CTapOffState::Get().LastTapOffChoice;
    if (choice.m_strRef.empty() || choice.m_nKind != kSpacingPositionKind)
        return 0;
    CDev* first = nullptr;
    for (CDev* element = run->NextPathElement(true, false); element; element = run->NextPathElement(false, false))
        if (StartsRespacing(*element)) {
            first = element;
            break;
        }
    if (!first) {
        theLanguageUi.MessageBoxId(kNoStartText, MB_OK | MB_ICONWARNING);
        return 0;
    }
    const CRespaceCounts counts = CheckTapOffSpacing(first, respace::kPlaceOrMark);
    // Both bits can be set together: one unit placed and two flagged give 3.
    return (counts.flagged > 0 ? 2 : 0) | (counts.added > 0 || counts.deleted > 0 ? 1 : 0);
}
