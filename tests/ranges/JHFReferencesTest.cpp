// The JHF run's reference operations and its engine's rules on hand-made
// elements: the neutral digit, the side parts, the straight variants, the
// buffer forms, the pricing expressions, the feed-unit and elbow keys, the
// class letter of made-to-measure lengths and the double-elbow codes.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJHF.h"
#include "ranges/CSplitEngineJHF.h"
#include "runs/CSplitCut.h"
#include "runs/CSplitLink.h"

namespace {

using namespace qlm::test;

using JHFReferences = ThreeRangesFixture;

// An empty reference of the full 22 positions. FillRefPrefix writes into the text it is given, so
// each test starts from a new one.
std::wstring Blank() { return std::wstring(22, L' '); }

TEST_F(JHFReferences, TheNeutralDigitIsTheNeutralTimesTheFirstRatingDigitRoundedUp)
{
    struct Case {
        const wchar_t* neutral;
        const wchar_t* calibre;
        wchar_t digit;
    };
    // For example 1.5 at rating 25 gives 1.5 * 2 = 3, and 0.6 at rating 16 gives 0.6 * 1, rounded
    // up to 1. Text that is no number and negative products both end at 0.
    const Case cases[] = {{L"1", L"16", L'1'},  {L"0.5", L"25", L'1'}, {L"1.5", L"25", L'3'},
                          {L"0.6", L"16", L'1'}, {L"abc", L"16", L'0'}, {L"-2", L"25", L'0'},
                          {L"2", L"25", L'4'}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJHF>(L"JHF", c.calibre, c.neutral, false);
        std::wstring reference = Blank();
        run.FillRefPrefix(reference);
        // The catalogue takes three positions and the rating two; positions 5 and 6 stay blank for
        // the part code, and the digit lands at 7.
        EXPECT_EQ(reference.substr(0, 8), std::wstring(L"JHF") + c.calibre + L"  " + c.digit)
            << qlm::Narrow(c.neutral) << " " << qlm::Narrow(c.calibre);
    }
}

TEST_F(JHFReferences, TheNeutralDigitFollowsEveryChangeOfTheNeutral)
{
    // One run, its neutral changed between references: each prefix reads the
    // neutral of its own moment.
    auto& run = NewRun<CRunJHF>(L"JHF", L"25", L"1", false);
    struct Step {
        const wchar_t* neutral; // empty: the property removed
        wchar_t digit;
    };
    // Values come back after others, as 1 does after 2, so a digit kept from an earlier neutral
    // would show. A removed neutral gives 0, and 1.5x is read up to its last numeric character, so
    // it counts as 1.5.
    const Step steps[] = {{L"1", L'2'}, {L"2", L'4'}, {L"1", L'2'}, {L"", L'0'},  {L"1.5", L'3'},
                          {L"1.5x", L'3'}, {L"0.5", L'1'}, {L"", L'0'}, {L"2", L'4'}};
    for (const Step& step : steps) {
        run.SetProp(L"Neutral", step.neutral);
        std::wstring reference = Blank();
        run.FillRefPrefix(reference);
        EXPECT_EQ(reference[7], step.digit) << "neutral \"" << qlm::Narrow(step.neutral) << "\"";
    }
}

TEST_F(JHFReferences, TheOptionMarkAtNineFollowsTheGroundAndTreatment)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1", false);
    std::wstring plain = Blank();
    run.FillRefPrefix(plain);
    EXPECT_EQ(plain[9], L' ') << "positions 9 to 21 blank";

    run.SetProp(L"Ground", L"PE");
    std::wstring earthed = Blank();
    run.FillRefPrefix(earthed);
    EXPECT_EQ(earthed[9], L'A');
    // The mark at 9 only says that there is an option; the ground code itself starts at 13.
    EXPECT_EQ(earthed.substr(13, 2), L"PE");

    // A ground code longer than its room stops at the template's end.
    run.SetProp(L"Ground", L"GGGGGGGGGGGGGGGGGGGGGGGGG");
    // From position 13 a text of 22 has room for nine characters, fewer than this code has.
    std::wstring longGround = Blank();
    run.FillRefPrefix(longGround);
    EXPECT_EQ(longGround.size(), 22u);
}

TEST_F(JHFReferences, SidePartsWithoutTypeRows)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"25", L"1", false);
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(12)), L"JH026CB311571") << "the 5 has no blank to land in";
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(11)), L"JH026CB");
    // Compared without trimming, unlike the parts above: this reference comes back without
    // padding.
    EXPECT_EQ(run.GetPartReference(13), L"JH003RT1");
    // A part number the run does not know gives an empty reference.
    EXPECT_EQ(run.GetPartReference(14), L"");
    // The last digit is the neutral digit again: neutral 1 times the first rating digit 2.
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(0)), L"JHF25ZS2") << "the type table's support row";
}

TEST_F(JHFReferences, StraightVariantsOfStandardLengths)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    CDev& standard = Link(run, start, start.m_nEntryPort, CDev::typeStraight, 3000);
    standard.m_strRef = L"JHF16EA13";
    CDev& odd = Link(run, standard, standard.m_nEntryPort, CDev::typeStraight, 2500);
    odd.m_strRef = L"JHF16EA1A";
    odd.m_pNeighbour[static_cast<std::size_t>(OppositePort(odd.m_nEntryPort))] = nullptr; // a chain of its own

    // The variant changes only the letter at position 6, A to D; the length digit at the end
    // stays.
    EXPECT_EQ(run.GetRefVariant(standard, 1), L"JHF16ED13");
    EXPECT_EQ(run.GetRefVariant(standard, 0), L"JHF16EA13") << "its own variant";
    // A variant that does not exist gives an empty text, the same answer as for a length that has
    // none.
    EXPECT_EQ(run.GetRefVariant(standard, 2), L"");
    EXPECT_EQ(run.GetRefVariant(odd, 1), L"") << "2500 mm is no standard length";
}

TEST_F(JHFReferences, BufferFormsKeepToTheirSizes)
{
    // One position more than a reference has, all null characters, which is how unset places look
    // in a buffer.
    std::wstring buffer(23, L'\0');
    buffer.replace(0, 5, L"JHF16");
    // Each null becomes a question mark: 5 set positions and 17 open ones make 22.
    EXPECT_EQ(CRunJHF::ToPattern(buffer), L"JHF16" + std::wstring(17, L'?'));
    buffer[22] = L'X';
    EXPECT_EQ(CRunJHF::ToPattern(buffer).size(), 22u) << "the 23rd position has no place";
    // A text shorter than a reference is filled up to 22 as well: 2 + 20.
    EXPECT_EQ(CRunJHF::ToPattern(L"AB"), L"AB" + std::wstring(20, L'?'));

    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1", false);
    // The length is passed because the text holds nulls. The second null is written with three
    // octal digits so that the 6 after it stays a character of its own; the eighth character is
    // the literal's closing null.
    std::wstring packed(L"JH\0F1\0006", 8);
    run.CleanReference(packed);
    // Nulls inside the text are dropped and the rest closes up, then blanks bring it to 45
    // positions.
    EXPECT_EQ(packed, L"JHF16" + std::wstring(40, L' '));
}

TEST_F(JHFReferences, PricesOfOptionedReferences)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"25", L"1", false);
    // "A" at 9, rating 25, option letters W and 2: the 2 always first, the
    // length term from the split row's legs (5000 mm), the base part last.
    EXPECT_EQ(run.GetPriceFormula(L"JHF25EA15AW2         ").value_or(L"none"),
              L"JGJH25_OPTION_2 + 0 * 5 + JGJH25_OPTION_W + JHF25EA15");
    // The numbers after x= are added and taken in metres: 1200 + 300 = 1500 mm gives 1.5, in place
    // of the 5 from the split row.
    EXPECT_EQ(run.GetPriceFormula(L"JHF25EA15A2 x=1200,300").value_or(L"none"),
              L"JGJH25_OPTION_2 + 0 * 1.5 + JHF25EA15")
        << "the parameters give the length";
    // 1 + 2 + 3 + 4 + 5 + 6 = 21 mm gives 0.021; the 700 and 800 after them are left out.
    EXPECT_EQ(run.GetPriceFormula(L"JHF25EA15A2 x=1,2,3,4,5,6,700,800").value_or(L"none"),
              L"JGJH25_OPTION_2 + 0 * 0.021 + JHF25EA15")
        << "at most six numbers";
    EXPECT_EQ(run.GetPriceFormula(L"JHF25EA15A2 x=a,,b=").value_or(L"none"), L"JGJH25_OPTION_2 + 0 * 0 + JHF25EA15")
        << "parameters that are no numbers count 0";
    EXPECT_FALSE(run.GetPriceFormula(L"JHF25EA15            ").has_value()) << "no options";
    EXPECT_EQ(run.GetPriceFormula(L"JHF25EA15AW2").value_or(L"none"), L"0 * 5 + JHF25EA15")
        << "without a blank the letters end nowhere: none are read";

    // Unlike the price formula, this one starts with the base part, keeps the letters in the order
    // they are written and has no length term.
    const std::wstring* formula = run.GetRefFormula(L"JHF25EA15AW2         ");
    // Null means a reference without options, as in the last line here, so the pointer has to be
    // checked before it is read.
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(*formula, L"JHF25EA15+JGJH25_OPTION_W+JGJH25_OPTION_2");
    EXPECT_EQ(run.GetRefFormula(L"JHF25EK1"), nullptr);
}

TEST_F(JHFReferences, FeedUnitsWithoutAVariantOrBeyondTheirRating)
{
    struct Case {
        const wchar_t* calibre;
        int variant;
        std::wstring_view marker;
        int remark;
    };
    // The two failures are told apart by the length of the marker, 11 or 9 times Z, and by the
    // remark the engine leaves.
    const Case cases[] = {{L"16", 0, L"ZZZZZZZZZZZ", 2}, {L"32", 4, L"ZZZZZZZZZ", 3}};
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJHF>(L"JHF", c.calibre, L"1");
        CDev& start = *run.GetOrigin();
        CDev& unit = Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000, 0, 3);
        // The variant goes into the code from bit 20 up; 0 leaves those bits as Link set them.
        unit.m_nCode |= static_cast<std::uint32_t>(c.variant) << 20;
        CSplitEngineJHF engine(run);
        CSplitLink link;
        link.m_pDev = &unit;
        const std::wstring key = engine.MakeReference(link, 0);
        EXPECT_EQ(key.substr(0, c.marker.size()), c.marker) << qlm::Narrow(key);
        // The marker must end here: without this check the 11 letters of the first case would also
        // pass for the 9 of the second.
        EXPECT_NE(key.substr(c.marker.size(), 1), L"Z");
        EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_nCode, c.remark) << qlm::Narrow(c.calibre);
    }
}

TEST_F(JHFReferences, MadeToMeasureLengthsTakeTheirClassLetter)
{
    struct Case {
        int distance;
        wchar_t letter;
        const wchar_t* params;
    };
    // The element's chain length is 500 mm; the total adds the cut's distance.
    const Case cases[] = {{2200, L'D', L" x=2700,7=500"}, {2500, L'3', L" 7=500"}, {500, L'A', L" x=1000,7=500"}};
    // The totals are 500 + 2200 = 2700, 500 + 2500 = 3000 and 500 + 500 = 1000. The 3000 is a
    // standard length, so it takes the digit 3 and needs no x= parameter; the others take a class
    // letter and state their length.
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
        CDev& start = *run.GetOrigin();
        start.m_nLength = 500;
        CSplitEngineJHF engine(run);
        CSplitLink link;
        link.m_pDev = &start;
        CSplitCut cut;
        cut.m_nDistance = c.distance;
        // The X at position 8 is the place the class letter is written to, so the text is passed
        // in to be changed.
        std::wstring reference = L"JHF16EA1X 7           ";
        const std::wstring params = engine.MakeParams(link, cut, reference);
        EXPECT_EQ(reference[8], c.letter) << c.distance;
        std::wstring expected = c.params;
        // The expected text goes through the engine's own formatting, so the cases need to hold
        // only the dimensions.
        CSplitEngine::FormatDims(expected, 0, L" ");
        EXPECT_EQ(params, expected) << c.distance;
    }
}

TEST_F(JHFReferences, DoubleElbowCodesAndTheirPartners)
{
    struct Case {
        const wchar_t* last;
        const wchar_t* before;
        const wchar_t* merged;
    };
    // Two elbows of one pair, E with F or B with C, give M and the letter of the elbow before;
    // elbows from different pairs give an N code. Two equal elbows, or a partner that is no L
    // code, give ZZ.
    const Case cases[] = {{L"LE", L"LF", L"MF"}, {L"LF", L"LE", L"ME"}, {L"LB", L"LC", L"MC"},
                          {L"LC", L"LB", L"MB"}, {L"LB", L"LE", L"NG"}, {L"LF", L"LC", L"NF"},
                          {L"LB", L"LB", L"ZZ"}, {L"LB", L"TB", L"ZZ"}};
    for (const Case& c : cases)
        EXPECT_EQ(CSplitEngineJHF::MergedElbowCode(c.last, c.before), c.merged)
            << qlm::Narrow(c.last) << "/" << qlm::Narrow(c.before);
    EXPECT_EQ(CSplitEngineJHF::PartnerCode(L"MF"), L"ME");
    EXPECT_EQ(CSplitEngineJHF::PartnerCode(L"NH"), L"NE");
    // The code for no double elbow has no partner and comes back unchanged.
    EXPECT_EQ(CSplitEngineJHF::PartnerCode(L"ZZ"), L"ZZ");
}

TEST_F(JHFReferences, TheGrowingEndAlternatesAndStartsAfreshWithEachPass)
{
    auto& run = NewRun<CRunJHF>(L"JHF", L"16", L"1");
    CDev& start = *run.GetOrigin();
    Link(run, start, start.m_nEntryPort, CDev::typeStart, 1000);
    CSplitEngineJHF engine(run);
    // The chains exist only after this call, so it has to come before GetChains.
    engine.BuildChains();
    // A copy, so it can still be used after BuildChains is called again below.
    CSplitEngine::Chain chain = engine.GetChains().front();
    const int last = static_cast<int>(chain.size()) - 1;
    // With a single link both ends would be index 0 and the alternation could not be seen.
    ASSERT_GT(last, 0);
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), last);
    // The same arguments give another answer, because the engine itself remembers whose turn it
    // is.
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), 0);
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), last);
    // After three choices the next turn would be index 0, so getting the last link again shows
    // that the turn was reset.
    engine.BuildChains(); // a new pass
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), last) << "not the previous pass's turn";
}

} // namespace
