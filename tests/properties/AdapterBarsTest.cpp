// The adapter and bars pages: their rules as tables (adapter texts and
// codes, conductor arrangements, the bar spacings against a chosen bar) and
// the pages on runs of the sample catalogue.
#include "RangePagesFixture.h"

#include "properties/CAdapterPage.h"
#include "properties/CAdapterRules.h"
#include "properties/CBarsPage.h"
#include "properties/CBarsRules.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"

#include <algorithm>

namespace {

using namespace qlm::test;
using Names = std::vector<std::wstring>;

// --- Rules ---

TEST(AdapterRules, CodesTextsAndArrangements)
{
    // The amps are not worked out from the code's digits: 28 stands for 2500 A and 46 for 5000 A.
    // A code without a known text, such as JX99, comes back unchanged.
    EXPECT_EQ(CAdapterRules::AdapterText(L"JH28"), L"JHF 28 : 2500 A");
    EXPECT_EQ(CAdapterRules::AdapterText(L"JG46"), L"JGF 46 : 5000 A");
    EXPECT_EQ(CAdapterRules::AdapterText(L"JX99"), L"JX99");
    EXPECT_EQ(CAdapterRules::AdapterCode(L"JHF 14 : 1000 A"), L"JH14");
    // Codes are four characters each and run together without a separator; the single J left over
    // at the end is dropped.
    EXPECT_EQ(CAdapterRules::SplitCodes(L"JH28JH26J"), (Names{L"JH28", L"JH26"}));
    struct Case {
        const wchar_t* neutral;
        Names texts;
    };
    // The whole neutral text counts, not just its digit: 4PE is treated like 3, while a plain 4
    // adds the N conductor. An unknown neutral gives an empty list.
    const Case cases[] = {{L"3", {L"3L+PE"}},   {L"4PE", {L"3L+PE"}}, {L"4", {L"3L+N+PE"}},
                          {L"5", {L"3L+N+PE", L"3L+N+PER"}}, {L"x", {}}};
    for (const Case& c : cases) {
        Names texts;
        for (const auto& choice : CAdapterRules::Arrangements(c.neutral))
            texts.push_back(choice.text);
        EXPECT_EQ(texts, c.texts) << static_cast<char>(c.neutral[0]);
    }
    // The rating code 12 means 1250 A, so the amps are not simply a hundred times the code,
    // although that would fit 25.
    EXPECT_EQ(CAdapterRules::JrTitle(L"JRA", 12), L"JTA 1250 A");
    EXPECT_EQ(CAdapterRules::JrTitle(L"JRA", 25), L"JTA 2500 A");
}

TEST(BarsRules, SpacingsLeaveRoomForTheBar)
{
    struct Case {
        const char* name;
        std::array<int, 4> spacings;
        int endPiece, subtype, width, thickness;
        const wchar_t* beginning; // "" accepted
        int number;
    };
    // With V = 80 a spacing must reach 80 + 25 = 105, so 100 and 104 fail, and the refusal names
    // the spacing. With T = 10 it must reach 2 x 10 + 50 = 70, so 69 fails. The sums include the
    // bar: 400 + 400 + 300 + 80 = 1180 is over 1100 but within the 2100 of end piece 3, and 300 +
    // 300 + 100 + 10 = 710 is over 700. A spacing of 0 is skipped, not refused as too small.
    const Case cases[] = {
        {"wide bar, spacings too small", {100, 100, 100, 0}, 2, 2, 80, 10, L"P - V < ", 25},
        {"wide bar fits", {105, 105, 105, 0}, 2, 2, 80, 10, L"", 0},
        {"second spacing fails", {105, 104, 0, 0}, 2, 2, 80, 10, L"Q - V < ", 25},
        {"sum over 1100", {400, 400, 300, 0}, 2, 2, 80, 10, L"P+Q+R+S + V > ", 1100},
        {"sum up to 2100 on 3", {400, 400, 300, 0}, 3, 2, 80, 10, L"", 0},
        {"thin bar: 2T + 50", {70, 69, 0, 0}, 1, 2, 100, 10, L"Q - T < T + ", 50},
        {"thin bar on subtype 6", {70, 70, 70, 0}, 2, 6, 100, 10, L"", 0},
        {"thin bar: sum over 700", {300, 300, 100, 0}, 1, 3, 100, 10, L"P+Q+R+S + T > ", 700},
        {"no spacings", {0, 0, 0, 0}, 2, 2, 80, 10, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBarsRules::Refusal refusal = CBarsRules::CheckSpacings(c.spacings, c.endPiece, c.subtype, c.width,
                                                                      c.thickness);
        EXPECT_EQ(refusal.beginning, c.beginning);
        EXPECT_EQ(refusal.number, c.number);
    }
    EXPECT_EQ(CBarsRules::BarsText(150, 80, 10), L"150/80/10");
    // Reading stops at the first part that is not a number, so the 300 and 400 after x are lost as
    // well; a fifth part is ignored.
    EXPECT_EQ(CBarsRules::ParseSpacings(L"100/x/300/400/500"), (std::array<int, 4>{100, 0, 0, 0}));
    EXPECT_EQ(CBarsRules::ParseSpacings(L"100/200/300/400/500"), (std::array<int, 4>{100, 200, 300, 400}));
    EXPECT_EQ(CBarsRules::ParseSpacings(L""), (std::array<int, 4>{}));
    EXPECT_EQ(CBarsRules::BarsText(150, 0, 10), L"");
    bool doubled = false;
    // Two bars of 115 replace the single one and take 230 of the 260. The flag is written on both
    // outcomes: the next call reuses the variable while it holds true and must set it back to
    // false.
    EXPECT_EQ(CBarsRules::Row0Width(260, doubled), 115);
    EXPECT_TRUE(doubled);
    EXPECT_EQ(CBarsRules::Row0Width(200, doubled), 200);
    EXPECT_FALSE(doubled);
}

// --- Pages ---

TEST_F(RangePages, AJtaAdapterOfRating25OffersTwoAdaptersAndStoresTheChosenCode)
{
    CDev& start = MakeStart(L"JTA", L"25", L"4", 7);
    start.m_nEntryPort = 2;
    CElementPage* page = Show(start, L"CAdapterPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Items(*page, CAdapterPage::kAdapter), (Names{L"JHF 28 : 2500 A", L"JHF 26 : 2200 A"}));
    EXPECT_TRUE(Combo(*page, CAdapterPage::kAdapter).IsWindowEnabled());
    ASSERT_TRUE(CHeadlessUser::SelectItem(Combo(*page, CAdapterPage::kAdapter), 1));
    // Counted after the selection, so the one step that follows belongs to Commit and not to
    // picking the item.
    const int steps = Steps();
    page->Commit();
    EXPECT_EQ(Prop(start, L"JRACC"), L"JH26");
    EXPECT_EQ(Steps(), steps + 1);
    // Committing again changes nothing.
    page->Commit();
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(RangePages, AJrAdapterOffersTheArrangementsOfItsNeutral)
{
    CDev& start = MakeStart(L"JRA", L"12", L"5", 7);
    CElementPage* page = Show(start, L"CAdapterPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Items(*page, CAdapterPage::kAdapter), (Names{L"JTA 1250 A"}));
    EXPECT_FALSE(Combo(*page, CAdapterPage::kAdapter).IsWindowEnabled());
    EXPECT_EQ(Items(*page, CAdapterPage::kSecond), (Names{L"3L+N+PE", L"3L+N+PER"}));
    // No Commit is called here: the second list writes JRACC as soon as an item is picked. Going
    // back to the first arrangement leaves the property unset.
    ASSERT_TRUE(CHeadlessUser::SelectItem(Combo(*page, CAdapterPage::kSecond), 1));
    EXPECT_EQ(Prop(start, L"JRACC"), L"5");
    ASSERT_TRUE(CHeadlessUser::SelectItem(Combo(*page, CAdapterPage::kSecond), 0));
    EXPECT_EQ(Prop(start, L"JRACC"), L"(none)");
    // Calculated: the choice is fixed.
    run->m_nState = 2;
    page = Show(start, L"CAdapterPage");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Combo(*page, CAdapterPage::kSecond).IsWindowEnabled());
}

struct BarsPage : RangePages {
    // A JR connection unit of subtype 2 with end-piece bits 2 (rating 16:
    // housing height 190, row 0 a bar of 160, rows 1 to 4 widths 120, 100,
    // 80 and 60).
    CDev& MakeUnit(const wchar_t* spacings)
    {
        // The subtype sits in the low bits and the end-piece bits start at bit 20. For an empty
        // text ENTRAX is left unset instead of being stored empty.
        CDev& start = MakeStart(L"JRA", L"16", L"4", 2u | (2u << 20));
        if (*spacings)
            start.SetProp(L"ENTRAX", spacings);
        return start;
    }
    // Finds an item by its displayed text, so callers format the width with Len first; -1 means it
    // is not listed.
    int IndexOf(CPropPage& page, const std::wstring& text)
    {
        const Names items = Items(page, CBarsPage::kWidth);
        const auto at = std::find(items.begin(), items.end(), text);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    }
};

TEST_F(BarsPage, AChosenWidthIsStoredWhenTheSpacingsLeaveRoom)
{
    CDev& start = MakeUnit(L"200/200/200");
    CElementPage* page = Show(start, L"CBarsPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Items(*page, CBarsPage::kWidth), (Names{Len(120), Len(100), Len(80), Len(60)}));
    EXPECT_TRUE(page->GetDlgItem(CBarsPage::kLength)->IsWindowEnabled());
    EXPECT_EQ(page->GetDlgItemText(CBarsPage::kLength), Len(150));
    const int steps = Steps();
    ASSERT_TRUE(CHeadlessUser::SelectItem(Combo(*page, CBarsPage::kWidth), IndexOf(*page, Len(120))));
    EXPECT_EQ(Prop(start, L"BARS"), L"150/120/10");
    EXPECT_EQ(page->GetDlgItemText(CBarsPage::kThickness), Len(10));
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(BarsPage, ABarTooWideForTheSpacingsIsRefused)
{
    CDev& start = MakeUnit(L"100/100/100");
    CElementPage* page = Show(start, L"CBarsPage");
    ASSERT_NE(page, nullptr);
    const int boxes = MessageBoxCount();
    ASSERT_TRUE(CHeadlessUser::SelectItem(Combo(*page, CBarsPage::kWidth), IndexOf(*page, Len(80))));
    ASSERT_EQ(MessageBoxCount(), boxes + 1);
    // Searching backwards from position 0 makes this a starts-with check. The refusal comes from
    // 100 - 80 = 20, which is below 25; the text after the blank line is left open.
    EXPECT_EQ(LastMessageBoxText().rfind(L"P - V < " + Len(25) + L" !\n\n", 0), 0u);
    EXPECT_EQ(Prop(start, L"BARS"), L"(none)");
}

TEST_F(BarsPage, ALengthOutsideItsBoundsIsRefused)
{
    CDev& start = MakeUnit(L"200/200/200");
    CElementPage* page = Show(start, L"CBarsPage");
    ASSERT_NE(page, nullptr);
    // 80 lies under the lower bound of 90 and abc is no number; both must bring up a message that
    // names both bounds.
    for (const wchar_t* typed : {L"80", L"abc"}) {
        const int boxes = MessageBoxCount();
        CHeadlessUser::TypeDlgItem(*page, CBarsPage::kLength, typed);
        CHeadlessUser::PressKey(*page->GetDlgItem(CBarsPage::kLength), VK_RETURN);
        ASSERT_EQ(MessageBoxCount(), boxes + 1);
        EXPECT_NE(LastMessageBoxText().find(Len(90)), std::wstring::npos);
        EXPECT_NE(LastMessageBoxText().find(Len(250)), std::wstring::npos);
        EXPECT_EQ(Prop(start, L"BARS"), L"(none)");
    }
}

TEST_F(BarsPage, WithoutABarChoiceTheDoubleBarOfRowZeroIsShownDisabled)
{
    CDev& start = MakeStart(L"JRA", L"16", L"4", 2u);
    // The tables are set as shared constant data, so they are copied, changed and set again before
    // the page is built. A height of 380 gives row 0 two bars of 160 instead of one.
    CRangeTables copy = *run->GetRangeTables();
    for (CHousingRow& row : copy.m_arrHousings)
        row.m_nHeight = 380;
    run->SetRangeTables(std::make_shared<const CRangeTables>(std::move(copy)));
    CElementPage* page = Show(start, L"CBarsPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Items(*page, CBarsPage::kWidth), (Names{L"2 x " + Len(160)}));
    EXPECT_FALSE(Combo(*page, CBarsPage::kWidth).IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(CBarsPage::kLength)->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(CBarsPage::kLengthHint)->IsWindowVisible());
}

} // namespace
