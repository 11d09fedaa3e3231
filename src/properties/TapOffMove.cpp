/*
 * Puts a new or existing tap-off unit on an outlet of a picked box, or only tries whether it would
 * fit. The plug and the picked part are turned into an anchor element and a code, the unit is set
 * there, then placed and fitted. A trial or a refusal is undone by deleting the new unit or
 * restoring the old place. The last choice supplies new units, and the shared state also reports
 * an occupant that blocked the move.
 */
#include "properties/TapOffMove.h"

#include "services/CLanguageUi.h"
#include "platform/core/MessageBoxFlags.h"
#include "document/CBox.h"
#include "document/Ports.h"
#include "platform/base/TextFormat.h"
#include "ranges/CRangeElementPageTraits.h"
#include "runs/CTapOffRemovalReport.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffFit.h"
#include "runs/TapOffPlacement.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"

#include <cmath>
#include <memory>

using namespace tapoff;

namespace {

constexpr int kShowMessage = 1025;

// Where a picked part lies in its run: the anchor element from which its
// joint is counted, the ordinal of the joint and the walk port.
struct CChainPlace {
    CDev* anchor = nullptr;
    int ordinal = 0;
    int walk = 0;
};

// Walks from the part through its back port to the nearest path or bend element, counting placed
// joints of the part's own variant. The part counts itself if it is such a joint, so with two more
// behind it the ordinal is 3. The anchor stays null when the chain ends first, the port is out of
// range or the step limit is reached, which also stops a closed loop.
CChainPlace PlaceInChain(CDev& part)
{
    CChainPlace place;
    const int variant = part.GetVariant();
    const int back = OppositePort(part.m_nEntryPort);
    if (back < 0 || back > 5)
        return place;
    int count = 0;
    int steps = 0;
    for (CDev* element = &part; element && steps < CDev::kMaxTreeDepth;
         element = element->m_pNeighbour[static_cast<std::size_t>(back)], ++steps) {
        if (CElementType::IsPathOrBend(element->m_nType)) {
            place.anchor = element;
            place.ordinal = count;
            place.walk = OppositePort(back);
            return place;
        }
        if (element->m_nType == CDev::typeJoint && element->IsPlaced() && element->GetVariant() == variant)
            ++count;
    }
    return place;
}

// A result other than 0 lets the unit stand at a shift from its outlet, and makes MoveTapOffUnit
// skip the occupant check.
int FreePositioning(int kind, int variant, const std::wstring& catalog)
{
    const CRangeElementPageTraits traits = ElementPageTraitsOf(catalog);
    if ((kind & traits.tapOffFreeKinds) != 0 && variant == 4)
        return traits.tapOffFreeForm;
    return 0;
}

double MoveAlongPort(const C3DPoint& p, int port)
{
    if (port == 0 || port == 4)
        return p.m_x;
    if (port == 2 || port == 3)
        return p.m_y;
    return p.m_z;
}

CDev* FindOccupant(const CRun& run, const CDev* anchor, std::uint32_t code)
{
    const auto& elements = run.GetElements();
    // Counts down from the end, so the unit appended last is found first.
    for (std::size_t i = elements.size(); i-- > 0;) {
        CDev* other = elements[i].get();
        if (IsUnit(other) && other->m_pHost == anchor && other->m_nCode == code)
            return other;
    }
    return nullptr;
}

// A new unit from the last choice, appended to the run without lines.
CDev* MakeUnit(CRun& run, const CTapOffRow& choice)
{
    // Takes the grey mark off before deciding anew: "ABC(G)" becomes "ABC", and "ABCG" only if the
    // range uses grey references and the run's RAL is 7035.
    std::wstring ref = choice.m_strRef;
    if (ref.ends_with(L"(G)"))
        ref.resize(ref.size() - 3);
    const std::wstring* ral = run.GetProp(L"RAL");
    if (ElementPageTraitsOf(run.GetCatalog()).greyUnitReferences && ral && *ral == L"7035")
        ref += L'G';
    auto unit = CDev::MakeTapOffUnit(run, ref);
    if (KeepsMtpf(choice.m_strType))
        unit->CObjWithProp::SetProp(std::wstring(kMtpf), choice.m_strType);
    SetDims(*unit, choice.GetDims());
    SetKindMask(*unit, choice.m_nKindMask);
    // The raw pointer is taken before the move, after which the run owns the unit.
    CDev* raw = unit.get();
    run.AddElement(std::move(unit));
    return raw;
}

struct CSavedPlace {
    std::uint32_t code = 0;
    CDev* anchor = nullptr;
    bool positioned = false;
    std::wstring shift;
};

} // namespace

int MoveTapOffUnit(CBox* box, const C3DPoint& point, int plug, CDev* unit, int quiet, int* refusal)
{
    CTapOffRemovalReport report;
    CTapOffState& state = CTapOffState::Get();
    if (refusal)
        *refusal = 0;
    bool isNew = unit == nullptr;
    state.LastTapOffJoint = nullptr;
    // A negative plug asks for a copy: -13 stores the given unit's data as the last choice,
    // overwriting it, and goes on with a new unit at plug 13. The given unit stays where it is.
    if (plug < 0) {
        if (!unit)
            return 0;
        CTapOffRow& choice = state.LastTapOffChoice;
        choice.m_strRef = unit->m_strRef;
        choice.SetDims(GetDims(*unit));
        choice.m_nKindMask = KindMask(*unit);
        choice.m_strType = Mtpf(*unit);
        isNew = true;
        unit = nullptr;
        plug = -plug;
    }
    if (plug < 10 || plug > 29 || !box)
        return 0;
    auto* part = dynamic_cast<CDev*>(box->m_pOwner);
    if (!part || !part->m_pRun)
        return 0;
    CRun& run = *part->m_pRun;
    const int outlet = plug % 10;
    const C3DPoint summary = box->GetAnchorPoint(plug, 0);
    const int kind = isNew ? state.LastTapOffChoice.m_nKindMask : KindMask(*unit);
    // At the plug, x holds the number of outlets and y the accepted kinds times 256. With x = 4
    // and y = 768, outlets 0 to 3 exist and the kinds are 768 / 256 = 3, so a mask of 2 passes and
    // 4 does not.
    if (static_cast<int>(summary.m_x) <= outlet || (kind & (static_cast<int>(summary.m_y) / 256)) == 0)
        return 0;

    const int variant = part->GetVariant();
    const CChainPlace place = PlaceInChain(*part);
    if (!place.anchor)
        return 0;
    const std::uint32_t code = MakeCode(place.ordinal, place.walk, variant, plug);
    const int free = FreePositioning(kind, variant, run.GetCatalog());
    // The search does not leave out the moved unit, so dropping it on its present place also ends
    // here, with nothing changed.
    if (free == 0)
        if (CDev* occupant = FindOccupant(run, place.anchor, code)) {
            state.LastTapOffJoint = occupant;
            return 0;
        }

    CSavedPlace saved;
    if (isNew) {
        unit = MakeUnit(run, state.LastTapOffChoice);
    } else {
        // Must be read before the lines below overwrite host, code, flag and shift.
        saved = {unit->m_nCode, unit->m_pHost, IsPositioned(*unit), DeltaPlugText(*unit)};
    }
    unit->PlaceOnHost(place.anchor);
    unit->SetCode(code);
    SetPositioned(*unit, true);
    SetDeltaPlugText(*unit, L"");
    if (free != 0) {
        const int direction = part->m_nEntryPort;
        box->GetAnchorPoint(plug, 0);
        const C3DPoint q = box->GetAnchorPoint(outlet, 0);
        // The distance from the outlet to the picked point along the entry port's axis, cut
        // towards zero: -12.7 becomes -12, and with port 0 the sign is then turned, giving 12.
        auto shift = static_cast<int>(std::trunc(MoveAlongPort(point, direction) - MoveAlongPort(q, direction)));
        if (direction == 0 || direction == 1 || direction == 3)
            shift = -shift;
        SetDeltaPlugText(*unit, qlm::FormatText(L"%d", shift));
    }

    int placed = 0;
    if (isNew) {
        // A new unit that cannot stand there is no removal of the user's.
        CTapOffQuietRemovals quietNew;
        placed = PlaceTapOffUnit(unit, 0);
    } else {
        placed = PlaceTapOffUnit(unit, 0);
    }
    // The unit is not touched after this result, neither fitted nor restored.
    if (placed == -1)
        return 0;
    const int fit = FitTapOffUnit(unit, kFitAdjust);
    if (fit <= 0 && quiet == 0) {
        if (CDevSelection::Element() == unit)
            unit->NotifyPropWindow(kShowMessage);
        return 1;
    }

    // Reached after a refusal and after every trial with quiet set, even one that fits, so a trial
    // leaves no unit behind.
    if (isNew) {
        DeleteUnit(*unit);
    } else {
        unit->PlaceOnHost(saved.anchor);
        unit->SetCode(saved.code);
        SetPositioned(*unit, saved.positioned);
        SetDeltaPlugText(*unit, saved.shift);
        PlaceTapOffUnit(unit, 0);
    }
    // Cleared so that the shared pointer cannot name the unit deleted above.
    state.LastTapOffJoint = nullptr;
    if (quiet != 0)
        return fit == 0 ? 1 : 0;
    // Values from 1 to 10 refuse without a message; a caller that passes refusal gets the message
    // number and shows it itself.
    if (fit > 10) {
        if (refusal)
            *refusal = fit;
        else
            theLanguageUi.MessageBoxId(static_cast<UINT>(fit), MB_OK | MB_ICONWARNING);
    }
    return 0;
}
