// The end-piece and cover pages on runs of the sample catalogue: the end
// pieces offered, the spacings stored and read back, the covers a standard
// edgewise end piece offers, the JT cover's Z, the JR cover of a split
// connection, refusals on leaving and on applying.
#include "RangePagesFixture.h"

#include "platform/framework/CListBox.h"
#include "properties/CCoverPage.h"

namespace {

using namespace qlm::test;

// Drives the cover page class through the headless user on a single start element and checks both
// what the page shows and what the element keeps. The same class serves two pages, told apart by
// m_nFlag: 1 lists the end pieces, 0 the covers. Choosing a picture fills the fields, Commit
// writes to ENTRAX or CAPOT and to the end bits of the code, and showing the page again reads them
// back. The covers offered depend on the end piece stored, so a test commits or seeds that first.
std::uint32_t EndCode(int subtype, int endBits, std::uint32_t top)
{
    return static_cast<std::uint32_t>(subtype) | static_cast<std::uint32_t>(endBits) << 20 | top << 24;
}

struct CoverPage : RangePages {
    // Looks for the class and the flag together, since the class name alone would not tell the
    // end-piece page from the cover page. The page is also selected in the window, so that the
    // input that follows goes to the visible tab.
    CCoverPage& ShowPage(CDev& element, int endPiece)
    {
        Show(element, L"CCoverPage");
        CPropDialog& window = *CPropDialog::Get();
        for (std::size_t i = 0; i < window.GetPages().size(); ++i)
            if (auto* page = dynamic_cast<CCoverPage*>(window.GetPages()[i]); page && page->m_nFlag == endPiece) {
                window.SelectPage(static_cast<int>(i));
                return *page;
            }
        ADD_FAILURE() << "no page";
        return *static_cast<CCoverPage*>(nullptr);
    }
    CListBox& List(CPropPage& page) { return *dynamic_cast<CListBox*>(page.GetDlgItem(CCoverPage::kPictures)); }
    std::wstring Main(double mm) const { return doc->GetUnitSystem().Format(mm); }
    // The field is an index into kEdits. For end pieces it follows the order of the values in
    // ENTRAX, so field 2 of 400/200/300/100 reads 300; the Z of a JT cover is field 3.
    std::wstring Field(CPropPage& page, int field)
    {
        return page.GetDlgItemText(CCoverPage::kEdits[static_cast<std::size_t>(field)]);
    }
    void TypeField(CPropPage& page, int field, const std::wstring& text)
    {
        CHeadlessUser::TypeDlgItem(page, CCoverPage::kEdits[static_cast<std::size_t>(field)], text);
    }
};

TEST_F(CoverPage, TheEndPiecesOfAJtEndFeedDependOnTheNeutral)
{
    struct Case {
        const wchar_t* neutral;
        int subtype, count;
    };
    // Against the first case, one thing changes at a time: neutral 3 instead of 4 costs one end
    // piece, and so does subtype 3, while subtype 6 keeps all three.
    const Case cases[] = {{L"4", 2, 3}, {L"3", 2, 2}, {L"4", 3, 2}, {L"4", 6, 3}};
    for (const Case& c : cases) {
        CDev& feed = MakeStart(L"JTA", L"25", c.neutral, EndCode(c.subtype, 0, 0));
        CCoverPage& page = ShowPage(feed, 1);
        EXPECT_EQ(List(page).GetCount(), c.count) << c.neutral << " " << c.subtype;
        // The code was made without end bits, so no end piece may come up as chosen.
        EXPECT_EQ(page.m_nChoice, -1);
    }
}

TEST_F(CoverPage, AStandardEdgewiseEndPieceStoresNothingAndOffersItsThreeCovers)
{
    CDev& feed = MakeStart(L"JTA", L"25", L"4", EndCode(2, 0, 1));
    feed.m_nEntryPort = 2;
    CCoverPage& ends = ShowPage(feed, 1);
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(ends), 0));
    EXPECT_EQ(ends.m_nChoice, 0);
    EXPECT_EQ(Field(ends, 0), Main(115));
    EXPECT_EQ(ends.IsDlgButtonChecked(CCoverPage::kStandard), static_cast<UINT>(BST_CHECKED));
    ASSERT_TRUE(ends.Commit());
    // With every spacing at the standard 115 nothing is written to ENTRAX. The end piece is
    // remembered by bits 20 to 23 of the code alone, where choice 0 is kept as 1.
    EXPECT_EQ(Prop(feed, L"ENTRAX"), L"(none)");
    EXPECT_EQ(feed.m_nCode >> 20 & 0xF, 1u);
    CCoverPage& covers = ShowPage(feed, 0);
    ASSERT_EQ(List(covers).GetCount(), 3);
    std::vector<int> codes;
    for (int i = 0; i < 3; ++i)
        codes.push_back(static_cast<int>(List(covers).GetItemData(i)));
    EXPECT_EQ(codes, (std::vector<int>{11, 12, 20}));

    // A spacing other than 115 is stored, and the CS0 cover goes.
    CCoverPage& again = ShowPage(feed, 1);
    // With this box clicked a single spacing can differ: only field 0 is typed, and the other two
    // stay at 115 in the stored 120/115/115.
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(again, CCoverPage::kEach));
    TypeField(again, 0, L"120");
    ASSERT_TRUE(again.Commit());
    EXPECT_EQ(Prop(feed, L"ENTRAX"), L"120/115/115");
    EXPECT_EQ(List(ShowPage(feed, 0)).GetCount(), 2);
}

TEST_F(CoverPage, ASecondFlatEndPieceReopensAsSuchAndSwapsRAndS)
{
    CDev& feed = MakeStart(L"JTA", L"25", L"4", EndCode(2, 2, 1));
    feed.SetProp(L"ENTRAX", L"400/200/300/100");
    CCoverPage& page = ShowPage(feed, 1);
    // The choice is not simply the end bits: here bits 2 with R 300 and S 100 reopen as choice 2.
    // Picking choice 1 below turns the pair into 100 and 300 and leaves the first two spacings
    // alone.
    EXPECT_EQ(page.m_nChoice, 2);
    EXPECT_EQ(Field(page, 2), Main(300));
    EXPECT_EQ(Field(page, 3), Main(100));
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 1));
    EXPECT_EQ(page.m_nChoice, 1);
    EXPECT_EQ(Field(page, 2), Main(100));
    EXPECT_EQ(Field(page, 3), Main(300));
    ASSERT_TRUE(page.Commit());
    EXPECT_EQ(Prop(feed, L"ENTRAX"), L"400/200/100/300");
}

TEST_F(CoverPage, AJtCoverZIsCheckedStoredAndReadBack)
{
    app.m_strings[2708] = L"Cover";
    CDev& feed = MakeStart(L"JTA", L"16", L"4", EndCode(2, 1, 1));
    EXPECT_NE(ShowPage(feed, 1).GetCaption(), L"Cover");
    CCoverPage& page = ShowPage(feed, 0);
    EXPECT_EQ(page.GetCaption(), L"Cover");
    ASSERT_EQ(List(page).GetCount(), 1);
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 0));
    // For covers m_nChoice holds the cover's code, not its place in the list: the only item, at
    // index 0, gives 10.
    EXPECT_EQ(page.m_nChoice, 10);
    EXPECT_EQ(page.GetDlgItemText(CCoverPage::kHeading), L"JTB  CR1 ");
    EXPECT_EQ(page.m_bounds.lower, 430);
    EXPECT_EQ(page.m_bounds.upper, 800);
    // Leaving a wrong value says nothing; applying it does.
    for (const wchar_t* typed : {L"420", L"x"}) {
        TypeField(page, 3, typed);
        const int boxes = MessageBoxCount();
        // CheckField reports the refusal only by its result. The message box is left to Commit,
        // which is why the count is taken before both calls.
        EXPECT_EQ(page.CheckField(3, 1), 0);
        EXPECT_EQ(MessageBoxCount(), boxes);
        page.Commit();
        ASSERT_EQ(MessageBoxCount(), boxes + 1);
        // The message names the lower limit for the number that is too small and for the text that
        // is no number alike.
        EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(430)), std::wstring::npos);
        EXPECT_EQ(Prop(feed, L"CAPOT"), L"(none)");
    }
    TypeField(page, 3, L"500");
    ASSERT_TRUE(page.Commit());
    // The cover's code comes first, then Z in a reduced form: 500 typed is stored as 150, 350
    // less. Reading back has to add the same amount, which the reopened page confirms with 500.
    EXPECT_EQ(Prop(feed, L"CAPOT"), L"10/150");
    CCoverPage& again = ShowPage(feed, 0);
    EXPECT_EQ(again.m_nChoice, 10);
    EXPECT_EQ(Field(again, 3), Main(500));
}

TEST_F(CoverPage, AStoredCoverNoLongerOfferedIsDroppedWithoutAStepOfItsOwn)
{
    CDev& feed = MakeStart(L"JTA", L"16", L"4", EndCode(2, 1, 1));
    feed.SetProp(L"CAPOT", L"12/300");
    CCoverPage& page = ShowPage(feed, 0);
    EXPECT_EQ(page.m_nChoice, -1);
    // Showing the page is enough to remove the property; there is no Commit here. Cover 12 is not
    // on offer for this feed, whose list holds only cover 10.
    EXPECT_EQ(Prop(feed, L"CAPOT"), L"(none)");
    // Junk never chooses anything.
    feed.SetProp(L"CAPOT", L"x/y/z");
    EXPECT_EQ(ShowPage(feed, 0).m_nChoice, -1);
}

TEST_F(CoverPage, AJrEdgewiseEndPieceRefusesNarrowSpacingsAndTooLargeASum)
{
    CDev& feed = MakeStart(L"JRA", L"25", L"4", EndCode(2, 0, 1));
    CCoverPage& page = ShowPage(feed, 1);
    ASSERT_EQ(List(page).GetCount(), 3);
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 0));
    EXPECT_EQ(page.m_nChoice, 0);
    EXPECT_EQ(Field(page, 0), Main(115));
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CCoverPage::kEach));
    TypeField(page, 0, L"10");
    int boxes = MessageBoxCount();
    page.Commit();
    ASSERT_EQ(MessageBoxCount(), boxes + 1);
    EXPECT_EQ(LastMessageBoxText().substr(0, 12), L"P - T < T + ");
    EXPECT_EQ(Prop(feed, L"ENTRAX"), L"(none)");
    // All three fields are typed, as field 0 still holds the refused 10. Their sum of 900 is over
    // the upper bound of 700, while three times 150 makes 450 and passes.
    for (int field : {0, 1, 2})
        TypeField(page, field, L"300");
    boxes = MessageBoxCount();
    page.Commit();
    ASSERT_EQ(MessageBoxCount(), boxes + 1);
    EXPECT_EQ(LastMessageBoxText().substr(0, 14), L"P+Q+R+S + T > ");
    EXPECT_EQ(page.m_bounds.upper, 700);
    for (int field : {0, 1, 2})
        TypeField(page, field, L"150");
    page.Commit();
    // The JR form stores four values even though three are typed; the last one is 0.
    EXPECT_EQ(Prop(feed, L"ENTRAX"), L"150/150/150/0");
    EXPECT_EQ(feed.m_nCode >> 20 & 0xF, 1u);
}

TEST_F(CoverPage, AJrCoverOfASplitConnectionShowsNoValuesAndAcceptsAll)
{
    CDev& feed = MakeStart(L"JRA", L"25", L"5", EndCode(2, 2, 1));
    feed.SetProp(L"ENTRAX", L"300/300/300/300");
    CCoverPage& page = ShowPage(feed, 0);
    ASSERT_EQ(List(page).GetCount(), 3);
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 0));
    const std::wstring heading = page.GetDlgItemText(CCoverPage::kHeading);
    EXPECT_EQ(heading.substr(heading.size() - 2), L"SP");
    // The fields are empty on purpose, so Commit must not check them as numbers: it has to store
    // cover 21 without a message box.
    EXPECT_EQ(Field(page, 0), L"");
    EXPECT_FALSE(page.GetDlgItem(CCoverPage::kDimensions)->IsWindowVisible());
    const int boxes = MessageBoxCount();
    ASSERT_TRUE(page.Commit());
    EXPECT_EQ(MessageBoxCount(), boxes);
    EXPECT_EQ(Prop(feed, L"CAPOT").substr(0, 3), L"21/");
}

} // namespace
