// The device of each element the exchange walk visits: start elements by
// range and subtype, elbows and their combinations, tees, in-line pieces and
// the joints that close a part.

#include "bom/CExchangeDevice.h"

#include "bom/ExchangeFormat.h"
#include "document/Ports.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeExportTraits.h"
#include "ranges/CRunJR.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

namespace {

// Turns the elements of a walked run into catalogue devices, which the caller holds between calls
// as `open` and receives finished as `ready`. Visit switches on the element type, and its handlers
// extend the open device, replace it or close it. In-line length and kit position met while
// nothing is open are kept in `open` itself and pass to the next device through TakeRecorded.
// Extra pieces and joint devices wait in members of the coder until TakePiece and TakeQueued fetch
// them, so the caller should ask for them between visits, also after a visit that completed no
// device.
bool Bit(const CDev& element, int bit) { return ((element.m_nCode >> bit) & 1u) != 0; }

// An index past the end gives a null character, which matches no letter, so a short reference
// simply fails the test.
wchar_t CharAt(const std::wstring& text, std::size_t index) { return index < text.size() ? text[index] : L'\0'; }

std::wstring Prop(const CDev& element, const wchar_t* name)
{
    const std::wstring* value = element.GetProp(name);
    return value ? *value : std::wstring();
}

} // namespace

int CExchangeDeviceCoder::ExchangeRangeOf(const std::wstring& catalog)
{
    return ExportTraitsOf(catalog).exchangeRange;
}

// The range is looked up once here and kept, while the run is held by reference and must outlive
// the coder.
CExchangeDeviceCoder::CExchangeDeviceCoder(CRun& run) : m_run(run), m_nRange(ExchangeRangeOf(run.GetCatalog())) {}

// A missing property counts as 0, which falls below the limits of 25 and 36 used for start
// elements.
int CExchangeDeviceCoder::Calibre() const
{
    const std::wstring* calibre = m_run.GetProp(L"Calibre");
    return calibre ? qlm::ParseIntOrZero(qlm::Trim(*calibre)) : 0;
}

// The count comes from the run's "Neutral" property. When it is missing the result is 0, which
// JRPositions lays out like three conductors, whereas EntraxPositions clears the fourth position
// for exactly 3.
int CExchangeDeviceCoder::Conductors() const
{
    const std::wstring* neutral = m_run.GetProp(L"Neutral");
    return neutral ? qlm::ParseIntOrZero(qlm::Trim(*neutral)) : 0;
}

int CExchangeDeviceCoder::ElbowPair(int a, int d)
{
    // The row is the first turn and the column the second. Turning 2 then 3 reads row 1, column 2
    // and gives 7; 3 then 4 are the two opposite sides of one plane and give 0; the same side
    // twice gives -1.
    static constexpr int kPairs[4][4] = {{-1, 0, 5, 6}, {0, -1, 7, 8}, {9, 10, -1, 0}, {11, 12, 0, -1}};
    // The sides come from GetConnectionSide and may lie outside 1 to 4, so this test also protects
    // the table index.
    if (a < 1 || a > 4 || d < 1 || d > 4)
        return -1;
    return kPairs[a - 1][d - 1];
}

// Returns false and leaves the argument untouched when no piece waits. Clearing the flag is what
// allows Kit to store the next one.
bool CExchangeDeviceCoder::TakePiece(CExchangePiece& piece)
{
    if (!m_bPiece)
        return false;
    piece = m_piece;
    m_bPiece = false;
    return true;
}

std::vector<std::pair<int, int>> CExchangeDeviceCoder::TakeQueued()
{
    std::vector<std::pair<int, int>> queued;
    // Swapping with an empty vector hands the queue over and empties the member in one step, so no
    // pair is delivered twice.
    queued.swap(m_queued);
    return queued;
}

// At most one device is completed per call. When the result is false, `ready` has not been written
// to and must not be read as a new device. The visit must carry an element.
bool CExchangeDeviceCoder::Visit(const CVisit& visit, CExchangeDevice& open, CExchangeDevice& ready)
{
    CDev& element = *visit.element;
    switch (element.m_nType) {
    case CDev::typeStart: {
        // The join is tried before the start gets a device of its own, because on JT the elbow and
        // the feed behind it are one catalogue part. A refused join leaves `open` unchanged.
        if (m_nRange == rangeJT && open.m_nFamily == 21 && JoinPendingElbow(visit, open)) {
            ready = open;
            open = CExchangeDevice();
            return true;
        }
        CExchangeDevice device;
        device.m_pElement = &element;
        device.m_strRef = visit.reference;
        StartElement(visit, device);
        // The start that begins the walk stays open so that a following elbow can still change it.
        // A start met later ends the part and is completed at once.
        if (visit.first) {
            open = device;
            return false;
        }
        ready = device;
        open = CExchangeDevice();
        return true;
    }
    case CDev::typeStraight:
    case CDev::typeElbowStraight:
        // Straights leave the open device alone, so two elbows can still pair up with straight
        // pieces between them.
        return false;
    case CDev::typeElbow:
    case 3:
    case 4:
    case CDev::typeSpecial: {
        // A fitting met while another device is open closes that device.
        const bool carries = open.IsOpen() &&
                             ((element.m_nType == CDev::typeElbow &&
                               (open.m_nFamily == 21 || open.m_nFamily == 23 || open.m_nFamily == 24 ||
                                (m_nRange == rangeJT && open.m_nFamily == 1))) ||
                              element.m_nType == CDev::typeSpecial);
        bool written = false;
        // An elbow after an open tee (family 22) comes through here, for example: the tee is
        // completed first and the elbow then starts from an empty device.
        if (open.IsOpen() && !carries) {
            ready = open;
            open = CExchangeDevice();
            written = true;
        }
        if (element.m_nType == CDev::typeElbow) {
            // Elbow overwrites `open` in place, so a copy is needed to recognise what happened. An
            // extended device keeps the element pointer it began with, while a fresh elbow brings
            // its own. Two elbows turning to the same side do not pair, so the first is completed
            // and the second stays open.
            CExchangeDevice before = open;
            Elbow(visit, open);
            // An elbow that joins nothing closes the device before it.
            if (before.IsOpen() && open.m_pElement != before.m_pElement) {
                ready = before;
                return true;
            }
        } else if (element.m_nType == CDev::typeBranch2) {
            Tee(visit, open);
        } else if (element.m_nType == CDev::typeBranch3) {
            // The recorded values are collected in a local device before `open` is overwritten;
            // the four legs then all take the entry length.
            CExchangeDevice block;
            block.TakeRecorded(open);
            open = block;
            open.m_pElement = &element;
            open.m_strRef = visit.reference;
            open.m_nFamily = 26;
            open.m_nP = open.m_nQ = open.m_nR = open.m_nS = visit.w;
        } else if (!open.IsOpen()) {
            // A special piece inside an open device changes nothing; it can become a device of its
            // own when none is open.
            Special(visit, open);
        }
        return written;
    }
    case CDev::typeKit:
        Kit(visit, open);
        return false;
    case CDev::typeJoint:
    case CDev::typeJoint2:
        return Joint(visit, open, ready);
    default:
        // The no-family mark is nonzero, so the device still counts as open and is closed later in
        // the normal way.
        if (open.IsOpen())
            open.m_nFamily = CExchangeDevice::kNoFamily;
        return false;
    }
}

// Tries to extend the open device first: a JT feed becomes family 2, one elbow becomes 23 or 24,
// and a pair becomes 25. The legs fill up along the way, R from the second elbow and S from the
// third. When nothing fits, `open` is replaced by a single elbow of family 21.
void CExchangeDeviceCoder::Elbow(const CVisit& visit, CExchangeDevice& open) const
{
    CDev& element = *visit.element;
    const int d = m_run.GetConnectionSide(element, visit.entryPort, visit.nextPort, 0);
    const int angleValue = qlm::ParseIntOrZero(Prop(element, L"ELBOW_ANGL"));
    // A missing or zero angle counts as 90, so such an elbow can take part in a pair.
    const int angle = angleValue != 0 ? angleValue : 90;
    if (open.m_nFamily == 1 && m_nRange == rangeJT) {
        // Side 3 gives sub code 5 after a feed of sub code 1 and 9 after another feed.
        // JoinPendingElbow uses the same numbering for the opposite order, elbow before feed.
        open.m_nSub = open.m_nSub == 1 ? d + 2 : d + 6;
        open.m_nFamily = 2;
        return;
    }
    if (open.m_nFamily == 21 && open.m_nAngle == 90 && angle == 90) {
        const int pair = ElbowPair(open.m_nSub, d);
        if (pair >= 0) {
            // Pair 0 keeps the first elbow's side as sub code, which the test for a third elbow
            // below relies on. Sides 1 then 3 give family 24 with sub code 5 instead.
            open.m_nFamily = pair > 0 ? 24 : 23;
            if (pair > 0)
                open.m_nSub = pair;
            open.m_nR = visit.t;
            return;
        }
    } else if (open.m_nFamily == 23 && (open.m_nSub == 3 || open.m_nSub == 4) && (d == 1 || d == 2)) {
        // Sides 3 and 1 give 9, 3 and 2 give 10, 4 and 1 give 11, 4 and 2 give 12, the same codes
        // ElbowPair holds for these turns.
        open.m_nSub = d + (open.m_nSub == 3 ? 8 : 10);
        open.m_nFamily = 25;
        open.m_nS = visit.t;
        return;
    } else if (open.m_nFamily == 24) {
        const int a = open.m_nSub;
        // Sub codes 5 to 8 tell the second turn: 5 and 7 ended on side 3, 6 and 8 on side 4. A
        // third elbow joins when it turns to the opposite side, and the sub code stays as it was.
        if ((a == 5 && d == 4) || (a == 6 && d == 3) || (a == 7 && d == 4) || (a == 8 && d == 3)) {
            open.m_nFamily = 25;
            open.m_nS = visit.t;
            return;
        }
    }
    CExchangeDevice elbow;
    elbow.TakeRecorded(open);
    elbow.m_pElement = &element;
    elbow.m_strRef = visit.reference;
    elbow.m_nFamily = 21;
    elbow.m_nSub = d;
    elbow.m_nP = visit.w;
    elbow.m_nQ = visit.t;
    elbow.m_nAngle = angle;
    const std::wstring& ref = element.m_strRef;
    if (m_nRange == rangeJT) {
        elbow.m_nVariant = d == 2 ? 6 : d == 1 ? 5 : 2;
        // The length test covers both characters read below, at positions 10 and 7. An F at
        // position 7 overrides the variant chosen just before, giving 4 for sides 1 and 2 and 1
        // otherwise.
        if (ref.size() > 10) {
            if (ref[10] == L'D')
                elbow.m_nMark = 2;
            else if (ref[10] == L'E')
                elbow.m_nMark = 3;
            if (ref[7] == L'F')
                elbow.m_nVariant = d == 1 || d == 2 ? 4 : 1;
        }
    } else if (m_nRange == rangeJR) {
        const bool alternate = (element.m_nJRFlags & 1) != 0;
        elbow.m_nVariant = d == 1 || d == 2 ? (alternate ? 5 : 4) : (alternate ? 2 : 1);
    }
    open = elbow;
}

void CExchangeDeviceCoder::Tee(const CVisit& visit, CExchangeDevice& open) const
{
    CDev& element = *visit.element;
    int branch = -1;
    // Takes the first connected port that the walk neither enters nor leaves by. Without one,
    // branch stays -1 and its length counts as 0.
    for (int port = 0; port < CDev::kPorts && branch < 0; ++port)
        if (port != visit.entryPort && port != visit.nextPort && element.m_pNeighbour[static_cast<std::size_t>(port)])
            branch = port;
    const int branchLength = branch >= 0 ? element.GetChainLength(branch, 0) : 0;
    CExchangeDevice tee;
    tee.TakeRecorded(open);
    tee.m_pElement = &element;
    if (visit.nextPort >= 0 && visit.nextPort < CDev::kPorts)
        tee.m_pFollowing = element.m_pNeighbour[static_cast<std::size_t>(visit.nextPort)];
    tee.m_strRef = visit.reference;
    tee.m_nP = visit.w;
    // Q receives the leg that turns off and R the remaining one, whichever way the walk goes. With
    // 1200 ahead and 800 on the branch, a walk going straight on gives Q 800 and R 1200, while a
    // walk that turns gives Q 1200 and R 800.
    int turn = visit.nextPort >= 0 ? m_run.GetConnectionSide(element, visit.entryPort, visit.nextPort, 0) : 0;
    if (turn >= 1 && turn <= 4) {
        tee.m_nQ = visit.t;
        tee.m_nR = branchLength;
    } else {
        turn = branch >= 0 ? m_run.GetConnectionSide(element, visit.entryPort, branch, 0) : 0;
        tee.m_nQ = branchLength;
        tee.m_nR = visit.t;
    }
    if (turn < 1 || turn > 4) {
        tee.m_nFamily = CExchangeDevice::kNoFamily;
    } else {
        tee.m_nFamily = 22;
        tee.m_nSub = turn;
        if (m_nRange == rangeJHF) {
            if (turn == 3) {
                tee.m_nVariant = 9;
            } else if (turn == 4) {
                tee.m_nVariant = 8;
            } else {
                const std::wstring& ref = element.m_strRef;
                // For turns 1 and 2 on JHF the reference must have "PB" at positions 5 and 6,
                // otherwise the tee has no family. The turn is swapped for the sub code, 1 to 2
                // and 2 to 1, and a calibre of 40 gives variant 4.
                tee.m_nFamily = CharAt(ref, 5) == L'P' && CharAt(ref, 6) == L'B' ? 41 : CExchangeDevice::kNoFamily;
                tee.m_nSub = turn == 1 ? 2 : 1;
                tee.m_nVariant = Calibre() / 10;
                tee.m_nR = -1;
            }
        }
    }
    open = tee;
}

void CExchangeDeviceCoder::Special(const CVisit& visit, CExchangeDevice& open) const
{
    CDev& element = *visit.element;
    const int subtype = element.GetSubtype();
    CExchangeDevice special;
    special.TakeRecorded(open);
    special.m_pElement = &element;
    special.m_strRef = visit.reference;
    if (m_nRange == rangeJHF && subtype == 3) {
        special.m_nFamily = 14;
        special.m_nP = visit.t + visit.w;
    } else if (m_nRange == rangeJS && (subtype == 3 || subtype == 4)) {
        special.m_nFamily = subtype == 3 ? 5 : 30;
        if (subtype == 4) {
            special.m_nP = visit.t + visit.w;
            if (Bit(element, 12))
                special.m_nRotation = 1;
        }
    } else if ((m_nRange == rangeJT || m_nRange == rangeJR) && subtype >= 5 && subtype <= 16) {
        // Subtypes 5 to 16 become sub codes 1 to 12, so the two sub codes with their own variants,
        // 7 and 11, are subtypes 11 and 15.
        special.m_nFamily = 14;
        special.m_nSub = subtype - 4;
        special.m_nP = visit.t + visit.w;
        if (Bit(element, 12))
            special.m_nRotation = 3;
        if (special.m_nSub == 7)
            special.m_nVariant = Bit(element, 13) ? 2 : 1;
        else if (special.m_nSub == 11)
            special.m_nVariant = (element.m_nJRFlags & 1) != 0 ? 2 : 1;
    } else {
        // Leaving before the assignment keeps `open` as it was, including any values recorded for
        // the next device.
        return; // an in-line piece of no device of its own
    }
    open = special;
}

void CExchangeDeviceCoder::Kit(const CVisit& visit, CExchangeDevice& open)
{
    CDev& element = *visit.element;
    const bool jrPlain = m_nRange == rangeJR && (element.m_nJRFlags & 1) == 0;
    if (m_nRange == rangeJT || jrPlain) {
        const std::wstring offsetText = Prop(element, L"KITCF");
        // While a piece waits to be taken, further kits do not replace it. An offset of 150 and a
        // length of 1200 add "S" and 1350 to the path so far.
        if (!offsetText.empty() && !m_bPiece) {
            const int offset = qlm::ParseIntOrZero(offsetText);
            m_piece = CExchangePiece{44, 0, 1, (visit.pathSoFar ? *visit.pathSoFar : std::wstring()) + L"S" + exchange_format::Padded(offset + element.m_nLength, 4)};
            m_bPiece = true;
        }
        return;
    }
    // The flag marks the record as made, because a position of 0 is possible. With no device open,
    // the values wait in `open` for TakeRecorded.
    if (m_nRange == rangeJS && (element.m_nPlaced & 0xFFFF) >= 2 && !open.m_bKitRecorded) {
        // The part's first placed kit piece: its position along the part,
        // named by the device it sits in.
        const CDev* following = visit.nextPort >= 0 && visit.nextPort < CDev::kPorts
                                    ? element.m_pNeighbour[static_cast<std::size_t>(visit.nextPort)]
                                    : nullptr;
        open.m_bKitRecorded = true;
        open.m_nKitPosition = visit.w;
        // The open device decides first: 256 in a single elbow, 512 in a pair. Only without these
        // does an elbow at the next port give 128.
        open.m_nKitAttribute = open.m_nFamily == 21                           ? 256
                               : open.m_nFamily == 23 || open.m_nFamily == 24 ? 512
                               : following && following->m_nType == CDev::typeElbow ? 128
                                                                                    : 0;
    }
    const int subtype = element.GetSubtype();
    // The first such length is kept, since a nonzero value blocks later ones. Outside JS it opens
    // no device and is added to P when the joint closes the part.
    if (subtype == 1 && !open.IsOpen() && open.m_nInLine == 0) {
        open.m_nInLine = visit.w;
        if (m_nRange == rangeJS) {
            open.m_pElement = &element;
            open.m_strRef = visit.reference;
            open.m_nFamily = 15;
            open.m_nP = visit.w + visit.t;
        }
    }
}

// A blank or "0" step property switches the option off before the element is asked about it.
bool CExchangeDeviceCoder::JtStepOption(const wchar_t* option, CDev& element) const
{
    const std::wstring* step = m_run.GetProp(L"JT_ED_STEP");
    if (!step || qlm::Trim(*step).empty() || qlm::Trim(*step) == L"0")
        return false;
    return m_run.ElementOption(option, element, -1) > 0;
}

bool CExchangeDeviceCoder::Joint(const CVisit& visit, CExchangeDevice& open, CExchangeDevice& ready)
{
    CDev& element = *visit.element;
    // A joint that is not placed is reported alone: the open device stays open and nothing is
    // queued.
    if (!element.IsPlaced()) {
        ready = CExchangeDevice();
        ready.m_pElement = &element;
        ready.m_nFamily = CExchangeDevice::kLooseJoint;
        return true;
    }
    bool written = false;
    if (open.IsOpen()) {
        ready = open;
        open = CExchangeDevice();
        written = true;
    } else if (element.GetChainLength(-1, 0) != 0) {
        // With nothing open, the part is a plain length and the joint's variant selects its
        // family. A chain length of 0 yields no device and leaves the recorded values in place.
        CExchangeDevice part;
        part.TakeRecorded(open);
        part.m_pElement = &element;
        part.m_strRef = visit.reference;
        const int variant = element.GetVariant();
        const std::wstring& ref = element.m_strRef;
        const int inLine = open.m_nInLine;
        switch (variant) {
        case 0:
            part.m_nFamily = 11;
            if (m_nRange == rangeJR)
                part.m_nVariant = (element.m_nJRFlags & 1) == 0 ? 7 : 6;
            else if (m_nRange == rangeJT)
                part.m_nVariant = ref.size() > 10 && ref[7] == L'F' ? 6 : 7;
            break;
        case 1:
            part.m_nFamily = 12;
            if (m_nRange == rangeJS) {
                part.m_nSub = 3;
            } else if (m_nRange == rangeJT) {
                part.m_nSub = JtStepOption(L"EH44", element) ? 5 : 1;
                // The sum tested is the same one that becomes P below; a part of exactly 2000 with
                // this option moves from family 12 to 13.
                if (JtStepOption(L"ED31", element) && inLine + visit.w == 2000) {
                    part.m_nFamily = 13;
                    part.m_nSub = 6;
                }
            }
            break;
        case 2:
            part.m_nFamily = m_nRange == rangeJT || m_nRange == rangeJS ? 12 : CExchangeDevice::kNoFamily;
            part.m_nSub = m_nRange == rangeJT ? 2 : 4;
            break;
        case 3:
            part.m_nFamily = m_nRange == rangeJHF ? CExchangeDevice::kNoFamily : 13;
            if (m_nRange == rangeJS)
                part.m_nVariant = element.m_nLength == 800 ? 3 : 8;
            else if (m_nRange == rangeJT)
                part.m_nSub = JtStepOption(L"ED31", element) ? 6 : 3;
            break;
        case 4:
        case 5:
            if (m_nRange == rangeJS || m_nRange == rangeOZ || m_nRange == rangeJT)
                part.m_nFamily = 17;
            else
                part.m_nFamily = CExchangeDevice::kNoFamily;
            if (m_nRange == rangeJT && m_run.ElementOption(L"EH44", element, -1) > 0)
                part.m_nSub = 5;
            break;
        default:
            part.m_nFamily = CExchangeDevice::kNoFamily;
            break;
        }
        part.m_nP = visit.w + inLine;
        if (m_nRange == rangeJT && variant != 0 && Bit(element, 12))
            part.m_nRotation = 3;
        ready = part;
        // The reset also drops the recorded in-line length and kit position, which would otherwise
        // be counted again in the next part.
        open = CExchangeDevice();
        written = true;
    }
    // The queue is filled independently of the result, so pairs can be waiting even when no device
    // was completed.
    if (m_nRange == rangeJR) {
        switch (CRunJR::GetJointKind(&element)) {
        case 1: m_queued.emplace_back(41, 1); break;
        case 6: m_queued.emplace_back(41, 2); break;
        case 2: m_queued.emplace_back(46, 1); break;
        default: break;
        }
    } else if (m_nRange == rangeOZ) {
        auto isOpenStart = [](const CDev* neighbour) {
            return neighbour && neighbour->m_nType == CDev::typeStart && neighbour->GetSubtype() <= 1;
        };
        const int direction = element.m_nEntryPort;
        const CDev* ahead = direction >= 0 && direction < CDev::kPorts ? element.m_pNeighbour[static_cast<std::size_t>(direction)] : nullptr;
        // The pair is queued when neither neighbour is a start of subtype 0 or 1; a missing
        // neighbour does not prevent it.
        if (!isOpenStart(ahead) && !isOpenStart(element.GetParent()))
            m_queued.emplace_back(41, 1);
    }
    return written;
}
