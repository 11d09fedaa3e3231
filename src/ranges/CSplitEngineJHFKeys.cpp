// The JHF split engine's chain ends: the split-row key of each kind of
// element, the dimension parameters of made-to-measure and positioned parts
// and the double elbow made of two elbows at a chain's end.

#include "ranges/CSplitEngineJHF.h"

#include "platform/base/TextFormat.h"
#include "ranges/CRunJHF.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"
#include "runs/SplitEngineHelpers.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;
using split::Neighbour;

namespace {

constexpr std::wstring_view kNoVariant = L"ZZZZZZZZZZZ";
constexpr std::wstring_view kNoFeedCode = L"ZZZZZZZZZ";
constexpr int kRemarkPosition = 1;
constexpr int kRemarkVariant = 2;
constexpr int kRemarkRating = 3;
constexpr int kRemarkDoubleElbow = 10;
constexpr int kEntranceText = 30034;

bool IsJhfFeedCode(std::wstring_view code)
{
    for (const wchar_t* feed : {L"AA", L"AB", L"AC", L"AD", L"AK", L"AL"})
        if (code == feed)
            return true;
    return false;
}

bool HasEntrance(const CDev& element)
{
    const std::wstring* entrance = element.GetProp(L"ENTRAX");
    return entrance && !entrance->empty();
}

// An "ELBOW_ANGL" that is set and not 90.
bool IsAngled(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return angle && !angle->empty() && qlm::TextToInt(*angle) != 90;
}

bool IsValidPort(int port) { return port >= 0 && port < CDev::kPorts; }

// Code bits 26-27 hold 1 (the unit turned over).
bool TurnedOver(const CDev& element) { return ((element.m_nCode >> 26) & 3u) == 1u; }

} // namespace

// A nonzero result from UseElementReference skips the whole build, but the made-to-measure step at
// the end still runs on the key it left.
std::wstring CSplitEngineJHF::MakeReference(CSplitLink& link, int madeToMeasure)
{
    std::wstring key = qlm::ref::Blank();
    if (UseElementReference(link, key) == 0) {
        CDev& element = *link.m_pDev;
        element.ApplyCalibre(key);
        m_run.BuildElementReference(element, key);
        // Both flags steer the codes of feed units, elbows and tees. For elbows and tees t is also
        // kept in link.m_nPending, which MakeParams later hands to FormatDims, so the key of a
        // link has to be made before its dimensions.
        const int t = GetMirrorFlag(&element, 0);
        const int u = GetMirrorFlag(&element, 1);
        const int subtype = element.GetSubtype();
        switch (element.m_nType) {
        case CDev::typeStart: FeedUnitKey(element, link, key, t); break;
        case CDev::typeStraight: Overlay(key, 5, L"##"); break;
        // Sides 1 and 2 have fixed codes, while on sides 3 and 4 the mirror flag swaps them: side
        // 3 with t set gives LE, side 4 with t set gives LF, and a clear t reverses both. For
        // another side the code from BuildElementReference stays.
        case CDev::typeElbow: {
            const int side = m_run.GetConnectionSide(element, link.m_nOutPort, -1, 0);
            if (side == 1)
                Overlay(key, 5, L"LC");
            else if (side == 2)
                Overlay(key, 5, L"LB");
            else if (side == 3)
                Overlay(key, 5, t ? L"LE" : L"LF");
            else if (side == 4)
                Overlay(key, 5, t ? L"LF" : L"LE");
            link.m_nPending = t;
            // This 1 is what the made-to-measure step at the end looks for when it writes the X.
            Put(key, 8, L'1');
            break;
        }
        case CDev::typeBranch2: TeeKey(element, link, key, t, u); break;
        case CDev::typeBranch3:
        case CDev::typeBranch4:
        case CDev::typeBranch5: AddRemark(&element, kRemarkPosition, L"", 0, 0); break;
        // Only a remark is made here; the key stays as BuildElementReference wrote it.
        case CDev::typeSpecial:
            if (subtype == 3 && m_nRating == 14)
                AddRemark(&element, kRemarkRating, L"", -1200, 0);
            break;
        case CDev::typeJoint: Overlay(key, 5, L"__"); break;
        default: break;
        }
    }
    // Only a 1 at position 8 turns into X. A feed unit marked 2 for its entrance keeps the 2, and
    // a tee on side 3 or 4 already carries its X.
    if (madeToMeasure != 0 && At(key, 8) == L'1')
        Put(key, 8, L'X');
    return key;
}

// The tests form one chain, so a feed unit takes a single branch. Subtype 1 changes one digit,
// subtypes 2 and 4 only get a remark above their rating limit, and subtypes 3 and 5 have positions
// 8 to 11 filled in. Both early returns leave a key headed by Zs.
void CSplitEngineJHF::FeedUnitKey(CDev& element, CSplitLink& /*link*/, std::wstring& key, int t)
{
    const int r = m_nRating;
    const int subtype = element.GetSubtype();
    if (subtype == 1 && r == 18) {
        Put(key, 4, L'8');
    } else if (subtype == 2 && r > 38) {
        AddRemark(&element, kRemarkRating, L"", 3400, 0);
    } else if (subtype == 4 && r > 18) {
        AddRemark(&element, kRemarkRating, L"", 1450, 0);
    } else if (subtype == 3 || subtype == 5) {
        // Bits 20 to 23 of the code are 0 here. The Zs then cover positions 5 and 6 too, so the
        // feed code read next is ZZ, the test below fails as well and the method ends there.
        if (((element.m_nCode >> 20) & 0xFu) == 0) {
            Overlay(key, 0, kNoVariant);
            AddRemark(&element, kRemarkVariant, L"", 0, 0);
        }
        const std::wstring code(qlm::ref::Mid(key, 5, 2));
        if (!IsJhfFeedCode(code)) {
            Overlay(key, 0, kNoFeedCode);
            AddRemark(&element, kRemarkVariant, L"", 0, 0);
            return;
        }
        // These two codes stop at rating 28: at 28 the key is completed, above it the head is
        // overwritten and the remark names the code.
        if ((code == L"AD" || code == L"AL") && r > 28) {
            Overlay(key, 0, kNoFeedCode);
            AddRemark(&element, kRemarkRating, code, 2500, 0);
            return;
        }
        // The 2 needs either a filled ENTRAX or subtype 5. MakeParams relies on it: it adds the e=
        // dimension only when position 8 holds 2 and position 5 holds A, as it does in the feed
        // codes accepted above.
        Put(key, 8, !HasEntrance(element) && subtype != 5 ? L'1' : L'2');
        if (Neighbour(&element, element.m_nEntryPort))
            Overlay(key, 9, t ? L"30" : L"20");
        else
            Overlay(key, 9, t ? L"10" : L"40");
        const int direction = element.m_nEntryPort;
        // The digit is exchanged when exactly one of the two conditions holds, turned over or
        // orientation 64; when both or neither hold they cancel out. Entry ports 2 and 3 are
        // exempt. For example, a unit with a neighbour and t clear has 20 at position 9, which
        // becomes 10.
        if (direction != 2 && direction != 3 && TurnedOver(element) != (element.m_nOrientation == 64)) {
            static constexpr wchar_t kSwap[][2] = {{L'1', L'2'}, {L'2', L'1'}, {L'3', L'4'}, {L'4', L'3'}};
            for (const auto& swap : kSwap) {
                if (At(key, 9) == swap[0]) {
                    Put(key, 9, swap[1]);
                    // Without leaving the loop, a 1 just changed to 2 would match the next pair
                    // and change back.
                    break;
                }
            }
        }
        // This has to follow the two-character codes above, because it replaces the 0 they put at
        // position 10.
        if (r > 28)
            Put(key, 10, L'5');
        if (code == L"AC" || code == L"AD" || code == L"AK" || code == L"AL")
            Put(key, 11, L'1');
    }
}

void CSplitEngineJHF::TeeKey(CDev& element, CSplitLink& link, std::wstring& key, int t, int u)
{
    const int side = m_run.GetConnectionSide(element, link.m_nInPort, link.m_nBranchPort, 0);
    // The order matters, since later steps read characters of the key. Positions 9 to 20 are
    // blanked first, then 8 and 10 are copied from 3 and 7. With 1 at position 3 and M at position
    // 7, positions 3 to 10 end up as 16PBM16M.
    if (side == 1 || side == 2) {
        // A branch fitting: a "JH0" part with the rating written twice.
        Overlay(key, 9, std::wstring(12, L' '));
        Overlay(key, 5, L"PB");
        Put(key, 8, At(key, 3));
        Put(key, 4, L'6');
        Put(key, 9, L'6');
        Put(key, 10, At(key, 7));
        if (key.size() > 1)
            Overlay(key, 1, L"H0");
    } else if (side == 3 || side == 4) {
        // The table for side 4 is the one for side 3 with its rows exchanged, so changing the side
        // has the same effect as changing t. With t set and u clear, side 3 gives TC and side 4
        // gives TE.
        static constexpr std::wstring_view kSide3[2][2] = {{L"TE", L"TF"}, {L"TC", L"TB"}}; // [t][u]
        static constexpr std::wstring_view kSide4[2][2] = {{L"TC", L"TB"}, {L"TE", L"TF"}};
        Overlay(key, 5, side == 3 ? kSide3[t != 0][u != 0] : kSide4[t != 0][u != 0]);
        Put(key, 8, L'X');
        // A tee keyed with 14 is looked up as 16; MergeLastParts makes a similar change for double
        // elbows whose code begins with M or N.
        if (IsAt(key, 3, L"14"))
            Overlay(key, 3, L"16");
        link.m_nPending = t;
    } else {
        // No side was found for the branch, so the key stays as it was built and the remark is the
        // only result.
        AddRemark(&element, kRemarkPosition, L"ZARBI", 0, 0);
    }
}

// The parts of the text have a fixed order: lengths, then e=, then w=. Each adds a comma only if
// something precedes it. Besides returning the text, the method may change position 8 of the
// reference, so the caller must use the reference after this call.
std::wstring CSplitEngineJHF::MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference)
{
    // The class letter of a made-to-measure length goes into the reference
    // the caller is building (its own, not a shared one).
    std::wstring& ref = const_cast<std::wstring&>(reference);
    CDev& element = *link.m_pDev;
    const int chainLength = element.GetChainLength(-1, 0);
    std::wstring p;
    if (At(ref, 10) == L'7') {
        // The sum is formed in 64 bits so that two large lengths cannot overflow; it is clamped
        // only for printing.
        const long long total = static_cast<long long>(cut.m_nDistance) + chainLength;
        if (total == 3000) {
            Put(ref, 8, L'3');
            p = qlm::FormatText(L"7=%d", chainLength);
        } else {
            // Code bit 12 chooses which of the two lengths follows 7=: the cut's distance when it
            // is set, the chain length otherwise.
            const int second = (element.m_nCode & 0x1000u) != 0 ? cut.m_nDistance : chainLength;
            p = qlm::FormatText(L"x=%d,7=%d", split::Clamp32(total), second);
            // One letter covers 500 units of length: a total of 1500 gives step 0 and A, 1501
            // gives step 1 and B. From step 26 on there is no letter left and position 8 stays as
            // it was.
            const long long step = (total - 1001) / 500;
            if (step >= -1 && step < 26)
                Put(ref, 8, static_cast<wchar_t>(L'A' + step));
        }
    } else if (ref.size() > 20 && At(ref, 8) == L'X') {
        std::wstring numbers;
        // The port being cut takes the new distance, while the other ports keep the length they
        // have in the element.
        auto value = [&](int port) {
            return cut.m_nPort == port ? cut.m_nDistance : element.GetChainLength(port, 0);
        };
        for (const int port : {link.m_nInPort, link.m_nBranchPort}) {
            if (IsValidPort(port))
                numbers += qlm::FormatText(numbers.empty() ? L"%d" : L",%d", value(port));
        }
        if (IsValidPort(link.m_nOutPort)) {
            // For M and N the chain length of the part before the entry comes first, or 0 without
            // such a part, and the exit length is not listed. With 450 before and 200 at the entry
            // the text is x=450,200; other codes with 200 and 300 give x=200,300.
            if (At(ref, 5) == L'M' || At(ref, 5) == L'N') {
                const CDev* before = IsValidPort(link.m_nInPort) ? Neighbour(&element, link.m_nInPort) : nullptr;
                numbers = qlm::FormatText(L"%d,%s", before ? before->GetChainLength(-1, 0) : 0, numbers);
            } else {
                numbers += qlm::FormatText(numbers.empty() ? L"%d" : L",%d", value(link.m_nOutPort));
            }
        }
        p = L"x=" + numbers;
    }
    if (At(ref, 5) == L'A' && At(ref, 8) == L'2') {
        const std::wstring* entrance = element.GetProp(L"ENTRAX");
        const std::wstring e = element.GetSubtype() == 5 ? RemarkText(kEntranceText) : entrance ? *entrance : L"";
        if (!e.empty())
            p += (p.empty() ? L"e=" : L",e=") + e;
    }
    // IsAngled has already established that the property exists, so it can be dereferenced here.
    if (element.m_nType == CDev::typeElbow && IsAngled(element))
        p += (p.empty() ? L"w=" : L",w=") + *element.GetProp(L"ELBOW_ANGL");
    if (p.empty())
        return p;
    p.insert(0, L" ");
    FormatDims(p, link.m_nPending, L" ");
    return p;
}

const std::optional<std::pair<int, int>>& CSplitEngineJHF::DoubleElbowRange(const std::wstring& reference)
{
    // A reference without a split row is remembered too, as an empty optional, so a failed search
    // is not repeated either.
    if (const auto known = m_doubleElbowRanges.find(reference); known != m_doubleElbowRanges.end())
        return known->second;
    std::optional<std::pair<int, int>> range;
    const CSplitRow row = m_run.FindSplitRow(reference);
    if (!row.m_strPartRef.empty()) {
        int minimum = -1;
        int maximum = -1;
        CRun::ParseRange(row.m_strLeg[1], minimum, maximum);
        range.emplace(minimum, maximum);
    }
    return m_doubleElbowRanges.emplace(reference, range).first->second;
}

int CSplitEngineJHF::MergeLastParts(Chain& chain, int failed)
{
    if (chain.size() < 2)
        return 0;
    CSplitLink& last = chain[chain.size() - 1];
    CSplitLink& before = chain[chain.size() - 2];
    const std::wstring a = MakeReference(last, 0);
    const std::wstring b = MakeReference(before, 0);
    std::wstring merged;
    // Only a last part whose code begins with L can give a double elbow. Otherwise the merged
    // reference stays empty, and MergeLinks is still called with it.
    if (At(a, 5) == L'L') {
        merged = a;
        std::wstring code = MergedElbowCode(qlm::ref::Mid(a, 5, 2), qlm::ref::Mid(b, 5, 2));
        // ZZ is kept away from PartnerCode but still goes through the row lookup, which decides
        // whether such a reference exists.
        if (code != L"ZZ" && (before.m_pDev->m_nCode & 0x1000u) != 0)
            code = PartnerCode(code);
        Overlay(merged, 5, code);
        // This test needs the combined code already in place, because the M or N it reads at
        // position 5 comes from that code.
        if (IsAt(merged, 3, L"14M") || IsAt(merged, 3, L"14N"))
            Put(merged, 4, L'6');
        Put(merged, 8, L'X');
        const std::optional<std::pair<int, int>>& range = DoubleElbowRange(merged);
        if (!range) {
            merged.clear();
        } else {
            const auto [minimum, maximum] = *range;
            const int length = last.m_pDev->m_nLength;
            // Both bounds belong to the range. The remark with the limits is made only when the
            // caller reports a failure, but the reference is dropped in either case.
            if (length < minimum || length > maximum) {
                if (failed != 0)
                    AddRemark(last.m_pDev, kRemarkDoubleElbow, merged, minimum, maximum);
                merged.clear();
            }
        }
    }
    // An elbow with an angle other than 90 takes no double-elbow reference, even when a row with a
    // fitting range was found.
    if (IsAngled(*last.m_pDev) || IsAngled(*before.m_pDev))
        merged.clear();
    const int result = MergeLinks(before.m_pDev, last.m_pDev, merged, failed);
    // The reference is passed on only if the links were really merged and the caller had reported
    // a failure.
    if (failed != 0 && result != 0)
        PassOnValue(last, merged);
    return result;
}
