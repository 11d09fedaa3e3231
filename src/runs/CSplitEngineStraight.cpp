// The straight length between a chain's end parts: standard lengths of the
// leg list, made-to-measure pieces, end parts that grow to absorb length,
// and the rest booked as linear length when nothing fits.

#include "runs/CSplitEngine.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeCalcTraits.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

using split::CharAt;
using split::Clamp32;

namespace {

// Searches from the back, so where ranges overlap the later row wins. With `fixedOnly` the length
// must match a fixed row exactly. The result points into the list and is null when there is no
// list or no row fits.
const CSplitLegRow* FindRow(const std::vector<CSplitLegRow>* list, long long length, bool fixedOnly)
{
    if (!list)
        return nullptr;
    for (auto row = list->rbegin(); row != list->rend(); ++row) {
        if (fixedOnly ? (row->IsFixed() && row->MinLength() == length)
                      : (row->MinLength() <= length && length <= row->MaxLength()))
            return &*row;
    }
    return nullptr;
}

bool PropSet(const CDev& element, std::wstring_view name)
{
    const std::wstring* value = element.GetProp(name);
    return value && !value->empty();
}

} // namespace

// The working state that one SplitStraight call shares between its passes. `list` and `limits`
// point into the engine and are not owned.
struct CSplitEngine::StraightState {
    CDev* last = nullptr;   // E: the chain's last element
    CDev* first = nullptr;  // F: the chain's first element
    int lastBackPort = -1;
    // While this is 0, a pass that finds no pieces only sets it to 1 and asks for another pass.
    // When non-zero, end parts may be stretched, and a length that still cannot be made ends the
    // passes with a remark.
    int strict = 0;
    int variant = 0;
    bool jr = false;
    const std::vector<CSplitLegRow>* list = nullptr;
    int listKind = -1;                   // the index of `list`, -1 for none
    const CLegLimits* limits = nullptr;  // those of `list`, read at each pass
    std::wstring text;      // the last standard split
    // An index rather than a pointer, because adding a cut can move the vector's elements.
    int lastCut = -1;       // index in m_Cuts of the cut the next piece follows
    long long distance = 0; // D: the running distance from E
};

// Fills m_nRest with straight pieces. It chooses the strictness and the leg list, and lets the
// passes place made-to-measure pieces until standard lengths make up the remainder. It then places
// those and lets FinishStraight settle what is left. Returns 1 when the length is accounted for, 0
// when a rest had to be booked or a redo was asked for.
int CSplitEngine::SplitStraight(Chain& chain, int last)
{
    StraightState state;
    state.limits = &m_noLegLimits;
    state.last = chain[static_cast<std::size_t>(last)].m_pDev;
    state.first = chain.front().m_pDev;
    state.lastBackPort = chain[static_cast<std::size_t>(last)].m_nBackPort;
    CDev& e = *state.last;
    CDev& f = *state.first;
    state.strict = m_bStrict;
    state.variant = e.GetVariant();
    // With m_nRedo at 3, chains 0 and 1 are turned round. At 0 or below, no chain with a valid
    // index is.
    if (m_nChain < m_nRedo - 1) {
        state.strict = m_bStrict == 0 ? 1 : 0; // a chain being redone tries the other way
    } else {
        if (e.m_nType == CDev::typeElbow && PropSet(e, L"ELBOW_LENG"))
            state.strict = 1;
        if (e.m_nType == CDev::typeKit && e.GetSubtype() > 0) {
            // Only the working variant changes. The element keeps its own, which is also the one
            // passed on when linear length is booked.
            if (state.variant == 3 && m_LegList[3].empty())
                state.variant = 1;
            state.strict = 1;
        } else if (f.m_nType == CDev::typeKit && f.GetSubtype() > 0) {
            state.strict = 1;
        } else if (state.strict == 0 && f.m_nType == CDev::typeElbow && PropSet(f, L"ELBOW_LENG")) {
            state.strict = 1;
        }
    }

    const CRangeCalcTraits traits = CalcTraitsOf(m_pRun->GetCatalog());
    const int rounded = RoundToStep(m_nRest);
    // The limit below which variant 3 gives way, read only where it counts.
    auto limit = [this] {
        // A run without a calibre counts as 0 and so gets the higher limit of 2000.
        const std::wstring* calibreText = m_pRun->GetProp(L"Calibre");
        return (calibreText ? qlm::TextToInt(*calibreText) : 0) < 50 ? 2000 : 1500;
    };
    // For a calibre of 40, a rest of 1900 moves from variant 3 to 1, while 800 and 2000 stay with
    // 3. The rounded value serves only for this choice; m_nRest is not rounded.
    if (traits.shortStraightsLeaveVariant3 && state.variant == 3 && rounded < limit() && rounded != 800) {
        state.variant = 1;
        if (e.m_nType == CDev::typeKit && e.GetSubtype() == 1) {
            bool kitFound = false;
            const std::size_t steps = m_pRun->GetElements().size() + 1;
            CDev* element = e.GetParent();
            for (std::size_t step = 0; element && step < steps; ++step) {
                if (element->m_nType == CDev::typeKit) {
                    kitFound = true;
                    break;
                }
                // The walk goes on through the same port, away from the last element. The bound on
                // the steps ends it even if the links form a loop. If it meets no kit, a rest
                // below 1500 gets variant 3 back.
                element = split::Neighbour(element, state.lastBackPort);
            }
            if (!kitFound && rounded < 1500)
                state.variant = 3;
        }
    }
    state.jr = traits.chainMarkPicksLegList4 && (e.m_nChainState & 1) != 0;
    // The mark picks list 4 only for variant 0, but it also bars every variant from borrowing
    // plain pieces in the pass. A variant outside 0 to 4 has no list, and FindRow then finds
    // nothing.
    if (state.variant == 0)
        state.listKind = state.jr ? 4 : 0;
    else if (state.variant >= 1 && state.variant <= 4)
        state.listKind = state.variant;
    if (state.listKind >= 0)
        state.list = &m_LegList[static_cast<std::size_t>(state.listKind)];

    // Each pass must give length to a part or make the rule stricter;
    // otherwise the next one would repeat it.
    int previousRest = INT_MIN;
    int previousStrict = -1;
    while (m_nRest > 0 && m_nRest >= m_nStep) {
        if (m_nRest == previousRest && state.strict == previousStrict) {
            if (state.strict)
                AddRemark(&e, CCalcRemark::kStraightUnsplit, L"", 0, m_nRest);
            break;
        }
        previousRest = m_nRest;
        previousStrict = state.strict;
        if (!SplitStraightPass(chain, last, state))
            break;
    }
    // The standard pieces come last, from the text the final pass left behind. If made-to-measure
    // pieces took 300 of 2300, the next pass splits the 2000 and, with no remainder, stops and
    // leaves its letters for this step.
    if (m_nRest != 0)
        PlaceStandardPieces(state);
    return FinishStraight(chain, state);
}

// Returns true to ask for another pass, after it has placed pieces, stretched an end part or
// turned strict. Returns false to stop, either because standard pieces suffice or because the
// length cannot be made.
bool CSplitEngine::SplitStraightPass(Chain& chain, int /*last*/, StraightState& s)
{
    CDev& e = *s.last;
    // Stretching an end part can move the cut that the next piece follows, so the distance is read
    // again after each try that fails.
    auto refreshDistance = [&] {
        if (s.lastCut >= 0)
            s.distance = m_Cuts[static_cast<std::size_t>(s.lastCut)].m_nDistance;
    };
    s.lastCut = !m_Cuts.empty() && m_Cuts.back().m_pDev == &e ? static_cast<int>(m_Cuts.size()) - 1 : -1;
    s.distance = 0;
    refreshDistance();

    s.limits = &LegLimits(s.listKind);
    const std::vector<std::int32_t>& fixed = s.limits->m_fixed;
    int minVar = s.limits->m_nMinVar;
    int maxVar = s.limits->m_nMaxVar;
    // Two entries are needed at least, since the test below reads the last but one.
    const bool hasFixed = fixed.size() > 1;
    auto pieceLength = [&](wchar_t letter) -> int {
        // Each character of the split text names a fixed length: '1' is index 0. One beyond the
        // list counts as length 0.
        const std::size_t index = static_cast<std::size_t>(letter - L'1');
        return index < fixed.size() ? fixed[index] : 0;
    };

    int length = m_nRest;
    // Cleared first, so that a pass which ends in a stretch leaves no old pieces for
    // PlaceStandardPieces.
    s.text.clear();
    if (s.strict && length < maxVar && hasFixed && maxVar > fixed[fixed.size() - 2]) {
        const int before = m_nRest;
        if (StretchEndPart(chain, length, 1))
            return true;
        length = Clamp32(static_cast<long long>(length) + m_nRest - before);
        refreshDistance();
    }

    int n = SplitLength(length, fixed, 0, s.text);
    // The remainder is nothing or below a step, so standard lengths do the job. s.text must stay
    // as it is, because PlaceStandardPieces reads it once the passes end.
    if (n <= 0 || n < m_nStep)
        return false;
    if (s.strict) {
        // The remainder and the last standard piece together might make one made-to-measure piece.
        // With a range of 300 to 900 and a remainder of 100, a last piece of 500 gives 600 and
        // fits. A last piece of 1000 gives 1100, so an end part is asked to absorb the 100
        // instead.
        const long long withLast = s.text.empty() ? 0 : static_cast<long long>(n) + pieceLength(s.text.back());
        if (s.text.empty() || withLast < minVar || withLast > maxVar) {
            const int before = m_nRest;
            if (StretchEndPart(chain, n, 1))
                return true;
            const long long change = static_cast<long long>(m_nRest) - before;
            length = Clamp32(length + change);
            n = Clamp32(n + change);
            refreshDistance();
        }
    }

    int kind = s.variant;
    const std::vector<CSplitLegRow>* pieces = s.list;
    int borrowed = 0;
    bool borrowTried = false;
    long long count = 0;
    int each = -1;
    // Made-to-measure pieces of at most maxVar each; no piece count when
    // nothing is left to give or no piece can take it.
    auto shareOut = [&] {
        if (maxVar > 0 && n > 0) {
            // Rounds the count up: 2500 with a maximum of 900 gives three pieces of 833 before
            // rounding to the step.
            count = (static_cast<long long>(n) + maxVar - 1) / maxVar;
            each = RoundToStep(static_cast<int>(n / count));
        } else {
            count = 0;
            each = -1;
        }
    };
    auto takeBackLast = [&] {
        n = Clamp32(static_cast<long long>(n) + pieceLength(s.text.back()));
        s.text.pop_back();
    };
    s.text.clear();
    if (maxVar != 0) {
        n = SplitLength(length, fixed, minVar, s.text);
        // One longer piece replaces a standard piece and a short remainder: with a maximum of 900,
        // 500 and 150 become 650.
        if (!s.text.empty() && static_cast<long long>(n) + pieceLength(s.text.back()) <= maxVar)
            takeBackLast();
        shareOut();
    }

    // Each turn gives one standard piece back to the remainder, borrows from or changes to the
    // plain list, or gives up. The borrowing and the change happen at most once each, so the loop
    // ends.
    while (count <= 0 || each < minVar || each > maxVar) {
        if (!s.text.empty()) {
            takeBackLast();
            shareOut();
        } else if (pieces != &m_LegList[0] && !borrowTried && !s.jr) {
            // The plain straights' made-to-measure rows help out.
            const CLegLimits& plain = LegLimits(0);
            if (plain.m_nMaxVar == 0) {
                if (s.strict) {
                    AddRemark(&e, CCalcRemark::kStraightUnsplit, L"", 0, n);
                    return false;
                }
                s.strict = 1;
                return true;
            }
            // One piece of each list can cover n if it lies between the sums of the two minimums
            // and the two maximums. With 300 to 900 here, 200 to 1500 plain and n at 2000, 1100 is
            // borrowed and 900 stays.
            if (maxVar != 0 && static_cast<long long>(minVar) + plain.m_nMinVar <= n &&
                n <= static_cast<long long>(maxVar) + plain.m_nMaxVar) {
                borrowTried = true;
                borrowed = Clamp32(std::max<long long>(plain.m_nMinVar, static_cast<long long>(n) - maxVar));
                n = Clamp32(static_cast<long long>(n) - borrowed);
                shareOut();
            } else {
                // From here on all made-to-measure pieces come from the plain list. The standard
                // pieces still use the fixed lengths of the original list, to which the letters in
                // s.text refer.
                pieces = &m_LegList[0];
                kind = 0;
                minVar = plain.m_nMinVar;
                maxVar = plain.m_nMaxVar;
                s.text.clear();
                n = SplitLength(length, fixed, minVar, s.text);
                shareOut();
            }
        } else {
            if (s.strict)
                AddRemark(&e, CCalcRemark::kStraightUnsplit, L"", minVar == INT_MAX ? 0 : minVar, n);
            if (borrowed != 0)
                n = Clamp32(static_cast<long long>(n) + borrowed);
            if (s.strict)
                return false;
            // Nothing was placed, but the change of strictness keeps the check in SplitStraight
            // from ending the loop.
            s.strict = 1;
            return true;
        }
    }
    // The borrowed length becomes one more piece, the last. In the example with 2000, the loop
    // below places 900 from the element's own list and then 1100 from the plain one.
    if (borrowed != 0) {
        n = Clamp32(static_cast<long long>(n) + borrowed);
        ++count;
    }

    for (long long p = count; p >= 1; --p) {
        if (p == 1) {
            // The last piece takes all that is left, so rounding does not add up: 2500 in three
            // becomes 833, 833 and 834 with a step of 1.
            each = RoundToStep(n);
            if (borrowed != 0) {
                pieces = &m_LegList[0];
                kind = 0;
            }
        }
        const CSplitLegRow* row = FindRow(pieces, each, false);
        // A length without a row stays in n and so falls to the last piece. If that has no row
        // either, it stays in m_nRest.
        if (!row)
            continue;
        AppendPiece(s, *row, kind, each, true);
        n = Clamp32(static_cast<long long>(n) - each);
    }
    return true;
}

// Adds the cut at the far end of a piece. The piece's reference and variant go to the cut before
// it, since CutAt gives them to the joint made there. If there is no such cut, the reference is
// dropped.
void CSplitEngine::AppendPiece(StraightState& s, const CSplitLegRow& row, int kind, int length,
                               bool fromMadeToMeasure)
{
    CDev& e = *s.last;
    CSplitCut cut;
    cut.m_pDev = &e;
    cut.m_nPort = s.lastBackPort;
    // With -1 and an empty m_strRef, CutAt leaves the element's own reference and variant alone.
    cut.m_nSizeCode = -1;
    cut.m_nVariant = kind;
    cut.m_nFlag = 1;

    std::wstring reference(22, L' ');
    m_pRun->FillRefPrefix(reference);
    if (kind == 3 && CharAt(reference, 7, L'3'))
        reference[7] = L'4';
    split::OverlayPattern(reference, row.m_strRef);
    if (fromMadeToMeasure) {
        if (reference.find(L"!!") != std::wstring::npos) {
            // A piece the range does not make: propose the nearest total
            // length that standard pieces make, and book the piece as linear
            // length.
            const long long unit = qlm::StartsWith(reference, L"JX1") ? 600 : 1000;
            // Starts at the next multiple above the rest and tries up to four: a rest of 2300
            // tries 3000 to 6000 with a unit of 1000. If 3000 works and this piece is 300, the
            // proposal is 1000, the length that would bring the total to 3000. This needs m_nRest
            // before the piece is taken off, and 0 means that no total was found.
            long long total = (m_nRest / unit + 1) * unit;
            for (int attempt = 1; attempt <= 4; ++attempt) {
                std::wstring scratch;
                if (SplitLength(Clamp32(total), s.limits->m_fixed, 0, scratch) == 0) {
                    total = total + length - m_nRest;
                    break;
                }
                total = attempt == 4 ? 0 : total + unit;
            }
            AddRemark(&e, CCalcRemark::kStraightUnsplit, L"", Clamp32(-total), length);
            m_pRun->AddLinearLength(e.m_strCalibre, length, e.GetVariant());
        } else if (!row.IsFixed()) {
            reference.append(L" x=").append(qlm::FormatInt(length));
            FormatDims(reference, 0, L" ");
        }
    }
    if (s.lastCut >= 0) {
        CSplitCut& previous = m_Cuts[static_cast<std::size_t>(s.lastCut)];
        previous.m_strNextRef = std::move(reference);
        previous.m_nVariant = kind;
    }
    cut.m_nLength = length;
    s.distance += length;
    // Distances add up along the straight: after a cut at 120, two pieces of 833 end at 953 and
    // 1786.
    cut.m_nDistance = Clamp32(s.distance);
    m_nRest = Clamp32(static_cast<long long>(m_nRest) - length);
    m_Cuts.push_back(std::move(cut));
    s.lastCut = static_cast<int>(m_Cuts.size()) - 1;
}

// Turns the letters of the last split into pieces, each through a fixed row of exactly that
// length. A letter without a length or a row is passed over, and its length stays in m_nRest for
// FinishStraight.
void CSplitEngine::PlaceStandardPieces(StraightState& s)
{
    // Appending a piece changes neither the limits nor the pattern.
    const std::vector<std::int32_t>& fixed = s.limits->m_fixed;
    const std::wstring& text = s.text;
    for (const wchar_t letter : text) {
        const std::size_t index = static_cast<std::size_t>(letter - L'1');
        if (index >= fixed.size() || fixed[index] <= 0)
            continue;
        const CSplitLegRow* row = FindRow(s.list, fixed[index], true);
        if (row)
            AppendPiece(s, *row, s.variant, fixed[index], false);
    }
}

// Settles what the pieces left over, and m_nRest is 0 on each way out. The result is 0 if a whole
// step or more could not be placed.
int CSplitEngine::FinishStraight(Chain& /*chain*/, StraightState& s)
{
    CDev& e = *s.last;
    if (m_nRest == 0)
        return 1;
    if (m_nStep != 0 && m_nRest < m_nStep) {
        // A rest below the step: the drawn straight is that much shorter.
        const int old = e.m_nLength;
        // With a step of 10 and a rest of 4, a straight of 1504 becomes 1500.
        e.m_nLength = Clamp32(static_cast<long long>(e.m_nLength) - m_nRest);
        if (e.m_nDrawnLength == old)
            e.m_nDrawnLength = e.m_nLength;
        m_nRest = 0;
        return 1;
    }
    // A redo is asked for only if none is under way, no remark stands and the strict rule has
    // already been tried. Setting m_nRedo to -2 is the request.
    if (m_nRedo == 0 && m_remarks.GetIndex() == 0 && s.strict) {
        // Some ranges first try the chain before again with a
        // made-to-measure elbow.
        using Redo = CRangeCalcTraits::ElbowRedo;
        CDev& f = *s.first;
        const Redo redo = CalcTraitsOf(m_pRun->GetCatalog()).elbowRedo;
        const std::wstring& ref = f.m_strRef;
        const bool elbow = f.m_nType == CDev::typeElbow;
        if (elbow && redo == Redo::kLetterL && CharAt(ref, 5, L'L') && !CharAt(ref, 8, L'A')) {
            m_nRedo = -2;
        } else if (elbow && redo == Redo::kLetterLOrF && (CharAt(ref, 5, L'L') || CharAt(ref, 5, L'F')) &&
                   !CharAt(ref, 8, L'A')) {
            m_nRedo = -2;
        } else if (elbow && redo == Redo::kMarkedDLC40 && ref.size() >= 10 && ref.compare(5, 5, L"DLC40") == 0) {
            m_nRedo = -2;
            f.SetProp(L"SURMESURE", L"1");
        }
    }
    // When a redo was asked for, the rest is not booked, as the length is still to be divided
    // again.
    if (m_nRedo >= 0)
        m_pRun->AddLinearLength(e.m_strCalibre, m_nRest, e.GetVariant());
    m_nRest = 0;
    return 0;
}
