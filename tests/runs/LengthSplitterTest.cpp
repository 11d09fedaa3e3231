// The length splitter: which standard pieces make a length, the letters of
// the result, the tie-breaks, and that the remembered search gives exactly
// what the plain exhaustive search gives.

#include "runs/CLengthSplitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks CLengthSplitter::Split, which appends one letter per piece to a text and returns the
// length left over. A letter is '1' plus the piece's index in the caller's list, so the list's
// order shows in the result. The first test uses answers written by hand; most later ones take
// theirs from LiteralSplitter, a plain exhaustive search. Several tests keep one splitter over
// many calls while lists, minimums and totals change, because what it remembers must never show in
// an answer.
struct SplitCase {
    const char* name;
    std::vector<std::int32_t> lengths; // ended by 0 where the case wants it
    std::int32_t total;
    std::int32_t minimumLeftover;
    std::wstring pieces;
    std::int32_t result;
};

TEST(LengthSplitterTest, SplitsByTheCaseTable)
{
    // With a minimum of 1500, two pieces of 3000 leave 1000 of 7000, which is too little, so one
    // piece leaving 4000 wins. Skipped entries still count for the letters: in {-500, 1000, 0} the
    // 1000 is named 2.
    const SplitCase cases[] = {
        {"two of the largest and one of the smallest", {3000, 2000, 1000, 0}, 7000, 0, L"113", 0},
        {"inexact: two pieces leave 1000", {3000, 0}, 7000, 0, L"11", 1000},
        {"the smallest acceptable leftover wins", {3000, 0}, 7000, 1500, L"1", 4000},
        {"nothing fits: total back, no pieces", {3000, 0}, 2000, 0, L"", 2000},
        {"empty list", {0, 3000}, 5000, 0, L"", 5000},
        {"equal entries: the last one names it", {2000, 2000, 0}, 4000, 0, L"22", 0},
        {"a smaller exact fit beats the largest piece", {4000, 2500, 0}, 5000, 0, L"22", 0},
        {"zero and negative entries are skipped", {-500, 1000, 0}, 3000, 0, L"222", 0},
        {"the limit ends the list's use", {1048576, 0}, 2097152, 0, L"", 2097152},
        {"a length just below the limit is used", {1048575, 0}, 2097150, 0, L"11", 0},
        {"no terminator: the span's end", {3000, 1000}, 4000, 0, L"12", 0},
        {"zero total is an exact fit of nothing", {3000, 0}, 0, 0, L"", 0},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLengthSplitter splitter;
        // The text starts non-empty to show that Split appends and keeps what was there.
        std::wstring out = L">";
        EXPECT_EQ(splitter.Split(c.total, c.lengths, c.minimumLeftover, 1, out), c.result);
        EXPECT_EQ(out, L">" + c.pieces);
    }
}

// The search exactly as a person would write it from its description, for
// comparison on small inputs.
class LiteralSplitter {
public:
    // Sorts the usable lengths upwards, searches from the largest down, then translates the pieces
    // found into letters of the caller's list.
    std::int32_t Split(std::int32_t total, const std::vector<std::int32_t>& lengths, std::int32_t minimum,
                       std::wstring& out)
    {
        m_min = minimum;
        m_sorted.clear();
        std::wstring key;
        // Starting at 0 shuts out negative lengths; raising it to each length taken makes every
        // pass find the next larger one and drops duplicates.
        std::int32_t floor = 0;
        for (;;) {
            int position = -1;
            // Ends at the 0 marker or at the end of the vector. The <= lets a later equal entry
            // replace an earlier one, so in {2000, 2000, 0} the second gives the letter.
            for (std::size_t i = 0; i < lengths.size() && lengths[i] != 0; ++i)
                if (lengths[i] > floor && lengths[i] < 1048576 &&
                    (position < 0 || lengths[i] <= lengths[static_cast<std::size_t>(position)]))
                    position = static_cast<int>(i);
            if (position < 0)
                break;
            floor = lengths[static_cast<std::size_t>(position)];
            m_sorted.push_back(floor);
            // Runs parallel to m_sorted: {3000, 2000, 1000, 0} sorts to 1000, 2000, 3000 with the
            // key 321.
            key.push_back(static_cast<wchar_t>(L'1' + position));
        }
        if (m_sorted.empty())
            return total;
        std::wstring pattern;
        const std::int32_t result = Search(total, static_cast<int>(m_sorted.size()) - 1, pattern);
        // The pattern counts in sorted order. For 7000 from 3000, 2000 and 1000 it is 331, which
        // the key 321 turns into 113.
        for (wchar_t piece : pattern)
            out.push_back(key[static_cast<std::size_t>(piece - L'1')]);
        return result;
    }

private:
    // Fills rest with the lengths from index k down to 0, appends the pieces chosen to pattern and
    // returns what is left. When no split is acceptable, pattern stays as it was and rest comes
    // back whole.
    std::int32_t Search(std::int32_t rest, int k, std::wstring& pattern)
    {
        const std::int32_t s = m_sorted[static_cast<std::size_t>(k)];
        const std::int32_t q = rest / s;
        // A length that does not fit is passed over. At the smallest one, rest is returned without
        // regard to the minimum; the caller makes that comparison.
        if (q == 0)
            return k == 0 ? rest : Search(rest, k - 1, pattern);
        const wchar_t letter = static_cast<wchar_t>(L'1' + k);
        std::wstring best = pattern + std::wstring(static_cast<std::size_t>(q), letter);
        std::int32_t bestLeft = rest % s;
        // An exact fit ends the search at once, whatever the minimum leftover is.
        if (bestLeft == 0) {
            pattern = best;
            return 0;
        }
        if (k > 0) {
            // This may return less than the minimum; the loop below then lets the first acceptable
            // candidate replace it.
            bestLeft = Search(bestLeft, k - 1, best);
            if (bestLeft == 0) {
                pattern = best;
                return 0;
            }
        }
        // Fewer of this length can fit better: for 5000 from 4000 and 2500, one 4000 leaves 1000,
        // while none of it leaves room for two 2500.
        for (std::int32_t j = q - 1; j >= 0; --j) {
            std::wstring candidate = pattern + std::wstring(static_cast<std::size_t>(j), letter);
            std::int32_t left = rest - j * s;
            if (k > 0)
                left = Search(left, k - 1, candidate);
            if (left == 0) {
                pattern = candidate;
                return 0;
            }
            // The strict comparison decides ties: with equal leftovers the earlier candidate
            // stays, the one with more of the longer piece.
            if (left >= m_min && (bestLeft < m_min || left < bestLeft)) {
                best = candidate;
                bestLeft = left;
            }
        }
        if (bestLeft >= m_min) {
            pattern = best;
            return bestLeft;
        }
        return rest;
    }

    // Split sets both fields before searching. The lengths are ascending, distinct and above 0, so
    // Search can divide by them.
    std::int32_t m_min = 0;
    std::vector<std::int32_t> m_sorted;
};

TEST(LengthSplitterTest, RememberedSearchEqualsThePlainSearchOnRandomInputs)
{
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::int32_t> lengths;
        const int count = std::uniform_int_distribution<int>(0, 4)(random);
        // Gives multiples of 50 from -100 to 2000, so negative entries, duplicates and an early 0
        // that cuts the list short all occur.
        for (int i = 0; i < count; ++i)
            lengths.push_back(std::uniform_int_distribution<std::int32_t>(-2, 40)(random) * 50);
        lengths.push_back(0);
        const std::int32_t total = std::uniform_int_distribution<std::int32_t>(0, 12000)(random);
        const std::int32_t minimum = std::uniform_int_distribution<std::int32_t>(0, 3)(random) * 400;

        // The lists and totals stay small because the plain search tries every count of every
        // length.
        std::wstring expectedOut;
        const std::int32_t expected = LiteralSplitter().Split(total, lengths, minimum, expectedOut);
        std::wstring out;
        CLengthSplitter splitter;
        ASSERT_EQ(splitter.Split(total, lengths, minimum, 1, out), expected) << "round " << round;
        ASSERT_EQ(out, expectedOut) << "round " << round;
    }
}

TEST(LengthSplitterTest, OneSplitterKeptForManyCallsAnswersAsAFreshOneEachTime)
{
    // Calls in a random order over a few list orders and minimums: what
    // the kept splitter remembers must follow a changed minimum and the
    // letters of a list given in another order.
    const std::vector<std::int32_t> lists[] = {
        {3000, 2000, 1000, 0},
        {1000, 3000, 2000, 0},
        {3000, 2000, 1000, 3000, 0},
        {2500, 1750, 0},
        {0, 3000},
    };
    const std::int32_t minimums[] = {0, 400, 900};
    std::mt19937 random(20261216);
    CLengthSplitter kept;
    for (int round = 0; round < 4000; ++round) {
        const auto& lengths = lists[std::uniform_int_distribution<std::size_t>(0, std::size(lists) - 1)(random)];
        const std::int32_t minimum =
            minimums[std::uniform_int_distribution<std::size_t>(0, std::size(minimums) - 1)(random)];
        // Rounding to multiples of 25 leaves 361 possible totals for 4000 rounds, so the kept
        // splitter is asked for the same total many times.
        const std::int32_t total = std::uniform_int_distribution<std::int32_t>(0, 9000)(random) / 25 * 25;

        std::wstring expectedOut = L">";
        const std::int32_t expected = LiteralSplitter().Split(total, lengths, minimum, expectedOut);
        std::wstring out = L">";
        ASSERT_EQ(kept.Split(total, lengths, minimum, 1, out), expected) << "round " << round;
        ASSERT_EQ(out, expectedOut) << "round " << round;
    }
}

TEST(LengthSplitterTest, AListChangedInPlaceIsReadAgain)
{
    // The same list object, changed between calls: in a length, past its
    // end marker, in its end marker, back to an earlier state.
    struct Step {
        // A step writes value at index and then asks for total with minimum; the writes add up
        // from step to step.
        std::size_t index;
        std::int32_t value;
        std::int32_t total;
        std::int32_t minimum;
    };
    // The 700 at index 3 lies behind the end marker and must not count. Writing 700 over the
    // marker at index 2 brings both into use, with the vector's end closing the list, and the next
    // 0 there hides the last one again.
    const Step steps[] = {
        {0, 3000, 5000, 0}, {1, 1500, 5000, 0}, {3, 700, 5000, 0},   {2, 700, 5000, 0},
        {2, 0, 5000, 0},    {1, 2000, 5000, 0}, {1, 2000, 5000, 600}, {0, 2500, 5000, 600},
    };
    std::vector<std::int32_t> lengths{3000, 2000, 0, 0};
    CLengthSplitter kept;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        lengths[step.index] = step.value;
        std::wstring expectedOut;
        const std::int32_t expected = LiteralSplitter().Split(step.total, lengths, step.minimum, expectedOut);
        std::wstring out;
        ASSERT_EQ(kept.Split(step.total, lengths, step.minimum, 1, out), expected) << "step " << i;
        ASSERT_EQ(out, expectedOut) << "step " << i;
    }
}

TEST(LengthSplitterTest, ListsTakenInTurnAreReadAgainWhenOneChanges)
{
    // Two list objects taken in turn, one of them changed while the other
    // one was in use: what was read from a list must follow its values.
    struct Step {
        std::size_t list;
        std::size_t index;
        std::int32_t value;
        std::int32_t total;
        std::int32_t minimum;
    };
    // Only indexes 0 to 2 are written, so the 0 at index 3 ends both lists throughout. A value at
    // index 2 adds a third length, and a 0 there takes it away.
    const Step steps[] = {
        {0, 0, 3000, 7000, 0},   {1, 0, 2500, 7000, 0},   {0, 1, 1500, 7000, 0},  {1, 1, 1750, 7000, 0},
        {0, 1, 2000, 7000, 0},   {1, 2, 900, 7000, 0},    {0, 0, 3000, 7000, 400}, {1, 2, 0, 7000, 0},
        {0, 2, 1000, 7000, 400}, {1, 0, 2500, 6100, 400}, {0, 2, 0, 7000, 400},    {1, 1, 1000, 7000, 0},
    };
    std::vector<std::int32_t> lists[] = {{3000, 2000, 0, 0}, {2500, 1750, 0, 0}};
    CLengthSplitter kept;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        // A reference is needed so that the change lands in the very list the splitter has already
        // seen.
        auto& lengths = lists[step.list];
        lengths[step.index] = step.value;
        std::wstring expectedOut;
        const std::int32_t expected = LiteralSplitter().Split(step.total, lengths, step.minimum, expectedOut);
        std::wstring out;
        ASSERT_EQ(kept.Split(step.total, lengths, step.minimum, 1, out), expected) << "step " << i;
        ASSERT_EQ(out, expectedOut) << "step " << i;
    }
}

TEST(LengthSplitterTest, ATotalAskedAgainFollowsItsListAndMinimum)
{
    // One total asked again and again of a kept splitter while what decides
    // the split changes: the list in place, the minimum, lists enough to push
    // the first one out of what is kept, and text already in the output.
    struct Step {
        const char* name;
        std::vector<std::int32_t> lengths;
        std::int32_t minimum;
        // Text placed in the output before the call; it must come back unchanged in front of the
        // letters.
        std::wstring begun;
    };
    const Step steps[] = {
        {"first", {3000, 2000, 0}, 0, L""},
        {"again", {3000, 2000, 0}, 0, L""},
        {"again after text", {3000, 2000, 0}, 0, L"x1"},
        {"a length changed", {3000, 2500, 0}, 0, L""},
        {"a length added past the end", {3000, 2500, 0, 1000}, 0, L""},
        {"the end moved", {3000, 2500, 1000, 0}, 0, L""},
        {"another minimum", {3000, 2500, 1000, 0}, 900, L""},
        {"the order changed", {2500, 3000, 1000, 0}, 900, L""},
        {"a fifth list", {1750, 0}, 0, L""},
        {"a sixth list", {1800, 0}, 0, L""},
        {"the first list once more", {3000, 2000, 0}, 0, L""},
        {"the minimum once more", {3000, 2500, 1000, 0}, 900, L"2"},
    };
    const std::int32_t totals[] = {7100, 8100};
    for (const std::int32_t total : totals) {
        // Each total gets a new splitter, so within the loop it meets the steps in the same order
        // with nothing remembered from the other total.
        CLengthSplitter kept;
        std::vector<std::int32_t> lengths;
        std::vector<std::pair<std::int32_t, std::wstring>> answers;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            lengths = step.lengths; // the caller's list object stays the same
            std::wstring expectedOut = step.begun;
            const std::int32_t expected = LiteralSplitter().Split(total, lengths, step.minimum, expectedOut);
            std::wstring out = step.begun;
            EXPECT_EQ(kept.Split(total, lengths, step.minimum, 1, out), expected) << total;
            EXPECT_EQ(out, expectedOut) << total;
            // The begun text is cut off so that answers of different steps can be compared by
            // their split alone.
            answers.emplace_back(expected, expectedOut.substr(step.begun.size()));
        }
        // The steps change the answer where the test means them to.
        EXPECT_NE(answers[2], answers[3]) << total;
        // For 7100 the minimum of 900 turns 113 with 100 left into 11 with 1100 left.
        EXPECT_NE(answers[5], answers[6]) << total;
        // Only the letters differ here: 1100 is left both times, but 3000 has moved to second
        // place, so 11 becomes 22 for 7100.
        EXPECT_NE(answers[6], answers[7]) << total;
    }
}

TEST(LengthSplitterTest, ManySmallPiecesFinishQuickly)
{
    // Five close lengths over 60 m: the plain search would try every mix.
    const std::vector<std::int32_t> lengths{3001, 2999, 1999, 1001, 997, 0};
    std::wstring out;
    CLengthSplitter splitter;
    const std::int32_t result = splitter.Split(60011, lengths, 1, 1, out);
    // Leftover and named pieces must add up to the total again. The test asks for no particular
    // split; the speed shows only in its finishing.
    std::int32_t made = result;
    for (wchar_t piece : out)
        made += lengths[static_cast<std::size_t>(piece - L'1')];
    EXPECT_EQ(made, 60011);
}

} // namespace
