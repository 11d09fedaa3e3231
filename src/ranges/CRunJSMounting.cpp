// The side on which a JS element is mounted and the joints that need the
// SPK kit.

#include "ranges/CRunJS.h"

#include "runs/CDev.h"
#include "runs/TextNumber.h"

namespace {

constexpr std::uint32_t kMountSideCached = 0x40;
constexpr std::uint32_t kMountSideZero = 0x80;

// A port outside the valid range counts as having no neighbour, so callers can pass an entry port
// unchecked.
CDev* NeighbourAt(const CDev& element, int port)
{
    return port >= 0 && port < CDev::kPorts ? element.m_pNeighbour[static_cast<std::size_t>(port)] : nullptr;
}

int NumberProp(const CDev& element, std::wstring_view name)
{
    const std::wstring* value = element.GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

} // namespace

int CRunJS::GetMountSide(const CDev* element, int mode)
{
    int side = 1;
    // Within this method only a mode above 0 refreshes a cached side, so a caller that needs a
    // changed start element taken into account must pass one.
    if ((m_nFlags & kMountSideCached) != 0 && mode <= 0) {
        side = (m_nFlags & kMountSideZero) != 0 ? 0 : 1;
    } else {
        const CDev* origin = GetOrigin();
        // Side 0 needs a start element with entry port 2; a run without a start element gets side
        // 1.
        side = !origin || origin->m_nEntryPort != 2 ? 1 : 0;
        m_nFlags |= kMountSideCached;
        if (side == 0)
            m_nFlags |= kMountSideZero;
        else
            m_nFlags &= ~kMountSideZero;
    }
    if (!element)
        return side;

    const int loose = element->m_nType == CDev::typeStart && !NeighbourAt(*element, element->m_nEntryPort) ? 1 : 0;
    // A start element with nothing at its entry port takes the opposite of the default side.
    side ^= loose;
    const std::wstring* mount = element->GetProp(L"MOUNT");
    // "MOUNT" is tested before the rules below and so overrides them, including the answer 2. "L"
    // gives 1, "R" gives 0, and any other text gives the opposite of the side found so far.
    if (mount && !mount->empty() && mode >= 0) {
        if (mount->front() == L'L')
            return 1;
        if (mount->front() == L'R')
            return 0;
        return 1 - side;
    }
    if (m_bFamilyA && element->m_nType == CDev::typeStart && element->GetSubtype() == 2 && Rating() == 10)
        return 2;
    // Joints and kits with more than 2 in bits 8 to 11 of the base code are on side 0 whatever the
    // default: 0x300 yields 3 and qualifies.
    if ((element->m_nType == CDev::typeJoint || element->m_nType == CDev::typeKit) &&
        ((element->m_nBaseCode >> 8) & 0xF) > 2)
        return 0;
    return side;
}

int CRunJS::GetMountSide(const CDev& element, int request) const
{
    return const_cast<CRunJS*>(this)->GetMountSide(&element, request);
}

int CRunJS::JointNeedsSpk(const CDev& element) const
{
    if (!IsJsa() || element.m_nType != CDev::typeJoint || !element.IsPlaced() || element.m_nLength == 0)
        return 0;
    const int spk = RunNumber(L"SPK");
    if (spk == 0)
        return 0;
    // Two conditions are collected and both are needed: bit 1 for the SPK setting, bit 2 for a
    // neighbour with a length. A run value of 1 meets the first at once.
    int flags = spk == 1 ? 1 : 0;
    const int port = element.m_nEntryPort;
    const CDev* next = NeighbourAt(element, port);
    // A tree holds no more elements than its run: the walk ends at the run's
    // end even when the links go round.
    for (std::size_t steps = GetElements().size(); next && flags < 3 && steps > 0; --steps) {
        if (next->m_nLength != 0)
            flags |= 2;
        // With a run value of 2 the walk passes over placed joints and stops at the first other
        // element, whose own "SPK" decides. Its length was already counted above, so that one
        // element can meet both conditions.
        if (spk != 2 || (next->m_nType == CDev::typeJoint && next->IsPlaced())) {
            next = NeighbourAt(*next, port);
            continue;
        }
        if (NumberProp(*next, L"SPK") != 0)
            flags |= 1;
        break;
    }
    return flags == 3 ? 1 : 0;
}
