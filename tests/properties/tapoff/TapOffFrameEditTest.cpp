// The frame configurator's editing path: the selected unit takes the
// configured frame when it fits, or stays as it was with the refusal shown;
// and the references a frame brings into the bill of materials with it.

#include "TapOffRunFixture.h"

#include "properties/TapOffFrameEdit.h"
#include "properties/TapOffMove.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

struct EditedFrame : ::testing::Test {
    CTapOffRun r;
    CDev* unit = nullptr;
    CDev* neighbour = nullptr;

    EditedFrame()
    {
        CTapOffRun::Choose(L"JSFRAME1", 3, 100, 100, 100, L"/Refs=PLATE");
        unit = Put(13);
        neighbour = Put(15); // 1000 mm further
        CDevSelection::Set(unit, CDevSelection::partBody);
    }
    CDev* Put(int plug)
    {
        if (MoveTapOffUnit(&r.Piece(1), r.Outlet(1, plug), plug, nullptr, 0) != 1)
            return nullptr;
        return r.Units().back();
    }
    // What the configurator's OK leaves as the last choice.
    static void Configure(int length) { CTapOffRun::Choose(L"JSFRAME2", 3, 100, length, 100, L"/Refs=SOCKET=2"); }
};

TEST_F(EditedFrame, TheEditedUnitTakesTheFrameThatFitsWithItsReferences)
{
    ASSERT_TRUE(unit && neighbour);
    EXPECT_EQ(r.GridQuantity(L"PLATE"), 2);
    Configure(100);
    EXPECT_TRUE(ApplyFrameToSelectedUnit());
    EXPECT_EQ(unit->m_strRef, L"JSFRAME2");
    EXPECT_EQ(tapoff::Mtpf(*unit), L"/Refs=SOCKET=2");
    EXPECT_EQ(tapoff::KindMask(*unit), 3);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 1);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME2"), 1);
    EXPECT_EQ(r.GridQuantity(L"PLATE"), 1);
    EXPECT_EQ(r.GridQuantity(L"SOCKET"), 2);
    EXPECT_EQ(CDevSelection::Element(), unit);
}

TEST_F(EditedFrame, AFrameThatDoesNotFitLeavesTheUnitAsItWasAndSaysWhy)
{
    ASSERT_TRUE(unit && neighbour);
    Configure(2000); // reaches the neighbour
    EXPECT_FALSE(ApplyFrameToSelectedUnit());
    ASSERT_EQ(r.Units().size(), 2u) << "the unit is kept";
    EXPECT_EQ(unit->m_strRef, L"JSFRAME1");
    EXPECT_EQ(tapoff::Mtpf(*unit), L"/Refs=PLATE");
    EXPECT_EQ(unit->GetBox(CDev::kBodySlot)->GetLength(), 100);
    EXPECT_TRUE(unit->GetBox(CDev::kBodySlot)->IsInList());
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 2);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME2"), 0);
    EXPECT_EQ(r.GridQuantity(L"PLATE"), 2);
    EXPECT_EQ(r.GridQuantity(L"SOCKET"), 0);
    EXPECT_EQ(CDevSelection::Element(), nullptr);
    ASSERT_EQ(r.host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(r.host.Prompts().MessageBoxes()[0].text, L"Too close to another unit.");
}

TEST_F(EditedFrame, DeletingAUnitTakesItsFrameReferencesAlong)
{
    ASSERT_TRUE(unit && neighbour);
    r.run->DeleteElement(unit);
    EXPECT_EQ(r.GridQuantity(L"JSFRAME1"), 1);
    EXPECT_EQ(r.GridQuantity(L"PLATE"), 1);
    EXPECT_FALSE(ApplyFrameToSelectedUnit()) << "nothing selected any more";
}

} // namespace
