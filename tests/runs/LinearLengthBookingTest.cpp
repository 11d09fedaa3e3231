// Lengths booked on the linear-length lines together, against the same
// lengths booked one at a time: the lines, their names and order, the bill
// rows and the run's elements must end the same.

#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CLinearLengthBooking.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Puts a list of lengths on two runs that were set up alike, once with AddLinearLength for one
// length at a time and once through a CLinearLengthBooking that is flushed at the end, and
// compares the results as text. StateOf writes that text from the lines, the bill rows and the
// elements in their order, so a moved line fails just as a wrong sum does. The end state is read
// after Flush, since Add alone leaves the run as it was.
struct Length {
    std::wstring rating;
    int length;
    int variant;
};

// Everything the bookings could change, as text.
std::vector<std::wstring> StateOf(const CRun& run)
{
    std::vector<std::wstring> state;
    for (const auto& line : run.GetLinearLines())
        state.push_back(L"line " + line->m_strRef + L"|" + std::to_wstring(line->m_nLength) + L"|" +
                        std::to_wstring(line->GetVariant()) + L"|" + line->m_strCalibre);
    const CBillOfMaterials& bill = run.GetBill();
    // Row 0 is the title row. FindRow is asked for each row's own name, so a lookup that disagrees
    // with the rows shows up even where the rows read the same.
    for (int row = 1; row < bill.GetItemCount(); ++row)
        state.push_back(L"row " + bill.GetRow(row)->m_strRef + L"|" + std::to_wstring(bill.GetRow(row)->m_nQuantity) +
                        L"|" + bill.Cells().CellText(row, 2) + L"|" + std::to_wstring(bill.FindRow(bill.GetRow(row)->m_strRef)));
    for (const auto& dev : run.GetElements())
        state.push_back(L"element " + dev->m_strRef + L"|" + std::to_wstring(dev->m_nType) + L"|" +
                        std::to_wstring(dev->m_nBaseCode));
    return state;
}

struct BookingFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;

    // The name of a line of variant 0 and no rating at that length.
    std::wstring LineName(int length)
    {
        // A run of its own makes the name, so the runs under test keep no trace of it.
        CTestRangeRun scratch{&doc};
        scratch.AddLinearLength(L"", length, 0);
        return scratch.GetLinearLines().at(0)->m_strRef;
    }
};

TEST_F(BookingFixture, LengthsBookedTogetherEndAsBookedOneAtATime)
{
    struct Case {
        const char* name;
        std::function<void(CRun&)> setUp;
        std::vector<Length> lengths;
    };
    // 5000 - 1000 is 4000, so a line set up at 5000 takes this name after the -1000 and leaves it
    // again at 3500 after the -500.
    const std::wstring passedName = LineName(4000);
    const Case cases[] = {
        {"one line, two lengths", [](CRun& run) { run.AddLinearLength(L"", 5000, 0); },
         {{L"", -1000, 0}, {L"", -2000, 0}}},
        {"two lines in turn",
         [](CRun& run) {
             // The first line ends at 5000 - 1000 - 700 - 300 = 3000 and the second at 3500;
             // rating 40 has no line yet and gets one of 300.
             run.AddLinearLength(L"", 5000, 0);
             run.AddLinearLength(L"", 3000, 1);
         },
         {{L"", -1000, 0}, {L"", 500, 1}, {L"", -700, 0}, {L"", -300, 0}, {L"40", 200, 0}, {L"40", 100, 0}}},
        {"a partial sum through 0 moves the line to the end",
         [](CRun& run) {
             // One at a time, the -1000 removes the line and the 2000 makes a new one behind the
             // 700. Adding the net 1000 in place would also give 2000, but on the first line.
             run.AddLinearLength(L"", 1000, 0);
             run.AddLinearLength(L"", 700, 1);
         },
         {{L"", -1000, 0}, {L"", 2000, 0}}},
        {"lengths that cancel", [](CRun& run) { run.AddLinearLength(L"", 3000, 0); },
         {{L"", -1000, 0}, {L"", 1000, 0}}},
        {"the line comes to 0 at the end", [](CRun& run) { run.AddLinearLength(L"", 3000, 0); },
         {{L"", -1000, 0}, {L"", -2000, 0}, {L"", 0, 0}}},
        {"a row above the line holds a name it passes",
         [&passedName](CRun& run) {
             run.GetBill().AddReference(passedName, 1);
             run.AddLinearLength(L"", 5000, 0);
         },
         {{L"", -1000, 0}, {L"", -500, 0}}},
        {"a row below the line holds a name it passes",
         [&passedName](CRun& run) {
             run.AddLinearLength(L"", 5000, 0);
             run.GetBill().AddReference(passedName, 1);
         },
         {{L"", -1000, 0}, {L"", -500, 0}}},
        {"no line yet", [](CRun&) {}, {{L"", 1000, 0}, {L"", 500, 0}}},
        {"a partial sum past the int range", [](CRun& run) { run.AddLinearLength(L"", INT_MAX - 10, 0); },
         {{L"", 100, 0}, {L"", -200, 0}}},
        {"a sum past the int range",
         [](CRun& run) {
             // The first INT_MAX brings the line to 9, the second to 9 past INT_MAX; the two
             // lengths also leave the range when summed without the line.
             run.AddLinearLength(L"", INT_MIN + 10, 0);
             run.AddLinearLength(L"", 500, 1);
         },
         {{L"", INT_MAX, 0}, {L"", INT_MAX, 0}}},
    };
    for (const Case& c : cases) {
        CTestRangeRun single{&doc};
        c.setUp(single);
        for (const Length& l : c.lengths)
            single.AddLinearLength(l.rating, l.length, l.variant);

        CTestRangeRun together{&doc};
        c.setUp(together);
        CLinearLengthBooking booking(together);
        for (const Length& l : c.lengths)
            booking.Add(l.rating, l.length, l.variant);
        booking.Flush();
        EXPECT_EQ(StateOf(together), StateOf(single)) << c.name;
    }
}

TEST_F(BookingFixture, NothingIsBookedBeforeTheFlush)
{
    CTestRangeRun run{&doc};
    run.AddLinearLength(L"", 5000, 0);
    const std::vector<std::wstring> before = StateOf(run);
    CLinearLengthBooking booking(run);
    booking.Add(L"", -1000, 0);
    booking.Add(L"", 700, 1);
    EXPECT_EQ(StateOf(run), before);
    booking.Flush();
    // 5000 - 1000 stays on the first line; variant 1 had no line, so its 700 makes one behind it.
    ASSERT_EQ(run.GetLinearLines().size(), 2u);
    EXPECT_EQ(run.GetLinearLines()[0]->m_nLength, 4000);
    EXPECT_EQ(run.GetLinearLines()[1]->m_nLength, 700);
}

} // namespace
