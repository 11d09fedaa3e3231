// The dimension variant page of JHF feed units: the variants' values and
// list positions as tables, and the page on runs of the sample catalogue
// (a chosen variant with its standard or typed centre distance, refusals,
// the reduced unit).
#include "RangePagesFixture.h"

#include "properties/CVariantPage.h"
#include "properties/CVariantRules.h"

namespace {

using namespace qlm::test;
using Names = std::vector<std::wstring>;

TEST(VariantRules, TheVariantsAndTheReducedUnitsList)
{
    struct Case {
        int variant, calibre;
        bool reduced;
        const wchar_t* name;
        int standard, minimum, maximum;
    };
    // A minimum and maximum of 0 mean that the variant takes no typed distance. Where there is a
    // range, the standard lies below it: AA has 124 against 160 to 200. AC depends on the calibre,
    // 80 at 25 and 120 at 40. Variants 0 and 9 are outside the list and give an empty name and
    // zeros.
    const Case cases[] = {
        {1, 25, false, L"AA", 124, 160, 200}, {2, 25, false, L"AB", 124, 160, 200}, {3, 25, false, L"AC", 80, 0, 0},
        {3, 40, false, L"AC", 120, 0, 0},     {4, 25, false, L"AD", 120, 121, 200}, {5, 16, false, L"AK", 80, 0, 0},
        {6, 25, false, L"AL", 120, 121, 200}, {4, 25, true, L"AD", 1, 0, 0},        {0, 25, false, L"", 0, 0, 0},
        {9, 25, false, L"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CVariantRules::Variant v = CVariantRules::Get(c.variant, c.calibre, c.reduced);
        EXPECT_EQ(v.name, c.name) << c.variant;
        EXPECT_EQ(v.standard, c.standard) << c.variant;
        EXPECT_EQ(v.minimum, c.minimum) << c.variant;
        EXPECT_EQ(v.maximum, c.maximum) << c.variant;
    }
    const std::wstring names = L"FEEDUNIT_AA;FEEDUNIT_AB;FEEDUNIT_AC;FEEDUNIT_AD;FEEDUNIT_AK;FEEDUNIT_AL";
    EXPECT_EQ(CVariantRules::PictureNames(names, false).size(), 6u);
    EXPECT_EQ(CVariantRules::PictureNames(names, true),
              (Names{L"FEEDUNIT_AA", L"FEEDUNIT_AB", L"FEEDUNIT_AD", L"FEEDUNIT_AL"}));
    // Stored variant -> index -> variant: AC and AK show as AD and AL.
    const int reducedIndex[] = {-1, 0, 1, 2, 2, 3, 3};
    const int reducedBack[] = {0, 1, 2, 4, 4, 6, 6};
    // In the full list the index is the variant less 1, and no variant is -1 both ways. The
    // reduced list does not return what went in: variant 3 has index 2, which reads back as 4, and
    // 5 has index 3, which reads back as 6.
    for (int v = 0; v <= 6; ++v) {
        EXPECT_EQ(CVariantRules::IndexOf(v, false), v - 1);
        EXPECT_EQ(CVariantRules::VariantAt(CVariantRules::IndexOf(v, false), false), v);
        EXPECT_EQ(CVariantRules::IndexOf(v, true), reducedIndex[v]) << v;
        EXPECT_EQ(CVariantRules::VariantAt(CVariantRules::IndexOf(v, true), true), reducedBack[v]) << v;
    }
}

struct VariantPage : RangePages {
    VariantPage()
    {
        // The names are set before any page is opened, in variant order, because an item's
        // position in the list stands for its variant.
        app.m_strings[CVariantPage::kPictureNames] =
            L"FEEDUNIT_AA;FEEDUNIT_AB;FEEDUNIT_AC;FEEDUNIT_AD;FEEDUNIT_AK;FEEDUNIT_AL";
    }
    CElementPage& ShowUnit(int subtype, int variant, const wchar_t* centre)
    {
        // The subtype goes into the low bits and the variant into the four bits from bit 20:
        // subtype 3 with variant 4 is 0x00400003. An empty centre distance leaves ENTRAX unset,
        // which means the standard value.
        CDev& start = MakeStart(L"JHF", L"25", L"1", static_cast<std::uint32_t>(subtype) | (variant << 20));
        unit = &start;
        if (*centre)
            start.SetProp(L"ENTRAX", centre);
        CElementPage* page = Show(start, L"CVariantPage");
        EXPECT_NE(page, nullptr);
        return *page;
    }
    CListBox& List(CPropPage& page) { return *dynamic_cast<CListBox*>(page.GetDlgItem(CVariantPage::kPictures)); }
    int Variant() const { return static_cast<int>((unit->m_nCode >> 20) & 0xF); }
    // Set by ShowUnit, which has to run before Variant is called.
    CDev* unit = nullptr;
};

TEST_F(VariantPage, ChoosingAVariantWithAStandardValueRemovesTheTypedOne)
{
    // 180 lies within the 160 to 200 of variant AB, so the page opens with the typed value chosen.
    CElementPage& page = ShowUnit(3, 2, L"180");
    EXPECT_EQ(List(page).GetCount(), 6);
    EXPECT_EQ(List(page).GetCurSel(), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(CVariantPage::kCustom), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(page.GetDlgItemText(CVariantPage::kCustomValue), doc->GetUnitSystem().Format(180));
    const int steps = Steps();
    // Index 0 is AA. Its range would also allow 180, but a newly chosen variant starts from its
    // own standard, so the typed value goes in the same undo step.
    ASSERT_TRUE(CHeadlessUser::SelectItem(List(page), 0));
    EXPECT_EQ(Variant(), 1);
    EXPECT_EQ(unit->m_nBaseCode >> 20 & 0xF, 1u);
    EXPECT_EQ(Prop(*unit, L"ENTRAX"), L"(none)");
    EXPECT_EQ(page.GetDlgItemText(CVariantPage::kName), L"AA");
    EXPECT_EQ(page.GetDlgItemText(CVariantPage::kStandardValue), doc->GetUnitSystem().Format(124));
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(VariantPage, ATypedCentreDistanceIsKeptWithinTheVariantsRange)
{
    CElementPage& page = ShowUnit(3, 4, L"");
    EXPECT_EQ(page.IsDlgButtonChecked(CVariantPage::kStandard), static_cast<UINT>(BST_CHECKED));
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CVariantPage::kCustom));
    // The field is filled with 121, the minimum of AD, since its standard of 120 would itself be
    // refused as a typed value.
    EXPECT_EQ(page.GetDlgItemText(CVariantPage::kCustomValue), doc->GetUnitSystem().Format(121));
    CHeadlessUser::TypeDlgItem(page, CVariantPage::kCustomValue, L"150");
    CHeadlessUser::PressKey(*page.GetDlgItem(CVariantPage::kCustomValue), VK_RETURN);
    EXPECT_EQ(Prop(*unit, L"ENTRAX"), L"150");
    // 210 is above the maximum of 200 and x is no length. Both are refused with one message that
    // names the two limits, and the 150 stored before stays.
    for (const wchar_t* typed : {L"210", L"x"}) {
        const int boxes = MessageBoxCount();
        CHeadlessUser::TypeDlgItem(page, CVariantPage::kCustomValue, typed);
        CHeadlessUser::PressKey(*page.GetDlgItem(CVariantPage::kCustomValue), VK_RETURN);
        ASSERT_EQ(MessageBoxCount(), boxes + 1);
        EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(121)), std::wstring::npos);
        EXPECT_NE(LastMessageBoxText().find(doc->GetUnitSystem().Format(200)), std::wstring::npos);
        EXPECT_EQ(Prop(*unit, L"ENTRAX"), L"150");
    }
}

TEST_F(VariantPage, AReducedUnitListsFourVariantsWithoutTypedValues)
{
    app.m_strings[30034] = L"reduced";
    // Subtype 5 is the reduced unit. Variant 4 is the third of its four items, so index 2 is
    // selected, and a text takes the place of the standard distance.
    CElementPage& page = ShowUnit(5, 4, L"");
    EXPECT_EQ(List(page).GetCount(), 4);
    EXPECT_EQ(List(page).GetCurSel(), 2);
    EXPECT_EQ(page.GetDlgItemText(CVariantPage::kStandardValue), L"reduced");
    EXPECT_FALSE(page.GetDlgItem(CVariantPage::kCustom)->IsWindowVisible());
}

TEST_F(VariantPage, WithoutAVariantNothingIsChosenOrStored)
{
    CElementPage& page = ShowUnit(3, 0, L"");
    EXPECT_EQ(List(page).GetCurSel(), -1);
    const int steps = Steps();
    // A commit with nothing selected must not turn index -1 into a variant or store a distance, so
    // the undo count stays as it was.
    page.Commit();
    EXPECT_EQ(Variant(), 0);
    EXPECT_EQ(Prop(*unit, L"ENTRAX"), L"(none)");
    EXPECT_EQ(Steps(), steps);
    // Junk beyond the list chooses nothing either.
    CElementPage& junk = ShowUnit(3, 12, L"");
    EXPECT_EQ(List(junk).GetCurSel(), -1);
}

} // namespace
