// The flexible connection page and its dimension dialog on runs of the
// sample catalogue: what a connection end offers, the stored connection
// and its legacy codes, the fixed lengths, refused lengths and dimensions.
#include "RangePagesFixture.h"

#include "platform/framework/CListBox.h"
#include "properties/CFlexDimDlg.h"
#include "properties/CFlexPage.h"

namespace {

using namespace qlm::test;
using Names = std::vector<std::wstring>;

// Subtype 2, end piece chosen (bits 20-23), upstream kind (bits 24-25).
std::uint32_t EndCode(int subtype, int endPiece, int upstream)
{
    // The parts are ORed in without masking, so an end piece above 15 would spill into the
    // upstream bits. EndCode(2, 1, 1) gives 0x01100002.
    return static_cast<std::uint32_t>(subtype) | static_cast<std::uint32_t>(endPiece) << 20 |
           static_cast<std::uint32_t>(upstream) << 24;
}

struct FlexPage : RangePages {
    FlexPage()
    {
        app.m_strings[30211] = L"Copper:Plain 100/Plain 120/Tinned 100/Tinned 120";
        app.m_strings[30204] = L"Side:Left/Centre/Right";
        app.m_strings[30049] = L"Flexible YB3";
        app.m_strings[30051] = L"Braided";
    }
    // The code and the stored connection have to be in place before Show, because the page takes
    // its choice from them while it opens. Each call points `end` at the element just made, so a
    // test reads CLINQ from the latest one.
    CFlexPage& ShowEnd(const wchar_t* catalog, const wchar_t* calibre, std::uint32_t code, const wchar_t* clinq)
    {
        CDev& start = MakeStart(catalog, calibre, L"4", code);
        end = &start;
        // An empty text leaves CLINQ unset instead of storing an empty value, which stands for an
        // end with no connection chosen yet.
        if (*clinq)
            start.SetProp(L"CLINQ", clinq);
        auto* page = dynamic_cast<CFlexPage*>(Show(start, L"CFlexPage"));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    CListBox& List(CPropPage& page) { return *dynamic_cast<CListBox*>(page.GetDlgItem(CFlexPage::kPictures)); }
    CDev* end = nullptr;
};

TEST_F(FlexPage, WhatAConnectionEndOffers)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* calibre;
        std::uint32_t code;
        int count;
    };
    // The first row offers three connections. The next three change one thing each (calibre 8, no
    // end piece, upstream kind 0), and each change alone empties the list. The last row takes
    // another range and upstream kind 2.
    const Case cases[] = {
        {L"JTA", L"25", EndCode(2, 1, 1), 3}, {L"JTA", L"8", EndCode(2, 1, 1), 0}, {L"JTA", L"25", EndCode(2, 0, 1), 0},
        {L"JTA", L"25", EndCode(2, 1, 0), 0}, {L"JRA", L"25", EndCode(2, 1, 2), 1},
    };
    for (const Case& c : cases) {
        CFlexPage& page = ShowEnd(c.catalog, c.calibre, c.code, L"");
        EXPECT_EQ(List(page).GetCount(), c.count) << c.catalog << c.calibre << " " << c.code;
        EXPECT_EQ(page.m_nChoice, -1);
    }
}

TEST_F(FlexPage, ALegacyStoredConnectionOpensWithItsOptionAndDimensions)
{
    // The old text has three fields and its leading 3 means choice 1, whereas today's form writes
    // that choice as 2.
    CFlexPage& page = ShowEnd(L"JTA", L"25", EndCode(2, 1, 1), L"3/450/2");
    EXPECT_EQ(page.m_nChoice, 1);
    EXPECT_EQ(List(page).GetCurSel(), 1);
    EXPECT_EQ(page.DimensionText(), L":a=50,b=25,c=25,d=50,e=2,f=2,y=25");
    EXPECT_EQ(Items(page, CFlexPage::kOptions), (Names{L"Tinned 100", L"Tinned 120"}));
    // The combo holds just the tinned options, so Tinned 100 is its entry 0 although it is entry 2
    // of the four names in string 30211.
    EXPECT_EQ(Combo(page, CFlexPage::kOptions).GetCurSel(), 0);
    EXPECT_EQ(Combo(page, CFlexPage::kBars).GetCurSel(), 1);
    EXPECT_EQ(page.GetDlgItemText(CFlexPage::kLength), Len(450));
    EXPECT_EQ(page.GetDlgItemText(CFlexPage::kHeading), L"Flexible YB3");
    // Stored again in today's form on the next apply.
    page.Commit();
    // The leading number is the choice plus one: choice 1 is written as 2, as choice 5 is written
    // as 6 for the braid. The dimension text follows the fourth field directly, with its own
    // colon.
    EXPECT_EQ(Prop(*end, L"CLINQ"), L"2/450/2/2:a=50,b=25,c=25,d=50,e=2,f=2,y=25");
}

TEST_F(FlexPage, ABraidOnJtcHasOneOptionAndTheSpinTogglesItsLength)
{
    CFlexPage& page = ShowEnd(L"JTC", L"32", EndCode(2, 1, 1), L"");
    ASSERT_EQ(List(page).GetCount(), 3);
    // A list position is not a choice number, since the list holds just what this end offers:
    // position 2 is choice 5 here. Selecting it stores the connection without a Commit.
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 2));
    EXPECT_EQ(page.m_nChoice, 5);
    EXPECT_EQ(Items(page, CFlexPage::kOptions), (Names{L"Tinned 100"}));
    EXPECT_EQ(page.GetDlgItemText(CFlexPage::kLength), Len(1000));
    EXPECT_EQ(Prop(*end, L"CLINQ"), L"6/1000/4/2");
    // Either direction switches between the two fixed lengths: up goes from 1000 to 600, down goes
    // back to 1000, and down again gives 600, which the stored text shows after Commit.
    CHeadlessUser::ClickSpin(*page.GetDlgItem(CFlexPage::kSpin), 1);
    EXPECT_EQ(page.GetDlgItemText(CFlexPage::kLength), Len(600));
    CHeadlessUser::ClickSpin(*page.GetDlgItem(CFlexPage::kSpin), -1);
    EXPECT_EQ(page.GetDlgItemText(CFlexPage::kLength), Len(1000));
    CHeadlessUser::ClickSpin(*page.GetDlgItem(CFlexPage::kSpin), -1);
    page.Commit();
    EXPECT_EQ(Prop(*end, L"CLINQ"), L"6/600/4/2");
    // A second click on the chosen connection takes it away.
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 2));
    EXPECT_EQ(page.m_nChoice, -1);
    EXPECT_EQ(Prop(*end, L"CLINQ"), L"(none)");
}

TEST_F(FlexPage, ALengthOutsideItsBoundsIsRefused)
{
    CFlexPage& page = ShowEnd(L"JTA", L"25", EndCode(2, 1, 1), L"2/400/3/2");
    EXPECT_EQ(page.m_nChoice, 1);
    // A number below the lower bound and a text that is no number get the same answer: one message
    // naming both bounds, 300 and 600, with the stored connection left as it was.
    for (const wchar_t* typed : {L"250", L"junk"}) {
        const int boxes = MessageBoxCount();
        CHeadlessUser::TypeDlgItem(page, CFlexPage::kLength, typed);
        page.Commit();
        ASSERT_EQ(MessageBoxCount(), boxes + 1) << typed;
        EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(300)), std::wstring::npos);
        EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(600)), std::wstring::npos);
        EXPECT_EQ(Prop(*end, L"CLINQ"), L"2/400/3/2");
    }
}

TEST_F(FlexPage, AConnectionNoLongerOfferedIsDropped)
{
    // A transformer link stored on a switchboard feed.
    ShowEnd(L"JTA", L"25", EndCode(2, 1, 1), L"7/400/1");
    // Opening the page is enough to remove the stored text; no Commit is needed.
    EXPECT_EQ(Prop(*end, L"CLINQ"), L"(none)");
}

TEST_F(FlexPage, TheDimensionDialogRefusesOutOfRangeValuesAndClearsToNothing)
{
    CFlexPage& page = ShowEnd(L"JTA", L"25", EndCode(2, 1, 1), L"2/400/3/2:a=40,b=20,c=20,d=40,e=2,f=2,y=20");
    // The handler runs inside the click that opens the dialog, so it must be registered first and
    // hands its count out through this variable. Starting at 0, the count also fails the later
    // check if the dialog did not open.
    int boxes = 0;
    host.OnNextModal([&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1691), doc->GetUnitSystem().Format(40));
        EXPECT_EQ(d.GetDlgItemText(CFlexDimDlg::kW), doc->GetUnitSystem().Format(100));
        CHeadlessUser::TypeDlgItem(d, 1691, L"20");
        const int before = MessageBoxCount();
        CHeadlessUser::ClickDlgItem(d, IDOK);
        boxes = MessageBoxCount() - before;
        // A refused OK keeps the dialog open, so the handler must end it with Cancel. Cancel then
        // leaves the page's dimensions as they were.
        EXPECT_FALSE(d.IsEnded());
        if (boxes > 0) {
            EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(30)), std::wstring::npos);
            EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(300)), std::wstring::npos);
        }
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CHeadlessUser::ClickDlgItem(page, CFlexPage::kDimensions);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(page.DimensionText(), L":a=40,b=20,c=20,d=40,e=2,f=2,y=20");

    host.OnNextModal([&](CDialog& d) {
        CHeadlessUser::ClickDlgItem(d, CFlexDimDlg::kClear);
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    CHeadlessUser::ClickDlgItem(page, CFlexPage::kDimensions);
    EXPECT_EQ(page.DimensionText(), L"");
    page.Commit();
    // Without dimensions the text ends after the fourth field, with no trailing colon.
    EXPECT_EQ(Prop(*end, L"CLINQ"), L"2/400/3/2");
}

} // namespace
