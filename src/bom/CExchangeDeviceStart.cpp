// The devices of start elements (feeds, ends, adapters) by range and
// subtype, their variants from the side they face, and the conductor
// positions of the devices that carry a first spacing.

#include "bom/CExchangeDevice.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace {

// Codes the start elements of a run and works out conductor positions. StartElement picks family,
// sub code, spacing and mark from the range and subtype, after which StartSide and StartVariant
// derive the variant; that order matters because the JR sides depend on the sub code.
// JoinPendingElbow is the separate path for a JT start that ends a part after an open elbow.
// Complete comes last, before a device is written, and turns a nonzero spacing into positions
// through JRPositions or EntraxPositions.
int EndKind(const CDev& element) { return static_cast<int>((element.m_nCode >> 20) & 0xF); }
bool StartBit(const CDev& element, int bit) { return ((element.m_nCode >> bit) & 1u) != 0; }

// The value is trimmed, so a property holding nothing but blanks counts as missing.
std::wstring StartProp(const CDev& element, const wchar_t* name)
{
    const std::wstring* value = element.GetProp(name);
    return value ? qlm::Trim(*value) : std::wstring();
}

// The adapter's rating index of a JT adapter element; 0 when none.
int AdapterIndex(const CRun& run, const CDev& element)
{
    // The index comes back through the reference argument. A negative one is raised to 0, so the
    // codes built from it by adding 1 or 2 keep their lowest value.
    int index = 0;
    run.GetAdapterRef(element, index);
    return index < 0 ? 0 : index;
}

} // namespace

void CExchangeDeviceCoder::StartElement(const CVisit& visit, CExchangeDevice& device)
{
    const CDev& element = *visit.element;
    const int subtype = element.GetSubtype();
    const int kind = EndKind(element);
    const std::wstring& ref = element.m_strRef;
    device.m_strEntrax = StartProp(element, L"ENTRAX");
    const bool hasEntrax = !device.m_strEntrax.empty();
    // The element's own "ENTRAX" wins and sets the mark to 1. A fallback sets the spacing alone,
    // and with neither the spacing stays 0, for which Complete adds no positions.
    auto entraxOr = [&](int fallback, bool fallbackApplies) {
        if (hasEntrax) {
            device.m_nSpacing = qlm::ParseIntOrZero(device.m_strEntrax);
            device.m_nMark = 1;
        } else if (fallbackApplies) {
            device.m_nSpacing = fallback;
        }
    };
    // N and A are references into the device, so assigning them fills it directly. Combinations of
    // range and subtype not handled below keep the no-family mark.
    int& N = device.m_nFamily;
    int& A = device.m_nSub;
    N = CExchangeDevice::kNoFamily;
    const int range = m_nRange;
    if (subtype == 0) {
        N = CExchangeDevice::kOpenStart;
    } else if (subtype == 10) {
        N = 10;
    } else if (subtype == 1) {
        N = 7;
        // The search starts at the second character and "CI" is tried before "CO". StartVariant
        // leaves family 7 alone, so this variant survives.
        if (range == rangeOZ)
            device.m_nVariant = ref.find(L"CI", 1) != std::wstring::npos ? 12
                                : ref.find(L"CO", 1) != std::wstring::npos ? 11
                                                                           : 0;
    } else if (subtype == 2 || subtype == 20) {
        switch (range) {
        case rangeJHF: N = 4; break;
        case rangeJS: N = 4; A = m_run.GetMountSide(element, 0) == 2 ? 11 : 12; break;
        case rangeJT:
            N = 1;
            A = kind == 2 ? 2 : 1;
            // Subtype 20 takes the run's first bar spacing and ignores "ENTRAX" for it. For
            // subtype 2 the property comes next, then 115 for sub code 1; sub code 2 without the
            // property has no family.
            if (subtype == 20) {
                device.m_nSpacing = m_run.GetBarSpacing(element, L'A')[0];
                device.m_nMark = 1;
            } else if (hasEntrax) {
                entraxOr(0, false);
            } else if (A == 1) {
                device.m_nSpacing = 115;
            } else {
                N = CExchangeDevice::kNoFamily;
            }
            break;
        // The negative value mirrors the order of the positions: with four conductors and no
        // "ENTRAX" they become -120, -40, 40 and 120.
        case rangeOZ: N = 1; device.m_nSpacing = -80; break;
        case rangeJR:
            N = 1;
            // Kinds 1 and 3 are exceptions to the rule of adding 3, so kind 2 gives 5. The
            // fallback of 115 applies to sub code 3 alone.
            A = kind == 1 ? 3 : kind == 3 ? 9 : kind + 3;
            entraxOr(115, A == 3);
            break;
        default: break;
        }
    } else if (subtype == 3) {
        switch (range) {
        case rangeJHF:
            N = 3;
            A = kind;
            // Kinds 1 and 2 fall back to 124, 4 and 6 to 120, and 3 and 5 to 80 below calibre 36
            // or 120 from there on. Kinds outside 1 to 6 get no fallback.
            entraxOr(A == 1 || A == 2 ? 124 : A == 4 || A == 6 ? 120 : Calibre() < 36 ? 80 : 120,
                     A >= 1 && A <= 6);
            break;
        case rangeJS: N = 1; device.m_nSpacing = Calibre() > 25 ? 80 : 0; break;
        case rangeJT: N = 1; device.m_nMark = -1; A = kind == 2 ? 2 : 1; break;
        case rangeOZ: N = 4; break;
        // In Complete the 1 serves to pass the test for a nonzero spacing; the positions on JR
        // come from the run's bar spacings.
        case rangeJR: N = 10; A = kind + 5; device.m_nSpacing = 1; device.m_nMark = 1; break;
        default: break;
        }
    } else if (subtype == 4) {
        switch (range) {
        case rangeJHF: N = 1; device.m_nSpacing = 80; break;
        case rangeJS: N = 6; device.m_nMark = -1; break;
        case rangeJT: N = CExchangeDevice::kPark; break;
        case rangeOZ: N = 9; A = ref.find(L"NNM", 1) != std::wstring::npos ? 13 : 12; break;
        default: break;
        }
    } else if (subtype == 5) {
        switch (range) {
        case rangeJHF: N = 3; A = kind; device.m_nMark = -1; break;
        case rangeJS: N = 4; A = 13; break;
        case rangeJT: N = 1; A = 1; device.m_nSpacing = 115; break;
        case rangeJR: N = 4; A = 11; device.m_nSpacing = 115; break;
        default: break;
        }
    } else if (subtype == 6) {
        if (range == rangeJT) {
            N = 3;
            // In a joined reference the deciding character sits at 18 instead of 10. If the
            // reference is too short, kind 1 gets sub code 3.
            const std::size_t at = CRun::IsJoinedReference(ref) ? 18 : 10;
            A = kind == 1 ? (at < ref.size() && ref[at] == L'2' ? 4 : 3) : kind == 2 ? (StartBit(element, 12) ? 5 : 6)
                : kind == 3 ? 7
                            : 0;
            entraxOr(0, false);
        } else if (range == rangeJR) {
            N = 3;
            A = kind == 1 ? 3 : kind == 2 ? (StartBit(element, 13) ? 10 : 5) : kind + 3;
            entraxOr(115, A == 3);
        }
    } else if (subtype == 7) {
        if (range == rangeJT) {
            N = 1;
            A = 1;
            device.m_nSpacing = 115;
        } else if (range == rangeJR) {
            N = 8;
            const std::wstring jracc = StartProp(element, L"JRACC");
            const std::wstring* neutral = m_run.GetProp(L"Neutral");
            // "JRACC" goes before the run's "Neutral", and with neither the sub code is 2. A
            // "JRACC" of 3 gives 5.
            A = qlm::ParseIntOrZero(!jracc.empty() ? jracc : neutral ? qlm::Trim(*neutral) : std::wstring()) + 2;
        }
    } else if (subtype == 8) {
        if (range == rangeJS) {
            N = 9;
            A = 15;
        } else if (range == rangeJT) {
            N = 4;
            // The inequality works as an exclusive or: 2 is added when exactly one of "has a
            // parent" and bit 14 holds. Bit 13 set, a parent and bit 14 clear give 5.
            A = (StartBit(element, 13) ? 3 : 4) + ((element.GetParent() != nullptr) != StartBit(element, 14) ? 2 : 0);
        }
    } else if (subtype == 9) {
        if (range == rangeJS) {
            N = 9;
            A = 14;
        } else if (range == rangeJT) {
            N = 8;
            A = AdapterIndex(m_run, element) + 2;
        }
    }
    if (range == rangeJT && (subtype == 5 || subtype == 7)) {
        // The piece after the feed: an extension (5) or an adapter (7).
        m_piece = CExchangePiece{subtype == 5 ? 42 : 46, 0, subtype == 5 ? 0 : AdapterIndex(m_run, element) + 1, {}};
        // Unlike Kit, this replaces a piece that is still waiting, so the caller must take one
        // before the next start.
        m_bPiece = true;
    }
    StartVariant(visit, device, StartSide(visit, device));
}

// The result is a column of the variant tables in StartVariant, 1 to 4 for a known side and 0 for
// none.
int CExchangeDeviceCoder::StartSide(const CVisit& visit, const CExchangeDevice& device) const
{
    const CDev& element = *visit.element;
    const int subtype = element.GetSubtype();
    const int direction = element.m_nEntryPort;
    const bool parentless = element.GetParent() == nullptr;
    // With a parent, direction 2 gives side 4 and other directions 3; without a parent the two are
    // exchanged.
    if (subtype == 10)
        return (direction == 2) != parentless ? 4 : 3;
    if (m_nRange == rangeJHF && (subtype == 3 || subtype == 5)) {
        // Directions 2 and 3 make q false whatever the code bits and orientation say. The side
        // flag then decides alone: 0 gives side 4, another value side 3.
        const bool q = direction != 2 && direction != 3 &&
                       ((((element.m_nCode >> 26) & 3u) == 1) != (element.m_nOrientation == 64));
        return q != (visit.sideFlag == 0) ? 4 : 3;
    }
    if (m_nRange == rangeJR && subtype == 3) {
        // Sub code 8 is kind 3 plus the 5 added in StartElement. The direction is checked before
        // it is used as an index, and an invalid one counts as nothing ahead.
        if (device.m_nSub == 8) {
            const bool noneAhead =
                direction < 0 || direction >= CDev::kPorts || !element.m_pNeighbour[static_cast<std::size_t>(direction)];
            return StartBit(element, 12) != noneAhead ? 2 : 1;
        }
        return StartBit(element, 12) ? 3 : 4;
    }
    if (m_nRange == rangeJR && subtype == 6)
        return device.m_nSub < 5 ? (StartBit(element, 12) ? 2 : 1) : (StartBit(element, 12) ? 3 : 4);
    if (m_nRange == rangeJS && (subtype == 2 || subtype == 20 || subtype == 5 || subtype == 8 || subtype == 9)) {
        // Subtypes 2 and 20 on mount side 2 have no facing side, matching sub code 11 chosen for
        // them in StartElement.
        const int side = m_run.GetMountSide(element, 0);
        if ((subtype == 2 || subtype == 20) && side == 2)
            return 0;
        return side == 0 ? 2 : 1;
    }
    return 0;
}

void CExchangeDeviceCoder::StartVariant(const CVisit& visit, CExchangeDevice& device, int side) const
{
    static constexpr int kFirst[5] = {1, 7, 8, 3, 4};
    static constexpr int kLater[5] = {2, 9, 10, 5, 6};
    // The special families are negative and keep variant 0, and family 7 keeps what StartElement
    // gave it. Side 3 gives variant 3 for the first element of the walk and 5 for a later one.
    if (device.m_nFamily >= 1 && device.m_nFamily != 7)
        device.m_nVariant = (visit.first ? kFirst : kLater)[side >= 1 && side <= 4 ? side : 0];
    // The first element has its part ahead of it, a later one behind it, so the length comes from
    // the matching port.
    device.m_nP = visit.first ? visit.t : visit.w;
}

bool CExchangeDeviceCoder::JoinPendingElbow(const CVisit& visit, CExchangeDevice& open)
{
    const CDev& element = *visit.element;
    const int subtype = element.GetSubtype();
    // The refusal comes before `open` is touched, so Visit can go on and code the start by itself.
    if (subtype != 2 && subtype != 3 && subtype != 5 && subtype != 7 && subtype != 9 && subtype != 20)
        return false;
    const int turn = open.m_nSub;
    CExchangeDevice joined;
    joined.m_pElement = open.m_pElement;
    joined.m_strRef = open.m_strRef;
    joined.m_nFamily = 2;
    // Side 3 gives 5, or 9 when the end kind is 2, as in Elbow for a feed followed by an elbow.
    // The device keeps the elbow's element and reference, with the elbow's entry leg as P and the
    // start's as Q.
    joined.m_nSub = turn + 2 + (EndKind(element) == 2 ? 4 : 0);
    joined.m_nVariant = 2;
    joined.m_nP = open.m_nP;
    joined.m_nQ = visit.w;
    joined.m_strEntrax = StartProp(element, L"ENTRAX");
    if (subtype == 2 || subtype == 20) {
        if (!joined.m_strEntrax.empty()) {
            joined.m_nSpacing = qlm::ParseIntOrZero(joined.m_strEntrax);
            joined.m_nMark = 1;
        } else if (EndKind(element) == 1) {
            joined.m_nSpacing = 115;
        } else {
            // The join still succeeds without a spacing; the merged part is then completed with no
            // family.
            joined.m_nFamily = CExchangeDevice::kNoFamily;
        }
    } else if (subtype == 3) {
        joined.m_nMark = -1;
    } else {
        joined.m_nSpacing = 115;
        joined.m_nMark = 1;
        // Subtype 5 gives an extension piece of family 42, 7 and 9 an adapter piece of family 46,
        // with sub code 2 marking subtype 9.
        m_piece = CExchangePiece{subtype == 5 ? 42 : 46, subtype == 9 ? 2 : 0,
                                 subtype == 5 ? 0 : AdapterIndex(m_run, element) + 1, {}};
        m_bPiece = true;
    }
    open = joined;
    return true;
}

void CExchangeDeviceCoder::Complete(CExchangeDevice& device) const
{
    if (device.m_nSpacing == 0 || !device.m_pElement)
        return;
    const int conductors = Conductors();
    if (m_nRange == rangeJR) {
        JRPositions(device, m_run.GetBarSpacing(*device.m_pElement, L'A'), conductors);
        if (m_run.HasBarLayouts()) {
            int length = 0, width = 0, thickness = 0;
            m_run.GetBarLayout(length, width, thickness, const_cast<CDev*>(device.m_pElement));
            device.m_nBarLayout = {length, width, thickness};
            device.m_bBarLayout = true;
        }
        return;
    }
    // The property text is preferred because it can hold up to four values, while the spacing
    // field holds one number.
    EntraxPositions(device, device.m_strEntrax.empty() ? std::to_wstring(device.m_nSpacing) : device.m_strEntrax,
                    conductors);
    // This must follow EntraxPositions, which sets the number of positions to 4; the values it
    // computed are replaced here by ones from the run's bar spacings.
    if (m_nRange == rangeJT && device.m_nFamily == 3) {
        const std::array<int, 4> s = m_run.GetBarSpacing(*device.m_pElement, L'A');
        int f = s[0];
        if (device.m_nSub != 7 && device.m_pElement->GetPhaseOrder(0) != 0) {
            static constexpr int kMapped[5] = {0, 3, 4, 1, 2};
            // A changed phase order swaps 1 with 3 and 2 with 4; other values pass unchanged.
            if (f >= 1 && f <= 4)
                f = kMapped[f];
        }
        device.m_nPhase = f;
        // Phases above 2 reverse the outer conductors: a spacing of 115 and phase 3 give -115, 0
        // and 115. The fourth position is negative for phases 2 and 4.
        const double p0 = f > 2 ? -s[1] : s[1];
        device.m_dPositions = {p0, 0, -p0, static_cast<double>(f == 2 || f == 4 ? -s[2] : s[2]), 0};
        if (device.m_nSub == 5 || device.m_nSub == 6)
            device.m_nSpacing4 = s[3];
        if (conductors == 3)
            device.m_dPositions[3] = 0;
    }
}

void CExchangeDeviceCoder::JRPositions(CExchangeDevice& device, const std::array<int, 4>& s, int conductors)
{
    std::array<double, 5> p{};
    // Zero lies on the second conductor for up to three, midway between the second and third for
    // four, and on the third for five. Spacings of 100 give 150, 50, -50, -150 for four
    // conductors.
    if (conductors <= 3) {
        p = {static_cast<double>(s[0]), 0, static_cast<double>(-s[1]), 0, 0};
    } else if (conductors == 4) {
        p[1] = s[1] / 2.0;
        p[2] = -p[1];
        p[3] = -p[1] - s[2];
        p[0] = s[0] + p[1];
    } else {
        p[1] = s[1];
        p[2] = 0;
        p[3] = -s[2];
        p[0] = s[0] + p[1];
        p[4] = p[3] - s[3];
    }
    const int count = conductors >= 5 ? 5 : conductors == 4 ? 4 : 3;
    // These families are measured from the middle of the outer conductors. Spacings 120 and 80
    // first give 120, 0, -80; the middle is 20, so the result is 100, -20, -100.
    if (device.m_nFamily == 1 || device.m_nFamily == 10) {
        const double middle = (p[0] + p[static_cast<std::size_t>(count - 1)]) / 2;
        for (int i = 0; i < count; ++i)
            p[static_cast<std::size_t>(i)] -= middle;
    }
    device.m_dPositions = p;
    device.m_nPositions = count;
}

void CExchangeDeviceCoder::EntraxPositions(CExchangeDevice& device, const std::wstring& entrax, int conductors)
{
    std::array<double, 4> s{};
    int count = 0;
    std::size_t start = 0;
    // Reading stops at the first empty part, so "115//80" counts as a single value; a fifth value
    // is ignored.
    while (count < 4) {
        const std::size_t slash = entrax.find(L'/', start);
        const std::wstring part = qlm::Trim(entrax.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (part.empty())
            break;
        s[static_cast<std::size_t>(count++)] = qlm::ParseDoublePrefix(part);
        if (slash == std::wstring::npos)
            break;
        start = slash + 1;
    }
    std::array<double, 5> p{};
    const int A = device.m_nSub;
    // One value is the distance between neighbours, centred on zero: 80 gives 120, 40, -40, -120.
    // No value at all gives zeros.
    if (count <= 1) {
        p[1] = s[0] / 2;
        p[0] = s[0] + p[1];
        p[2] = -p[1];
        p[3] = -p[0];
    } else if (A == 2 || (A >= 7 && A <= 10)) {
        p = {s[0], s[1], -s[2], -s[3], 0};
    } else {
        p[1] = s[1] / 2;
        p[0] = s[0] + p[1];
        p[2] = -p[1];
        p[3] = p[2] - s[2];
    }
    if (conductors == 3)
        p[3] = 0;
    device.m_dPositions = p;
    // The count stays 4 for three conductors too, with the fourth position set to 0 just above.
    device.m_nPositions = 4;
}
