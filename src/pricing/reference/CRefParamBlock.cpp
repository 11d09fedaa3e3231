// The option block the reference form serves its line page: the option
// states of the current line's kind, adjusted to what its rating,
// arrangement, conductors and variant allow. A group selection whose option
// the adjustment switches off moves to a neighbour, and a counter of a
// switched-off option is cleared.

#include "pricing/reference/CRefFormModel.h"

#include <algorithm>

namespace {

bool IsOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

void Move(int& selection, int from, int to)
{
    if (selection == from)
        selection = to;
}

} // namespace

// For types 2 to 4 this only reads, but the default case writes back into the form: it moves the
// model's selections and clears counters of the current line. The returned pointer is to a member
// that the next call overwrites.
const int* CRefFormModel::GetParamBlock(int type)
{
    // Starting from zeros means an unknown kind returns an empty block, and a short list leaves
    // zeros behind its last entry.
    m_paramBlock.fill(0);
    CRefLine& line = Line(std::clamp(m_nCurLine, 0, kMaxLines));
    const int c = line.m_nKind;
    if (!IsRefKind(c))
        return m_paramBlock.data();
    const auto kind = static_cast<std::size_t>(c);
    switch (type) {
    case 2:
        for (std::size_t i = 0; i < CRefConfig::kRatings; ++i) {
            const int rating = m_config.m_nRatings[kind][i];
            // A rating above the maximum becomes 0 in place, so the ratings after it keep their
            // positions.
            m_paramBlock[i] = rating > m_config.MaxRating(c) ? 0 : rating;
        }
        return m_paramBlock.data();
    case 3:
        std::copy(m_config.m_nConductors[kind].begin(), m_config.m_nConductors[kind].end(), m_paramBlock.begin());
        return m_paramBlock.data();
    case 4:
        std::copy(m_config.m_nArrangements[kind].begin(), m_config.m_nArrangements[kind].end(), m_paramBlock.begin());
        return m_paramBlock.data();
    default:
        break;
    }

    auto& e = m_paramBlock;
    e = m_config.Options(c);
    const int r = line.m_nRating;
    const int a = line.m_nArrangement;
    auto& counters = line.m_aCounters;
    // Options 0 and 3 survive for an unset rating (-1), for rating 25 with arrangement 0, or in
    // special mode 2. Rating 40 with arrangement 0 loses both, and a straight selection of 3
    // becomes 4.
    if (c == kRefKindJBA && !(r == -1 || (r == 25 && a == 0) || m_nSpecialMode == 2)) {
        e[3] = 0;
        Move(m_nStraightSel, 3, 4);
        e[0] = 0;
        Move(m_nFeedSel, 0, 1);
    }
    if (c == kRefKindJBA && !IsOneOf(a, {-1, 0, 2, 7})) {
        e[5] = 0;
        Move(m_nStraightSel, 5, 4);
    }
    if (c == kRefKindJBA || c == kRefKindJBB) {
        if (a != -1 && a != 0)
            e[8] = 0;
        if (m_nFixingSel != 44)
            e[39] = e[40] = 1;
    }
    if (c == kRefKindJNA && r != -1) {
        if (r == 160 || a == 2) {
            e[5] = 0;
            Move(m_nStraightSel, 5, 3);
            e[23] = 0;
            counters[23] = 0;
        }
        if (a != 2) {
            e[26] = 0;
            counters[26] = 0;
        }
    }
    if (IsOneOf(c, {kRefKindJSA, kRefKindJsc, kRefKindJsa, kRefKindJSC})) {
        const int limit = c == kRefKindJSA || c == kRefKindJSC ? 400 : 250;
        if (r > 100) {
            e[29] = 0;
            Move(m_nFeedSel, 29, 0);
        }
        // The rating 100 test must come first, because option 29 is the preferred replacement for
        // 28 only while it is still on. At rating 160 option 29 is already 0, so with option 0 at
        // 0 or more a feed selection of 28 goes to 0.
        if (r <= limit) {
            e[28] = 0;
            Move(m_nFeedSel, 28, e[29] > e[0] ? 29 : 0);
        }
        if (r > 400) {
            e[30] = e[31] = 0;
            Move(m_nFeedSel, 30, 0);
            Move(m_nFeedSel, 31, 0);
        }
        if (r == 1000) {
            counters[8] = 0;
            e[8] = 0;
        }
        if (r > limit) {
            e[44] = 0;
            Move(m_nFixingSel, 44, 9);
        }
        // This looks at the selection after the move just above. A JSC line of rating 630 with
        // fixing 44 now has 9, so options 37 and 38 are not forced to 1.
        if (m_nFixingSel != 9)
            e[37] = e[38] = 1;
        if (c == kRefKindJSC && r < 400) {
            e[1] = 0;
            Move(m_nFeedSel, 1, 0);
        }
    }
    if (m_bSplitSlot96 && line.m_bSplit == 1) {
        e[48] = 0;
        if (c == kRefKindJDP && line.m_nVariant < 10)
            e[50] = 0;
    } else if (c == kRefKindJDP) {
        // An unsplit JDP line loses exactly one of the two options: variant 12 loses 48, variant 4
        // loses 50.
        e[line.m_nVariant >= 10 ? 48 : 50] = 0;
    }
    // This comes after the split rules so that -1 replaces a 0 they may have stored. The kind
    // comparison depends on the numeric order of the kinds.
    if (m_nSpecialMode == 3 && c <= kRefKindJBB && (a == 7 || m_nArrangementChoice == 7))
        e[48] = -1;
    if (m_nSpecialMode == 2 && (c == kRefKindJBA || c == kRefKindJBB) && line.m_nConductors >= 2) {
        e[0] = 0;
        Move(m_nFeedSel, 0, 1);
        e[17] = 0;
        counters[17] = 0;
    }
    if (line.m_nVariant == 3) {
        e[13] = e[14] = e[15] = 0;
        // Section slots 9 to 12 overwrite states 48 to 51, including what the rules above stored
        // there, so this step has to stay last.
        std::copy(m_config.m_nSectionSlots.begin() + 9, m_config.m_nSectionSlots.begin() + 13, e.begin() + 48);
    }
    return m_paramBlock.data();
}
