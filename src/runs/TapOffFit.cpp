/*
 * Decides whether a tap-off unit's body fits among the other units and joints of its run, and may
 * slide it to make it fit. FitTapOffUnit hands the unit to CFitCheck, which works on a detached
 * copy of the body box. Run calls CheckUnits, then CheckZones; each passes, fails with a code, or
 * shifts the copy and asks for a restart, since the new place must pass both checks again. A
 * positive mode may correct the unit once, while a negative mode only searches how far it could
 * move. The shift reached is published in CTapOffState.
 */
#include "runs/TapOffFit.h"

#include "document/CBox.h"
#include "document/CScene3D.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "ranges/CRangeCalcTraits.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffPlacement.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

using namespace tapoff;

namespace {

// Handled inside Run, so callers of the check do not see it.
constexpr int kRestart = -1;
// A slide tries 999 steps at most, since counting starts at 1.
constexpr int kMaxSlide = 1000;
constexpr int kQuerySteps = 3000;
constexpr int kZoneReach = 3000;
constexpr int kZoneWidth = 1000;
constexpr int kJTB0630Reach = 420;

struct CFrameSize {
    std::wstring_view prefix;
    // The clearance on one side; it is doubled before a box is grown by it.
    int half;
};
// Half clearances of the JS frames by the first six characters of the
// reference.
constexpr CFrameSize kFrameSizes[] = {
    {L"JSB160", 50}, {L"JSB250", 300}, {L"JSB400", 300}, {L"JSA25H", 300}, {L"JSA40H", 300}};

struct CAllowedGap {
    std::wstring_view ref;
    int distances[6];
};
// Units that may stand in a joint's zone at these distances from the joint.
constexpr CAllowedGap kAllowedGaps[] = {{L"JSB250SM428", {390, 391, 392, 404, 405, 406}},
                                        {L"JSB250DC4SP", {362, 363, 364, 376, 377, 378}}};

// A listed frame has its own value whatever the kind of unit: "JSB250" gives 300. An unlisted one
// gets 180 for kFreeOZ and 30 otherwise.
int HalfClearance(const std::wstring& ref, int free)
{
    for (const CFrameSize& frame : kFrameSizes)
        if (ref.starts_with(frame.prefix))
            return frame.half;
    return free == kFreeOZ ? 180 : 30;
}

// The coordinate of a point along the axis of a port: x for ports 0 and 4,
// y for 2 and 3, z for 1 and 5.
double AlongPort(const C3DPoint& p, int port)
{
    if (port == 0 || port == 4)
        return p.m_x;
    if (port == 2 || port == 3)
        return p.m_y;
    return p.m_z;
}

// A box for geometry only: no owner, so no projection.
CBox DetachedCopy(const CBox& box)
{
    // The test box is moved many times; working on a copy leaves the unit's real box where it is.
    CBox copy(box);
    copy.m_pOwner = nullptr;
    return copy;
}

bool AllowedInZone(const CDev& unit, int distance)
{
    const std::wstring& ref = unit.m_strRef;
    // For a listed unit the table alone decides: "JSB250SM428" is accepted at 391 and refused at
    // 393, without reaching the dimension rule below.
    for (const CAllowedGap& gap : kAllowedGaps)
        if (ref.starts_with(gap.ref))
            return std::find(std::begin(gap.distances), std::end(gap.distances), distance) !=
                   std::end(gap.distances);
    const CTapOffDims dims = GetDims(unit);
    return ref.starts_with(L"JSB") && dims.offset[1] == 309 && (dims.size[1] == 356 || dims.size[1] == 357) &&
           distance == 248;
}

class CFitCheck {
public:
    // The body box and the run are used without a test, so FitTapOffUnit must check both first.
    CFitCheck(CDev& unit, int mode)
        : m_unit(unit), m_mode(mode), m_test(DetachedCopy(*unit.GetBox(CDev::kBodySlot))),
          m_traits(CalcTraitsOf(RunText(unit, L"Catalog")))
    {
        m_walk = WalkPort(unit);
        // Only a unit of variant 4 with a delta plug text can slide. For others m_free stays 0,
        // which the checks read as fixed in place.
        const bool shifted = !DeltaPlugText(unit).empty() && Variant(unit) == 4;
        const int kind = KindMask(unit);
        if (shifted && (kind & (kKindJSNarrow | kKindJSWide)) != 0) {
            m_free = qlm::ParseIntOrZero(RunText(unit, L"Calibre")) > 40 ? kFreeJSBig : kFreeJS;
            m_shift = DeltaPlug(unit);
        }
        if (shifted && (kind & kKindOZ) != 0) {
            m_free = kFreeOZ;
            m_shift = DeltaPlug(unit);
        }
        // The whole growth of a box, both sides together: a half clearance of 300 gives 600. A
        // fixed unit keeps the default of 20.
        if (m_free != 0)
            m_ownClearance = 2 * HalfClearance(unit.m_strRef, m_free);
    }

    int Run()
    {
        CTapOffState& state = CTapOffState::Get();
        int steps = 0;
        // A restart can happen only once: each correction sets m_adjusted, and the next collision
        // that would need one then fails.
        for (;;) {
            int result = CheckUnits();
            if (result == 0)
                result = CheckZones();
            if (result == kRestart)
                continue;
            if (result != 0)
                return result;
            // Written after each pass, so when a search ends in a collision this still holds the
            // last shift that fitted.
            state.TapOffShiftLimit = m_shift;
            // A search moves the copy one step at a time until a check fails, whose code is
            // returned, or until the step limit, which returns 0. The unit itself is not changed.
            if (m_mode < 0) {
                if (steps >= kQuerySteps)
                    return 0;
                const int step = m_mode == kFitQueryBack ? -1 : 1;
                Move(step);
                m_shift += step;
                ++steps;
                continue;
            }
            // So far only the copy has moved; storing the shift and placing the unit again brings
            // the real unit to the new position.
            if (m_adjusted != 0) {
                SetDeltaPlugText(m_unit, qlm::FormatText(L"%d", m_shift));
                PlaceTapOffUnit(&m_unit, 0);
            }
            return 0;
        }
    }

private:
    // One step is one length of the face normal at the walk port; a negative step goes the
    // opposite way.
    void Move(int step) { m_test.SetCentre(m_test.m_Centre + m_test.GetFaceNormal(m_walk) * static_cast<double>(step)); }

    // Slides the test box until it leaves `obstacle`; the steps taken, or 0
    // when it did not within the limit.
    int SlideOff(const CBox& obstacle, int direction)
    {
        for (int k = 1; k < kMaxSlide; ++k) {
            Move(direction);
            if (!CScene3D::BoxesOverlap(m_test, obstacle))
                return k;
        }
        // Successful slides count from 1, which leaves 0 free to mean failure.
        return 0;
    }

    int CheckUnits()
    {
        const auto& elements = m_unit.m_pRun->GetElements();
        for (std::size_t i = elements.size(); i-- > 0;) {
            const CDev& other = *elements[i];
            const CBox* body = other.GetBox(CDev::kBodySlot);
            if (&other == &m_unit || !IsUnit(&other) || !body || !body->IsInList())
                continue;
            int clearance = m_ownClearance;
            // The larger need of the two wins: "JSB160" with 100 beside "JSB250" with 600 keeps
            // 600.
            if (m_free != 0)
                clearance = std::max(clearance, 2 * HalfClearance(other.m_strRef, m_free));
            // A cheap test that saves the box copy and the exact overlap test for distant units.
            if (FarApart(*body, clearance))
                continue;
            CBox grown = DetachedCopy(*body);
            grown.Set(grown.m_Centre, grown.m_nLength + clearance, grown.m_nWidth + clearance,
                      grown.m_nHeight + clearance);
            if (!CScene3D::BoxesOverlap(m_test, grown))
                continue;
            // Sliding is allowed only in a positive mode, for a free unit not yet corrected, and
            // past a unit with the same code.
            if (m_adjusted != 0 || m_mode <= 0 || m_free == 0 || other.m_nCode != m_unit.m_nCode)
                return kFitTooClose;
            // Moves away from the other unit: upward when its shift is at or below this one's,
            // downward otherwise.
            const int direction = DeltaPlug(other) <= m_shift ? 1 : -1;
            const int steps = SlideOff(grown, direction);
            if (steps == 0)
                return kFitTooClose;
            m_shift += steps * direction;
            m_adjusted = 1;
            return kRestart;
        }
        return 0;
    }

    // Whether the other box, grown by the clearance, cannot reach the test
    // box: their centres lie farther apart than their half diagonals.
    bool FarApart(const CBox& other, int clearance) const
    {
        const double reach = HalfDiagonal(m_test.m_nLength, m_test.m_nWidth, m_test.m_nHeight) +
                             HalfDiagonal(other.m_nLength + clearance, other.m_nWidth + clearance,
                                          other.m_nHeight + clearance);
        const C3DPoint d = other.m_Centre - m_test.m_Centre;
        // Squared distances are compared, which saves a square root.
        return d.m_x * d.m_x + d.m_y * d.m_y + d.m_z * d.m_z > reach * reach;
    }
    static double HalfDiagonal(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c) / 2.0; }

    bool ZoneApplies() const
    {
        const int low = KindMask(m_unit) & kKindLowBits;
        return m_unit.m_pRun->m_nState != 0 && (low < 32 || low == 64 || low == 128);
    }

    // The zone's length is laid along the run: on the width for ports 0 and 4, on the height for 2
    // and 3, and on the length otherwise. The other two sides are 1000.
    CBox Zone(const C3DPoint& centre) const
    {
        const int length = m_traits.JointZone(qlm::ParseIntOrZero(RunText(m_unit, L"Calibre")));
        CBox zone;
        if (m_walk == 0 || m_walk == 4)
            zone.Set(centre, kZoneWidth, length, kZoneWidth);
        else if (m_walk == 2 || m_walk == 3)
            zone.Set(centre, kZoneWidth, kZoneWidth, length);
        else
            zone.Set(centre, length, kZoneWidth, kZoneWidth);
        return zone;
    }

    int CheckZones()
    {
        // The walk port indexes the neighbour array below, so a value above 5 must not get
        // through.
        if (!ZoneApplies() || m_walk > 5)
            return 0;
        const bool configured = IsConfigured(Mtpf(m_unit));
        const bool nearJoints = m_unit.m_strRef.find(L"JTB0630") != std::wstring::npos;
        int walked = 0;
        // Follows the neighbours from the host in one direction only; the depth limit ends the
        // walk if they form a ring.
        for (const CDev* element = m_unit.m_pHost; element && walked < CDev::kMaxTreeDepth;
             element = element->m_pNeighbour[static_cast<std::size_t>(m_walk)], ++walked) {
            if (element->m_nType != CDev::typeJoint ||
                CScene3D::Distance(element->m_ptPos, m_unit.m_ptPos) > kZoneReach)
                continue;
            const CBox zone = Zone(element->m_ptPos);
            if (CScene3D::BoxesOverlap(m_test, zone)) {
                // Frames and JS free units never stand in a joint's zone.
                if (configured || m_free == kFreeJS || m_free == kFreeJSBig)
                    return kFitConfigured;
                // A fixed unit cannot slide, so only the permitted distances can save it. A
                // permitted one also skips the outlet test below for this joint.
                if (m_free == 0) {
                    if (!AllowedInZone(m_unit, CScene3D::Distance(element->m_ptPos, m_unit.m_ptPos)))
                        return kFitJointZone;
                    continue;
                }
                if (m_mode <= 0 || m_adjusted != 0)
                    return kFitJointZone;
                // Slides back toward shift 0: a shift of 120 goes down, while 0 or a negative one
                // goes up.
                const int direction = m_shift > 0 ? -1 : 1;
                const int steps = SlideOff(zone, direction);
                if (steps == 0)
                    return kFitJointZone;
                m_shift += steps * direction;
                // Any non-zero value blocks a second correction, here and in CheckUnits.
                m_adjusted = 3;
                return kRestart;
            }
            if (m_free == 0 && nearJoints) {
                // These units are also measured from their outlet point, because the body can
                // clear the zone while the outlet is still too near the joint.
                const COutletFix fix = LocateUnit(m_unit, 0);
                const double gap = std::fabs(AlongPort(fix.point, m_walk) - AlongPort(element->m_ptPos, m_walk));
                // The gap is cut to a whole number first: 419.9 counts as 419 and fails, 420.0
                // passes.
                if (static_cast<int>(gap) < kJTB0630Reach)
                    return kFitJointZone;
            }
        }
        return 0;
    }

    CDev& m_unit;
    int m_mode;
    CBox m_test;
    CRangeCalcTraits m_traits;
    int m_walk = 0;
    int m_free = 0;
    // Must change together with m_test, since it is the shift that the test box stands at.
    int m_shift = 0;
    int m_ownClearance = 20;
    int m_adjusted = 0;
};

} // namespace

int FitTapOffUnit(CDev* unit, int mode)
{
    // Reset before the tests below, so a refused unit does not leave the previous unit's shift
    // behind.
    CTapOffState::Get().TapOffShiftLimit = 0;
    if (!IsUnit(unit) || !unit->GetBox(CDev::kBodySlot) || !unit->m_pRun)
        return 1;
    return CFitCheck(*unit, mode).Run();
}
