// The riser page: the lowest plug height by range, typed heights brought
// into the range's limits and stored as an offset, the repeat button and
// the question that leads to the run's last page.
#include "ElementPagesFixture.h"

#include "properties/CRiserPage.h"
#include "properties/CRiserRules.h"

namespace {

using namespace qlm::test;

TEST(RiserRules, EachRangeHasItsLowestPlugHeightAndLimits)
{
    struct Case {
        const wchar_t* range;
        int calibre;
        bool edStep, ed31, sol2;
        int minimum;
        int typed, clamped;
    };
    const Case cases[] = {
        {L"JT", 25, false, false, true, 2000, 1700, 1800},  {L"JT", 25, false, false, true, 2000, 3500, 3000},
        {L"JT", 25, true, false, true, 1950, 1700, 1700},   {L"JT", 25, true, true, false, 1950, 1700, 1800},
        {L"JT", 25, true, true, false, 1950, 3100, 3000},   {L"JV", 25, false, false, false, 1700, 2500, 2000},
        {L"JV", 25, false, false, false, 1700, 1000, 1200}, {L"Js", 25, false, false, false, 450, 100, 450},
        {L"Js", 25, false, false, false, 450, 1900, 1850},  {L"JS", 25, false, false, false, 1315, 1000, 1315},
        {L"JS", 63, false, false, false, 1213, 1213, 1213}, {L"JR", 25, false, false, false, 0, 1500, 0},
        {L"JN", 25, false, false, false, 3000, 1500, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.range[1]) << " " << c.typed);
        const int minimum = CRiserRules::PlugMinimum(ElementPageTraitsOf(c.range), c.calibre, c.edStep, c.ed31, c.sol2);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(CRiserRules::ClampHeight(c.typed, ElementPageTraitsOf(c.range), minimum, c.sol2), c.clamped);
    }
}

struct RiserPage : ElementPages {
    CDev* riser = nullptr;
    CDev* after = nullptr;
    CPropPage& ShowRiser(const wchar_t* catalog, int downstream = 6000)
    {
        CDev& before = MakeRun(catalog);
        riser = &AddLength(before, 500, CDev::typeKit);
        after = &AddLength(*riser, downstream);
        // The boxes and links the insertion of pieces works on.
        run->RefreshOrigin();
        return *Show(*riser, CDevSelection::partBody, L"CRiserPage");
    }
};

TEST_F(RiserPage, TypedHeightsAreClampedAndStoredAboveTheLowest)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* typed;
        const wchar_t* stored;
    };
    const Case cases[] = {
        {L"JTA", L"1700", L"-200"}, {L"JTA", L"3500", L"1000"}, {L"JTA", L"2000", L"(none)"},
        {L"JVA", L"2500", L"300"},
    };
    for (const Case& c : cases) {
        CPropPage& page = ShowRiser(c.catalog);
        run->SetProp(L"JT_ED_STEP", L"0");
        run->SetProp(L"RISER", L"SOL2");
        // (A run of a catalogue the test range does not install shows its
        // pages hidden: the text is put in and the page committed as the
        // window would.)
        page.SetDlgItemText(CRiserPage::kPlug, c.typed);
        page.Commit();
        EXPECT_EQ(Prop(*riser, L"PLUG1"), c.stored) << c.typed;
    }
    // Junk is refused and changes nothing.
    CPropPage& page = ShowRiser(L"JTA");
    const int beeps = host.BeepCount();
    Enter(page, CRiserPage::kPlug, L"high");
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(Prop(*riser, L"PLUG1"), L"(none)");
}

TEST_F(RiserPage, AJsRiserLosesItsPlugHeightInOneUndoStepOnlyWhenItHasOne)
{
    CDev& before = MakeRun(L"JSA");
    riser = &AddLength(before, 500, CDev::typeKit);
    const int steps = Steps();
    Show(*riser, CDevSelection::partBody, L"CRiserPage");
    EXPECT_EQ(Steps(), steps);
    riser->SetProp(L"PLUG1", L"100");
    Show(*riser, CDevSelection::partBody, L"CRiserPage");
    EXPECT_EQ(Prop(*riser, L"PLUG1"), L"(none)");
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(RiserPage, RepeatCountsBelowTwoDoNothingAndJunkCountsReadOne)
{
    CPropPage& page = ShowRiser(L"JTA");
    const int steps = Steps();
    CHeadlessUser::TypeDlgItem(page, CRiserPage::kCount, L"x");
    CHeadlessUser::ClickDlgItem(page, CRiserPage::kRepeatButton);
    EXPECT_EQ(page.GetDlgItemText(CRiserPage::kCount), L"1");
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(after->m_nLength, 6000);
}

TEST_F(RiserPage, RepeatLengthensTheDownstreamLengthInOneUndoStep)
{
    CPropPage& page = ShowRiser(L"JTA");
    const int steps = Steps();
    CHeadlessUser::TypeDlgItem(page, CRiserPage::kCount, L"3");
    CHeadlessUser::ClickDlgItem(page, CRiserPage::kRepeatButton);
    // Lengthened by 2 x 3000; the pieces go in where the links allow (the
    // test range's elements have no link boxes: none here).
    int total = 0;
    for (CDev* at = riser->GetChildInLine(); at; at = at->GetChildInLine())
        total += at->m_nLength;
    EXPECT_EQ(total, 12000);
    EXPECT_EQ(Steps(), steps + 1);
    // Without lengthening, a downstream length shorter than the distance
    // takes no piece, but the step is taken.
    CHeadlessUser::ClickDlgItem(page, CRiserPage::kLengthen);
    CHeadlessUser::TypeDlgItem(page, CRiserPage::kRepeat, L"20000");
    CHeadlessUser::ClickDlgItem(page, CRiserPage::kRepeatButton);
    EXPECT_EQ(after->m_nLength, 12000);
    EXPECT_EQ(riser->GetChildInLine(), after);
}

TEST_F(RiserPage, OnJsaRunsTheQuestionLeadsToTheRunsLastPage)
{
    CPropPage& page = ShowRiser(L"JSA");
    host.Prompts().AnswerMessageBox(IDYES);
    CHeadlessUser::TypeDlgItem(page, CRiserPage::kCount, L"2");
    CHeadlessUser::ClickDlgItem(page, CRiserPage::kRepeatButton);
    CPropDialog& window = *CPropDialog::Get();
    EXPECT_EQ(window.GetShownObject(), run);
    EXPECT_EQ(window.GetCurrentIndex(), window.GetTabCtrl().GetItemCount() - 1);
}

} // namespace
