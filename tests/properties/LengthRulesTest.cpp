// The length page's rules without a window: lengths that count as the same,
// the smallest second length by range, the limits of typed lengths and of
// the body modes, and the share of a mode-6 change.
#include "properties/CLengthRules.h"

#include <gtest/gtest.h>

namespace {

TEST(LengthRules, LengthsWithinTwoPercentOfTheFirstCountAsTheSame)
{
    struct Case {
        double first, second;
        bool same;
    };
    // Two percent of 3000 is 60, so 2940 still counts as the same and 2939 does not. A first
    // length of 0 leaves no tolerance, and a negative one matches nothing near it.
    const Case cases[] = {
        {3000, 3050, true}, {3000, 3100, false}, {3000, 2940, true}, {3000, 2939, false},
        {3000, 3000, true}, {0, 5, false},       {0, 0, true},       {-100, -101, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLengthRules::CountAsSame(c.first, c.second), c.same) << c.first << " and " << c.second;
}

TEST(LengthRules, PortLengthsHaveLimitsByRange)
{
    struct Case {
        const wchar_t* range;
        int bodySizes;
        double first, second;
        bool accepted;
    };
    // With body sizes of 400 the second length needs at least 90 on JT, 1 on JR and 200 on JN. The
    // first may reach 500000, and a fraction above that is ignored: 500000.9 passes but 500001
    // does not.
    const Case cases[] = {
        {L"JT", 400, 3000, 89, false},     {L"JT", 400, 3000, 90, true},     {L"JR", 400, 3000, 1, true},
        {L"JR", 400, 3000, 0.9, false},    {L"JN", 400, 3000, 199, false},   {L"JN", 400, 3000, 200, true},
        {L"JT", 0, 500000, 3000, true},    {L"JT", 0, 500001, 3000, false},  {L"JT", 0, 0.5, 3000, false},
        {L"JT", 0, 500000.9, 3000, true},
    };
    for (const Case& c : cases) {
        const int minimum = CLengthRules::SecondMinimum(ElementPageTraitsOf(c.range), c.bodySizes);
        EXPECT_EQ(CLengthRules::PortLengthsAccepted(c.first, c.second, minimum), c.accepted)
            << std::string(c.range, c.range + 2) << " " << c.first << " " << c.second;
    }
}

TEST(LengthRules, BodyModesHaveLimitsAndADefault)
{
    const CLengthRules::Limits six = CLengthRules::BodyLimits(6);
    EXPECT_EQ(six.minimum, 290);
    EXPECT_EQ(six.maximum, 590);
    // For mode 6 the default is the middle of the limits, (290 + 590) / 2 = 440; modes 7 and 8 use
    // their minimum.
    EXPECT_EQ(six.fallback, 440);
    for (int mode : {7, 8}) {
        const CLengthRules::Limits limits = CLengthRules::BodyLimits(mode);
        EXPECT_EQ(limits.minimum, 1000);
        EXPECT_EQ(limits.maximum, 2000);
        EXPECT_EQ(limits.fallback, 1000);
    }
    // A stored value outside the limits (junk reads 0) shows the default.
    EXPECT_EQ(CLengthRules::BodyValue(0, six), 440);
    // A value past a limit is replaced by the default and not clamped: 600 gives 440, not 590.
    EXPECT_EQ(CLengthRules::BodyValue(600, six), 440);
    EXPECT_EQ(CLengthRules::BodyValue(590, six), 590);
}

TEST(LengthRules, ShownLengthsStayBelowTwiceTheSecondLengths)
{
    struct Case {
        double shown;
        int own, neighbour;
        bool accepted;
    };
    // A neighbour of -1 means there is none. Twice 1500 is 3000, so 2998 passes, but a neighbour
    // of 1499 lowers the bound to 2998 and refuses it. Apart from that, 10000 is the largest
    // length shown.
    const Case cases[] = {
        {10001, 100000, -1, false}, {10000, 100000, -1, true}, {0, 100000, -1, false}, {3000, 1500, -1, false},
        {2998, 1500, -1, true},     {2998, 1500, 1499, false}, {2996, 1500, 1499, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLengthRules::ShownLengthAccepted(c.shown, c.own, c.neighbour), c.accepted) << c.shown;
}

TEST(LengthRules, AnOddChangeGivesTheExtraMillimetreToTheShorterElement)
{
    // The two shares add up to the whole change: 5 splits into 3 and 2.
    EXPECT_EQ(CLengthRules::ElementShare(5, true), 3);
    EXPECT_EQ(CLengthRules::ElementShare(5, false), 2);
    EXPECT_EQ(CLengthRules::ElementShare(4, true), 2);
    EXPECT_EQ(CLengthRules::ElementShare(-4, false), -2);
}

} // namespace
