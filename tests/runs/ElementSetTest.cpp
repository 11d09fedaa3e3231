// The flat set of elements answers as a node-based set does through any
// mix of additions and removals, including removals that must move later
// entries of a probe run back, round the end of the table.

#include "runs/CElementSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

// Element addresses as a run's pool hands them out: a fixed stride apart.
// The set never reads through them.
std::vector<const CDev*> Addresses(std::size_t count, std::size_t stride)
{
    std::vector<const CDev*> addresses;
    for (std::size_t i = 0; i < count; ++i)
        addresses.push_back(reinterpret_cast<const CDev*>(std::uintptr_t{0x10000} + i * stride));
    return addresses;
}

TEST(ElementSetTest, AnswersAsANodeBasedSetThroughAnyMixOfChanges)
{
    struct Case {
        const char* name;
        std::size_t elements;
        std::size_t stride;
        int operations;
    };
    const Case cases[] = {
        {"few elements, a crowded table", 12, 576, 20000},
        {"element-sized stride", 3000, 576, 60000},
        {"neighbouring addresses", 500, 8, 30000},
        {"page stride", 700, 4096, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<const CDev*> addresses = Addresses(c.elements, c.stride);
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> pick(0, addresses.size() - 1);
        CElementSet set;
        std::unordered_set<const CDev*> model;
        for (int step = 0; step < c.operations; ++step) {
            const CDev* element = addresses[pick(random)];
            // Adding slightly more often than removing: the set grows
            // through its doublings and also empties out locally.
            if (random() % 5 < 3) {
                ASSERT_EQ(set.insert(element), model.insert(element).second) << "step " << step;
            } else {
                ASSERT_EQ(set.erase(element), model.erase(element) == 1) << "step " << step;
            }
            ASSERT_EQ(set.size(), model.size());
            if (step % 97 == 0) {
                for (const CDev* probe : addresses)
                    ASSERT_EQ(set.contains(probe), model.contains(probe)) << "step " << step;
            }
        }
        for (const CDev* probe : addresses)
            EXPECT_EQ(set.contains(probe), model.contains(probe));
    }
}

TEST(ElementSetTest, RemovingEveryElementInAnyOrderLeavesItEmptyAndReusable)
{
    const std::vector<const CDev*> addresses = Addresses(1000, 576);
    CElementSet set;
    set.reserve(10);
    for (const CDev* element : addresses)
        ASSERT_TRUE(set.insert(element));
    EXPECT_FALSE(set.insert(addresses[500]));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    std::vector<const CDev*> order = addresses;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_TRUE(set.erase(order[i]));
        ASSERT_FALSE(set.erase(order[i]));
        // Every element still in the set is still found after each removal.
        if (i % 50 == 0) {
            for (std::size_t j = i + 1; j < order.size(); ++j)
                ASSERT_TRUE(set.contains(order[j])) << i << " " << j;
        }
    }
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.insert(addresses[0]));
    set.clear();
    EXPECT_FALSE(set.contains(addresses[0]));
    EXPECT_TRUE(set.insert(addresses[0]));
    EXPECT_EQ(set.size(), 1u);
}

} // namespace
