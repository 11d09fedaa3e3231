/*
 * Turns the facts of one piece into outlet kind, opening size and positions. OutletRules reads the
 * catalog's traits and passes the query to the rule function for that pattern, which fills an
 * empty layout only for the variants and lengths it knows. A combination without a match leaves no
 * positions, and the kind is then reset to 0 while width and depth may stay set, so callers test
 * the positions. Nothing is kept between calls.
 */
#include "runs/COutletRules.h"

#include "ranges/CRangeCalcTraits.h"

namespace {

// Appends rather than replaces, and a count of 0 or less adds nothing: 135, 5, 1000 gives 135,
// 1135 and so on to 4135.
void Steps(COutletLayout& layout, int first, int count, int step)
{
    for (int k = 0; k < count; ++k)
        layout.positions.push_back(first + k * step);
}

bool Either(int total, int a, int b) { return total == a || total == b; }

void RatedPitchRules(const COutletQuery& q, const CRangeCalcTraits& traits, COutletLayout& out)
{
    const bool fullOpening = traits.fullOpeningStraights;
    const bool narrow = q.rating <= traits.narrowOutletsUpToRating;
    int p0 = narrow ? 135 : 250;
    out.kind = narrow ? kOutletJSNarrow : kOutletJSWide;
    out.width = narrow ? 46 : 90;
    out.depth = 120;
    const int more = narrow ? 1 : 0;
    const bool crossed = (q.side ^ q.sideBit) != 0;
    int v = q.variant;
    // Under this rule a narrow piece always takes the 500 pitch of variant 2 and a wide one the
    // 1000 pitch of variant 1, whichever of the two it came with.
    if (Either(q.total, 5000, 3000) && q.neutral == L"3" && traits.neutral3SwapsOutletPitch && (v == 1 || v == 2) &&
        q.rating < 99)
        v = narrow ? 2 : 1;

    if (v == 1 && Either(q.total, 5000, 3000)) {
        Steps(out, p0, q.total == 5000 ? 5 : 3, 1000);
    } else if (v == 2 && Either(q.total, 5000, 3000) && q.rating < 99) {
        // Wide outlets leave a larger gap past the middle: at 5000 the nine run from 250 to 2250
        // by 500, then from 3000 to 4500. Narrow ones get a tenth and keep an even pitch from 135
        // to 4635.
        const int count = (q.total == 5000 ? 9 : 5) + more;
        Steps(out, p0, count, 500);
        if (!narrow)
            for (int k = (count + 1) / 2; k < count; ++k)
                out.positions[static_cast<std::size_t>(k)] += 250;
    } else if (v == 2 && q.total == 5000) {
        if (crossed)
            out.positions = {1500, 3500};
        else
            Steps(out, p0, 9, 500);
    } else if (v == 2 && q.total == 3000) {
        if (crossed)
            out.positions = {p0, p0 + 1750};
        else
            Steps(out, p0, 5, 500);
    } else if ((v == 1 || v == 2) && Either(q.total, 2000, 1500)) {
        // A wide piece of 2000 gets 250, 750 and 1500, the last moved by 250. At 1500 the move
        // applies to side 1 only: 250 and 1000 there, 250 and 750 on side 0.
        Steps(out, p0, (q.total == 2000 ? 3 : 2) + more, 500);
        if (!narrow && (q.total == 2000 || q.side == 1))
            out.positions.back() += 250;
    } else if (v == 3 && !fullOpening && (Either(q.total, 1500, 2000) || Either(q.total, 2500, 3000))) {
        // Side 0 keeps its outlets within the last 2000 of a longer piece: a wide 3000 starts at
        // 1250 and gives 1250, 1750 and 2500, while side 1 starts at 250.
        if (q.side == 0 && q.total > 2000)
            p0 += q.total - 2000;
        Steps(out, p0, (q.total == 1500 ? 2 : 3) + more, 500);
        if (!narrow && (q.total >= 2000 || q.side == 1))
            out.positions.back() += 250;
    } else if (v == 3 && fullOpening && (Either(q.total, 800, 1500) || Either(q.total, 2000, 2500))) {
        if (q.side == 1)
            return;
        if (q.rating == 40)
            p0 = 150;
        if (q.total == 800)
            out.positions = {250};
        else
            Steps(out, p0, q.total == 2500 ? 4 : 3, 500);
    } else if (v == 4 && fullOpening && q.total >= 500 && q.total <= 3000) {
        if (q.side != q.sideBit)
            return;
        out.full = true;
        // The lower limit of 500 keeps the width positive, at least 215 for wide outlets. A narrow
        // piece of 1000 gets one opening of 810 centred on 500.
        out.width = q.total - (narrow ? 190 : 285);
        out.positions = {q.total / 2};
    }
}

void FullLengthRules(const COutletQuery& q, COutletLayout& out)
{
    if (q.variant != 4 || q.face == 2)
        return;
    out.kind = kOutletOZ;
    out.full = true;
    out.width = q.total - 280;
    out.depth = 100;
    out.positions = {q.total / 2};
}

void EdgeStepped(const COutletQuery& q, COutletLayout& out)
{
    // Any text but "0" turns the step on, an absent run property included, since that arrives as
    // empty text.
    const bool stepOn = q.step != L"0";
    const bool midLength = q.total >= 2500 && q.total <= 3500;
    if (stepOn) {
        if (q.total == 4000 && q.variant == 1) {
            Steps(out, 450, q.eh44 ? 4 : 3, 880);
        } else if (q.total == 4000 && q.variant == 3) {
            out.positions = {450, 950, 1450};
        } else {
            // The count is settled before the first position is chosen, because 2000 starts at 400
            // only with three outlets (400, 900, 1400); with ed31 it gets a single one at 450.
            // Lengths of 2500 to 3000 get two, or one with ed31.
            int count = q.total >= 2500 && q.total <= 3000 ? 2 : 3;
            if (q.ed31 && (q.total == 2000 || midLength))
                count = 1;
            Steps(out, q.total == 2000 && count == 3 ? 400 : 450, count, 500);
        }
    } else if (q.total == 4000 && q.variant == 1) {
        out.positions = {1000, 2000, 3000};
    } else {
        // The count follows the length, so 1000 gives one outlet, 1500 two and 2000 three; variant
        // 3 stays at three from 2500 upward.
        Steps(out, 400, q.variant == 3 && q.total >= 2500 ? 3 : (q.total - 500) / 500, 500);
    }
}

void EdgeSteppedRules(const COutletQuery& q, COutletLayout& out)
{
    out.width = 90;
    out.depth = 120;
    const bool own = q.side == q.sideBit;
    const int v = q.variant;
    if (v == 2 && Either(q.total, 4000, 2000)) {
        if (!own)
            return;
        out.kind = kOutletJTVariant2;
        out.width = 160;
        out.positions = q.total == 4000 ? std::vector<int>{500, 2500} : std::vector<int>{500};
    } else if (((v == 1 || v == 3) && (Either(q.total, 4000, 2000) || Either(q.total, 1500, 1000))) ||
               (v == 3 && q.total >= 2500 && q.total <= 3500)) {
        if (!own)
            return;
        out.kind = kOutletJT;
        EdgeStepped(q, out);
    } else if (v == 4) {
        if (!own)
            return;
        out.kind = kOutletJTVariant4;
        out.depth = 110;
        if (q.total == 2000)
            out.positions = {400, 1200};
        else if (q.total == 4000 && q.eh44)
            out.positions = {400, 1200, 2000, 2800};
        else
            out.positions = {1000, 2000, 3000};
    }
}

void FixedPositionRules(const COutletQuery& q, COutletLayout& out)
{
    out.width = 90;
    out.depth = 110;
    if (q.variant == 1) {
        if (q.side != q.sideBit)
            return;
        // The kind is set before the length is known to match; for a length other than 5000 or
        // 3000 OutletRules takes it back to 0.
        out.kind = kOutletJTVariant4;
        if (q.total == 5000)
            out.positions = {1050, 2020, 2990, 3770, 4550};
        else if (q.total == 3000)
            out.positions = {990, 1770, 2550};
    } else if (q.variant == 0 && !q.drawing) {
        // The two ends serve as connection centres only, so a drawing gets no outlets for variant
        // 0.
        out.kind = kOutletJHFEnds;
        out.positions = {0, q.total};
    }
}

void OneSideRules(const COutletQuery& q, COutletLayout& out)
{
    if (q.side == 0)
        return;
    out.kind = kOutletJN;
    out.width = 30;
    out.depth = 90;
    if (q.total == 3000) {
        if (q.variant == 1)
            Steps(out, 150, 3, 1000);
        else if (q.variant == 2)
            Steps(out, 150, 6, 500);
        else if (q.variant == 4)
            out.positions = {1500};
    } else if (q.total == 2000) {
        // At 2000 the variant plays no part: 150, 650, 1150 and 1650.
        Steps(out, 150, 4, 500);
    }
}

} // namespace

COutletLayout OutletRules(const COutletQuery& query)
{
    using Pattern = CRangeCalcTraits::OutletPattern;
    COutletLayout layout;
    const CRangeCalcTraits traits = CalcTraitsOf(query.catalog);
    switch (traits.outlets) {
    case Pattern::kFixedPositions: FixedPositionRules(query, layout); break;
    case Pattern::kRatedPitch: RatedPitchRules(query, traits, layout); break;
    case Pattern::kFullLength: FullLengthRules(query, layout); break;
    case Pattern::kEdgeStepped: EdgeSteppedRules(query, layout); break;
    case Pattern::kOneSide: OneSideRules(query, layout); break;
    case Pattern::kNone: break;
    }
    if (layout.positions.empty())
        layout.kind = 0;
    return layout;
}
