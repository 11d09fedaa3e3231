// The parts a calculation adds beside the path: the automatic supports of a
// run (one per fitting and one per support step of counted length, kit
// supports on risers, the supports of "TR4" pieces) and the special parts
// the range engines ask for, each a special element with its grid line.

#include "runs/CRun.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeCalcTraits.h"
#include "runs/CDev.h"
#include "runs/ElementPrefetch.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

// Part kinds of the type table's ID-80 rows.
constexpr int kSupportPart = 0;
constexpr int kKitSupportPart = 1;
constexpr int kTopKitSupportPart = 2;
constexpr int kBlankingPart = 5;
constexpr int kFixingPart = 20;
constexpr int kTr4TurnedPart = 31;
constexpr int kTr4Part = 33;
// The straight variant of a riser.
constexpr int kRiserVariant = 3;
// How deep the parts that bring further parts may nest.
constexpr int kMaxNesting = 3;
// How many elements ahead the count asks for an element's fields and
// reference object, and for the reference's characters.
constexpr std::size_t kObjectAhead = 16;
constexpr std::size_t kTextAhead = 8;

bool IsVertical(int port) { return port == 2 || port == 3; }
bool IsTurned(int orientation) { return orientation == 32 || orientation == 128; }

int BaseVariant(const CDev& dev) { return static_cast<int>((dev.m_nBaseCode >> 8) & 0xF); }

// Whether a kit lies beyond the element in the direction of the port; the
// walk is held to the run's size.
bool KitBeyond(const CDev& dev, int port, std::size_t steps)
{
    if (port < 0 || port >= CDev::kPorts)
        return false;
    const CDev* at = dev.m_pNeighbour[static_cast<std::size_t>(port)];
    for (std::size_t step = 0; at && step < steps; ++step) {
        if (at->m_nType == CDev::typeKit)
            return true;
        at = at->m_pNeighbour[static_cast<std::size_t>(port)];
    }
    return false;
}

int Bounded(long long count) { return static_cast<int>(std::clamp<long long>(count, 0, CRun::kMaxSupports)); }

} // namespace

void CRun::ComputeSupports()
{
    const std::wstring* automatic = GetProp(L"SupportAuto");
    if (!automatic || *automatic != L"1")
        return;
    const CRangeCalcTraits traits = CalcTraitsOf(m_strCatalog);
    const bool skipTurnedFlat = traits.turnedFlatCarriesNoSupport;
    const bool skipVertical = traits.verticalCarriesNoSupport;
    const std::size_t steps = m_arrDevs.size() + 1;

    long long fittings = 0;
    long long kits = 0;
    long long topKits = 0;
    long long length = 0;
    long long tr4Turned = 0;
    long long tr4Others = 0;
    for (std::size_t i = m_arrDevs.size(); i-- > 0;) {
        if (i >= kObjectAhead) {
            const CDev& ahead = *m_arrDevs[i - kObjectAhead];
            __builtin_prefetch(&ahead.m_nType);
            qlm::PrefetchReference(ahead);
        }
        if (i >= kTextAhead)
            qlm::PrefetchReferenceText(*m_arrDevs[i - kTextAhead]);
        const CDev& dev = *m_arrDevs[i];
        const int port = dev.GetParentPort();
        int variant = BaseVariant(dev);
        if (variant != kRiserVariant && dev.m_nPlaced != 0 && IsVertical(port)) {
            // Two of the three make a riser: the element a kit, a kit beyond
            // each vertical port. The second walk is made only when it
            // decides.
            const int found = (dev.m_nType == CDev::typeKit ? 1 : 0) + (KitBeyond(dev, 2, steps) ? 1 : 0);
            if (found == 2 || (found == 1 && KitBeyond(dev, 3, steps)))
                variant = kRiserVariant;
        }
        if (variant == kRiserVariant && dev.m_nType == CDev::typeKit && dev.m_nPlaced != 0) {
            ++kits;
            if (!KitBeyond(dev, port, steps))
                ++topKits;
        }
        if (dev.m_nType == CDev::typeQuantity || (dev.m_nPlaced == 0 && dev.m_nType != CDev::typeJoint))
            continue;
        if (CElementType::IsBend(dev.m_nType))
            ++fittings;
        if (variant == kRiserVariant)
            continue;
        if (skipTurnedFlat && !IsVertical(port) && IsTurned(dev.m_nOrientation))
            continue;
        if (skipVertical && IsVertical(port))
            continue;
        if (const std::size_t tr4 = dev.m_strRef.find(L"TR4"); tr4 != std::wstring::npos && tr4 > 0) {
            (IsTurned(dev.m_nOrientation) ? tr4Turned : tr4Others) += 2;
            continue;
        }
        if (IsTurned(dev.m_nOrientation))
            continue;
        length += dev.m_nLength;
    }

    const std::wstring* plus = GetProp(L"SupportPlus");
    const std::wstring* step = GetProp(L"SupportPas");
    const long long perFitting = plus ? qlm::TextToInt(*plus) : 0;
    const long long every = step ? qlm::TextToInt(*step) : 0;
    long long supports = perFitting * fittings;
    if (every != 0 && length > 0)
        supports += length / every + 1;
    const bool doubled = !traits.doubledSupportsRating.empty() && m_strCalibre == traits.doubledSupportsRating;
    const int factor = doubled ? 2 : 1;

    AddSpecialDevices(kSupportPart, Bounded(Bounded(supports) * factor), L"");
    AddSpecialDevices(kKitSupportPart, Bounded(kits * factor), L"");
    AddSpecialDevices(kTopKitSupportPart, Bounded(topKits * factor), L"");
    if (tr4Turned > 0)
        AddSpecialDevices(kTr4TurnedPart, Bounded(tr4Turned), L"");
    if (tr4Others > 0)
        AddSpecialDevices(kTr4Part, Bounded(tr4Others), L"");
}

int CRun::AddSpecialDevices(int kind, int count, const std::wstring& suffix)
{
    return AddSpecialDevices(kind, count, suffix, 0);
}

int CRun::AddSpecialDevices(int kind, int count, const std::wstring& suffix, int depth)
{
    std::wstring reference = GetPartReference(kind);
    if (kind >= 0 || suffix.empty())
        if (qlm::Trim(reference).empty())
            return 0;
    reference += suffix;
    count = std::clamp(count, 0, kMaxSupports);
    // Room for the pieces, growing the list by at least half its size: the
    // engines also add one piece at a time.
    const std::size_t wanted = m_arrDevs.size() + static_cast<std::size_t>(count);
    if (wanted > m_arrDevs.capacity())
        m_arrDevs.reserve(std::max(wanted, m_arrDevs.capacity() + m_arrDevs.capacity() / 2));
    m_elementSet.reserve(wanted);
    for (int i = 0; i < count; ++i) {
        auto special = std::make_unique<CDev>();
        special->m_pRun = this;
        special->m_nType = CDev::typeQuantity;
        special->m_nPlaced = 1;
        special->m_bInBom = 1;
        special->m_bModified = 1;
        special->m_nCode = 0;
        special->m_nBaseCode = 0;
        special->m_strRef = reference;
        if (kind < -1)
            special->CObjWithProp::SetProp(L"SPECIALQTY", std::to_wstring(-static_cast<long long>(kind)));
        AddElement(std::move(special));
        // The first piece makes (or adds to) the grid line as any element
        // does; the others add to that line at once: the line ends the same
        // as with one piece at a time, without updating its cells each time.
        if (i == 0)
            AddGridLine(reference, 1);
    }
    if (count > 1)
        AddGridLine(reference, count - 1);
    if (depth >= kMaxNesting)
        return 1;
    if (qlm::StartsWith(reference, L"JSB1000ZV3"))
        AddSpecialDevices(kFixingPart, std::min(count, kMaxSupports / 2) * 2, L"", depth + 1);
    else if (qlm::StartsWith(reference, L"JTB") && reference.size() >= 11 && reference.compare(7, 4, L"ZA51") == 0)
        AddSpecialDevices(kBlankingPart, count, L"", depth + 1);
    return 1;
}
