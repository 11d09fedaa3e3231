// The JS split engine's visit of each element while the chains are built:
// short riser pieces absorbed by the elbow beside them, and the joints,
// supports and variants of risers.

#include "ranges/CSplitEngineJS.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/Ports.h"
#include "ranges/CRunJS.h"
#include "runs/CDev.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

using split::Neighbour;

namespace {

// Adjusts elements as they are visited, changing marks, subtypes, variants and bill lines and
// cutting pieces where joints belong. VisitElement first lets a right-angled elbow absorb a short
// riser piece, then handles kits of variant 3. One visit can make two cuts but returns one
// element, so the farther one waits in m_pPending for a visit that makes no joint of its own.
constexpr int kAbsorbLimit = 800;
constexpr int kRiserDistance = 450;
constexpr int kSupportSpacing = 3500;

// Marks of the placed field the engine uses.
constexpr int kAbsorbed = 2;
// Set on the elbow before the absorbed piece, 11 on the one after it. MergeLastParts switches to
// its fixed length range when the first elbow carries such a mark.
constexpr int kAbsorbsBefore = 10;
constexpr int kAbsorbsAfter = 11;

bool JsVisitIsRightAngle(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return !angle || angle->empty() || qlm::TextToInt(*angle) == 90;
}

// Only the low byte changes: 0x301 with subtype 2 becomes 0x302.
void SetSubtype(CDev& element, int subtype)
{
    element.m_nCode = (element.m_nCode & ~0xFFu) | (static_cast<std::uint32_t>(subtype) & 0xFFu);
}

} // namespace

CDev* CSplitEngineJS::VisitElement(CDev& element)
{
    if (m_bCapital && element.m_nType == CDev::typeKit && element.GetSubtype() == 1)
        AbsorbRiserPiece(element);
    CDev* joint = nullptr;
    if (element.m_nType == CDev::typeKit && element.GetSubtype() <= 1 && element.GetVariant() == 3)
        joint = PlaceRiserJoints(element);
    if (joint)
        return joint;
    CDev* pending = m_pPending;
    m_pPending = nullptr;
    return pending;
}

void CSplitEngineJS::AbsorbRiserPiece(CDev& piece)
{
    CDev* before = piece.GetParent();
    CDev* after = Neighbour(&piece, piece.m_nEntryPort);
    if (before && before->m_nType == CDev::typeElbow && before->m_nPlaced < kAbsorbed &&
        piece.m_nLength <= kAbsorbLimit && JsVisitIsRightAngle(*before)) {
        piece.m_nPlaced = kAbsorbed;
        SetSubtype(piece, 0);
        before->m_nPlaced = kAbsorbsBefore;
    }
    // Tried only if the elbow before did not take the piece, so one call marks at most one elbow.
    // Here the elbow's own length is compared, not the piece's.
    if (piece.m_nPlaced != kAbsorbed && after && after->m_nType == CDev::typeElbow &&
        after->m_nLength <= kAbsorbLimit && JsVisitIsRightAngle(*after)) {
        piece.m_nPlaced = kAbsorbed;
        SetSubtype(piece, 0);
        after->m_nPlaced = kAbsorbsAfter;
    }
}

CDev* CSplitEngineJS::PlaceRiserJoints(CDev& element)
{
    const int port = element.m_nEntryPort;
    CDev* after = Neighbour(&element, port);
    // Limits the walks below, so that neighbours forming a ring cannot keep them running.
    const std::size_t bound = m_run.GetElements().size() + 1;
    int distance = kRiserDistance;
    // An unplaced joint of, say, 1200 sets the distance to its own length, so the test for a
    // longer neighbour further down fails and no second joint is cut.
    if (after && after->m_nType == CDev::typeJoint && after->m_nPlaced == 0 && after->m_nLength <= 1500)
        distance = after->m_nLength;

    // One support per 3500 mm of the riser's pieces.
    long long sum = 0;
    CDev* walk = after;
    for (std::size_t steps = bound; walk && steps > 0; --steps) {
        sum += walk->m_nLength;
        if (walk->m_nType == CDev::typeKit)
            break;
        walk = Neighbour(walk, port);
    }
    // Subtracting 1 keeps exact multiples in the lower step: 3501 and 7000 give one support, 7001
    // gives two. The sum includes the kit that ends the walk.
    if (sum > kSupportSpacing)
        AddAccessories(21, split::Clamp32((sum - 1) / kSupportSpacing), L"");

    int subtype = 1;
    if (m_bCapital) {
        if (m_bRiserUK) {
            bool kitBefore = false;
            const int back = OppositePort(port);
            CDev* up = Neighbour(&element, back);
            for (std::size_t steps = bound; up && steps > 0 && !kitBefore; --steps) {
                kitBefore = up->m_nType == CDev::typeKit;
                up = Neighbour(up, back);
            }
            if (!kitBefore)
                subtype = 2;
        }
        const bool riserAfter = after && after->m_nType == CDev::typeKit;
        int t = after ? after->m_nLength : 0;
        // The added 100 lets a length of 2300 reach the 2400 asked for below.
        if (riserAfter && t < 2900) {
            t += 100;
            distance = 400;
        }
        // A cut still waiting from an earlier visit must not be overwritten.
        if (riserAfter && !m_pPending && t >= 2400) {
            if (t >= 2900) {
                const std::wstring* riser = m_run.GetProp(L"RISER");
                const int limit = riser && *riser == L"SOL2" ? 3399 : 4300;
                const int d = t > limit ? 2500 : 2000;
                // Both cuts are measured from this element, so d is what lies between them: with t
                // at 3000 they fall at 450 and 2450, leaving 2000.
                m_pPending = element.SplitAt(port, d + distance);
            } else {
                m_pPending = element.SplitAt(port, distance + 1500);
                if (m_pPending && m_nRating < 50)
                    MoveToVariantOne(*m_pPending, m_nRating);
            }
        }
    }

    CBillOfMaterials& bill = m_run.GetBill();
    SetSubtype(element, subtype);
    bill.RemoveReference(element.m_strRef, 1);
    element.m_strRef = m_run.GetDeviceLabel(element.m_nType, subtype);
    m_run.AddGridLine(element.m_strRef, 1);

    CDev* joint = nullptr;
    if (after && after->m_nLength > distance)
        joint = element.SplitAt(port, distance);

    // Read again, because a cut may have put a new joint here.
    CDev* next = Neighbour(&element, port);
    if (next && next->m_nType == CDev::typeStart && element.GetVariant() == 3) {
        const int subtypeNext = next->GetSubtype();
        const int length = next->m_nLength;
        // A length of 1500 stays only from rating 50 up, in line with the 1500 piece cut above,
        // which changes variant below 50.
        const bool keep = subtypeNext == 1 && (length == 2500 || length == 2000 || length == 800 ||
                                               (length == 1500 && m_nRating >= 50));
        if (!keep)
            MoveToVariantOne(*next, m_nRating);
    }
    return joint;
}

void CSplitEngineJS::MoveToVariantOne(CDev& element, int /*rating*/)
{
    // The old variant must be read for this booking before SetVariant replaces it.
    m_run.AddLinearLength(element.m_strCalibre, -element.m_nLength, element.GetVariant());
    split::SetVariant(element, 1);
    m_run.AddLinearLength(element.m_strCalibre, element.m_nLength, 1);
}
