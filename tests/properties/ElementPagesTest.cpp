// The element pages in the property window on the headless host: the page
// lists of a selected port and body, the length page (two lengths, body
// modes, refusals) and the phase page (the order given by hand, its texts).
#include "ElementPagesFixture.h"

#include "platform/framework/CScrollBar.h"
#include "properties/CLengthPage.h"
#include "properties/CPhasePage.h"
#include "runs/CPhaseOrder.h"

namespace {

using namespace qlm::test;

using Names = std::vector<std::wstring>;

// Checks the pages against the model: each test builds a run with MakeRun and AddLength, selects a
// port or a body through Show, works the controls as a user would, and then reads lengths,
// properties, flags, beeps and undo steps from the run. MakeRun replaces the fixture's run and
// start, so a loop that calls it starts each case on fresh elements. Values must be set on the
// elements before Show, because the page takes its texts and states from them when it is shown.
TEST_F(ElementPages, APortShowsTheLengthPageAndABodyItsKindsPagesWithTheGroupPageLast)
{
    CDev& straight = MakeRun();
    Show(straight, 0, L"CLengthPage");
    EXPECT_EQ(Classes(), (Names{L"CLengthPage", L"CElementTypePage", L"CGroupPage"}));
    Show(straight, CDevSelection::partBody, L"CGroupPage");
    EXPECT_EQ(Classes(), (Names{L"CPhasePage", L"CGroupPage"}));
    CDev& kit = AddLength(straight, 1000, CDev::typeKit);
    Show(kit, CDevSelection::partBody, L"CLengthPage");
    EXPECT_EQ(Classes(), (Names{L"CLengthPage", L"CJointPage", L"CElementTypePage", L"CRiserPage", L"CGroupPage"}));
    // A joint placed by the user is no joint of the calculation; a special
    // element loses its joint page once the run is calculated.
    CDev& joint = AddLength(kit, 0, CDev::typeJoint);
    joint.m_nPlaced = 0;
    Show(joint, CDevSelection::partBody, L"CJointPage");
    EXPECT_EQ(Classes(), (Names{L"CJointPage", L"CGroupPage"}));
    // The element is given no subtype, so the fixture's run adds neither the mounting page, kept
    // for subtypes 4 and 5, nor the length page of subtype 6. What remains shows the effect of the
    // state set next.
    CDev& special = AddLength(joint, 300, CDev::typeSpecial);
    run->m_nState = 2;
    Show(special, CDevSelection::partBody, L"CGroupPage");
    EXPECT_EQ(Classes(), (Names{L"CElementTypePage", L"CGroupPage"}));
    // Every listed page edits the shown element.
    for (CPropPage* page : CPropDialog::Get()->GetPages())
        EXPECT_EQ(page->m_pObject, &special);
}

TEST_F(ElementPages, LengthsWithinTwoPercentShowTheSameBoxIndeterminate)
{
    struct Case {
        int second;
        int state;
        bool secondEnabled;
    };
    // Two percent of 3000 is 60. A second length of 3050 is 50 away and counts as nearly the same,
    // while 3100 is 100 away and counts as different. Only then can the second field be edited.
    for (const Case& c : {Case{3000, BST_CHECKED, false}, Case{3050, BST_INDETERMINATE, false},
                          Case{3100, BST_UNCHECKED, true}}) {
        CDev& straight = MakeRun();
        // Only the drawn length changes; the length itself stays at the 3000 from MakeRun, which
        // the first field must show in all three cases.
        straight.m_nDrawnLength = c.second;
        CPropPage& page = *Show(straight, 0, L"CLengthPage");
        EXPECT_EQ(page.IsDlgButtonChecked(CLengthPage::kSame), static_cast<UINT>(c.state)) << c.second;
        EXPECT_EQ(page.GetDlgItem(CLengthPage::kSecond)->IsWindowEnabled(), c.secondEnabled) << c.second;
        EXPECT_EQ(page.GetDlgItemText(CLengthPage::kFirst), Len(3000));
        EXPECT_EQ(page.GetDlgItemText(CLengthPage::kSecond), Len(c.second));
    }
}

TEST_F(ElementPages, TypedPortLengthsAreAppliedOrRefusedByTheRangesLimits)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* first;
        const wchar_t* second;
        bool accepted;
    };
    // The lower limit depends on the range: in JT a second length of 89 is refused and 90
    // accepted, while JR takes 1. A first length of 500001 or a text that is no number is refused
    // as well, even beside a valid second length.
    const Case cases[] = {
        {L"JTA", L"3000", L"89", false}, {L"JTA", L"3000", L"90", true},  {L"JRA", L"3000", L"1", true},
        {L"JTA", L"500001", L"3000", false}, {L"JTA", L"abc", L"3000", false}, {L"JTA", L"4000", L"2500", true},
    };
    for (const Case& c : cases) {
        // The second letter of the catalogue, T or R, is enough to tell the cases apart in a
        // failure; the text abc is traced as 0.
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.catalog[1]) << " " << static_cast<int>(std::wcstol(c.first, nullptr, 10)) << " / " << c.second);
        CDev& straight = MakeRun(c.catalog);
        straight.m_nDrawnLength = 2000; // not the same: the second length is typed
        CPropPage& page = *Show(straight, 0, L"CLengthPage");
        const int beeps = host.BeepCount();
        const int steps = Steps();
        // The first field is typed without Return, so both lengths are applied by the Return in
        // the second field, as one entry.
        CHeadlessUser::TypeDlgItem(page, CLengthPage::kFirst, c.first);
        Enter(page, CLengthPage::kSecond, c.second);
        if (c.accepted) {
            EXPECT_EQ(Len(straight.m_nLength), Len(std::wcstod(c.first, nullptr)));
            EXPECT_EQ(straight.m_nDrawnLength, std::wcstol(c.second, nullptr, 10));
            EXPECT_EQ(host.BeepCount(), beeps);
        } else {
            EXPECT_EQ(straight.m_nLength, 3000);
            // A refusal is all or nothing. With 500001 and 3000 typed the second value is valid,
            // yet the drawn length keeps its 2000, no undo step is added and the first field goes
            // back to 3000.
            EXPECT_EQ(straight.m_nDrawnLength, 2000);
            EXPECT_EQ(Steps(), steps);
            EXPECT_EQ(host.BeepCount(), beeps + 1);
            EXPECT_EQ(page.GetDlgItemText(CLengthPage::kFirst), Len(3000));
        }
    }
}

TEST_F(ElementPages, ModeSixSplitsAChangeWithTheNeighbourAndTheDefaultRemovesTheLength)
{
    CDev& straight = MakeRun();
    CDev& special = AddLength(straight, 440, CDev::typeSpecial);
    // Subtype 6 makes the fixture's run list the length page in mode 6. The straight added after
    // it is the neighbour that shares each change.
    special.m_nCode = 6;
    CDev& after = AddLength(special, 2000);
    run->m_nState = 2;
    CPropPage& page = *Show(special, CDevSelection::partBody, L"CLengthPage");
    EXPECT_EQ(page.m_nMode, 6);
    EXPECT_TRUE(page.GetDlgItem(CLengthPage::kScroll)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(CLengthPage::kSecond)->IsWindowVisible());
    EXPECT_EQ(page.GetDlgItemText(CLengthPage::kFirst), Len(440));

    Enter(page, CLengthPage::kFirst, L"445");
    // The property keeps the whole typed value, while the element takes only its part. Of the 5 mm
    // added, the special element gets 3 and the neighbour 2, giving 443 and 2002.
    EXPECT_EQ(Prop(special, L"LENGTH"), L"445");
    // The special element is the shorter: it takes the odd millimetre.
    EXPECT_EQ(special.m_nLength, 443);
    EXPECT_EQ(after.m_nLength, 2002);
    Enter(page, CLengthPage::kFirst, L"440");
    // Typing 440, the default, removes the property instead of storing it, and the two lengths add
    // up to the original 2440 again.
    EXPECT_EQ(Prop(special, L"LENGTH"), L"(none)");
    EXPECT_EQ(special.m_nLength + after.m_nLength, 2440);
    // Beyond the limits the value is clamped.
    Enter(page, CLengthPage::kFirst, L"900");
    EXPECT_EQ(Prop(special, L"LENGTH"), L"590");
    EXPECT_EQ(dynamic_cast<CScrollBar&>(*page.GetDlgItem(CLengthPage::kScroll)).GetScrollPos(), 590);
    // A page step of the scroll bar is a tenth of the range.
    CHeadlessUser::Scroll(*page.GetDlgItem(CLengthPage::kScroll), SB_PAGELEFT);
    // The step from 590 to 560 is 30, which fits a range of about 300 below the upper limit.
    EXPECT_EQ(Prop(special, L"LENGTH"), L"560");
}

TEST_F(ElementPages, StoredJunkLengthShowsTheDefault)
{
    CDev& straight = MakeRun();
    CDev& special = AddLength(straight, 440, CDev::typeSpecial);
    special.m_nCode = 6;
    special.SetProp(L"LENGTH", L"junk");
    CPropPage& page = *Show(special, CDevSelection::partBody, L"CLengthPage");
    // Text that does not parse counts as no stored length, so the page falls back to 440, the
    // value whose entry removes the property in mode 6.
    EXPECT_EQ(page.GetDlgItemText(CLengthPage::kFirst), Len(440));
}

TEST_F(ElementPages, AShownLengthAboveTenMetresIsRefused)
{
    CDev& straight = MakeRun();
    CDev& kit = AddLength(straight, 1000, CDev::typeKit);
    // The drawn length is far above ten metres, so 10001 is still shorter than the element as
    // drawn and can only fail on the limit itself. For a kit's body the page edits m_nSize, not
    // the length.
    kit.m_nDrawnLength = 20000;
    kit.m_nSize = 500;
    CPropPage& page = *Show(kit, CDevSelection::partBody, L"CLengthPage");
    const int beeps = host.BeepCount();
    Enter(page, CLengthPage::kFirst, L"10001");
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(kit.m_nSize, 500);
    Enter(page, CLengthPage::kFirst, L"600");
    EXPECT_EQ(kit.m_nSize, 600);
}

TEST_F(ElementPages, AnOrderGivenByHandIsStoredSoThatTheElementShowsIt)
{
    CDev& straight = MakeRun();
    // Between the start and the element: a reflection, then a turn.
    CDev& reflect = AddLength(straight, 300, CDev::typeSpecial);
    reflect.m_nCode = 8;
    CDev& turn = AddLength(reflect, 300, CDev::typeSpecial);
    turn.m_nCode = 13;
    CDev& element = AddLength(turn, 2000);
    // The run's order passes through the reflection and the turn before it reaches the element: a
    // stored 0 arrives there as 2, which the list of two orders cannot show.
    CPhaseOrder::Store(run->m_nFlags, 0);
    CPropPage& page = *Show(element, CDevSelection::partBody, L"CPhasePage");
    CComboBox& list = Combo(page, CPhasePage::kOrderList);
    EXPECT_EQ(list.GetCurSel(), -1); // order 2 is not listed
    EXPECT_FALSE(list.IsWindowEnabled());
    const int steps = Steps();
    CHeadlessUser::ClickDlgItem(page, CPhasePage::kGiven);
    EXPECT_TRUE(list.IsWindowEnabled());
    EXPECT_NE(run->m_nFlags & CPhasePage::kFlagGiven, 0u);
    CHeadlessUser::SelectItem(list, 1);
    // The user picks the order the element is to show, and the page works back to the one the run
    // must store. Order 1 at the element needs 2 at the run, so the stored value differs from the
    // list index.
    EXPECT_EQ(CPhaseOrder::Stored(run->m_nFlags), 2);
    EXPECT_EQ(element.GetPhaseOrder(0), 1);
    EXPECT_EQ(Steps(), steps + 1); // the two steps of one element merge

    CPropPage& again = *Show(element, CDevSelection::partBody, L"CPhasePage");
    EXPECT_EQ(Combo(again, CPhasePage::kOrderList).GetCurSel(), 1);
    // Giving the order back to the run clears its low bit outside JR.
    CHeadlessUser::ClickDlgItem(again, CPhasePage::kGiven);
    EXPECT_EQ(run->m_nFlags & (CPhasePage::kFlagGiven | CPhaseOrder::kLowBit), 0u);
    EXPECT_FALSE(Combo(again, CPhasePage::kOrderList).IsWindowEnabled());
}

TEST_F(ElementPages, PhaseTextsFollowTheNeutralAndTheRange)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* neutral;
        const wchar_t* first;
        const wchar_t* second;
    };
    // The neutral decides the prefix: none for 3, N for 4 and PE N for 5. In JR the value is
    // compared as text, so 04 gives 4321 where 4 gives N321.
    const Case cases[] = {
        {L"JTA", L"3", L"321", L"123"},       {L"JTA", L"4", L"N321", L"N123"},
        {L"JRA", L"5", L"PE N321", L"PE N123"}, {L"JRA", L"04", L"4321", L"4123"},
        {L"JRA", L"4", L"N321", L"N123"},
    };
    for (const Case& c : cases) {
        MakeRun(c.catalog);
        run->SetProp(L"Neutral", c.neutral);
        CPropPage& page = *Show(*start, CDevSelection::partBody, L"CPhasePage");
        CComboBox& list = Combo(page, CPhasePage::kOrderList);
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetLBText(0), c.first);
        EXPECT_EQ(list.GetLBText(1), c.second);
    }
}

TEST_F(ElementPages, ACalculatedRunShowsThePhaseOrderReadOnly)
{
    MakeRun();
    // With the order given by hand the list would be enabled, as the test above shows, so finding
    // it disabled here proves that the state does it.
    run->m_nFlags |= CPhasePage::kFlagGiven;
    run->m_nState = 1;
    CPropPage& page = *Show(*start, CDevSelection::partBody, L"CPhasePage");
    EXPECT_FALSE(page.GetDlgItem(CPhasePage::kGiven)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(CPhasePage::kOrderList)->IsWindowEnabled());
}

// The end-piece page of a JT centre feed fills again after a change of the
// phase order (a stand-in that counts its refreshes).
struct EndPieceStandIn : CElementPage {
    // Takes the class name and the flag of the real end-piece page, by which it can be recognised,
    // and borrows the phase page's template to have a dialog of its own.
    explicit EndPieceStandIn(CRun* run) : CElementPage(L"CCoverPage", CPhasePage::kTemplate, run) { m_nFlag = 1; }
    void RefreshChoices() override { ++refreshed; }
    int refreshed = 0;
};

TEST_F(ElementPages, AnOrderChangeRefreshesTheEndPiecePageOfACentreFeed)
{
    struct Case {
        const wchar_t* catalog;
        int subtype;
        int refreshed;
    };
    // Both conditions are needed: subtype 6 in JT refreshes once, while another subtype in JT or
    // the same subtype in JR leaves the page alone.
    for (const Case& c : {Case{L"JTA", 6, 1}, Case{L"JTA", 0, 0}, Case{L"JRA", 6, 0}}) {
        MakeRun(c.catalog);
        const CPageEntry endPieceEntry{PageKind::Cover, 1};
        // The run inserts these entries before the group page of a selected body, so they must be
        // set before Show asks for the pages.
        run->m_extraPages = {endPieceEntry};
        OpenWithStandIns([&](const CPageEntry& entry, CObjWithProp&) -> std::unique_ptr<CPropPage> {
            if (!entry.SamePage(endPieceEntry))
                return nullptr;
            return std::make_unique<EndPieceStandIn>(run);
        });
        start->m_nCode = start->m_nBaseCode = static_cast<std::uint32_t>(c.subtype);
        // The list takes a choice only when the order is given by hand.
        run->m_nFlags |= CPhasePage::kFlagGiven;
        CPropPage& page = *Show(*start, CDevSelection::partBody, L"CPhasePage");
        EndPieceStandIn* endPiece = nullptr;
        for (CPropPage* shown : CPropDialog::Get()->GetPages())
            if (auto* standIn = dynamic_cast<EndPieceStandIn*>(shown))
                endPiece = standIn;
        ASSERT_NE(endPiece, nullptr);
        ASSERT_TRUE(CHeadlessUser::SelectItem(Combo(page, CPhasePage::kOrderList), 1));
        EXPECT_EQ(endPiece->refreshed, c.refreshed) << static_cast<char>(c.catalog[1]) << c.subtype;
        CPropDialog::Get()->DestroyWindow();
        run->m_extraPages.clear();
    }
}

} // namespace
