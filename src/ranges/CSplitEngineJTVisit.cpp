// The JT chain walk's visit of in-line pieces (the joints behind risers and
// wall pieces, the clearance of pieces next to elbows) and the merging of a
// feed unit and the elbow beside it into one part.

#include "ranges/CSplitEngineJT.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/base/TextFormat.h"
#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CHousingRow.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"

using qlm::ref::At;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

// Adjusts kits while the chain is walked and tries to join a feed and its elbow at the end of a
// chain. For a kit, VisitElement first lets PlaceRiserJoints insert joints and then hands the
// distance to ClearElbows, which tests the elbows on both sides. One visit returns one joint, so a
// second one waits in m_pPendingJoint for a later visit. Both steps may change the kit's subtype
// through MoveToSubtype, which keeps the bill in step. MergeLastParts builds a combined reference,
// checks it against the split table and passes it to MergeLinks.
constexpr int kRemarkCombinedLengths = 10;
constexpr int kJtRemarkNearElbow = 15;
constexpr int kRemarkRiserJoint = 19;

// Figures filled in by ClampKitOffset. When hasOffset is false, the code below falls back on the
// piece's own size.
struct KitData {
    int kit = 0;
    int margin = 0;
    int offsetL7 = 0;
    int offset = 0;
    bool hasOffset = false;
};

KitData ReadKit(CDev& element)
{
    KitData d;
    d.hasOffset = element.ClampKitOffset(d.kit, d.margin, d.offsetL7, d.offset) != 0;
    return d;
}

} // namespace

// An elbow without an angle, or with an empty one, counts as 90 degrees.
bool CSplitEngineJT::IsRightAngle(const CDev& elbow) const
{
    const std::wstring* angle = elbow.GetProp(L"ELBOW_ANGL");
    return !angle || angle->empty() || qlm::TextToInt(*angle) == 90;
}

// Replaces the low byte of the code and keeps the higher bits. The old reference has to leave the
// bill before m_strRef changes, or the wrong entry would be removed.
void CSplitEngineJT::MoveToSubtype(CDev& piece, int subtype)
{
    CBillOfMaterials& bill = m_jt.GetBill();
    if (piece.m_bInBom != 0)
        bill.RemoveReference(piece.m_strRef, 1);
    piece.m_nCode = (piece.m_nCode & ~0xFFu) | static_cast<std::uint32_t>(subtype & 0xFF);
    piece.m_strRef = m_jt.GetDeviceLabel(CDev::typeKit, subtype);
    m_jt.AddGridLine(piece.m_strRef, 1);
    piece.m_bInBom = 1;
}

CDev* CSplitEngineJT::VisitElement(CDev& element)
{
    if (element.m_nType != CDev::typeKit) {
        // The pending joint is cleared as it is returned, so it comes back once.
        CDev* pending = m_pPendingJoint;
        m_pPendingJoint = nullptr;
        return pending;
    }
    int distance = -1;
    CDev* joint = PlaceRiserJoints(element, distance);
    // Runs before the joint is returned, since the elbow test needs the distance just found; it is
    // -1 when none was set.
    ClearElbows(element, distance, joint != nullptr);
    if (joint)
        return joint;
    CDev* pending = m_pPendingJoint;
    m_pPendingJoint = nullptr;
    return pending;
}

// Handles subtypes 0 and 1 with variant 3, or with variant 2 entered through port 2. The neighbour
// ahead must be a kit or a start for a joint to be placed, but the subtype is brought in line with
// the mode in any case.
CDev* CSplitEngineJT::PlaceRiserJoints(CDev& piece, int& distanceOut)
{
    const int subtype = piece.GetSubtype();
    const int variant = piece.GetVariant();
    const int dir = piece.m_nEntryPort;
    if (!((subtype == 0 || subtype == 1) && (variant == 3 || (variant == 2 && dir == 2))))
        return nullptr;
    CDev* next = jt::Ahead(piece);
    if (!next)
        return nullptr;

    const std::wstring* riser = m_jt.GetProp(L"RISER");
    // Mode 2 needs the SOL2 setting, variant 3, a single bar and a neighbour of at least 1900; all
    // else is mode 1.
    int mode = riser && *riser == L"SOL2" && variant == 3 && !m_bDoubleBar ? 2 : 1;
    if (mode == 2 && next->m_nLength < 1900)
        mode = 1;

    CDev* joint = nullptr;
    const bool nextKit = next->m_nType == CDev::typeKit;
    if (nextKit || next->m_nType == CDev::typeStart) {
        long long distance = static_cast<long long>(jt::PropInt(piece, L"PLUG1")) + piece.m_nSize / 2 + 400;
        long long room = next->m_nLength;
        if (nextKit) {
            const KitData k = ReadKit(*next);
            // Room ends where the next kit begins, so its half size and offsets come off the
            // neighbour's length.
            room += k.hasOffset ? static_cast<long long>(k.offset) - k.kit / 2 - k.offsetL7
                                : -(static_cast<long long>(next->m_nSize / 2) + k.offsetL7);
        }
        if (mode == 2) {
            // The neighbour was long enough, but its kit takes too much of it: back to mode 1, and
            // without a joint.
            if (room < 1900) {
                mode = 1;
            } else {
                distance += 2000;
                if (distance < room)
                    joint = piece.SplitAt(dir, split::Clamp32(distance));
                else if (nextKit)
                    joint = piece.SplitAt(dir, split::Clamp32(room));
            }
        } else {
            const KitData own = ReadKit(piece);
            const long long half = own.hasOffset ? static_cast<long long>(own.kit / 2) + own.offsetL7 + own.offset
                                                 : static_cast<long long>(piece.m_nSize / 2) + own.offsetL7;
            // The joint must not fall inside this piece's own kit, so the larger distance wins.
            distance = std::max(distance, half);
            CDev* far = nullptr;
            // A second joint goes 2000 further on if it stays short of the room. With size 200, no
            // PLUG1 and room 3000 the joints fall at 500 and 2500; with room 2500 the far one is
            // dropped. It is kept as pending while the near one is returned.
            if (distance + 2000 < room) {
                far = piece.SplitAt(dir, split::Clamp32(distance + 2000));
                m_pPendingJoint = far;
            }
            if (far || nextKit)
                joint = piece.SplitAt(dir, split::Clamp32(distance));
            if (nextKit && !far && variant == 3)
                AddRemark(&piece, kRemarkRiserJoint, L"", 30074, 30075);
        }
        distanceOut = split::Clamp32(distance);
    }
    if (piece.GetSubtype() != mode)
        MoveToSubtype(piece, mode);
    return joint;
}

// Does two things for each neighbouring elbow: moves the piece to subtype 0 when the elbow's
// second leg can take up the length, and marks the piece when its kit comes too close. A piece
// already at subtype 0 is left alone.
void CSplitEngineJT::ClearElbows(CDev& piece, int distance, bool inserted)
{
    if (piece.GetSubtype() <= 0)
        return;
    for (int side = 0; side < 2; ++side) {
        CDev* elbow = side == 0 ? jt::Behind(piece) : jt::Ahead(piece);
        if (!elbow || elbow->m_nType != CDev::typeElbow)
            continue;
        std::wstring ref = qlm::ref::Blank();
        m_jt.BuildElementReference(*elbow, ref);
        int port = piece.m_nEntryPort;
        // For the elbow ahead the port wanted is the one leading away from this piece.
        if (side == 1) {
            port = -1;
            for (int p = 0; p < CDev::kPorts && port < 0; ++p) {
                const CDev* n = jt::At(elbow, p);
                if (n && n != &piece)
                    port = p;
            }
        }
        const int s = port >= 0 ? m_jt.GetConnectionSide(*elbow, port, -1, 0) : 0;
        if (s == 1 || s == 2) {
            Overlay(ref, 5, L"LP");
            Overlay(ref, 8, L"D1");
        } else if (s == 3 || s == 4) {
            Overlay(ref, 5, L"LC");
            Put(ref, 8, L'D');
        }
        // The C also keeps SURMESURE from being set below, which needs a D at position 8.
        if (!IsRightAngle(*elbow))
            Put(ref, 8, L'C');
        const CSplitRow& row = jt::SplitRow(m_jt, ref);
        int low = -1;
        int bound = -1;
        CRun::ParseRange(row.m_strLeg[1], low, bound);
        long long position = side == 0 ? piece.m_nLength : elbow->m_nLength;
        if (side == 0 && inserted) {
            // An inserted joint lengthens the leg, but only an extra of 0 to 499 is added. Size
            // 200 and distance 500 give 500 - 100 - 200 = 200.
            const long long extra = static_cast<long long>(distance) - piece.m_nSize / 2 - 200;
            if (extra >= 0 && extra <= 499)
                position += extra;
        }
        // The subtype is tested again because the first side may already have moved the piece to
        // 0.
        if (piece.m_nSize / 2 + 200 + position <= bound && piece.GetSubtype() > 0) {
            MoveToSubtype(piece, 0);
            if (At(ref, 8) == L'D')
                elbow->SetProp(L"SURMESURE", side == 0 ? L"2" : L"1");
        }
        const KitData k = ReadKit(piece);
        if (k.hasOffset) {
            const CHousingRow housing = m_jt.GetHousing(L"");
            const int h = At(ref, 6) == L'C' ? housing.m_nHeight : housing.m_nWidth;
            // The gap left between kit and elbow housing. Length 300, offset 0, kit 400 and
            // housing 180 leave 300 - 200 - 90 = 10, so the remark reports the 10 missing from 20.
            const long long gap = side == 0
                                      ? static_cast<long long>(piece.m_nLength) + k.offset - k.kit / 2 - h / 2
                                      : static_cast<long long>(elbow->m_nLength) - h / 2 - k.kit / 2 - k.offset;
            if (gap < 20) {
                AddRemark(&piece, kJtRemarkNearElbow, L"CF", split::Clamp32(20 - gap), 1);
                const std::uint32_t unknown = split::UnknownColour();
                split::SetBoxStyle(piece, CDev::kBodySlot, unknown);
                split::SetBoxStyle(piece, CDev::kBodySlot + 1, unknown);
            }
        }
    }
}

// --- A feed unit and its elbow as one part ---

int CSplitEngineJT::MergeLastParts(Chain& chain, int failed)
{
    // Mode 1 is a feed followed by an elbow, mode 2 the reverse; mode 0 leaves the reference
    // empty.
    if (chain.size() < 2)
        return 0;
    CSplitLink& first = chain.front();
    CSplitLink& last = chain.back();
    int mode = 0;
    int side = 0;
    CSplitLink* feedLink = nullptr;
    CDev* elbow = nullptr;
    if (jt::IsElbowFeed(first.m_pDev) && last.m_pDev->m_nType == CDev::typeElbow) {
        mode = 1;
        feedLink = &first;
        elbow = last.m_pDev;
        side = m_jt.GetConnectionSide(*elbow, last.m_nInPort, last.m_nOutPort, 0);
        // The elbow's latest cut must have an L at position 5; in mode 2 the elbow's own reference
        // is asked instead, and a plain device label does not do.
        if (!m_Cuts.empty() && m_Cuts.back().m_pDev == elbow &&
            (m_Cuts.back().m_strRef.empty() || At(m_Cuts.back().m_strRef, 5) != L'L'))
            mode = 0;
    } else if (first.m_pDev->m_nType == CDev::typeElbow && jt::IsElbowFeed(last.m_pDev)) {
        mode = 2;
        feedLink = &last;
        elbow = first.m_pDev;
        side = m_jt.GetConnectionSide(*elbow, first.m_nInPort, first.m_nOutPort, 0);
        if (elbow->m_strRef == m_jt.GetDeviceLabel(CDev::typeElbow, elbow->GetSubtype()) ||
            At(elbow->m_strRef, 5) != L'L')
            mode = 0;
    }
    if (elbow && !IsRightAngle(*elbow))
        mode = 0;
    std::wstring reference;
    if (mode != 0 && jt::FeedSide(*feedLink->m_pDev) != 2) {
        reference = jt::Key(MakeReference(*feedLink, 0));
        wchar_t digit = L'5';
        if (side == 1)
            digit = L'4';
        else if (side == 2)
            digit = L'3';
        else
            digit = (side == 3) != (mode == 1) ? L'6' : L'5';
        Put(reference, 8, digit);
        const CSplitRow& row = jt::SplitRow(m_jt, reference);
        int low = -1;
        int high = -1;
        CRun::ParseRange(row.m_strLeg[0], low, high);
        const int lastLength = last.m_pDev->GetChainLength(-1, 0);
        const int firstLength = first.m_pDev->GetChainLength(-1, 0);
        // No matching row or no lower bound drops the reference, which also catches a feed that
        // came back with a marker.
        if (row.m_strPartRef.empty() || low == -1) {
            reference.clear();
        } else if (lastLength < low || lastLength > high) {
            // The remark is added only when the caller reports a failure; otherwise the reference
            // is dropped silently.
            if (failed != 0)
                AddRemark(last.m_pDev, kRemarkCombinedLengths, reference, low, high);
            reference.clear();
        } else if (mode == 2) {
            // With the elbow first, the last part is tested against the first leg and the elbow
            // against the second.
            int low2 = -1;
            int high2 = -1;
            CRun::ParseRange(row.m_strLeg[1], low2, high2);
            if (firstLength < low2 || firstLength > high2)
                reference.clear();
        }
        if (!reference.empty() && mode == 2) {
            reference += qlm::FormatText(L" x=%ld,%ld", static_cast<long>(lastLength), static_cast<long>(firstLength));
            reference += L"," + MakeBarText(*feedLink->m_pDev, L'?');
            FormatDims(reference, 0, L" ");
        }
    }
    // Called even with an empty reference, so MergeLinks must cope with one.
    return MergeLinks(first.m_pDev, last.m_pDev, reference, failed);
}
