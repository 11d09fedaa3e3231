// The remarks of a calculation: which remark a slot keeps, how related
// remarks merge, what a commit and a reset do, and the texts composed from
// the language file (lengths in the document's units).

#include "services/CDimUnitEntry.h"
#include "document/CPavinDoc.h"
#include "runs/CCalcRemarkList.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/RemarkTexts.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qlm::test;

// A unit system in inches, shown with one decimal.
CDimUnitEntry Inches()
{
    // Lengths are held in millimetres and divided by the base coefficient: 254 / 25.4 is shown as
    // "10.0in". The bar in the format separates number and unit and does not appear in the text.
    CDimUnitEntry inches;
    inches.m_strIdd = L"0";
    inches.m_strOutputStr = L"%.1f|in";
    inches.m_strOutputCoef = L"1";
    inches.m_strInputStr = L"%f|in";
    inches.m_strInputCoef = L"1";
    inches.m_strBaseCoef = L"25.4";
    return inches;
}

// The run is built on the document, so doc must be declared before it and is destroyed after it.
struct RemarkFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};
    // Borrowed pointers: the run owns the elements.
    std::vector<CDev*> elements;
    CCalcRemarkList list;

    // Builds a start piece and eleven elbows in one line through port 1. These twelve elements are
    // enough to overfill the ten slots with a different element each time.
    RemarkFixture()
    {
        // Each text shows its number and where its arguments went.
        for (int number : {30096, 30196, 31546, 31547, 31553, 31554, 31555, 31556, 31557, 31558, 31561, 31562,
                           31563, 31564, 31543, 31559, 31560, 31544, 31545})
            app.m_texts[std::to_wstring(number)] = std::to_wstring(number) + L"[%1|%2|%3]";
        // Must follow the loop, which gives 30096 the general pattern. The text holds a backslash
        // and an n, not a line break; the remark is split there into error and solution, as the
        // overlap case in ComposedTexts shows.
        app.m_texts[L"30096"] = L"Parts overlap.\\nMove one.";
        CDev& start = AddStart(run);
        elements.push_back(&start);
        CDev* parent = &start;
        for (int i = 0; i < 11; ++i) {
            parent = &AddChild(*parent, 1, CDev::typeElbow, L"ELBOW");
            elements.push_back(parent);
        }
    }

    // Reads a slot directly, whether its remark is committed or still pending; the slot number is
    // not checked here.
    int Code(int slot) const { return list.GetRemarks()[static_cast<std::size_t>(slot)].m_nCode; }
    const CCalcRemark& Slot(int slot) const { return list.GetRemarks()[static_cast<std::size_t>(slot)]; }
};

TEST_F(RemarkFixture, TheEleventhImportantRemarkIsDropped)
{
    for (int i = 0; i < 11; ++i) {
        // The codes run through 0 to 6 and repeat, but on different elements, so the rule against
        // repeated remarks does not interfere.
        list.AddRemark(elements[static_cast<std::size_t>(i)], i % 7, L"", 0, 0);
        list.CommitRemark();
    }
    // The index is the slot that the next remark would take. At 10 the list is full, and the
    // eleventh remark neither moves it nor displaces an earlier one.
    EXPECT_EQ(list.GetIndex(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Slot(i).m_pDev, elements[static_cast<std::size_t>(i)]) << i;
}

TEST_F(RemarkFixture, ARepeatedRemarkOnTheSameElementIsDroppedAtTheCommit)
{
    list.AddRemark(elements[1], 3, L"", 630, 0);
    list.CommitRemark();
    // This remark goes into slot 1 as pending. The commit finds the same element and code in slot
    // 0, empties slot 1 and leaves the index at 1.
    list.AddRemark(elements[1], 3, L"", 630, 0);
    list.CommitRemark();
    EXPECT_EQ(list.GetIndex(), 1);
    EXPECT_TRUE(Slot(1).IsEmpty());
    // Another element with the same code is kept.
    list.AddRemark(elements[2], 3, L"", 630, 0);
    list.CommitRemark();
    EXPECT_EQ(list.GetIndex(), 2);
}

TEST_F(RemarkFixture, AdmissionByRank)
{
    // Two remarks are added without a commit between them, so both compete for slot 0.
    struct Case {
        const char* name;
        int first;
        int second;
        int kept; // code in the slot afterwards
    };
    // The order does not follow the size of the codes: 13 wins over 15 and 16, 14 wins over 16 and
    // holds against 15, while 19 displaces even a 0.
    const Case cases[] = {
        {"16 does not replace a pending 13", 13, 16, 13},
        {"14 replaces a pending 16", 16, 14, 14},
        {"15 does not replace 14", 14, 15, 14},
        {"19 replaces anything", 0, 19, 19},
        {"13 replaces 15", 15, 13, 13},
        {"an important remark replaces a length failure", 16, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 1 the whole list is emptied and the index returns to 0, so each case starts afresh.
        // With 0 the reset concerns the current slot, as tested further down.
        list.ResetRemarks(1);
        list.AddRemark(elements[1], c.first, L"", 100, 100);
        list.AddRemark(elements[2], c.second, L"", 100, 100);
        EXPECT_EQ(Code(0), c.kept);
        EXPECT_EQ(list.GetIndex(), 0);
    }
}

TEST_F(RemarkFixture, ARealRemarkTakesTheSlotOfANoticeBeforeIt)
{
    // A notice can be committed but does not count as a remark: HasRemarks stays 0, and the next
    // real remark overwrites slot 0 instead of taking slot 1.
    list.AddRemark(elements[1], 19, L"notice", 0, 0);
    list.CommitRemark();
    EXPECT_EQ(list.HasRemarks(), 0);
    list.AddRemark(elements[2], 5, L"X", 0, 0);
    list.CommitRemark();
    EXPECT_EQ(Code(0), 5);
    EXPECT_TRUE(Slot(1).IsEmpty());
    EXPECT_EQ(list.GetIndex(), 1);
    EXPECT_EQ(list.HasRemarks(), 1);
}

TEST_F(RemarkFixture, TooShortAtBothEndsMergesIntoOneRemark)
{
    list.AddRemark(elements[1], 13, L"JTA25LE1", 300, 120);
    // Merges with the pending 13, which keeps its code. The first values add up, 300 + 2500 =
    // 2800, and that total goes into the solution. The error gets one line for each end, and the
    // slot now points to the later element.
    list.AddRemark(elements[2], 12, L"JTA25LF1", 2500, 80);
    ASSERT_EQ(Code(0), 13);
    EXPECT_EQ(Slot(0).m_nValue1, 2800);
    EXPECT_EQ(Slot(0).m_pDev, elements[2]);
    // LE and LF are cut out of the references JTA25LE1 and JTA25LF1.
    EXPECT_EQ(Slot(0).m_strError, L"31546[120mm|LE|ELBOW]\n31546[80mm|LF|ELBOW]");
    EXPECT_EQ(Slot(0).m_strSolution, L"31547[2800mm||]");
}

TEST_F(RemarkFixture, AnEndThatFitsAfterTheOtherFailedAddsToThePendingRemark)
{
    list.AddRemark(elements[1], 13, L"JTA25LE1", 300, 120);
    // Code 17 adds its length to both values: 300 + 400 = 700 and 120 + 400 = 520. The error line
    // is composed again with the 520 but keeps the LE of the first remark.
    list.AddRemark(elements[2], 17, L"", 400, 0);
    ASSERT_EQ(Code(0), 13);
    EXPECT_EQ(Slot(0).m_nValue1, 700);
    EXPECT_EQ(Slot(0).m_nValue2, 520);
    EXPECT_EQ(Slot(0).m_pDev, elements[2]);
    EXPECT_EQ(Slot(0).m_strError, L"31546[520mm|LE|ELBOW]");
    // Without a pending too-short remark, 17 records nothing.
    list.ResetRemarks(1);
    list.AddRemark(elements[2], 17, L"", 400, 0);
    EXPECT_TRUE(Slot(0).IsEmpty());
}

TEST_F(RemarkFixture, ResetOfTheCurrentSlotCancelsOnlyLengthFailures)
{
    for (int code : {12, 13, 14, 16, 15, 3}) {
        list.ResetRemarks(1);
        list.AddRemark(elements[1], code, L"", 100, 100);
        list.ResetRemarks(0);
        // Codes 12, 13, 14 and 16 are cancelled by the reset; 15 and 3 must survive it.
        const bool cancelled = code != 15 && code != 3;
        EXPECT_EQ(Slot(0).IsEmpty(), cancelled) << code;
    }
}

TEST_F(RemarkFixture, AMergedReferenceRemarkWaitsInTheNextSlot)
{
    // Code 11 is written one slot ahead, which leaves the current slot free for another remark of
    // the same step.
    list.AddRemark(elements[1], 11, L"JTA25ZP1", 100, 200);
    EXPECT_TRUE(Slot(0).IsEmpty());
    EXPECT_EQ(Code(1), 11);
    list.CommitRemark(); // nothing else came: it moves up
    EXPECT_EQ(Code(0), 11);
    EXPECT_TRUE(Slot(1).IsEmpty());
    // The commit has only moved the remark from slot 1 to slot 0, so the index does not advance.
    EXPECT_EQ(list.GetIndex(), 0);
}

TEST_F(RemarkFixture, ComposedTexts)
{
    struct Case {
        const char* name;
        int code;
        const wchar_t* text;
        int value1;
        int value2;
        const wchar_t* error;
        const wchar_t* solution;
        // The first value after composing, which can differ from the one passed in: the proposal
        // of -300 is stored as 300, whereas the rating of -630 keeps its sign.
        int storedValue1;
    };
    // A text composed without arguments keeps its %1 to %3. Once one argument is given, the unused
    // places become empty, as in [2500mm||]. For code 14 the sign of the first value selects the
    // solution: negative gives 30196, positive 31554, and zero none.
    const Case cases[] = {
        {"a lone element", 0, L"", 0, 0, L"31561[%1|%2|%3]", L"31562[%1|%2|%3]", 0},
        {"a proposed shorter total", 14, L"", -300, 2500, L"31553[2500mm||]", L"30196[300mm||]", 300},
        {"a proposed change", 14, L"", 200, 2500, L"31553[2500mm||]", L"31554[200mm||]", 200},
        {"no proposal", 14, L"", 0, 2500, L"31553[2500mm||]", L"", 0},
        {"a cut near a kit", 15, L"", 0, 0, L"31555[%1|%2|%3]", L"31556[%1|%2|%3]", 0},
        {"a cut into a kit's offset", 15, L"CF", 40, 0, L"31555[%1|%2|%3]\n31546[40mm|CF|KIT-SIDE]", L"31556[%1|%2|%3]", 40},
        {"a rating below", 3, L"PLAT", -630, 0, L"31559[ELBOW|PLAT|630]", L"", -630},
        {"a current", 3, L"EH", 630, 630, L"31543[||630 A]", L"", 630},
        {"a notice", 19, L"own text", 0, 0, L"own text", L"", 0},
        {"an overlap", 7, L"", 0, 0, L"Parts overlap.", L"Move one.", 0},
        {"no part", 16, L"", 0, 0, L"31557[%1|%2|%3]", L"31558[%1|%2|%3]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.ResetRemarks(1);
        list.AddRemark(elements[1], c.code, c.text, c.value1, c.value2);
        EXPECT_EQ(Slot(0).m_strError, c.error);
        EXPECT_EQ(Slot(0).m_strSolution, c.solution);
        EXPECT_EQ(Slot(0).m_nValue1, c.storedValue1);
    }
}

TEST_F(RemarkFixture, AStraightAtAChainsEndIsAnOpenEndOfTheRun)
{
    // Code 0 on a straight with nothing behind it gives the texts 31563 and 31564, not the 31561
    // and 31562 that the same code gives on an elbow.
    CDev& open = AddChild(*elements.back(), 1, CDev::typeStraight, L"STRAIGHT");
    list.AddRemark(&open, 0, L"", 0, 0);
    EXPECT_EQ(Slot(0).m_strError, L"31563[%1|%2|%3]");
    EXPECT_EQ(Slot(0).m_strSolution, L"31564[%1|%2|%3]");
}

TEST_F(RemarkFixture, LengthsAreShownInTheDocumentsUnits)
{
    app.m_units = {Inches()};
    doc.SetUnitSystem(0);
    // 2540 / 25.4 = 100.0 for the error and 254 / 25.4 = 10.0 for the solution.
    list.AddRemark(elements[1], 14, L"", 254, 2540);
    EXPECT_EQ(Slot(0).m_strError, L"31553[100.0in||]");
    EXPECT_EQ(Slot(0).m_strSolution, L"31554[10.0in||]");
}

TEST(RemarkLength, WithoutADocumentLengthsAreInMillimetres)
{
    CDesignTestApp app;
    // This run has no document and hence no unit system. Its lengths must stay in millimetres even
    // though the application offers inches.
    CRun loose;
    const CDev& element = AddStart(loose, L"FEED");
    app.m_units = {Inches()};
    CPavinDoc doc;
    doc.SetUnitSystem(0);
    CRun inDocument(&doc);
    const CDev& documented = AddStart(inDocument, L"FEED");
    struct Case {
        const CDev* element;
        int length;
        const wchar_t* text;
    };
    // A null element is allowed and gives millimetres. Negative and zero lengths are written as
    // they are.
    const Case cases[] = {
        {nullptr, 1500, L"1500mm"}, {&element, 2540, L"2540mm"}, {&element, -3, L"-3mm"},
        {&element, 0, L"0mm"},      {&documented, 2540, L"100.0in"},
    };
    // Asked twice, so that a system shared between calls must not keep anything from the first.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(RemarkLength(c.element, c.length), c.text) << c.length;
}

TEST_F(RemarkFixture, ANullElementOrAFullListRecordsNothing)
{
    // Nothing is pending after the null element, so the loop below still starts at slot 0.
    list.AddRemark(nullptr, 0, L"", 0, 0);
    EXPECT_TRUE(Slot(0).IsEmpty());
    for (int i = 0; i < 10; ++i) {
        list.AddRemark(elements[static_cast<std::size_t>(i)], 16, L"", 0, 0);
        list.CommitRemark();
    }
    // Code 19 replaces any pending remark, but with ten committed there is no slot left, and the
    // late notice must not overwrite one of them.
    list.AddRemark(elements[10], 19, L"late", 0, 0);
    list.CommitRemark();
    EXPECT_EQ(list.GetIndex(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Code(i), 16);
}

} // namespace
