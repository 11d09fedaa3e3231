// The element type, group and option pages on the headless host, and the
// type page's rules as tables: the rows the variant list offers, the code
// a variant gives, the ED option in a calculated reference, the kit offset
// and the joint-mark toggle; the group suffix a reference keeps.
#include "ElementPagesFixture.h"

#include "bom/CBOMGrid.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CStatic.h"
#include "properties/CElementTypePage.h"
#include "properties/CElementTypeRules.h"
#include "properties/CGroupPage.h"
#include "properties/CGroupRules.h"
#include "properties/COptionPage.h"
#include "runs/CDevTypeRow.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

using namespace qlm::test;
using Rules = CElementTypeRules;
using Verdict = Rules::Verdict;

// --- Type page rules ---

TEST(ElementTypeRules, TheListOffersTheRowsOfTheElementsRangeAndOptions)
{
    // The row's first text is its element type and the second its variant number; the fourth is
    // filled in the package cases. The current value is the variant the element has now, and it
    // decides between the two refusals: in the N5 cases 11 is skipped while the element has 0, but
    // 12 is refused while the element has 12, so a reset is asked for as well.
    struct Case {
        const char* name;
        const wchar_t* catalog;
        int calibre, neutral;
        bool body;
        int type, entryPort;
        bool neighbourAt2, calculated;
        CDevTypeRow row;
        int current;
        Verdict verdict;
    };
    // Several cases come in pairs that differ in one input, so a failure points at the condition
    // behind it: neutral 7 against 5, calibre 40 against 63, entry port 4 against 3, neighbour or
    // none, calculated or not.
    const Case cases[] = {
        {"another category", L"JTA", 25, 7, true, 8, 4, false, false, {L"0", L"3", L"", L""}, 0, Verdict::skip},
        {"JTA 25 N7 keeps 11", L"JTA", 25, 7, true, 8, 4, false, false, {L"8", L"11", L"", L""}, 0, Verdict::keep},
        {"JTA 25 N7 keeps 12", L"JTA", 25, 7, true, 8, 4, false, false, {L"8", L"12", L"", L""}, 0, Verdict::keep},
        {"JTA 25 N5 drops 11", L"JTA", 25, 5, true, 8, 4, false, false, {L"8", L"11", L"", L""}, 0, Verdict::skip},
        {"JTA 25 N5 resets 12", L"JTA", 25, 5, true, 8, 4, false, false, {L"8", L"12", L"", L""}, 12,
         Verdict::skipAndReset},
        {"JTA drops feed 108", L"JTA", 40, 4, true, 0, 4, false, false, {L"0", L"108", L"", L""}, 0, Verdict::skip},
        {"JT large special", L"JTC", 40, 4, true, 8, 4, false, false, {L"8", L"16", L"", L""}, 0, Verdict::skip},
        {"JT large special at 63", L"JTC", 63, 4, true, 8, 4, false, false, {L"8", L"16", L"", L""}, 0,
         Verdict::keep},
        {"port: straights only", L"JTA", 25, 4, false, 1, 4, false, false, {L"8", L"0", L"", L""}, 0, Verdict::skip},
        {"port: JS variant 4", L"JSA", 25, 4, false, 1, 4, false, false, {L"1", L"4", L"", L""}, 0, Verdict::skip},
        {"port: JN 16 variant 4", L"JNA", 16, 4, false, 1, 4, false, false, {L"1", L"4", L"", L""}, 0,
         Verdict::skip},
        {"port: JN 25 variant 4", L"JNA", 25, 4, false, 1, 4, false, false, {L"1", L"4", L"", L""}, 0,
         Verdict::keep},
        {"package on port 4", L"JTA", 25, 4, true, 0, 4, false, false, {L"0", L"11", L"", L"JTPackage1"}, 0,
         Verdict::skip},
        {"package on port 2 without neighbour", L"JTA", 25, 7, true, 0, 2, false, false,
         {L"0", L"11", L"", L"JTPackage1"}, 0, Verdict::skip},
        {"package on port 2 with neighbour", L"JTA", 25, 7, true, 0, 2, true, false,
         {L"0", L"11", L"", L"JTPackage1"}, 0, Verdict::keep},
        {"JT side feed on port 4", L"JTC", 40, 4, true, 0, 4, false, false, {L"0", L"10", L"", L""}, 0,
         Verdict::skip},
        {"JT side feed on port 3", L"JTC", 40, 4, true, 0, 3, false, false, {L"0", L"10", L"", L""}, 0,
         Verdict::keep},
        {"kit 2 before calculation", L"JTA", 25, 4, true, 7, 4, false, false, {L"7", L"2", L"", L""}, 0,
         Verdict::skip},
        {"kit 2 calculated", L"JTA", 25, 4, true, 7, 4, false, true, {L"7", L"2", L"", L""}, 0, Verdict::keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rules::Context context;
        context.catalog = c.catalog;
        context.calibre = c.calibre;
        context.neutral = c.neutral;
        context.body = c.body;
        context.type = c.type;
        // The category is worked out from the type and not listed in the table, so the two cannot
        // contradict each other. The first case rests on it: an element of type 8 is offered a row
        // of type 0 and the row is dropped.
        context.category = CRun::ElementTypeToCategory(c.type);
        context.entryPort = c.entryPort;
        context.neighbourAt2 = c.neighbourAt2;
        context.calculated = c.calculated;
        EXPECT_EQ(Rules::Filter(c.row, context, c.current), c.verdict);
    }
}

TEST(ElementTypeRules, ItemTextsAddTheFeedAndStockNotes)
{
    // The lookup returns the string id in angle brackets, so the expected texts show which id was
    // asked for without depending on any resource text.
    const auto text = [](unsigned id) { return L"<" + std::to_wstring(id) + L">"; };
    Rules::Context context;
    context.catalog = L"JTA";
    context.body = true;
    context.type = CDev::typeStart;
    EXPECT_EQ(Rules::ItemText({L"0", L"2", L"End feed", L""}, context, text), L"End feed<30032>");
    EXPECT_EQ(Rules::ItemText({L"0", L"103", L"Box", L""}, context, text), L"Box<30033>");
    // A row text that is itself a number is taken as a string id and replaced by the looked-up
    // string. "End feed" and "Box" above are used as they stand.
    EXPECT_EQ(Rules::ItemText({L"64", L"0", L"31609", L""}, context, text), L"<31609>");
    // The same context is changed step by step, so the order of these checks matters: whatever is
    // set here still holds for the kit check at the end.
    context.catalog = L"OZC";
    context.stock = true;
    EXPECT_EQ(Rules::ItemText({L"0", L"4", L"Feed", L""}, context, text), L"Feed   (<30266>)");
    // For a kit the variant of the straight is appended after a dash, here string 30104 for
    // variant 3. Catalogue and stock are still set from the check before, yet this row gets no
    // stock note.
    context.type = CDev::typeKit;
    context.straightVariant = 3;
    EXPECT_EQ(Rules::ItemText({L"7", L"0", L"Kit", L""}, context, text), L"Kit  -  <30104>");
}

TEST(ElementTypeRules, AChosenVariantKeepsTheFlagsOfItsHundreds)
{
    struct Case {
        std::uint32_t code;
        int itemData, entryPort;
        std::uint32_t expected;
    };
    // Item data holds the variant in its last two digits and flags in its hundreds: 104 is variant
    // 4 with flag 1. The variant replaces the low byte, the two middle bytes stay, and the top
    // byte keeps just the bits that code and item share. For 0x03000A05 that is 3 & 1 = 1, giving
    // 0x01000A04; item 8 has no hundreds, so the top byte 0x12 becomes 0.
    const Case cases[] = {
        {0x12345603u, 8, 4, 0x00345608u},   // subtype and top byte replaced
        {0x03000A05u, 104, 4, 0x01000A04u}, // the item's 1 kept where the code has it
        {0x05000005u, 104, 2, 0x00000004u}, // upstream kind 01 on port 2: none kept
        {0x05000005u, 104, 4, 0x01000004u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::VariantCode(c.code, c.itemData, c.entryPort), c.expected) << std::hex << c.code;
}

TEST(ElementTypeRules, TheEdOptionOfACalculatedReferenceFollowsItsLength)
{
    struct Case {
        const wchar_t* before;
        bool checked;
        const wchar_t* after; // nullptr: unchanged
    };
    // Just the last digit changes. Checking the option turns 203 into 201; clearing it turns the 1
    // into a digit that depends on the length before it: 20 and 35 take 3, 25 and 30 take 2. A
    // length of 15, an ETX reference and a number that is too short are left alone.
    const Case cases[] = {
        {L"JTA25BBEDX203", true, L"JTA25BBEDX201"},   {L"JTA25BBEDX201", false, L"JTA25BBEDX203"},
        {L"JTA25BBEDX251", false, L"JTA25BBEDX252"},  {L"JTA25BBEDX301", false, L"JTA25BBEDX302"},
        {L"JTA25BBEDX351", false, L"JTA25BBEDX353"},  {L"JTA25BBEDX151", false, nullptr},
        {L"JTA25BBETX201", false, nullptr},           {L"JTA25BBEDX20", false, nullptr},
    };
    for (const Case& c : cases) {
        // The reference is edited in place, so the call works on a copy. The return value says
        // whether anything changed, and after a refusal the text must equal the input exactly.
        std::wstring reference = c.before;
        EXPECT_EQ(Rules::EditEdReference(reference, c.checked), c.after != nullptr) << c.before;
        EXPECT_EQ(reference, c.after ? c.after : c.before);
    }
}

TEST(ElementTypeRules, KitStepsAndRange)
{
    struct Case {
        int code, given, current, expected;
        bool moves;
    };
    // Line steps move by 1. Page steps stop at the middle when they would cross it, so 3 goes to
    // 0, and from 0 they go to the far end. With code -1 the given number is a distance measured
    // along a length of 1000 whose middle is 0: 0 gives 0 - 500 = -500, and -200 gives 500 - 200 =
    // 300. The ends come back as -10000 and 10000, so the result still has to be limited to the
    // kit's room.
    const Case cases[] = {
        {static_cast<int>(SB_LINELEFT), 0, 5, 4, true},      {SB_LINERIGHT, 0, 5, 6, true},     {SB_PAGELEFT, 0, 0, -10000, true},
        {SB_PAGELEFT, 0, 3, 0, true},      {SB_RIGHT, 0, 0, 10000, true},     {SB_PAGERIGHT, 0, -3, 0, true},
        {SB_THUMBPOSITION, 17, 0, 17, true}, {-1, 0, 0, -500, true},          {-1, -200, 0, 300, true},
        {SB_ENDSCROLL, 0, 5, 0, false},
    };
    for (const Case& c : cases) {
        int target = 0;
        EXPECT_EQ(Rules::KitTarget(c.code, c.given, c.current, 1000, target), c.moves) << c.code;
        // When nothing moves, as for SB_ENDSCROLL, the target has no meaning and the expected
        // column is not compared.
        if (c.moves) {
            EXPECT_EQ(target, c.expected) << c.code;
        }
    }
    // The limit is half of the free length less the margin, in whole numbers: (1000 - 301) / 2 -
    // 50 = 299. A kit longer than its straight gives 0 and not a negative limit, so it stays in
    // the middle.
    EXPECT_EQ(Rules::KitLimit(1000, 301, 50), 299);
    EXPECT_EQ(Rules::KitLimit(1000, 1200, 50), 0);
}

TEST(ElementTypeRules, TheJointMarkToggle)
{
    struct Case {
        int mark, type, subtype;
        bool calculated;
        int expected;
    };
    // A joint switches between 0 and 1. Special 11 starts with 2 before the calculation and with 1
    // after it. A start of subtype 8 goes on from 2 to 4, and from 6 back to 0, so its mark passes
    // through more than two states.
    const Case cases[] = {
        {0, CDev::typeJoint, 0, false, 1},   {1, CDev::typeJoint, 0, true, 0},
        {0, CDev::typeSpecial, 11, false, 2}, {0, CDev::typeSpecial, 11, true, 1},
        {0, CDev::typeStart, 9, false, 2},   {2, CDev::typeStart, 8, false, 4},
        {6, CDev::typeStart, 8, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::ToggledMark(c.mark, c.type, c.subtype, c.calculated), c.expected)
            << c.mark << " " << c.type << "/" << c.subtype;
}

TEST(GroupRules, TheGroupSuffixIsSplitOffAndKept)
{
    // The suffix begins at the blank before the line break, not at the word Group. Both characters
    // have to stay in it, because Join puts the two parts together without adding a separator; a
    // reference without a group gives an empty suffix.
    const CGroupRules::Parts parts = CGroupRules::Split(L"JTA25ET1 \nGroup=3b");
    EXPECT_EQ(parts.reference, L"JTA25ET1");
    EXPECT_EQ(parts.suffix, L" \nGroup=3b");
    EXPECT_EQ(CGroupRules::Join(L"JTA25ET9", parts.suffix), L"JTA25ET9 \nGroup=3b");
    EXPECT_EQ(CGroupRules::Split(L"JTA25ET1").suffix, L"");
}

// --- Type page ---

struct TypePage : ElementPages {
    CComboBox& Variants(CPropPage& page) { return Combo(page, CElementTypePage::kVariants); }
    // The texts are returned in list order, so a position in this vector can be used as the index
    // of the item to select.
    std::vector<std::wstring> Items(CPropPage& page)
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < Variants(page).GetCount(); ++i)
            items.push_back(Variants(page).GetLBText(i));
        return items;
    }
    bool Listed(CPropPage& page, const std::wstring& text)
    {
        const auto items = Items(page);
        return std::find(items.begin(), items.end(), text) != items.end();
    }
    // Special elements of subtypes 11 and 12 in the run's table.
    void AddSpecialRows()
    {
        // The tables are built anew and the rows added at the end, so the existing rows keep their
        // places. The run must exist already, and the page must be opened afterwards to list the
        // new rows.
        auto tables = MakeTestRangeTables();
        for (const wchar_t* subtype : {L"11", L"12"})
            tables->m_arrDevTypes.push_back({L"8", subtype, std::wstring(L"SPECIAL-") + subtype, L""});
        run->SetRangeTables(tables);
    }
};

TEST_F(TypePage, AnUnlistedVariantGetsTheDefaultInOneUndoStep)
{
    CDev& straight = MakeRun();
    CDev& special = AddLength(straight, 300, CDev::typeSpecial);
    // Subtype 9 has no row in the test tables. Both codes are set, since the page is expected to
    // correct the base code along with the element's subtype.
    special.m_nCode = special.m_nBaseCode = 9;
    // The count is taken before the page opens, because opening it is what replaces the variant
    // and stores the undo step; no control is touched in this test.
    const int steps = Steps();
    CPropPage* page = Show(special, CDevSelection::partBody, L"CElementTypePage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(special.GetSubtype(), 0);
    EXPECT_EQ(special.m_nBaseCode & 0xFFu, 0u);
    EXPECT_EQ(special.m_strRef, L"SPECIAL");
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Variants(*page).GetCurSel(), 0);
    // Undo brings the element's subtype back (the document reads its runs
    // again: the run is a new object).
    doc->GetUndoManager().Undo();
    run = nullptr;
    int subtype = -1;
    // The element is looked up again through the document, as the reference from before the undo
    // belongs to the old run. If no special element is found, the subtype stays -1 and the check
    // fails.
    for (int i = 0; i < doc->GetRunCount(); ++i)
        for (const auto& element : doc->GetRun(i)->GetElements())
            if (element->m_nType == CDev::typeSpecial)
                subtype = element->GetSubtype();
    EXPECT_EQ(subtype, 9);
}

TEST_F(TypePage, JtaSpecialsElevenAndTwelveNeedRating25WithNeutral6To8)
{
    struct Case {
        const wchar_t* neutral;
        bool listed;
        int subtype;
        int newSteps;
    };
    // With neutral 7 the element keeps its variant and opening the page adds no step. With neutral
    // 5 both rows are missing from the list, so the page falls back to variant 0 and that
    // correction is one step.
    for (const Case& c : {Case{L"7", true, 11, 0}, Case{L"5", false, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "neutral " << static_cast<char>(c.neutral[0]));
        CDev& straight = MakeRun(L"JTA");
        AddSpecialRows();
        run->SetProp(L"Neutral", c.neutral);
        CDev& special = AddLength(straight, 300, CDev::typeSpecial);
        // The low byte 0x0B is subtype 11 and the top byte carries a 1. When the variant is
        // refused, the whole code becomes 0, so the flag goes together with the subtype.
        special.m_nCode = special.m_nBaseCode = 0x0100000Bu;
        const int steps = Steps();
        CPropPage& page = *Show(special, CDevSelection::partBody, L"CElementTypePage");
        EXPECT_EQ(Listed(page, L"SPECIAL-11"), c.listed);
        EXPECT_EQ(Listed(page, L"SPECIAL-12"), c.listed);
        EXPECT_EQ(special.GetSubtype(), c.subtype);
        EXPECT_EQ(special.m_nCode, c.listed ? 0x0100000Bu : 0u);
        EXPECT_EQ(Variants(page).GetCurSel(), c.listed ? 2 : 0);
        EXPECT_EQ(Steps(), steps + c.newSteps);
    }
}

TEST_F(TypePage, ChoosingAVariantSetsTheCodeAndTheReference)
{
    CDev& straight = MakeRun();
    CDev& special = AddLength(straight, 300, CDev::typeSpecial);
    special.m_strRef = L"SPECIAL";
    // A CAPOT value is stored beforehand to show that choosing another variant removes it. The
    // removal shares the undo step of the new code and reference.
    special.SetProp(L"CAPOT", L"1/2");
    CPropPage& page = *Show(special, CDevSelection::partBody, L"CElementTypePage");
    const int steps = Steps();
    const std::vector<std::wstring> items = Items(page);
    const int index = static_cast<int>(std::find(items.begin(), items.end(), L"SPECIAL-5") - items.begin());
    ASSERT_TRUE(CHeadlessUser::SelectItem(Variants(page), index));
    // Queued messages are handled before the checks, so that anything the selection has posted is
    // done by then.
    host.PumpMessages();
    EXPECT_EQ(special.GetSubtype(), 5);
    EXPECT_EQ(special.m_nBaseCode & 0xFFu, 5u);
    EXPECT_EQ(special.m_strRef, L"SPECIAL-5");
    EXPECT_EQ(Prop(special, L"CAPOT"), L"(none)");
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(TypePage, ACalculatedPortWithOneReferenceVariantKeepsTheListDisabled)
{
    CDev& straight = MakeRun();
    // State 2 marks the run as calculated. It is set before the page opens, since the page decides
    // then whether the list is enabled.
    run->m_nState = 2;
    CPropPage& page = *Show(straight, 0, L"CElementTypePage");
    EXPECT_FALSE(Variants(page).IsWindowEnabled());
    const int steps = Steps();
    // The simulated user cannot select in a disabled list, so the call reports failure and neither
    // the variant nor the undo count may change.
    EXPECT_FALSE(CHeadlessUser::SelectItem(Variants(page), 1));
    EXPECT_EQ(straight.GetVariant(), 0);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(TypePage, TheEd31OptionNeedsTheEdStep)
{
    struct Case {
        const wchar_t* step;
        bool shown;
        int kept;
    };
    for (const Case& c : {Case{L"1", true, 1}, Case{L"0", false, 0}}) {
        CDev& straight = MakeRun();
        run->m_bJtOptions = true;
        run->SetProp(L"JT_ED_STEP", c.step);
        // The variant of a straight sits in the digit above the low byte, so 0x300 is variant 3.
        straight.m_nCode = straight.m_nBaseCode = 0x300;
        // The option is stored as set in both cases, through the argument 1; the check below
        // passes -1 to read it. Without the ED step the page hides the option and also clears the
        // stored value, so a hidden choice cannot remain in force.
        run->ElementOption(L"ED31", straight, 1);
        CPropPage& page = *Show(straight, 0, L"CElementTypePage");
        EXPECT_EQ(page.GetDlgItem(CElementTypePage::kOption)->IsWindowVisible(), c.shown) << static_cast<char>(c.step[0]);
        EXPECT_EQ(run->ElementOption(L"ED31", straight, -1) > 0 ? 1 : 0, c.kept) << static_cast<char>(c.step[0]);
    }
}

TEST_F(TypePage, ATypedDistanceMovesTheKitWithinItsRoom)
{
    CDev& straight = MakeRun();
    CDev& kit = AddLength(straight, 300, CDev::typeKit);
    kit.m_strRef = L"JTKIT";
    kit.m_nSize = 300;
    kit.SetProp(L"KITCF", L"0");
    // Kit length S 1000, margin 50: H = (1000 - 300) / 2 - 50 = 300.
    struct Case {
        int id;
        const wchar_t* typed;
        const wchar_t* offset;
    };
    // The middle of the straight is offset 0, 500 from both ends. A typed 0 to the second end asks
    // for 0 - 500 = -500 and is limited to -300; 500 gives 0; 400 to the first end gives 500 - 400
    // = 100. The cases run in this order, and the last offset is the one the refused entry must
    // leave.
    const Case cases[] = {{CElementTypePage::kKitToSecondEnd, L"0", L"-300"},
                          {CElementTypePage::kKitToSecondEnd, L"500", L"0"},
                          {CElementTypePage::kKitToFirstEnd, L"400", L"100"}};
    const int steps = Steps();
    for (const Case& c : cases) {
        CPropPage& page = *Show(kit, CDevSelection::partBody, L"CElementTypePage");
        ASSERT_TRUE(page.GetDlgItem(CElementTypePage::kKitScroll)->IsWindowVisible());
        Enter(page, c.id, c.typed);
        EXPECT_EQ(Prop(kit, L"KITCF"), c.offset) << c.id;
        // Stored offset, scroll position and shown distance have to agree after the limit was
        // applied: at -300 the first end is 500 + 300 = 800 away, whatever was typed.
        const int position = qlm::TextToInt(c.offset);
        EXPECT_EQ(dynamic_cast<CScrollBar&>(*page.GetDlgItem(CElementTypePage::kKitScroll)).GetScrollPos(),
                  position);
        EXPECT_EQ(page.GetDlgItemText(CElementTypePage::kKitToFirstEnd),
                  doc->GetUnitSystem().Format(500 - position));
    }
    // The moves are element edits of one run: their steps merge into one.
    EXPECT_EQ(Steps(), steps + 1);
    // A distance that is no length is refused, the offset kept.
    CPropPage& page = *Show(kit, CDevSelection::partBody, L"CElementTypePage");
    const int beeps = host.BeepCount();
    Enter(page, CElementTypePage::kKitToFirstEnd, L"abc");
    EXPECT_EQ(Prop(kit, L"KITCF"), L"100");
    EXPECT_EQ(host.BeepCount(), beeps + 1);
}

TEST_F(TypePage, TheMarkButtonsMarkALineAndToggleAJoint)
{
    app.m_ranges.insert(L"JHF");
    CDev& first = MakeRun(L"JHF");
    CDev& second = AddLength(first, 2000);
    CPropPage& page = *Show(first, 4, L"CElementTypePage");
    const int steps = Steps();
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CElementTypePage::kMarkLine));
    // The page was opened for the first straight, but the mark goes to the start and to both
    // straights. 0x1000 is mark 1 within the joint mark bits, and a second click on the same
    // button takes it off again.
    for (const CDev* element : {start, &first, &second})
        EXPECT_EQ(element->m_nCode & CDev::kJointMarkBits, 0x1000u);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(page, CElementTypePage::kMarkLine));
    for (const CDev* element : {start, &first, &second})
        EXPECT_EQ(element->m_nCode & CDev::kJointMarkBits, 0u);

    // A calculated JT port of variant 1 toggles the joint behind it.
    CDev& straight = MakeRun(L"JTA");
    // The joint has length 0 and lies between the two straights. The page is opened on port 4 of
    // the straight after it, so the button changes an element other than the one shown.
    CDev& joint = AddLength(straight, 0, CDev::typeJoint);
    CDev& after = AddLength(joint, 2000);
    after.m_nCode = after.m_nBaseCode = 0x100;
    run->m_nState = 2;
    CPropPage& jt = *Show(after, 4, L"CElementTypePage");
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(jt, CElementTypePage::kToggleMark));
    EXPECT_EQ(joint.m_nCode & CDev::kJointMarkBits, 0x1000u);
    // The base code has to carry the mark as well as the current code, otherwise the two would
    // disagree about the joint.
    EXPECT_EQ(joint.m_nBaseCode & CDev::kJointMarkBits, 0x1000u);
    ASSERT_TRUE(CHeadlessUser::ClickDlgItem(jt, CElementTypePage::kToggleMark));
    EXPECT_EQ(joint.m_nCode & CDev::kJointMarkBits, 0u);
}

TEST_F(TypePage, AJrEndOfSubtypeSevenShowsItsWarningInRed)
{
    MakeRun(L"JRA");
    auto tables = MakeTestRangeTables();
    // Subtype 7 needs a row of its own, because a variant missing from the list is replaced when
    // the page opens and the warning would have nothing to refer to.
    tables->m_arrDevTypes.push_back({L"0", L"7", L"FEED-7", L""});
    run->SetRangeTables(tables);
    app.m_strings[30193] = L"Check the connection";
    start->m_nCode = start->m_nBaseCode = 7;
    CPropPage& page = *Show(*start, CDevSelection::partBody, L"CElementTypePage");
    EXPECT_EQ(page.GetDlgItemText(CElementTypePage::kHeader), L"Check the connection");
    EXPECT_EQ(page.GetDlgItem(CElementTypePage::kHeader)->GetControlTextColour(), RGB(255, 0, 0));
    EXPECT_TRUE(page.GetDlgItem(CElementTypePage::kWarningIcon)->IsWindowVisible());
    EXPECT_EQ(dynamic_cast<CStatic&>(*page.GetDlgItem(CElementTypePage::kWarningIcon)).GetIcon(), 381u);
    // Another start element: no warning, the header in the toolkit's colour.
    start->m_nCode = start->m_nBaseCode = 0;
    // The page is opened again after the code was changed directly, so that colour and icon are
    // worked out for the new subtype and nothing is left over from the warning.
    CPropPage& plain = *Show(*start, CDevSelection::partBody, L"CElementTypePage");
    EXPECT_EQ(plain.GetDlgItem(CElementTypePage::kHeader)->GetControlTextColour(), CWnd::kDefaultColour);
    EXPECT_FALSE(plain.GetDlgItem(CElementTypePage::kWarningIcon)->IsWindowVisible());
}

// --- Group and option pages ---

TEST_F(ElementPages, TheGroupPageKeepsTheGroupSuffixOfARetypedReference)
{
    CDev& straight = MakeRun();
    CDev& kit = AddLength(straight, 300, CDev::typeKit);
    // The reference is stored with its group suffix, while the edit field shows the part before
    // it. A retyped reference therefore has to be joined with the old suffix again, or the element
    // would drop out of its group.
    kit.SetRef(L"KIT \nGroup=2a");
    CPropPage& page = *Show(kit, CDevSelection::partBody, L"CGroupPage");
    EXPECT_EQ(page.GetDlgItemText(CGroupPage::kReference), L"KIT");
    EXPECT_TRUE(page.GetDlgItem(CGroupPage::kReference)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(CGroupPage::kTapOff)->IsWindowVisible());
    const int steps = Steps();
    Enter(page, CGroupPage::kReference, L"KIT-B");
    EXPECT_EQ(kit.m_strRef, L"KIT-B \nGroup=2a");
    // The bill lists the element under the full reference, suffix included, so the row is looked
    // up with both parts; an index of 0 or more means it was found.
    EXPECT_GE(run->GetBill().FindRow(L"KIT-B \nGroup=2a"), 0);
    EXPECT_EQ(Steps(), steps + 1);
    // A straight's body shows its line's reference, not for editing.
    Show(straight, CDevSelection::partBody, L"CGroupPage");
    EXPECT_FALSE(CPropDialog::Get()->GetCurrentPage()->GetDlgItem(CGroupPage::kReference)->IsWindowEnabled());
}

TEST_F(ElementPages, TheOptionPageShowsTheRunsSpecialElementState)
{
    struct Case {
        int state;
        bool enabled;
        UINT checked;
    };
    // Both 1 and -1 give an enabled option and differ in the check mark alone. The state is set
    // before the page opens.
    for (const Case& c : {Case{1, true, BST_CHECKED}, Case{-1, true, BST_UNCHECKED}}) {
        CDev& straight = MakeRun();
        run->m_nSpecial = c.state;
        CPropPage& page = *Show(straight, CDevSelection::partBody, L"COptionPage");
        EXPECT_EQ(page.GetDlgItem(COptionPage::kOption)->IsWindowEnabled(), c.enabled);
        EXPECT_EQ(page.IsDlgButtonChecked(COptionPage::kOption), c.checked);
    }
    // A run whose special state is left as created has no option page at all. Another page is
    // opened to bring up the dialog, and its page classes are then searched.
    CDev& straight = MakeRun();
    Show(straight, CDevSelection::partBody, L"CGroupPage");
    const std::vector<std::wstring> classes = Classes();
    EXPECT_EQ(std::count(classes.begin(), classes.end(), L"COptionPage"), 0);
}

} // namespace
