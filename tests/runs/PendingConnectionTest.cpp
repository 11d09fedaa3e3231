// The link connections a chain's cuts put off: the boxes of a run cut with
// its scene held (connections put off, the ones a later cut places again
// dropped) equal those of the same run cut with every connection computed
// at once, and a connection put off is computed or dropped exactly when
// the next split says so.

#include "document/CBox.h"
#include "document/CSceneHold.h"
#include "runs/CDev.h"
#include "runs/CPendingConnection.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"
#include "support/TestSplitEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Everything a box's placement gives it.
using BoxShape = std::array<double, 6>;

BoxShape ShapeOf(const CBox& box)
{
    const C3DPoint centre = box.GetOrigin();
    return {centre.m_x, centre.m_y, centre.m_z, static_cast<double>(box.GetLength()),
            static_cast<double>(box.GetWidth()), static_cast<double>(box.GetHeight())};
}

// Each element along the path with the shapes of its boxes (slot, shape).
std::vector<std::vector<std::pair<int, BoxShape>>> PathShapes(const CDev& start)
{
    std::vector<std::vector<std::pair<int, BoxShape>>> shapes;
    for (const CDev* element = &start; element;) {
        auto& boxes = shapes.emplace_back();
        for (int slot = 0; slot < CDev::kBoxSlots; ++slot)
            if (const CBox* box = element->GetBox(slot))
                boxes.emplace_back(slot, ShapeOf(*box));
        const CDev* next = nullptr;
        for (int port = 0; port < CDev::kPorts && !next; ++port)
            if (port != element->GetParentPort())
                next = element->m_pNeighbour[static_cast<std::size_t>(port)];
        element = next;
    }
    return shapes;
}

// Start, a straight of `first` mm, elbow, `second` mm, end piece: the
// shapes after the engine's pass, with or without the scene held.
std::vector<std::vector<std::pair<int, BoxShape>>> CutRun(int first, int second, bool held)
{
    CEditingDoc ed;
    CDev& elbow = ed.Hang(*ed.start, 4, CDev::typeElbow, first);
    CDev& end = ed.Hang(elbow, 2, CDev::typeStart, second);
    end.m_nCode = end.m_nBaseCode = 1;
    CTestSplitEngine engine(*ed.run);
    {
        CSceneHold hold(held ? &ed.doc : nullptr);
        engine.BuildChains();
        engine.Compute(0);
    }
    return PathShapes(*ed.start);
}

TEST(PendingConnectionTest, CutsWithTheSceneHeldPlaceEveryBoxAsCutsWithoutIt)
{
    CDesignTestApp app;
    struct Case {
        const char* name;
        int first;
        int second;
        std::size_t elements; // along the path after the cuts
    };
    const Case cases[] = {
        {"one standard piece each side", 3700, 2500, 7},
        {"several standard pieces in a row", 12000, 9300, 12},
        {"a made-to-measure rest", 7000, 2500, 9},
        {"straights too short for their end parts", 500, 400, 5},
    };
    for (const Case& c : cases) {
        const auto immediate = CutRun(c.first, c.second, false);
        const auto deferred = CutRun(c.first, c.second, true);
        EXPECT_EQ(immediate.size(), c.elements) << c.name;
        EXPECT_EQ(deferred, immediate) << c.name;
    }
}

struct PendingFixture : ::testing::Test {
    CDesignTestApp app;
    CEditingDoc ed;
    CDev* straight = nullptr;
    CDev* child = nullptr;

    void SetUp() override
    {
        straight = &ed.Hang(*ed.start, 4, CDev::typeElbow, 3000);
        child = &ed.Hang(*straight, 2, CDev::typeStart, 2000);
    }

    // Moves the link boxes of the start-to-elbow link off their place.
    void Disturb()
    {
        ed.start->GetBox(4)->Set(C3DPoint(-9999, 0, 0), 1, 1, 1);
        straight->GetBox(0)->Set(C3DPoint(-9999, 0, 0), 1, 1, 1);
    }
    bool Placed() const { return ed.start->GetBox(4)->GetOrigin().m_x != -9999; }
};

TEST_F(PendingFixture, AConnectionPutOffIsComputedOnFlushOrBeforeAnotherSplit)
{
    CPendingConnection pending;
    Disturb();
    pending.Defer(*ed.start, *straight);
    EXPECT_FALSE(Placed());
    pending.Flush();
    EXPECT_TRUE(Placed());
    EXPECT_FALSE(pending.IsPending());

    Disturb();
    pending.Defer(*ed.start, *straight);
    pending.BeforeSplit(*straight, *child);
    EXPECT_TRUE(Placed());
    EXPECT_FALSE(pending.IsPending());

    Disturb();
    {
        CPendingConnection leaving;
        leaving.Defer(*ed.start, *straight);
    }
    EXPECT_TRUE(Placed());
}

TEST_F(PendingFixture, SplittingTheSameLinkDropsTheConnectionPutOff)
{
    CPendingConnection pending;
    Disturb();
    pending.Defer(*ed.start, *straight);
    pending.BeforeSplit(*ed.start, *straight);
    EXPECT_FALSE(pending.IsPending());
    EXPECT_FALSE(Placed());
}

} // namespace
