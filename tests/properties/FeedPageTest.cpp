// The feed element page and the equipment dialog on runs of the sample
// catalogue: the equipment offered by the entry side, taking it away, the
// rotation, a pack unit's powers and presets, the cover dimensions.
#include "RangePagesFixture.h"

#include "document/CEquipmentBox.h"
#include "platform/framework/CListBox.h"
#include "properties/CEquipmentDlg.h"
#include "properties/CFeedPage.h"

namespace {

using namespace qlm::test;
using Names = std::vector<std::wstring>;

// Runs the feed page and the dialogs it opens on one start element. The top byte of the element's
// code carries the choice: the equipment in bits 0 and 1, the arrangement from bit 2 and the
// rotation in bits 5 and 6. The page reads and writes this byte together with properties such as
// DISJ and KVA, while the dimensions are kept in an equipment box of the document or in CAP8. Feed
// must be called first, since the other helpers work on the element it stores.
std::uint32_t FeedCode(int subtype, std::uint32_t top) { return static_cast<std::uint32_t>(subtype) | top << 24; }

struct FeedPage : RangePages {
    // The page takes the names of the arrangements from these strings, so they must be in place
    // before it is shown. The first three are compared with the combo's items.
    FeedPage()
    {
        app.m_strings[30038] = L"From below";
        app.m_strings[30039] = L"From the side";
        app.m_strings[30040] = L"From the end";
        app.m_strings[30087] = L"Drawn-out/Fixed";
        app.m_strings[30185] = L"Custom/Compact/Modular/Standard";
    }
    CDev& Feed(const wchar_t* catalog, const wchar_t* calibre, std::uint32_t code)
    {
        feed = &MakeStart(catalog, calibre, L"4", code);
        return *feed;
    }
    CFeedPage& ShowFeed()
    {
        auto* page = dynamic_cast<CFeedPage*>(Show(*feed, L"CFeedPage"));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    CListBox& List(CPropPage& page) { return *dynamic_cast<CListBox*>(page.GetDlgItem(CFeedPage::kPictures)); }
    std::uint32_t Top() const { return feed->m_nCode >> 24; }
    // The owner pointer is what ties the box to the feed. The document owns it through a
    // unique_ptr, so the returned reference stays good even when the list of boxes grows.
    CEquipmentBox& AddBox(const std::array<std::int32_t, 6>& dims)
    {
        auto box = std::make_unique<CEquipmentBox>();
        box->m_pOwner = feed;
        box->m_nDims = dims;
        CEquipmentBox& raw = *box;
        doc->GetEquipmentBoxes().push_back(std::move(box));
        return raw;
    }
    CDev* feed = nullptr;
};

TEST_F(FeedPage, ChoosingTheChosenEquipmentAgainTakesItAwayInOneStep)
{
    // The top byte is 1 + 4 + 32 = 37: equipment 1, the second arrangement and one rotation.
    Feed(L"JTA", L"25", FeedCode(2, 1 | 1 << 2 | 1 << 5));
    feed->SetProp(L"DISJ", L"QA25_D");
    feed->SetProp(L"KVA", L"3");
    feed->SetProp(L"JTBPACK", L"1");
    CFeedPage& page = ShowFeed();
    ASSERT_EQ(List(page).GetCount(), 2);
    EXPECT_EQ(page.m_nEquipment, 1);
    EXPECT_EQ(Items(page, CFeedPage::kArrangement), (Names{L"From below", L"From the side", L"From the end"}));
    EXPECT_EQ(Combo(page, CFeedPage::kArrangement).GetCurSel(), 1);
    const int steps = Steps();
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 1));
    EXPECT_EQ(page.m_nEquipment, -1);
    // The whole byte is cleared, not only the equipment bits, and the base code with it. The three
    // properties go in the same undo step.
    EXPECT_EQ(Top(), 0u);
    EXPECT_EQ(feed->m_nBaseCode >> 24, 0u);
    for (const wchar_t* name : {L"DISJ", L"KVA", L"JTBPACK"})
        EXPECT_EQ(Prop(*feed, name), L"(none)") << static_cast<char>(name[0]);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(page.GetDlgItem(CFeedPage::kRotate)->IsWindowVisible());
}

TEST_F(FeedPage, AFeedEnteringBesideANeighbourOffersTheTransformerButNoSideFeed)
{
    Feed(L"JTA", L"25", FeedCode(2, 0));
    // The feed enters at port 2 and a straight hangs on that same port, which leaves the page with
    // one side and a single arrangement.
    feed->m_nEntryPort = 2;
    AddChild(*feed, 2, CDev::typeStraight);
    CFeedPage& page = ShowFeed();
    EXPECT_EQ(page.m_nSides, 1);
    ASSERT_EQ(List(page).GetCount(), 2);
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 1));
    EXPECT_EQ(Items(page, CFeedPage::kArrangement), (Names{L"From below"}));
    // The bits do not follow the order of the list: the second picture is stored as 1 and the
    // first as 2.
    EXPECT_EQ(Top() & 3, 1u);
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 0));
    EXPECT_EQ(Top() & 3, 2u);
    EXPECT_EQ(Items(page, CFeedPage::kArrangement), (Names{L"From below"}));
}

TEST_F(FeedPage, FourRotationsReturnToTheFirst)
{
    Feed(L"JTA", L"25", FeedCode(2, 1));
    CFeedPage& page = ShowFeed();
    std::vector<std::uint32_t> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CFeedPage::kRotate));
        seen.push_back(Top() >> 5 & 3);
    }
    // The rotation has two bits and wraps from 3 to 0. The equipment bits beside it must come
    // through all four clicks unchanged.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3, 0}));
    EXPECT_EQ(Top() & 3, 1u);
}

TEST_F(FeedPage, APackTransformerHasNoRotationAndItsPowersFollowTheRating)
{
    Feed(L"JTC", L"63", FeedCode(4, 2));
    CFeedPage& page = ShowFeed();
    EXPECT_EQ(page.m_nPackMode, 1);
    EXPECT_EQ(page.m_nEquipment, 0);
    EXPECT_FALSE(page.GetDlgItem(CFeedPage::kRotate)->IsWindowVisible());
    EXPECT_TRUE(page.GetDlgItem(CFeedPage::kDimensions)->IsWindowVisible());
    const Names powers = Items(page, CFeedPage::kPower);
    ASSERT_EQ(powers.size(), 7u);
    EXPECT_EQ(powers.front(), L"630 KVA");
    EXPECT_EQ(powers.back(), L"2500 KVA");
    // The last power carries 0 as its data, and choosing it removes KVA instead of storing a
    // number. The third item, by contrast, is stored as 3, one more than its index.
    EXPECT_EQ(Combo(page, CFeedPage::kPower).GetItemData(6), 0u);
    ASSERT_TRUE(CHeadlessUser::SelectItem(*page.GetDlgItem(CFeedPage::kPower), 2));
    EXPECT_EQ(Prop(*feed, L"KVA"), L"3");
    ASSERT_TRUE(CHeadlessUser::SelectItem(*page.GetDlgItem(CFeedPage::kPower), 6));
    EXPECT_EQ(Prop(*feed, L"KVA"), L"(none)");
}

TEST_F(FeedPage, APackSwitchboardListsItsBreakersAndItsPresets)
{
    Feed(L"JTA", L"25", FeedCode(4, 1));
    CEquipmentBox& box = AddBox({600, 800, 400, -300, 100, 50});
    CFeedPage& page = ShowFeed();
    ASSERT_TRUE(page.GetDlgItem(CFeedPage::kBreaker)->IsWindowVisible());
    EXPECT_EQ(Combo(page, CFeedPage::kBreaker).GetCount(), 12);
    EXPECT_TRUE(page.GetDlgItem(CFeedPage::kPack)->IsWindowVisible());

    const int steps = Steps();
    std::wstring caption;
    // The handler is set before the click because the dialog runs inside it: when the click
    // returns, the dialog is already closed and the box can be checked.
    host.OnNextModal([&](CDialog& d) {
        auto& dialog = static_cast<CEquipmentDlg&>(d);
        // The pack offsets as shown: d3 + d0 / 2.
        EXPECT_EQ(d.GetDlgItemText(1496), doc->GetUnitSystem().Format(0));
        ASSERT_TRUE(dialog.m_hasPreset[0]);
        EXPECT_EQ(dialog.m_presets[0], (CEquipmentRules::Dims{700, 1800, 600, 350, 50000, 2}));
        EXPECT_TRUE(dialog.m_hasPreset[2]);
        EXPECT_FALSE(dialog.m_hasPreset[1] && dialog.m_presets[1][0] == 0);
        EXPECT_TRUE(d.GetDlgItem(CEquipmentDlg::kPresets)->IsWindowVisible());
        CHeadlessUser::TypeDlgItem(d, 1496, L"100");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CFeedPage::kDimensions));
    // The dialog shows the offset plus half of the first dimension, here -300 + 300 = 0. A typed
    // 100 is therefore stored as 100 - 300 = -200, and the first dimension itself stays at 600.
    EXPECT_EQ(box.m_nDims[3], -200);
    EXPECT_EQ(box.m_nDims[0], 600);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(page.m_nMode, 0);

    // Cancel leaves the box and the undo list as they were.
    host.OnNextModal([&](CDialog& d) {
        CHeadlessUser::TypeDlgItem(d, 1490, L"900");
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CFeedPage::kDimensions));
    EXPECT_EQ(box.m_nDims[0], 600);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(FeedPage, WithoutAnEquipmentBoxTheDimensionDialogIsNotOpened)
{
    Feed(L"JTA", L"25", FeedCode(2, 1));
    CFeedPage& page = ShowFeed();
    // The click itself is accepted, so only the count of dialogs shows that nothing was opened for
    // a feed without a box.
    const std::size_t modals = host.Modals().size();
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CFeedPage::kDimensions));
    EXPECT_EQ(host.Modals().size(), modals);
}

TEST_F(FeedPage, TheCoverDimensionsReadAndWriteCap8)
{
    Feed(L"JTA", L"25", FeedCode(2, 1));
    feed->SetProp(L"CAP8", L"400/300/200/50/20");
    CFeedPage& page = ShowFeed();
    const CDimension& units = doc->GetUnitSystem();
    host.OnNextModal([&](CDialog& d) {
        // The fields do not follow the order of the property: 1490 holds its second value, 1492
        // the first, 1494 the third, 1376 the fourth and 1496 the fifth. Confirming without a
        // change must put them back in the same places.
        EXPECT_EQ(d.GetDlgItemText(1490), units.Format(300));
        EXPECT_EQ(d.GetDlgItemText(1492), units.Format(400));
        EXPECT_EQ(d.GetDlgItemText(1494), units.Format(200));
        EXPECT_EQ(d.GetDlgItemText(1496), units.Format(20));
        EXPECT_EQ(d.GetDlgItemText(1376), units.Format(50));
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    page.OnCoverDims();
    EXPECT_EQ(Prop(*feed, L"CAP8"), L"400/300/200/50/20");
    host.OnNextModal([&](CDialog& d) {
        CHeadlessUser::TypeDlgItem(d, 1490, L"50");
        CHeadlessUser::TypeDlgItem(d, 1494, L"30000");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    page.OnCoverDims();
    // Values out of range are brought to the nearest limit instead of being refused: 50 becomes
    // 100 and 30000 becomes 20000. The three fields not typed keep their values.
    EXPECT_EQ(Prop(*feed, L"CAP8"), L"400/100/20000/50/20");
}

} // namespace
