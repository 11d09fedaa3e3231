/*
 * Runs random operations on the box table and repeats them on a std::map, comparing returned
 * entries and sizes as it goes and every box's entry at intervals. Box addresses are the keys in
 * both containers. Fixed seeds let a failure be repeated from the seed and step in its message.
 * The second test runs four tables over one set of boxes, so work on one must leave the others'
 * answers alone.
 */
#include "document/CBox.h"
#include "document/CBoxSlotMap.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// Random adds, changes and erasures, the table growing and emptying again
// and again, answer as an ordinary map does.
TEST(CBoxSlotMap, AgreesWithAnOrdinaryMap)
{
    // Sized once and not resized afterwards, because both containers key on the boxes' addresses.
    std::vector<CBox> boxes(300);
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> which(0, boxes.size() - 1);
        std::uniform_int_distribution<int> action(0, 9);
        CBoxSlotMap table;
        std::map<const CBox*, CBoxSlotMap::Slots> plain;
        for (int step = 0; step < 20000; ++step) {
            const CBox* box = &boxes[which(random)];
            const int a = action(random);
            // Of ten equally likely draws five add or change and four erase; a 9 clears only on
            // steps divisible by 50, about 40 times in 20000 steps, so the table can fill up in
            // between.
            if (a < 5) {
                // The offered second slot is the step number, so a table that overwrote a held
                // entry would disagree with try_emplace, which leaves an existing one as it is.
                CBoxSlotMap::Slots& slots = table.FindOrAdd(box, {-1, step});
                const auto [it, added] = plain.try_emplace(box, CBoxSlotMap::Slots{-1, step});
                ASSERT_EQ(slots, it->second) << "seed " << seed << " step " << step;
                if (!added) {
                    // The write goes through the returned reference, so it must reach the entry
                    // inside the table for later lookups to agree.
                    slots[0] = step;
                    it->second[0] = step;
                }
            } else if (a < 9) {
                ASSERT_EQ(table.Erase(box), plain.erase(box) == 1) << "seed " << seed << " step " << step;
            } else if (step % 50 == 0) {
                table.Clear();
                plain.clear();
            }
            ASSERT_EQ(table.Size(), plain.size());
            if (step % 97 == 0)
                for (const CBox& probe : boxes) {
                    const CBoxSlotMap::Slots* slots = table.Find(&probe);
                    const auto it = plain.find(&probe);
                    ASSERT_EQ(slots != nullptr, it != plain.end()) << "seed " << seed << " step " << step;
                    if (slots) {
                        ASSERT_EQ(*slots, it->second);
                    }
                }
        }
    }
}

// Maps holding the same boxes at once, of one role and of the other, maps
// made again (perhaps where an earlier one lay), and boxes assigned from
// one another while they are held: every map answers as an ordinary map.
TEST(CBoxSlotMap, MapsSharingBoxesAgreeWithOrdinaryMaps)
{
    std::vector<CBox> boxes(200);
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> which(0, boxes.size() - 1);
        std::uniform_int_distribution<int> action(0, 99);
        constexpr std::size_t kMaps = 4;
        std::uniform_int_distribution<std::size_t> whichMap(0, kMaps - 1);
        // Three maps are made with 0 and the last with 1, so boxes are shared within one role and
        // across both.
        const auto make = [](std::size_t m) { return std::make_unique<CBoxSlotMap>(m == kMaps - 1 ? 1 : 0); };
        std::vector<std::unique_ptr<CBoxSlotMap>> tables;
        std::vector<std::map<const CBox*, CBoxSlotMap::Slots>> plains(kMaps);
        for (std::size_t m = 0; m < kMaps; ++m)
            tables.push_back(make(m));
        for (int step = 0; step < 20000; ++step) {
            const std::size_t m = whichMap(random);
            CBoxSlotMap& table = *tables[m];
            std::map<const CBox*, CBoxSlotMap::Slots>& plain = plains[m];
            const CBox* box = &boxes[which(random)];
            const int a = action(random);
            if (a < 55) {
                CBoxSlotMap::Slots& slots = table.FindOrAdd(box, {-1, step});
                const auto [it, added] = plain.try_emplace(box, CBoxSlotMap::Slots{-1, step});
                ASSERT_EQ(slots, it->second) << "seed " << seed << " step " << step;
                if (!added) {
                    slots[0] = step;
                    it->second[0] = step;
                }
            } else if (a < 90) {
                ASSERT_EQ(table.Erase(box), plain.erase(box) == 1) << "seed " << seed << " step " << step;
            } else if (a < 95) {
                // The maps may hold either box here. Keys are addresses, so membership must stay
                // with each box, and the ordinary maps need no matching step.
                boxes[which(random)] = *box;
            } else if (a < 97) {
                table.Clear();
                plain.clear();
            } else if (a < 98) {
                // Destroying the old map first lets its successor land at the same address, where
                // it must start empty. The reference named table dangles from here on, so the size
                // check below goes through tables[m].
                tables[m].reset();
                tables[m] = make(m);
                plain.clear();
            }
            ASSERT_EQ(tables[m]->Size(), plain.size());
            if (step % 97 == 0)
                for (std::size_t k = 0; k < kMaps; ++k)
                    for (const CBox& probe : boxes) {
                        const CBoxSlotMap::Slots* slots = tables[k]->Find(&probe);
                        const auto it = plains[k].find(&probe);
                        ASSERT_EQ(slots != nullptr, it != plains[k].end())
                            << "seed " << seed << " step " << step << " map " << k;
                        if (slots) {
                            ASSERT_EQ(*slots, it->second);
                        }
                    }
        }
    }
}

TEST(CBoxSlotMap, EmptyTableFindsNothing)
{
    CBox box;
    CBoxSlotMap table;
    EXPECT_EQ(table.Find(&box), nullptr);
    EXPECT_FALSE(table.Erase(&box));
    table.FindOrAdd(&box, {3, 4});
    table.Clear();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Find(&box), nullptr);
    // The entry from before Clear must not come back: the answer is the newly offered 5 and 6, not
    // 3 and 4.
    EXPECT_EQ(table.FindOrAdd(&box, {5, 6}), (CBoxSlotMap::Slots{5, 6}));
}

} // namespace
