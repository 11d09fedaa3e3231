// The phase order of a run at an element: the stored order carried through
// the elements that reflect, turn or invert it on the way from the start,
// read forwards and backwards, and the flags word that keeps it.
#include "runs/CPhaseOrder.h"

#include "runs/CDev.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace qlm::test;

// A run from its start through special elements of the given subtypes (in
// that order away from the start) to a straight, the element asked about.
struct Chain {
    CTestRangeRun run{nullptr};
    CDev* last = nullptr;

    Chain(std::initializer_list<int> subtypes)
    {
        CDev* at = &AddStart(run);
        for (int subtype : subtypes) {
            at = &AddChild(*at, 4, CDev::typeSpecial);
            at->m_nCode = static_cast<std::uint32_t>(subtype);
        }
        last = &AddChild(*at, 4, CDev::typeStraight);
    }
    void Store(int order) { CPhaseOrder::Store(run.m_nFlags, order); }
};

TEST(PhaseOrder, FlagsKeepTheOrderInThreeBitsBesideTheOthers)
{
    for (int order = 0; order < CPhaseOrder::kOrders; ++order) {
        std::uint32_t flags = 0xFFFFFFFFu;
        CPhaseOrder::Store(flags, order);
        EXPECT_EQ(CPhaseOrder::Stored(flags), order);
        EXPECT_EQ(flags | 0x310u, 0xFFFFFFFFu) << order;
    }
    std::uint32_t flags = 0;
    CPhaseOrder::Store(flags, 5);
    EXPECT_EQ(flags, 0x210u);
    // A damaged file's 6 or 7 counts as 0.
    EXPECT_EQ(CPhaseOrder::Stored(0x300), 0);
    EXPECT_EQ(CPhaseOrder::Stored(0x310), 0);
    EXPECT_EQ(CPhaseOrder::Text(3), L"312");
    EXPECT_EQ(CPhaseOrder::Text(6), L"");
}

TEST(PhaseOrder, ReflectionsAndTurnsApplyFromTheStartToTheElement)
{
    struct Case {
        const char* name;
        std::initializer_list<int> subtypes; // from the start
        int stored;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {"8 nearest the start, then 13", {8, 13}, 1, 0, 2},
        {"backwards: 14 then 8", {8, 13}, 1, -1, 2},
        {"no changing element keeps the order", {}, 4, 0, 4},
        {"no changing element, backwards", {}, 4, -1, 4},
        {"two turns", {13, 13}, 0, 0, 4},
        {"two turns backwards", {13, 13}, 0, -1, 2},
        {"subtypes other than 7, 8 and 13 change nothing", {6, 9, 12}, 3, 0, 3},
        {"an inversion reflects; direction 0 never flags it", {7}, 2, 0, 5},
        {"an inversion flagged for a direction", {7}, 2, 1, 5 + 128},
        {"an inversion flagged backwards", {7}, 2, -1, 5 + 128},
        {"two inversions cancel the flag", {7, 7}, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(c.subtypes);
        chain.Store(c.stored);
        EXPECT_EQ(chain.last->GetPhaseOrder(c.direction), c.expected);
    }
}

TEST(PhaseOrder, StoringTheBackwardOrderGivesTheWantedOrderAtTheElement)
{
    Chain chain({8, 13});
    for (int wanted = 0; wanted < CPhaseOrder::kOrders; ++wanted) {
        chain.Store(wanted);
        chain.Store(chain.last->GetPhaseOrder(-1));
        EXPECT_EQ(chain.last->GetPhaseOrder(0), wanted);
    }
    chain.Store(1);
    chain.Store(chain.last->GetPhaseOrder(-1));
    EXPECT_EQ(CPhaseOrder::Stored(chain.run.m_nFlags), 2);
}

TEST(PhaseOrder, TheElementItselfCountsAndAnElementWithoutNeighbourKeepsTheOrder)
{
    CTestRangeRun run(nullptr);
    CDev& start = AddStart(run);
    CPhaseOrder::Store(run.m_nFlags, 3);
    EXPECT_EQ(start.GetPhaseOrder(0), 3);
    start.m_nType = CDev::typeSpecial;
    start.m_nCode = 8;
    EXPECT_EQ(start.GetPhaseOrder(0), 4);
    // The inversion flag of the run is reported for a direction.
    run.m_nFlags |= CPhaseOrder::kInversionFlag;
    start.m_nCode = 0;
    EXPECT_EQ(start.GetPhaseOrder(1), 3 + 128);
    EXPECT_EQ(start.GetPhaseOrder(0), 3);
}

} // namespace
