// The joint, elbow and mounting pages on the headless host, and the joint
// page's rules as a table: the split of a total between two lengths, its
// refusals with the bound they name, its correction on show.
#include "ElementPagesFixture.h"

#include "document/CBox.h"
#include "platform/framework/CScrollBar.h"
#include "properties/CElbowPage.h"
#include "properties/CElbowRules.h"
#include "properties/CJointPage.h"
#include "properties/CJointRules.h"
#include "runs/CTapOffState.h"
#include "properties/TapOffMove.h"
#include "runs/TapOffUnit.h"
#include "runs/CDevSelection.h"
#include "support/RunBuilder.h"
#include "properties/CMountingPage.h"
#include "properties/CMountingRules.h"

namespace {

using namespace qlm::test;

// --- Joint rules ---

TEST(JointRules, TypedValuesSplitTheTotalOrAreRefusedWithTheirBound)
{
    // With a total of 6000 these minima allow 150 to 5880 for the first length and 120 to 5850 for
    // the second. The total itself may not fall below 150 + 120 = 270.
    const CJointRules::Minima minima{150, 120};
    struct Case {
        const char* name;
        char field; // 'f' first, 's' second, 't' total
        int value;
        bool accepted;
        UINT message;
        int bound;
        int first, second, total;
    };
    // The upper bound of one length is the total less the other's minimum: 6000 - 120 = 5880 is
    // still taken as a first length, while a second length of 5851 exceeds 6000 - 150 = 5850.
    // Accepted rows carry message 0 and bound 0, and refused rows expect the split unchanged.
    const Case cases[] = {
        {"first too large", 'f', 5900, false, CJointRules::kFirstTooLarge, 5880, 3000, 3000, 6000},
        {"first too small", 'f', 100, false, CJointRules::kFirstTooSmall, 150, 3000, 3000, 6000},
        {"first moved", 'f', 4000, true, 0, 0, 4000, 2000, 6000},
        {"first at its limit", 'f', 5880, true, 0, 0, 5880, 120, 6000},
        {"second too large", 's', 5851, false, CJointRules::kSecondTooLarge, 5850, 3000, 3000, 6000},
        {"second too small", 's', 119, false, CJointRules::kSecondTooSmall, 120, 3000, 3000, 6000},
        {"second moved", 's', 1000, true, 0, 0, 5000, 1000, 6000},
        {"total too small", 't', 269, false, CJointRules::kTotalTooSmall, 270, 3000, 3000, 6000},
        {"total scaled", 't', 3000, true, 0, 0, 1500, 1500, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules change the split in place, so each case needs a fresh one.
        CJointRules::Split split{3000, 3000, 6000};
        const CJointRules::Outcome outcome = c.field == 'f'   ? CJointRules::TypeFirst(split, c.value, minima)
                                             : c.field == 's' ? CJointRules::TypeSecond(split, c.value, minima)
                                                              : CJointRules::TypeTotal(split, c.value, minima);
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.bound, c.bound);
        EXPECT_EQ(split.first, c.first);
        EXPECT_EQ(split.second, c.second);
        EXPECT_EQ(split.total, c.total);
    }
    // A shorter total keeps the first length's share where the minima allow.
    CJointRules::Split split{4000, 2000, 6000};
    EXPECT_TRUE(CJointRules::TypeTotal(split, 3000, minima).accepted);
    // The first length held 4000 of 6000, two thirds, so a total of 3000 gives it 2000 and leaves
    // 1000. Both stay above their minima.
    EXPECT_EQ(split.first, 2000);
    EXPECT_EQ(split.second, 1000);
}

TEST(JointRules, AStoredSplitBelowTheMinimaIsCorrected)
{
    // Correct returns whether it changed anything. When the total suffices it is kept: 100 is
    // raised to 150 and the second length gives up the 50. A total of 110 cannot hold both minima,
    // so both lengths take their minimum and the total grows to 270.
    const CJointRules::Minima minima{150, 120};
    CJointRules::Split fine{3000, 3000, 6000};
    EXPECT_FALSE(CJointRules::Correct(fine, minima));
    CJointRules::Split low{100, 5900, 6000};
    EXPECT_TRUE(CJointRules::Correct(low, minima));
    EXPECT_EQ(low.first, 150);
    EXPECT_EQ(low.second, 5850);
    EXPECT_EQ(low.total, 6000);
    CJointRules::Split tiny{50, 60, 110};
    EXPECT_TRUE(CJointRules::Correct(tiny, minima));
    EXPECT_EQ(tiny.first, 150);
    EXPECT_EQ(tiny.second, 120);
    EXPECT_EQ(tiny.total, 270);
}

// --- Joint page ---

struct JointPage : ElementPages {
    // Both pointers are null until MakeJoint sets them. The first length is kept in the joint's
    // own m_nLength and the second in that of the piece after it.
    CDev* joint = nullptr;
    CDev* after = nullptr;

    JointPage()
    {
        // The tests search the message for the bound, so each text needs the %1 that the bound
        // replaces.
        for (UINT id : {CJointRules::kFirstTooLarge, CJointRules::kFirstTooSmall, CJointRules::kSecondTooLarge,
                        CJointRules::kSecondTooSmall, CJointRules::kTotalTooSmall})
            app.m_strings[id] = L"Limit %1.";
    }
    int MessageBoxCount() { return static_cast<int>(host.Prompts().MessageBoxes().size()); }
    // There must have been at least one message box, because back() on an empty list is undefined.
    std::wstring LastMessageBoxText() { return host.Prompts().MessageBoxes().back().text; }

    // A straight of `first` (body 200 wide), a joint in it (body 100) and
    // its downstream piece of `second` (body 140): m1 150, m2 120.
    void MakeJoint(int first, int second)
    {
        CDev& before = MakeRun();
        joint = &AddLength(before, first, CDev::typeJoint);
        joint->m_nPlaced = 0;
        after = &AddLength(*joint, second);
        // The minima agree with half the sum of the adjoining body widths: (200 + 100) / 2 = 150
        // before the joint and (100 + 140) / 2 = 120 after it. Changing a width here shifts the
        // bounds the tests expect.
        for (auto [element, width] : {std::pair{&before, 200}, std::pair{joint, 100}, std::pair{after, 140}})
            element->CreateBox(CBoxOwner::kBodySlot).Set(C3DPoint(), 10, width, 10);
    }
};

TEST_F(JointPage, TypedLengthsMoveTheJointOrAreRefusedWithAMessage)
{
    MakeJoint(3000, 3000);
    CPropPage& page = *Show(*joint, CDevSelection::partBody, L"CJointPage");
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kTotal), Len(6000));
    const int boxes = MessageBoxCount();
    Enter(page, CJointPage::kFirst, L"5900");
    ASSERT_EQ(MessageBoxCount(), boxes + 1);
    EXPECT_NE(LastMessageBoxText().find(Len(5880)), std::wstring::npos);
    EXPECT_EQ(joint->m_nLength, 3000);
    // A refusal puts the old length back into the field as well as leaving the element alone.
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kFirst), Len(3000));
    Enter(page, CJointPage::kFirst, L"100");
    EXPECT_NE(LastMessageBoxText().find(Len(150)), std::wstring::npos);

    // Counted after the two refusals, so the difference shows the accepted change by itself. It
    // alters two elements but makes a single undo step.
    const int steps = Steps();
    Enter(page, CJointPage::kFirst, L"4000");
    EXPECT_EQ(joint->m_nLength, 4000);
    EXPECT_EQ(after->m_nLength, 2000);
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kSecond), Len(2000));
    EXPECT_EQ(Steps(), steps + 1);
    // Scaling keeps the two-thirds share of 4000 in 6000, which gives 2000 and 1000. The scroll
    // bar follows the first length.
    Enter(page, CJointPage::kTotal, L"3000");
    EXPECT_EQ(joint->m_nLength, 2000);
    EXPECT_EQ(after->m_nLength, 1000);
    EXPECT_EQ(dynamic_cast<CScrollBar&>(*page.GetDlgItem(CJointPage::kScroll)).GetScrollPos(), 2000);
}

TEST_F(JointPage, AStoredFirstLengthBelowItsMinimumIsCorrectedOnShow)
{
    MakeJoint(100, 5900);
    // Taken before Show, because the correction happens while the page opens. Raising 100 to 150
    // and lowering 5900 to 5850 together make one undo step.
    const int steps = Steps();
    CPropPage& page = *Show(*joint, CDevSelection::partBody, L"CJointPage");
    EXPECT_EQ(joint->m_nLength, 150);
    EXPECT_EQ(after->m_nLength, 5850);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kFirst), Len(150));
}

TEST_F(JointPage, AJointWithoutDownstreamNeighbourIsShownReadOnly)
{
    CDev& before = MakeRun();
    CDev& last = AddLength(before, 1000, CDev::typeKit);
    CPropPage& page = *Show(last, CDevSelection::partBody, L"CJointPage");
    EXPECT_FALSE(page.GetDlgItem(CJointPage::kFirst)->IsWindowEnabled());
    // Text entered despite the disabled field must not reach the element either.
    Enter(page, CJointPage::kFirst, L"500");
    EXPECT_EQ(last.m_nLength, 1000);
}

// The bar's position and the joint's length may differ while scrolling goes on. A step is applied
// when it lands on a multiple of ten; otherwise it waits for the end of scrolling.
TEST_F(JointPage, TheScrollBarAppliesAtTheEndOfScrollingOrOnWholeTens)
{
    MakeJoint(3000, 3000);
    CPropPage& page = *Show(*joint, CDevSelection::partBody, L"CJointPage");
    CWnd& bar = *page.GetDlgItem(CJointPage::kScroll);
    CHeadlessUser::Scroll(bar, SB_LINERIGHT);
    EXPECT_EQ(joint->m_nLength, 3000); // 3001: not yet
    // Dragging the thumb leaves the pending position alone. Although 4000 is a whole ten, nothing
    // is applied, and the end of scrolling then applies the 3001 left by the line step.
    CHeadlessUser::Scroll(bar, SB_THUMBTRACK, 4000);
    EXPECT_EQ(joint->m_nLength, 3000);
    CHeadlessUser::Scroll(bar, SB_ENDSCROLL);
    EXPECT_EQ(joint->m_nLength, 3001);
    CHeadlessUser::Scroll(bar, SB_PAGERIGHT); // + T/20 = 300: 3301, not yet
    EXPECT_EQ(joint->m_nLength, 3001);
    CHeadlessUser::Scroll(bar, SB_LINELEFT); // 3300: a whole ten
    EXPECT_EQ(joint->m_nLength, 3300);
    // Releasing the thumb sets the position, unlike dragging it. The total stays 6000, so the
    // second length becomes 2500.
    CHeadlessUser::Scroll(bar, SB_THUMBPOSITION, 3500);
    EXPECT_EQ(joint->m_nLength, 3500);
    EXPECT_EQ(after->m_nLength, 2500);
}

// --- Elbow page ---

TEST(ElbowRules, JsAnglesRoundToFivesAndOnlyNinetyTo179AreTaken)
{
    struct Case {
        const wchar_t* range;
        int typed, rounded;
        bool accepted;
    };
    // On JS, 178 gives 175 and not the nearer 180, which would lie outside the range. JS and Js
    // behave alike, while JT keeps the typed value. The bounds 90 and 179 follow from the rows
    // with 89, 179 and 200.
    const Case cases[] = {
        {L"JS", 133, 135, true}, {L"JS", 132, 130, true}, {L"JS", 178, 175, true}, {L"Js", 177, 175, true},
        {L"JT", 133, 133, true}, {L"JT", 200, 200, false}, {L"JT", 89, 89, false},  {L"JS", 88, 90, true},
        {L"JT", 179, 179, true}, {L"JS", -3, -5, false},
    };
    for (const Case& c : cases) {
        // Rounding has to come before the range check: 88 on JS is accepted because it has already
        // become 90.
        const int rounded = CElbowRules::Round(c.typed, ElementPageTraitsOf(c.range));
        EXPECT_EQ(rounded, c.rounded) << c.typed;
        EXPECT_EQ(CElbowRules::Accepted(rounded), c.accepted) << c.typed;
    }
    // An empty or unreadable stored angle counts as the standard 90 degrees.
    EXPECT_EQ(CElbowRules::Stored(L""), 90);
    EXPECT_EQ(CElbowRules::Stored(L"junk"), 90);
    EXPECT_EQ(CElbowRules::Stored(L"120"), 120);
}

struct ElbowPage : ElementPages {
    CDev* elbow = nullptr;
    CPropPage& ShowElbow(const wchar_t* catalog, int mode, const wchar_t* angle = L"")
    {
        CDev& straight = MakeRun(catalog);
        elbow = &AddLength(straight, 400, CDev::typeElbow);
        elbow->SetProp(L"ELBOW_ANGL", angle);
        // The mode and the angle are set before Show, since the page arranges its controls by them
        // when it opens.
        run->m_nElbowMode = mode;
        return *Show(*elbow, CDevSelection::partBody, L"CElbowPage");
    }
};

TEST_F(ElbowPage, ASpecialAngleIsRoundedOnJsAndRefusedOutsideItsRange)
{
    CPropPage& page = ShowElbow(L"JSA", 0, L"120");
    // The stored 120 differs from 90, so the page opens with the special angle checked and its
    // field enabled.
    EXPECT_TRUE(page.IsDlgButtonChecked(CElbowPage::kSpecial));
    EXPECT_TRUE(page.GetDlgItem(CElbowPage::kAngle)->IsWindowEnabled());
    Enter(page, CElbowPage::kAngle, L"133");
    EXPECT_EQ(Prop(*elbow, L"ELBOW_ANGL"), L"135");
    EXPECT_EQ(page.GetDlgItemText(CElbowPage::kAngle), L"135");
    Enter(page, CElbowPage::kAngle, L"178");
    EXPECT_EQ(Prop(*elbow, L"ELBOW_ANGL"), L"175");
    // 90 is stored and clears the special angle.
    Enter(page, CElbowPage::kAngle, L"90");
    EXPECT_EQ(Prop(*elbow, L"ELBOW_ANGL"), L"90");
    EXPECT_FALSE(page.IsDlgButtonChecked(CElbowPage::kSpecial));
    EXPECT_FALSE(page.GetDlgItem(CElbowPage::kAngle)->IsWindowEnabled());
}

TEST_F(ElbowPage, AnAngleOutsideTheRangeBeepsUnlessTheWindowIsLosingActivation)
{
    CPropPage& page = ShowElbow(L"JTA", 0, L"120");
    const int beeps = host.BeepCount();
    Enter(page, CElbowPage::kAngle, L"200");
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(Prop(*elbow, L"ELBOW_ANGL"), L"120");
    // The refused text stays in the field while the property keeps 120. The joint page differs
    // here, as it puts the old length back.
    EXPECT_EQ(page.GetDlgItemText(CElbowPage::kAngle), L"200");
    Enter(page, CElbowPage::kAngle, L"1x0");
    EXPECT_EQ(host.BeepCount(), beeps + 2);
    EXPECT_EQ(Prop(*elbow, L"ELBOW_ANGL"), L"120");

    // The text is typed but not yet applied when the window loses activation. The invalid 200 is
    // then dropped without a beep, so the count stays at two.
    CHeadlessUser::TypeDlgItem(page, CElbowPage::kAngle, L"200");
    Deactivate(*CPropDialog::Get());
    EXPECT_EQ(host.BeepCount(), beeps + 2);
    EXPECT_EQ(Prop(*elbow, L"ELBOW_ANGL"), L"120");
}

TEST_F(ElbowPage, ModesHideTheAngleOrOfferTheLengthAndACalculatedRunIsReadOnly)
{
    CPropPage& standard = ShowElbow(L"JTA", CElbowPage::kStandardOnly);
    EXPECT_FALSE(standard.GetDlgItem(CElbowPage::kAngle)->IsWindowVisible());
    EXPECT_FALSE(standard.GetDlgItem(CElbowPage::kSpecial)->IsWindowEnabled());
    EXPECT_FALSE(standard.GetDlgItem(CElbowPage::kLengthOption)->IsWindowVisible());

    CPropPage& length = ShowElbow(L"JTA", CElbowPage::kOffersLength);
    ASSERT_TRUE(length.GetDlgItem(CElbowPage::kLengthOption)->IsWindowVisible());
    CHeadlessUser::ClickDlgItem(length, CElbowPage::kLengthOption);
    // The click alone is not relied on to store the option; ELBOW_LENG is read after a Commit.
    length.Commit();
    EXPECT_EQ(Prop(*elbow, L"ELBOW_LENG"), L"1");
    // A special angle takes the length option away.
    CHeadlessUser::ClickDlgItem(length, CElbowPage::kSpecial);
    EXPECT_FALSE(length.IsDlgButtonChecked(CElbowPage::kLengthOption));
    EXPECT_FALSE(length.GetDlgItem(CElbowPage::kLengthOption)->IsWindowEnabled());

    // State 2 marks the run as calculated. The page is shown again so that it picks up the new
    // state.
    run->m_nState = 2;
    CPropPage& calculated = *Show(*elbow, CDevSelection::partBody, L"CElbowPage");
    EXPECT_FALSE(calculated.GetDlgItem(CElbowPage::kSpecial)->IsWindowEnabled());
    EXPECT_FALSE(calculated.GetDlgItem(CElbowPage::kAngle)->IsWindowEnabled());
}

// --- Mounting page ---

TEST(MountingRules, MountTextsTurnTheDefaultSideToTheWantedOne)
{
    // The first argument is the wanted side and the second the default. Equal sides give an empty
    // text, and the same wanted side can need different texts: side 1 is L from default 2 but INV
    // from default 0.
    EXPECT_EQ(CMountingRules::MountText(1, 2), L"L");
    EXPECT_EQ(CMountingRules::MountText(0, 2), L"R");
    EXPECT_EQ(CMountingRules::MountText(2, 2), L"");
    EXPECT_EQ(CMountingRules::MountText(1, 0), L"INV");
    EXPECT_EQ(CMountingRules::MountText(0, 0), L"");
    // A rating of 36 is the default and gives an empty text, so it is not stored.
    EXPECT_EQ(CMountingRules::ShortCircuitText(36), L"");
    EXPECT_EQ(CMountingRules::ShortCircuitText(50), L"50");
}

TEST_F(ElementPages, MountingOnTheWantedSideStoresOnlyADifferenceFromTheDefault)
{
    CDev& straight = MakeRun(L"JNA");
    CDev& element = AddLength(straight, 300, CDev::typeSpecial);
    element.m_nCode = 5;
    run->m_bThirdSide = true;
    // With side 2 as the default, the third side shows as checked although no MOUNT is stored yet.
    run->m_nDefaultSide = 2;
    CPropPage& page = *Show(element, CDevSelection::partBody, L"CMountingPage");
    EXPECT_TRUE(page.GetDlgItem(CMountingPage::kThirdSide)->IsWindowVisible());
    EXPECT_TRUE(page.IsDlgButtonChecked(CMountingPage::kThirdSide));
    // The switch turns the element to side 1, which from default 2 is written as L. Choosing the
    // third side again returns to the default, so the property is removed instead of being stored.
    CHeadlessUser::ClickDlgItem(page, CMountingPage::kSwitch);
    EXPECT_EQ(Prop(element, L"MOUNT"), L"L");
    CHeadlessUser::ClickDlgItem(page, CMountingPage::kThirdSide);
    EXPECT_EQ(Prop(element, L"MOUNT"), L"(none)");

    // The conductor arrangement of an element coded 5.
    CComboBox& polarity = Combo(page, CMountingPage::kPolarity);
    ASSERT_TRUE(polarity.IsWindowVisible());
    EXPECT_EQ(polarity.GetCurSel(), 0);
    // The stored value is not the list position: entry 2 is written as 5.
    CHeadlessUser::SelectItem(polarity, 2);
    EXPECT_EQ(Prop(element, L"POL"), L"5");
}

TEST_F(ElementPages, AnOzElementChoosesItsShortCircuitRating)
{
    CDev& straight = MakeRun(L"OZC");
    CDev& element = AddLength(straight, 300, CDev::typeSpecial);
    element.m_nCode = 4;
    // Set before Show so that the page opens on the second entry, 50. Choosing 36 later removes
    // INT, since the default rating is not stored.
    element.SetProp(L"INT", L"50");
    CPropPage& page = *Show(element, CDevSelection::partBody, L"CMountingPage");
    CComboBox& list = Combo(page, CMountingPage::kShortCircuit);
    ASSERT_TRUE(list.IsWindowVisible());
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetLBText(0), L"36 kA");
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_FALSE(page.GetDlgItem(CMountingPage::kSwitch)->IsWindowVisible());
    CHeadlessUser::SelectItem(list, 0);
    EXPECT_EQ(Prop(element, L"INT"), L"(none)");
    CHeadlessUser::SelectItem(list, 1);
    EXPECT_EQ(Prop(element, L"INT"), L"50");
}

} // namespace

// The joint page in its plug-in mode: a tap-off unit set freely on a JS
// plug-in piece (variant 4) of a calculated run.
struct PlugInJointPage : JointPage {
    static constexpr int kPiece = 2000;
    CDev* unit = nullptr;
    CBox* piece = nullptr;

    // A JS run along +z: two placed joints of variant 4, the second one's
    // rear box the piece of 2000 mm that carries the outlet at its middle,
    // and a unit of kind 1 picked `shift` mm along the piece from it.
    void MakeUnit(int shift)
    {
        // The tap-off state is shared by whatever runs in this process, so it is cleared before
        // this fixture fills it.
        CTapOffState::Reset();
        for (UINT id : {30158u, 30159u, 30165u})
            app.m_strings[id] = L"Does not fit.";
        CDev& first = MakeRun(L"JSA");
        run->SetProp(L"Calibre", L"40");
        run->SetProp(L"Neutral", L"4");
        run->SetProp(L"COTE_NEUTRE", L"0");
        run->m_nState = 2;
        doc->GetScene().SetRotation(0, 0, 0, false, false);
        start->m_nEntryPort = 5;
        // The neighbour slot is cleared before the straight is removed, so that start has no link
        // left there when the joints are hung on port 5.
        start->m_pNeighbour[4] = nullptr;
        run->DeleteElement(&first);
        CDev* previous = start;
        for (int k = 0; k <= 1; ++k) {
            CDev& joint = AddChild(*previous, 5, CDev::typeJoint);
            // The variant sits above the low eight bits of the code, so variant 4 is 4 << 8 =
            // 1024.
            joint.m_nCode = 4u << 8;
            joint.m_ptPos = C3DPoint(0, 0, static_cast<double>(k) * kPiece);
            // Just the second joint gets a length and a piece. It stands at z = 2000, so its box
            // has its origin at 2000 - 25 = 1975.
            if (k > 0) {
                joint.m_nLength = joint.m_nDrawnLength = kPiece;
                piece = &joint.CreateBox(1);
                piece->Set(C3DPoint(0, 0, joint.m_ptPos.m_z - 25), 50, 200, 100);
            }
            previous = &joint;
        }
        AddChild(*previous, 5, CDev::typeStraight);
        // This is a reference into the shared state. MoveTapOffUnit is not handed the unit to set,
        // so the choice must be filled in before the call.
        CTapOffRow& choice = CTapOffState::Get().LastTapOffChoice;
        choice = CTapOffRow();
        choice.m_nKind = 1;
        choice.m_strRef = L"JSA40TAP";
        choice.m_nKindMask = 1;
        CTapOffDims dims;
        dims.size = {100, 100, 100};
        choice.SetDims(dims);
        piece->GetAnchorPoint(10, 0);
        C3DPoint picked = piece->GetAnchorPoint(0, 0);
        picked.m_z += shift;
        ASSERT_EQ(MoveTapOffUnit(piece, picked, 10, nullptr, 0), 1);
        // The move returns a status and not the new element, so the unit is looked up by type. The
        // run keeps ownership; `unit` is a plain pointer into it.
        for (const auto& element : run->GetElements())
            if (element->m_nType == CDev::typeTapOff)
                unit = element.get();
        ASSERT_NE(unit, nullptr);
        // The entry is copied before its mode is changed, so the run's own page entry keeps its
        // mode and the changed copy is added as an extra page.
        CPageEntry joint = *run->GetElementPage(1);
        joint.mode = 1;
        run->m_extraPages = {joint};
    }
    // This is the z of the unit's body box in the scene, not its distance from the outlet, so it
    // is useful just for comparing two placements.
    double Shift() const { return unit->GetBox(CDev::kBodySlot)->GetOrigin().m_z; }
};

TEST_F(PlugInJointPage, TypedLengthsMoveTheUnitAlongItsPieceWithinItsLimits)
{
    ASSERT_NO_FATAL_FAILURE(MakeUnit(400));
    ASSERT_EQ(tapoff::DeltaPlug(*unit), 400) << "the unit stands 400 mm past its outlet";
    const double placed = Shift();
    CPropPage& page = *Show(*unit, CDevSelection::partBody, L"CJointPage");
    // The unit's distances from the piece's ends; the piece's length is not
    // for the user to change.
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kFirst), Len(kPiece / 2 + 400));
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kSecond), Len(kPiece / 2 - 400));
    EXPECT_FALSE(page.GetDlgItem(CJointPage::kTotal)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(CJointPage::kTotalValue)->IsWindowVisible());
    EXPECT_TRUE(page.GetDlgItem(CJointPage::kFirst)->IsWindowEnabled());

    const int steps = Steps();
    // The outlet is at 1000 on the piece, so 800 means a shift of -200. Coming from +400, the unit
    // moves by -600, and the second distance becomes 2000 - 800 = 1200.
    Enter(page, CJointPage::kFirst, L"800");
    EXPECT_EQ(tapoff::DeltaPlug(*unit), -200) << "the shift from the piece's middle";
    EXPECT_DOUBLE_EQ(Shift(), placed - 600) << "the unit placed again";
    EXPECT_EQ(page.GetDlgItemText(CJointPage::kSecond), Len(1200));
    EXPECT_EQ(Steps(), steps) << "no undo step in this mode";

    // Past the joint's zone at the piece's start: refused with the limit.
    const int messages = MessageBoxCount();
    Enter(page, CJointPage::kFirst, L"10");
    EXPECT_EQ(MessageBoxCount(), messages + 1);
    EXPECT_EQ(tapoff::DeltaPlug(*unit), -200) << "a refused value moves nothing";
}

TEST_F(PlugInJointPage, AUnitWithoutItsPieceClosesItsPages)
{
    ASSERT_NO_FATAL_FAILURE(MakeUnit(0));
    // Its ordinal names no joint of the chain: the unit has no piece.
    unit->SetCode(tapoff::MakeCode(9, tapoff::WalkPort(*unit), 4, tapoff::PlugIndex(*unit)));
    // The result is ignored because no page is expected: the window stays, but its list of pages
    // is empty. The shift was 0 from the start, so a text of 0 shows that nothing was changed.
    Show(*unit, CDevSelection::partBody, L"CJointPage");
    CPropDialog* window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetPages().empty()) << "the unit's pages are closed";
    EXPECT_EQ(tapoff::DeltaPlugText(*unit), L"0") << "nothing applied";
}
