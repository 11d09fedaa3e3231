// Upstream equipment boxes: the cabinet of a feed's switchboard or
// transformer, its panels, cover and outline, and the values a damaged file
// or catalogue may give them.

#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

using namespace qlm::test;

// Drives CDev::UpdateBoxes on elements whose code word asks for a cabinet and checks the boxes it
// leaves in the document. A test builds a run through Feed, updates one element, then reads the
// document's equipment boxes back. Their order matters: panels come first and the outline last, so
// back() stands for the outline. The document stays when Feed replaces the run, so one test can
// update a second feed over the same store. The constants are bits of the code word.
constexpr std::uint32_t kSwitchboard = 1u << 24;
constexpr std::uint32_t kTransformer = 2u << 24;
constexpr std::uint32_t kBeside = 2u << 26;
constexpr std::uint32_t kCover = 1u << 28;

// Members are destroyed from the last up, so the run goes while the document it was given still
// exists.
struct EquipmentFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    std::unique_ptr<CTestRangeRun> run;

    // A run of the catalogue code whose housing table has these equipment
    // rows instead of the test range's "TBL".
    CDev& Feed(std::uint32_t code, std::vector<CHousingRow> rows = {}, const wchar_t* catalog = L"JTA")
    {
        run = std::make_unique<CTestRangeRun>(&doc, catalog);
        auto tables = MakeTestRangeTables();
        // Only a calibre equal to TBL is erased, so the rows a test passes do not have to compete
        // with it.
        std::erase_if(tables->m_arrHousings, [](const CHousingRow& r) { return r.m_strCalibre == L"TBL"; });
        for (CHousingRow& row : rows)
            tables->m_arrHousings.push_back(row);
        run->SetRangeTables(tables);
        CDev& start = AddStart(*run);
        start.m_nEntryPort = 5;
        start.m_nOrientation = 16;
        start.m_nCode = code;
        start.CreateBox(CDev::kBodySlot);
        return start;
    }
    // The pointers are borrowed from the document, so a list taken before an update must not be
    // followed after it.
    std::vector<CEquipmentBox*> List() const
    {
        std::vector<CEquipmentBox*> boxes;
        for (const auto& box : doc.GetEquipmentBoxes())
            boxes.push_back(box.get());
        return boxes;
    }
    // 0 means the box is in the store but not drawn; 1 means it is drawn exactly once.
    int Nodes(const CBox* box) const { return doc.GetScene().GetDisplayList().CountNodes(box); }
};

TEST_F(EquipmentFixture, NewSwitchboardStandsUnderTheFeed)
{
    CDev& feed = Feed(kSwitchboard);
    feed.UpdateBoxes(0);
    const auto list = List();
    ASSERT_EQ(list.size(), 5u); // four side panels and the outline
    // Half the body (100) plus half the cabinet (1000) puts the outline's centre 1100 below the
    // feed's.
    const CEquipmentBox& outline = *list.back();
    EXPECT_EQ(outline.GetLength(), 600);
    EXPECT_EQ(outline.GetWidth(), 1200);
    EXPECT_EQ(outline.GetHeight(), 2000);
    // The body is 200 high: the cabinet's top meets its bottom.
    EXPECT_EQ(outline.m_Centre, C3DPoint(0, -1100, 0));
    EXPECT_EQ(Nodes(&outline), 0);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        EXPECT_EQ(Nodes(list[i]), 1) << i;
        EXPECT_EQ(list[i]->GetPartTag(), 4);
        EXPECT_EQ(list[i]->m_pOwner, &feed);
    }
    // The first three values are length, width and height, as the getters above show; the other
    // three stay 0 without a housing row.
    EXPECT_EQ(outline.m_nDims, (std::array<std::int32_t, 6>{600, 1200, 2000, 0, 0, 0}));
    // The front panel keeps the switchboard's style word; the others lose it.
    EXPECT_EQ(list[3]->m_nStyle, 0x71000000u);
    EXPECT_EQ(list[2]->m_nStyle, 0x70000000u);

    // Repeated updates must neither add boxes nor let the cabinet drift from its place.
    for (int i = 0; i < 10; ++i)
        feed.UpdateBoxes(0);
    EXPECT_EQ(doc.GetEquipmentBoxes().size(), 5u);
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_Centre, C3DPoint(0, -1100, 0));
}

TEST_F(EquipmentFixture, BesideTheFeedTheSideTowardTheRunIsOpen)
{
    CDev& feed = Feed(kSwitchboard | kBeside);
    feed.UpdateBoxes(0);
    const auto list = List();
    ASSERT_EQ(list.size(), 7u); // four sides, top, bottom, outline
    const CEquipmentBox& outline = *list.back();
    // The body is 0 long on z: the cabinet starts at the feed.
    EXPECT_EQ(outline.m_Centre, C3DPoint(0, 0, 300));
    // The back panel (toward -z, where the run comes from) stays out.
    const auto back = std::find_if(list.begin(), list.end() - 1, [&](const CEquipmentBox* b) {
        // A box without length lies across z. The cabinet is 600 long and centred on 300, so z 0
        // is its near end and the opposite panel does not match.
        return b->GetLength() == 0 && b->m_Centre.m_z == 0;
    });
    ASSERT_NE(back, list.end() - 1);
    // The open side still has its box in the store; it only gets no node.
    EXPECT_EQ(Nodes(*back), 0);
    const auto flat = std::count_if(list.begin(), list.end() - 1, [](const CEquipmentBox* b) { return b->GetHeight() == 0; });
    EXPECT_EQ(flat, 2);
}

TEST_F(EquipmentFixture, JtUnitTransformerIsSlvWithoutTurn)
{
    CDev& feed = Feed(kTransformer | (1u << 29) | 4u);
    feed.UpdateBoxes(0);
    // The list is a temporary, but the reference is to a box the document owns, so it stays valid.
    const CEquipmentBox& outline = *List().back();
    EXPECT_EQ(outline.m_nStyle, 0xF2000000u); // front 0: the turn is ignored
    EXPECT_EQ(outline.GetLength(), 975);
    EXPECT_EQ(outline.GetWidth(), 1705);
}

TEST_F(EquipmentFixture, HousingRowGivesSizesAndOffsets)
{
    // The expected offsets follow from the row: 800 less half of 500 is 550, and 350250 splits
    // into 3 and 50250, the latter taken from half of 1000.
    CDev& feed = Feed(kSwitchboard, {{L"TBL0", 500, 1000, 1800, 800, 350250}});
    feed.UpdateBoxes(0);
    const CEquipmentBox& outline = *List().back();
    EXPECT_EQ(outline.m_nDims, (std::array<std::int32_t, 6>{500, 1000, 1800, 550, 500 - 50250, 3}));

    // A row of only the label leaves stored dimensions in force.
    CDev& other = Feed(kSwitchboard, {{L"TBL", 500, 1000, 1800, 0, 0}});
    auto stored = std::make_unique<CEquipmentBox>();
    stored->m_pOwner = &other;
    // The sizes 700, 900 and 1100 survive the update, but the stored offset does not: -250 and 500
    // are halves of the row's 500 and 1000, not of the stored sizes.
    stored->m_nDims = {700, 900, 1100, -157869, 0, 0};
    doc.GetEquipmentBoxes().push_back(std::move(stored));
    other.UpdateBoxes(0);
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_nDims, (std::array<std::int32_t, 6>{700, 900, 1100, -250, 1000 / 2, 0}));
}

TEST_F(EquipmentFixture, StraightLosesItsEquipment)
{
    CDev& feed = Feed(0);
    CDev& straight = AddChild(feed, 5, CDev::typeStraight);
    // Both code words carry the equipment bit above an unrelated 0x12, which must survive when the
    // bit is cleared.
    straight.m_nCode = kSwitchboard | 0x12u;
    straight.m_nBaseCode = kSwitchboard | 0x12u;
    straight.CreateBox(CDev::kBodySlot);
    auto stray = std::make_unique<CEquipmentBox>();
    stray->m_pOwner = &straight;
    doc.GetEquipmentBoxes().push_back(std::move(stray));
    straight.UpdateBoxes(0);
    EXPECT_EQ(straight.m_nCode, 0x12u);
    EXPECT_EQ(straight.m_nBaseCode, 0x12u);
    EXPECT_TRUE(doc.GetEquipmentBoxes().empty());
}

TEST_F(EquipmentFixture, JrFeedGetsADefaultCover)
{
    CDev& feed = Feed(kSwitchboard | kCover | (1u << 20), {}, L"JRC");
    feed.UpdateBoxes(0);
    ASSERT_NE(feed.GetProp(L"CAP8"), nullptr);
    EXPECT_EQ(*feed.GetProp(L"CAP8"), L"800/400/300/0/0");
    const auto list = List();
    // Cover panels carry part tag 5, cabinet panels 4. The text 800/400/300 reads as width,
    // length, height, which gives two panels of each kind below.
    const auto coverPanel = [&](int length, int width, int height) {
        return std::count_if(list.begin(), list.end(), [&](const CEquipmentBox* b) {
            return b->GetPartTag() == 5 && b->GetLength() == length && b->GetWidth() == width &&
                   b->GetHeight() == height;
        });
    };
    EXPECT_EQ(coverPanel(400, 0, 300), 2);
    EXPECT_EQ(coverPanel(0, 800, 300), 2);
    // It sits on the cabinet: its centre 1000 + 150 above the outline's.
    const CEquipmentBox& outline = *list.back();
    const auto onTop = std::count_if(list.begin(), list.end(), [&](const CEquipmentBox* b) {
        return b->GetPartTag() == 5 && b->m_Centre.m_y == outline.m_Centre.m_y + 1150;
    });
    EXPECT_EQ(onTop, 4);
    for (int i = 0; i < 10; ++i)
        feed.UpdateBoxes(0);
    // Only the size of the old list is used, as the updates may have replaced the boxes it points
    // to.
    EXPECT_EQ(doc.GetEquipmentBoxes().size(), list.size());
}

TEST_F(EquipmentFixture, DamagedValuesGiveBoxesWithoutOverflow)
{
    CDev& feed = Feed(kSwitchboard | kCover, {{L"TBL0", INT_MAX, INT_MIN, INT_MAX, INT_MIN, 2000000000}}, L"JRC");
    // The fields are digits with a letter behind them, a number beyond 64 bits, a negative number
    // and no number, and there are four where the default text has five.
    feed.SetProp(L"CAP8", L"9x/99999999999999999999/-5/abc");
    feed.UpdateBoxes(0);
    // No particular sizes are asked for, only that none of them comes out negative.
    for (const CEquipmentBox* box : List()) {
        EXPECT_GE(box->GetLength(), 0);
        EXPECT_GE(box->GetWidth(), 0);
        EXPECT_GE(box->GetHeight(), 0);
    }
    auto stored = std::make_unique<CEquipmentBox>();
    CDev& other = Feed(kSwitchboard | (3u << 29) | kBeside);
    stored->m_pOwner = &other;
    stored->m_nDims = {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    doc.GetEquipmentBoxes().push_back(std::move(stored));
    other.UpdateBoxes(0);
    // The damaged stored value is kept as it was, not replaced by a corrected one.
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_nDims[0], INT_MIN);
}

TEST_F(EquipmentFixture, EquipmentMovesWithTheFeed)
{
    CDev& feed = Feed(kSwitchboard);
    feed.UpdateBoxes(0);
    // The centres are copied before the move, since the boxes themselves change.
    const C3DPoint before = doc.GetEquipmentBoxes().back()->m_Centre;
    const C3DPoint panel = doc.GetEquipmentBoxes().front()->m_Centre;
    // The boxes shift against the sign of the argument: -100 on z moves them by +100.
    feed.MoveBy(C3DPoint(0, 0, -100), false);
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_Centre, before + C3DPoint(0, 0, 100));
    EXPECT_EQ(doc.GetEquipmentBoxes().front()->m_Centre, panel + C3DPoint(0, 0, 100));
    // After the move the outline must still be undrawn and the panel drawn once, not twice.
    EXPECT_EQ(Nodes(doc.GetEquipmentBoxes().back().get()), 0);
    EXPECT_EQ(Nodes(doc.GetEquipmentBoxes().front().get()), 1);
}

} // namespace
