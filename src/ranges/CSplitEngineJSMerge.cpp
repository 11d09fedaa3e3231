// The JS length split in 5 mm steps and the merging of two elbows into one
// double elbow.

#include "ranges/CSplitEngineJS.h"

#include "ranges/CRunJS.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CLengthSplitter.h"
#include "runs/CSplitRow.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <iterator>
#include <vector>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;

namespace {

// Cuts straight lengths into listed pieces and replaces two elbows by one double elbow.
// SplitLength takes the plain split first, then tries again with one piece of 2000 or less set
// aside, and keeps the result with fewer pieces or, on a tie, the smaller rest. MergeLastParts
// drives the elbow half: MergedKey turns two links into a key, MergeRow finds and remembers the
// length range of that key, and MergeLinks receives the key, or an empty one when the pair does
// not fit.
constexpr int kRemarkMergeRange = 10;
constexpr int kShortPiece = 800;
constexpr int kServingPiece = 2000;

std::int32_t Split(CLengthSplitter& splitter, std::int32_t length, std::span<const std::int32_t> lengths,
                   std::int32_t minimum, std::wstring& text)
{
    return splitter.Split(length, lengths, minimum, 1, text);
}

// One digit stands for one piece, giving its 1-based position in the length list. It must agree
// with what the splitter writes, because SplitLength compares and counts these characters.
wchar_t PositionChar(std::size_t position) { return static_cast<wchar_t>(L'0' + position); }

// A missing or empty ELBOW_ANGL counts as a right angle; only a given angle other than 90 makes
// the elbow special.
bool JsMergeIsRightAngle(const CDev& element)
{
    const std::wstring* angle = element.GetProp(L"ELBOW_ANGL");
    return !angle || angle->empty() || qlm::TextToInt(*angle) == 90;
}

} // namespace

// Returns the rest of the rounded length, not of the length passed in. The list must run from long
// to short, since what stands before the first length of 2000 or less is taken as the longer ones.
int CSplitEngineJS::SplitLength(int length, std::span<const std::int32_t> lengths, int minimumLeftover,
                                std::wstring& text)
{
    const int rounded = RoundToStep(length);
    const std::size_t begun = text.size();
    int rest = Split(GetLengthSplitter(), rounded, lengths, minimumLeftover, text);
    const int firstRest = rest;
    // The list is the lengths up to their first 0, then that 0: `listed`
    // lengths and `listed + 1` positions, the last holding 0.
    const std::size_t listed =
        static_cast<std::size_t>(std::find(lengths.begin(), lengths.end(), 0) - lengths.begin());
    const std::size_t positions = listed + 1;
    auto at = [&](std::size_t position) { return position >= 1 && position <= listed ? lengths[position - 1] : 0; };
    // An empty list ends here too, because at(1) is then 0. Otherwise there is no longer length to
    // combine a short piece with.
    if (at(1) <= kServingPiece)
        return rest;

    std::size_t p = 1;
    while (p < positions && at(p) > kServingPiece)
        ++p;
    std::size_t j = p;
    // With 3000, 2000, 1500, 800 p is 2 and 800 stands two places on, so j becomes 3: the 2000
    // joins the longer lengths and the single piece is sought among 1500 and 800.
    if (at(p) == kServingPiece && (at(p + 1) == kShortPiece || (at(p + 1) != 0 && at(p + 2) == kShortPiece))) {
        j = p + 1;
        const std::size_t n = at(p + 2) == kShortPiece ? p + 1 : p + 2;
        const std::wstring twice{PositionChar(n), PositionChar(n)};
        // Marks down a split that ends in two pieces of position n with no rest. Taking the whole
        // length as its rest adds one to its count and loses ties, so for a split of three pieces
        // an alternative of four without a rest still wins.
        if (rest == 0 && text.size() >= 2 && text.compare(text.size() - 2, 2, twice) == 0)
            rest = rounded;
    }

    // One piece of a length from j on, the rest of the longer lengths.
    int best = static_cast<int>(text.size()) + (rest != 0 ? 1 : 0);
    std::vector<std::int32_t>& longer = m_arrLonger;
    longer.assign(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(j - 1));
    longer.push_back(0);
    std::wstring& second = m_strSecond;
    for (std::size_t position = j; position <= positions; ++position) {
        const std::int32_t d = at(position);
        // The piece is tried only if minimumLeftover still remains after it: with 5000, a piece of
        // 1500 and a minimum of 300, 3500 goes to the longer lengths. The sum is widened so that
        // it cannot overflow.
        if (static_cast<long long>(rounded) >= static_cast<long long>(d) + minimumLeftover) {
            // No piece taken out and every length kept: the split made above
            // (the list is read up to its first 0), whose pieces text still
            // holds after what it began with.
            const bool again = d == 0 && j - 1 == listed;
            if (again)
                second.assign(text, begun);
            else
                second.clear();
            const int secondRest = again ? firstRest
                                         : Split(GetLengthSplitter(), rounded - d, longer, minimumLeftover, second);
            const int count = static_cast<int>(second.size()) + (d != 0 ? 1 : 0) + (secondRest != 0 ? 1 : 0);
            // A rest counts as one more piece, so three pieces without a rest beat three pieces
            // with one. A full tie keeps the earlier result.
            if (count < best || (count == best && secondRest < rest)) {
                text = second;
                if (d != 0)
                    text.push_back(PositionChar(position));
                rest = secondRest;
                best = count;
            }
        }
        // Position 0 of the list's end stands for no single piece at all and is tried before
        // leaving; lengths after 800 are not tried.
        if (d == 0 || d == kShortPiece)
            break;
    }
    return rest;
}

// Returns an empty string when no rule fits. Two different elbow codes give the same merged code
// in either order and the flag tells the orders apart: on a JSA run DLF after DLE gives ZE4A with
// 0, DLE after DLF gives ZE4A with 1.
std::wstring CSplitEngineJS::MergedKey(CSplitLink& last, CSplitLink& prev, int& flag)
{
    // For other angles the text reads SPEC from character 5 on, which no rule below accepts, so
    // such an elbow is not merged.
    auto keyOf = [this](CSplitLink& link) {
        return JsMergeIsRightAngle(*link.m_pDev) ? MakeReference(link, 0) : std::wstring(L"ANGLESPECIAL");
    };
    // The merged key starts as the last part's key; the rules read that
    // key's characters 5 to 8 as they were before any of them is laid over.
    std::wstring m = keyOf(last);
    const wchar_t lastHead[] = {At(m, 5), At(m, 6), At(m, 7), At(m, 8)};
    const std::wstring_view p5(lastHead, std::size(lastHead));
    const std::wstring q = keyOf(prev);
    auto side = [this](const CSplitLink& link) { return m_run.GetConnectionSide(*link.m_pDev, link.m_nOutPort, -1, 0); };
    const int lastSide = side(last);
    const int prevSide = side(prev);
    // Each rule overwrites this mark, whether it writes from character 5 or 6, so a mark still
    // present at the end means that no rule applied.
    qlm::ref::Put(m, 6, L'!');
    flag = 0;
    const std::wstring_view q3 = qlm::ref::Mid(q, 5, 3);
    const std::wstring_view q4 = qlm::ref::Mid(q, 5, 4);
    // Only the double elbows that turn back to the side they came from ask
    // for the feed-unit test, which walks up to the start element.
    auto unitOff = [&] { return HasUnitOffPath(*prev.m_pDev) != 0; };
    auto lay = [&](std::size_t at, std::wstring_view code, int f) {
        Overlay(m, at, code);
        flag = f;
    };
    // These rules keep the D at character 5, while the family A rules replace character 5 as well.
    // Two DLC elbows merge only with one on side 1 and the other on side 2.
    if (m_run.IsJsa() && IsAt(p5, 0, L"DL")) {
        const wchar_t letter = At(p5, 2);
        if (letter == L'F' && q3 == L"DLE")
            lay(6, L"ZE4A", 0);
        else if (letter == L'F' && q3 == L"DLC")
            lay(6, prevSide == 1 ? L"MBK4A" : L"MCK4A", 1);
        else if (letter == L'E' && q3 == L"DLF")
            lay(6, L"ZE4A", 1);
        else if (letter == L'E' && q3 == L"DLC")
            lay(6, prevSide == 1 ? L"MBL4A" : L"MCL4A", 1);
        else if (letter == L'C' && lastSide == 2 && q3 == L"DLF")
            lay(6, L"MBK4A", 0);
        else if (letter == L'C' && lastSide == 2 && q3 == L"DLE")
            lay(6, L"MBL4A", 0);
        else if (letter == L'C' && lastSide == 2 && q3 == L"DLC" && prevSide == 1)
            lay(6, L"ZCG4A", unitOff() ? 1 : 0);
        else if (letter == L'C' && lastSide == 1 && q3 == L"DLE")
            lay(6, L"MCL4A", 0);
        else if (letter == L'C' && lastSide == 1 && q3 == L"DLF")
            lay(6, L"MCK4A", 0);
        else if (letter == L'C' && lastSide == 1 && q3 == L"DLC" && prevSide == 2)
            lay(6, L"ZCH4A", unitOff() ? 1 : 0);
    } else if (!m_bCapital && m_bFamilyA && At(p5, 0) == L'L') {
        const bool lp = IsAt(p5, 0, L"LP");
        const bool lc = IsAt(p5, 0, L"LC");
        // Index 3 of p5 is the digit that tells LP41 from LP42. LP41 after an LC40 on side 1 gives
        // CP413A, on another side CP414A.
        if (lp && At(p5, 3) == L'1' && q4 == L"LP42")
            lay(5, L"ZP40A", 1);
        else if (lp && At(p5, 3) == L'1' && q4 == L"LC40")
            lay(5, prevSide == 1 ? L"CP413A" : L"CP414A", 1);
        else if (lp && At(p5, 3) == L'2' && q4 == L"LP41")
            lay(5, L"ZP40A", 0);
        else if (lp && At(p5, 3) == L'2' && q4 == L"LC40")
            lay(5, prevSide == 1 ? L"CP424A" : L"CP423A", 1);
        else if (lc && lastSide == 2 && q4 == L"LP42")
            lay(5, L"CP424A", 0);
        else if (lc && lastSide == 2 && q4 == L"LP41")
            lay(5, L"CP413A", 0);
        else if (lc && lastSide == 2 && q4 == L"LC40" && prevSide == 1)
            lay(5, L"ZC41A", unitOff() ? 1 : 0);
        else if (lc && lastSide == 1 && q4 == L"LP41")
            lay(5, L"CP414A", 0);
        else if (lc && lastSide == 1 && q4 == L"LP42")
            lay(5, L"CP423A", 0);
        else if (lc && lastSide == 1 && q4 == L"LC40" && prevSide == 2)
            lay(5, L"ZC42A", unitOff() ? 1 : 0);
    }
    if (At(m, 6) == L'!')
        m.clear();
    return m;
}

// Failures are remembered too: a key without a row, or with a row lacking a part reference, is
// stored as unusable and not looked up again.
const CSplitEngineJS::CMergeRow& CSplitEngineJS::MergeRow(const std::wstring& merged)
{
    if (const auto found = m_mergeRows.find(merged); found != m_mergeRows.end())
        return found->second;
    CMergeRow answer;
    const CSplitRow* row = m_run.LookUpSplitRow(merged);
    if (row && !row->m_strPartRef.empty()) {
        answer.m_bUsable = true;
        CRun::ParseRange(row->m_strLeg[0], answer.m_nLow, answer.m_nHigh);
    }
    return m_mergeRows.emplace(merged, answer).first->second;
}

// Every path ends in MergeLinks. A non-zero value also has a length outside the range reported.
int CSplitEngineJS::MergeLastParts(Chain& chain, int value)
{
    if (chain.size() < 2)
        return MergeLinks(chain.empty() ? nullptr : chain.front().m_pDev, nullptr, L"", value);
    CSplitLink* last = &chain.back();
    CSplitLink* prev = &chain[chain.size() - 2];
    int w = 0;
    const CDev& prevElement = *prev->m_pDev;
    // In a chain of exactly three, a kit between the parts that is marked above 1 or has subtype 0
    // is stepped over and the first link becomes the partner. If that is an elbow, w records
    // whether it already carries a mark of 2 or more.
    if (last->m_pDev->m_nType == CDev::typeElbow && prevElement.m_nType == CDev::typeKit &&
        (prevElement.m_nPlaced > 1 || prevElement.GetSubtype() == 0) && chain.size() == 3) {
        prev = &chain.front();
        if (prev->m_pDev->m_nType == CDev::typeElbow)
            w = prev->m_pDev->m_nPlaced < 2 ? -1 : 1;
    }

    int flag = 0;
    std::wstring merged = MergedKey(*last, *prev, flag);
    if (!merged.empty()) {
        const CMergeRow& row = MergeRow(merged);
        if (!row.m_bUsable) {
            merged.clear();
        } else {
            int low = row.m_nLow;
            int high = row.m_nHigh;
            CDev& lastElement = *last->m_pDev;
            int length = w != 0 ? lastElement.GetChainLength(-1, 0) : lastElement.m_nLength;
            // The fixed range replaces the one from the table. A length of 800 fits 700 to 1200
            // but not 900 to 1200; both ends are included.
            if (w == 1) {
                low = m_bCapital ? 700 : 900;
                high = 1200;
            }
            length = RoundToStep(length);
            if (length >= low && length <= high) {
                last->m_nPending = flag;
                prev->m_nPending = flag;
                const std::size_t next = static_cast<std::size_t>(m_nChain) + 1;
                // With m_nChain at -1, next wraps to 0 and would name the first chain, hence the
                // test of the sign.
                if (m_nChain >= 0 && next < m_Chains.size() && !m_Chains[next].empty())
                    m_Chains[next].front().m_nPending = flag;
                if (w != 0)
                    lastElement.m_nPlaced = 12;
            } else {
                if (value != 0)
                    AddRemark(&lastElement, kRemarkMergeRange, merged, low, high);
                merged.clear();
            }
        }
    }
    return MergeLinks(prev->m_pDev, last->m_pDev, merged, value);
}
