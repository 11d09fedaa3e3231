// The run's quantities and linear-length lines: what the grid's editor
// writes back, the lines that sum straight lengths per rating and variant,
// and the run-wide changes of references and properties.

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// Exercises the two ways a run holds pieces: as placed elements, and as unplaced quantity elements
// that keep a count in m_nBaseCode. Quantities are changed from the run's side or from the bill's
// side, and the tests then check that the rows and the elements still agree. Further tests add
// linear lengths, which make lines with bill rows of their own, or change references, variants and
// properties across the run. The helpers read the bill and the elements separately, so a change
// that reaches just one of them is noticed.
struct QuantityFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};

    // A reference without a row reads as 0, so a missing row and a row of quantity 0 look the same
    // here.
    int GridQuantity(const std::wstring& reference) const
    {
        const CBillOfMaterials& bill = run.GetBill();
        const int row = bill.FindRow(reference);
        return row < 0 ? 0 : std::stoi(*bill.GetCellText(row, CBillOfMaterials::kindQuantity));
    }
    // An unplaced quantity element holding n, with its bill line.
    CDev& AddQuantityElement(const std::wstring& reference, int n)
    {
        auto dev = NewElement(run, CDev::typeQuantity, reference);
        dev->m_nPlaced = 0;
        dev->m_nBaseCode = static_cast<std::uint32_t>(n);
        // Taken before the move empties dev; the element itself stays where it is, now owned by
        // the run.
        CDev& added = *dev;
        run.AddElement(std::move(dev));
        // The element must be in the run first. AddReference makes a quantity element for pieces
        // that no element accounts for, so the other order would leave two of them.
        run.GetBill().AddReference(reference, n);
        return added;
    }
    // Compares references exactly, blanks included, unlike SetQuantity. The pointers are good only
    // while the run keeps the elements, so ask again after a change that may remove one.
    std::vector<const CDev*> QuantityElements(const std::wstring& reference) const
    {
        std::vector<const CDev*> found;
        for (const auto& dev : run.GetElements())
            if (dev->m_nType == CDev::typeQuantity && dev->m_strRef == reference)
                found.push_back(dev.get());
        return found;
    }
};

TEST_F(QuantityFixture, SetQuantityToZeroKeepsThePlacedElement)
{
    AddStart(run, L"PART");
    AddQuantityElement(L"PART", 2);
    ASSERT_EQ(GridQuantity(L"PART"), 3);
    // One placed piece and 2 counted ones make the 3. Only the 2 can be taken away, so asking for
    // 0 ends at 1.
    run.SetQuantity(L"PART", 0);
    EXPECT_TRUE(QuantityElements(L"PART").empty());
    EXPECT_EQ(run.GetOrigin()->m_strRef, L"PART");
    EXPECT_EQ(run.CountElements(L"PART"), 1); // ends at 1
}

TEST_F(QuantityFixture, SetQuantityBelowOneTakesOnlyPiecesHeldAsCounts)
{
    struct Case {
        const wchar_t* reference; // held by the elements
        int placed;               // placed elements
        int counted;              // pieces of one free quantity element (0: none)
        const wchar_t* asked;     // the reference SetQuantity is given
        int wanted;
        int countedAfter; // pieces left held as counts
    };
    // R5 is asked for as R55, which is another reference, so its 4 pieces stay. R6 has nothing
    // placed, so the 1 wanted is left as a count.
    const Case cases[] = {
        {L"R1", 2, 5, L" R1 ", 0, 0}, {L" R2", 1, 10, L"R2", 0, 0}, {L"R3", 2, 0, L"R3", 0, 0},
        {L"R4", 0, 3, L"R4", -1, 0},  {L"R5", 1, 4, L"R55", 0, 4},  {L"R6", 0, 2, L"R6", 1, 1},
    };
    // The cases share one run, so each needs a reference of its own.
    for (const Case& c : cases) {
        for (int i = 0; i < c.placed; ++i)
            AddSide(run, CDev::typeStart, c.reference);
        if (c.counted > 0)
            AddQuantityElement(c.reference, c.counted);
        run.SetQuantity(c.asked, c.wanted);
        int counted = 0;
        for (const CDev* dev : QuantityElements(c.reference))
            counted += static_cast<int>(dev->m_nBaseCode);
        EXPECT_EQ(counted, c.countedAfter) << c.reference;
        // CountElements leaves out pieces held as counts: R6 still holds 1 that way and gives 0
        // here.
        EXPECT_EQ(run.CountElements(c.reference), c.placed) << c.reference;
    }
}

TEST_F(QuantityFixture, SetQuantityCountsReferencesWithBlanksAtTheEnds)
{
    // Placed elements whose references are "Q" once the blanks at both ends
    // go, and others that only look like it.
    const wchar_t* const matching[] = {L"Q", L" Q", L"Q\t", L"  Q  ", L"\nQ\r"};
    const wchar_t* const others[] = {L"QQ", L" Q Q", L"", L"XQ", L"Q X", L" ", L"q", L"\tQ Q\t"};
    // Both arrays become plain pointers in this list and lose their size, so it is picked again by
    // comparing addresses.
    for (const wchar_t* const* list : {std::begin(matching), std::begin(others)}) {
        const std::size_t count = list == std::begin(matching) ? std::size(matching) : std::size(others);
        for (std::size_t i = 0; i < count; ++i) {
            auto dev = NewElement(run, CDev::typeQuantity, list[i]);
            // Being placed makes it a piece to count, although its type is the one that otherwise
            // holds counts.
            dev->m_nPlaced = 1;
            run.AddElement(std::move(dev));
        }
    }
    // Looks for unplaced quantity elements of any reference, so a second one made under a name
    // with other blanks would be found too.
    auto freeQuantity = [this] {
        std::vector<const CDev*> found;
        for (const auto& dev : run.GetElements())
            if (dev->m_nType == CDev::typeQuantity && !dev->IsPlaced())
                found.push_back(dev.get());
        return found;
    };
    struct Case {
        const wchar_t* reference;
        int wanted;
        std::uint32_t held; // by the one free quantity element afterwards
    };
    // Five placed elements match, so the free element holds the wanted number less 5: 10 gives 5,
    // 12 gives 7, 8 gives 3. At 5 nothing is left to hold and the element goes. Each case starts
    // from what the one before left.
    const Case cases[] = {{L" Q ", 10, 5}, {L"Q", 12, 7}, {L"\tQ", 8, 3}, {L"Q  ", 5, 0}};
    for (const Case& c : cases) {
        run.SetQuantity(c.reference, c.wanted);
        const auto found = freeQuantity();
        if (c.held == 0) {
            EXPECT_TRUE(found.empty()) << c.wanted;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.wanted;
        EXPECT_EQ(found[0]->m_nBaseCode, c.held) << c.wanted;
    }
}

TEST_F(QuantityFixture, RemoveQuantityTakesFromOneElementOnly)
{
    CDev& first = AddQuantityElement(L"Q", 2);
    AddQuantityElement(L"Q", 1); // a second element of the same reference
    // The element added last holds 1 and goes; the other 4 asked for are not taken from the first,
    // which still has its 2 when the next call takes 1.
    run.RemoveQuantity(L" Q ", 5);
    ASSERT_EQ(QuantityElements(L"Q").size(), 1u);
    EXPECT_EQ(QuantityElements(L"Q")[0], &first);
    run.RemoveQuantity(L"Q", 1);
    EXPECT_EQ(first.m_nBaseCode, 1u);
}

TEST_F(QuantityFixture, AddQuantityCopiesALinearLinesProperties)
{
    run.AddLinearLength(L"", 2000, 0);
    const std::wstring reference = run.GetLinearLines()[0]->m_strRef;
    run.GetLinearLines()[0]->SetProp(L"VOz2_Designation", L"Busway 2 m");
    run.AddQuantity(reference, 2);
    const auto added = QuantityElements(reference);
    ASSERT_EQ(added.size(), 1u);
    // The piece that the line itself has in the bill is not part of this count.
    EXPECT_EQ(added[0]->m_nBaseCode, 2u);
    EXPECT_EQ(added[0]->m_nPlaced, 0);
    // The qualified call reads the base class's property, whether or not CDev has a GetProp of its
    // own.
    EXPECT_EQ(*added[0]->CObjWithProp::GetProp(L"VOz2_Designation"), L"Busway 2 m");
    run.AddQuantity(reference, 3); // onto the same element
    EXPECT_EQ(QuantityElements(reference).size(), 1u);
    EXPECT_EQ(added[0]->m_nBaseCode, 5u);
}

TEST_F(QuantityFixture, AddingToAGridRowWritesTheQuantityBack)
{
    AddQuantityElement(L"Q", 2);
    ASSERT_EQ(GridQuantity(L"Q"), 2);
    // Booked on the bill, not on the run: the 3 join the row's 2, and the new total of 5 is
    // written back to the element.
    run.GetBill().AddReference(L"Q", 3);
    EXPECT_EQ(GridQuantity(L"Q"), 5);
    ASSERT_EQ(QuantityElements(L"Q").size(), 1u);
    EXPECT_EQ(QuantityElements(L"Q")[0]->m_nBaseCode, 5u);
    // A new row makes its quantity element.
    run.GetBill().AddReference(L"NEW", 4);
    ASSERT_EQ(QuantityElements(L"NEW").size(), 1u);
    EXPECT_EQ(QuantityElements(L"NEW")[0]->m_nBaseCode, 4u);
    // An element added first leaves nothing to write back.
    AddStart(run, L"FEED");
    // The placed element already accounts for the row's one piece.
    EXPECT_TRUE(QuantityElements(L"FEED").empty());
    EXPECT_EQ(GridQuantity(L"FEED"), 1);
}

TEST_F(QuantityFixture, TapOffUnitsCountOnlyOnceTheRunIsCalculated)
{
    AddSide(run, CDev::typeTapOff, L"TAP");
    EXPECT_EQ(run.CountElements(L"TAP"), 0);
    // The state is set by hand, without a calculation, so nothing but the state can change the
    // count.
    run.m_nState = 2;
    EXPECT_EQ(run.CountElements(L"TAP"), 1);
}

// --- Linear-length lines ---

TEST_F(QuantityFixture, OppositeLengthsLeaveNoLine)
{
    run.AddLinearLength(L"", 2000, 0);
    ASSERT_EQ(run.GetLinearLines().size(), 1u);
    // A copy, because the line is gone once the opposite length is added.
    const std::wstring reference = run.GetLinearLines()[0]->m_strRef;
    // These 13 characters are the label and separator; the rest of the name changes with the
    // length.
    EXPECT_EQ(reference.substr(0, 13), L"STRAIGHT-A - ");
    EXPECT_EQ(GridQuantity(reference), 1);
    run.AddLinearLength(L"", -2000, 0);
    EXPECT_TRUE(run.GetLinearLines().empty());
    EXPECT_EQ(run.GetBill().GetItemCount(), 1); // the title row only
    EXPECT_TRUE(QuantityElements(reference).empty());
}

TEST_F(QuantityFixture, LinesAreKeptPerRatingAndVariant)
{
    run.AddLinearLength(L"", 1000, 0);
    run.AddLinearLength(L"40", 500, 0);
    run.AddLinearLength(L"", 700, 1);
    // Joins the first line, 1000 + 300 = 1300, so three lines and the title row make the 4 bill
    // items below.
    run.AddLinearLength(L"", 300, 0);
    run.AddLinearLength(L"", 100, 9); // no label for variant 9: no line
    ASSERT_EQ(run.GetLinearLines().size(), 3u);
    EXPECT_EQ(run.FindLinearLength(L"", 0), 0);
    EXPECT_EQ(run.GetLinearLines()[0]->m_nLength, 1300);
    EXPECT_EQ(run.FindLinearLength(L"40", 0), 1);
    EXPECT_EQ(run.FindLinearLength(L"", 1), 2);
    EXPECT_EQ(run.FindLinearLength(L"", 9), -1);
    EXPECT_EQ(GridQuantity(run.GetLinearLines()[0]->m_strRef), 1); // renamed, not added again
    EXPECT_EQ(run.GetBill().GetItemCount(), 4);
}

TEST_F(QuantityFixture, DefaultStraightSumsThePathAgain)
{
    CDev& start = AddStart(run);
    CDev& tee = AddChild(start, 1, 3, L"TEE");
    tee.m_nLength = 100;
    CDev& left = AddChild(tee, 1, CDev::typeStraight, L"STRAIGHT-C");
    left.m_nLength = 2000;
    // The variant is kept from bit 8 up, so 2 << 8 is read as variant 2.
    left.m_nCode = left.m_nBaseCode = 2u << 8;
    CDev& right = AddChild(tee, 0, CDev::typeStraight, L"STRAIGHT-B");
    right.m_nLength = 1000;
    right.m_nCode = right.m_nBaseCode = 1u << 8;
    right.m_strCalibre = L"40";
    run.AddLinearLength(L"", 999, 3); // an old line goes
    run.SetProp(L"DroitParDefaut", L"0");
    // The argument has one bit per variant to keep. Variant 1 has no bit in 1 << 2, so the right
    // straight takes the default, variant 0, and loses its rating.
    run.ApplyDefaultStraight(1 << 2); // variant 2 is kept
    EXPECT_EQ(right.GetVariant(), 0);
    EXPECT_EQ(right.m_nBaseCode, 0u);
    EXPECT_TRUE(right.m_strCalibre.empty());
    EXPECT_EQ(left.GetVariant(), 2);
    ASSERT_EQ(run.GetLinearLines().size(), 2u);
    // The tee comes twice on the path; its length counts once.
    EXPECT_EQ(run.GetLinearLines()[run.FindLinearLength(L"", 0)]->m_nLength, 1100);
    // The left straight's 2000 alone. The tee's 100 went to the variant 0 line with the right
    // straight's 1000.
    EXPECT_EQ(run.GetLinearLines()[run.FindLinearLength(L"", 2)]->m_nLength, 2000);
    EXPECT_EQ(run.FindLinearLength(L"", 3), -1);
}

TEST_F(QuantityFixture, DefaultStraightReadsBadSettingsSafely)
{
    CDev& start = AddStart(run);
    CDev& straight = AddChild(start, 1, CDev::typeStraight, L"STRAIGHT-B");
    straight.m_nCode = 1u << 8;
    straight.m_nLength = 100;
    // No number, a lone dash, too many dashes, and a number beyond the int range. The test asks
    // only that the variant stays within 0 to 15, not which one is chosen.
    for (const wchar_t* text : {L"abc", L"-", L"1-2-3", L"99999999999"}) {
        run.SetProp(L"DroitParDefaut", text);
        run.ApplyDefaultStraight(0);
        EXPECT_GE(straight.GetVariant(), 0);
        EXPECT_LE(straight.GetVariant(), 15);
    }
}

// --- References and properties ---

TEST_F(QuantityFixture, ReplaceReferenceMovesPlacedElements)
{
    CDev& start = AddStart(run, L"OLD");
    CDev& next = AddChild(start, 1, 2, L"OLD");
    run.ReplaceReference(L"OLD", L"NEW");
    EXPECT_EQ(start.m_strRef, L"NEW");
    EXPECT_EQ(next.m_strRef, L"NEW");
    EXPECT_EQ(GridQuantity(L"OLD"), 0);
    EXPECT_EQ(GridQuantity(L"NEW"), 2);
    // The two pieces stay counted through their placed elements; a quantity element here would
    // count them twice.
    EXPECT_TRUE(QuantityElements(L"NEW").empty());
}

TEST_F(QuantityFixture, SetPropByNameAndPictures)
{
    CDev& start = AddStart(run, L"R");
    // Only its address is compared; the value is never read.
    const int picture = 0;
    start.m_pPicture = &picture;
    EXPECT_EQ(run.SetPropByName(L"R", L"Comment", L"c"), 1);
    EXPECT_EQ(run.SetPropByName(L"R", L"Comment", L"c"), 0); // unchanged
    // No element was given this reference, and the result is still 1: 0 means that the value was
    // already there, not that the name was not found.
    EXPECT_EQ(run.SetPropByName(L"NONE", L"Comment", L"c"), 1);
    EXPECT_EQ(run.GetElementPicture(L"R"), &picture);
    EXPECT_EQ(run.GetElementPicture(L"NONE"), nullptr);
}

} // namespace
