// A tag's entries held in blocks: read by position and sought as one array
// would be, while entries go in and out in runs that fill blocks past
// splitting and empty them.

#include "platform/dbf/CCdxEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using qlm::CCdxEntries;

// Keys are handed over joined in one string, so each must have exactly this length or every later
// key would shift.
constexpr int kKeyLength = 6;

struct Entry {
    std::string key;
    std::uint32_t recNo;
    // Orders by key, then by record number, so equal keys still have a definite place. The binary
    // searches below rely on this order.
    friend bool operator<(const Entry& a, const Entry& b)
    {
        return a.key < b.key || (a.key == b.key && a.recNo < b.recNo);
    }
};

std::string KeyOf(unsigned n)
{
    // At most five digits, so at least one blank follows: 42 becomes "42" and four blanks. The
    // order is that of text, so 14 sorts before 7.
    std::string key = std::to_string(n % 100000);
    key.resize(kKeyLength, ' ');
    return key;
}

// The entries, read one by one and all at once, are the model's.
void ExpectSame(const CCdxEntries& entries, const std::vector<Entry>& model)
{
    // The count comes first because the loop reads positions up to the model's size. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(entries.Count(), model.size());
    std::string keys;
    std::vector<std::uint32_t> recNos;
    entries.CopyTo(keys, recNos);
    std::string modelKeys;
    std::vector<std::uint32_t> modelRecNos;
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(entries.KeyAt(i), model[i].key) << i;
        ASSERT_EQ(entries.RecNoAt(i), model[i].recNo) << i;
        modelKeys += model[i].key;
        modelRecNos.push_back(model[i].recNo);
    }
    EXPECT_EQ(keys, modelKeys);
    EXPECT_EQ(recNos, modelRecNos);
}

std::size_t Place(const CCdxEntries& entries, const Entry& sought)
{
    // Finds the first position whose entry is not below the sought one, as std::lower_bound does.
    // The condition must hold for a leading stretch of entries and for none after it, which sorted
    // entries guarantee.
    return entries.PartitionPoint([&](std::string_view key, std::uint32_t recNo) {
        return Entry{std::string(key), recNo} < sought;
    });
}

TEST(CdxEntries, ReadAndSoughtAsTheArrayTheyWereMadeFrom)
{
    // The sizes cover no entries, a single one and both sides of 256.
    for (const std::size_t count : std::vector<std::size_t>{0, 1, 256, 257, 1000}) {
        std::vector<Entry> model;
        for (std::size_t i = 0; i < count; ++i)
            model.push_back(Entry{KeyOf(static_cast<unsigned>(i * 7)), static_cast<std::uint32_t>(i + 1)});
        std::sort(model.begin(), model.end());
        std::string keys;
        std::vector<std::uint32_t> recNos;
        for (const Entry& e : model) {
            keys += e.key;
            recNos.push_back(e.recNo);
        }
        const CCdxEntries entries(kKeyLength, keys, recNos);
        ExpectSame(entries, model);
        // Real record numbers start at 1, so record 0 finds the place before all entries of its
        // key. The blank key sorts before every digit, and "999999" after every key made here.
        for (const Entry& sought : {Entry{KeyOf(0), 0}, Entry{KeyOf(3500), 0}, Entry{"999999", 0}, Entry{"      ", 0}})
            EXPECT_EQ(Place(entries, sought),
                      static_cast<std::size_t>(std::lower_bound(model.begin(), model.end(), sought) - model.begin()))
                << count << " '" << sought.key << "'";
    }
}

// Runs of insertions at one place split blocks again and again; runs of
// removals from one place empty whole blocks.
TEST(CdxEntries, FollowInsertionsAndRemovalsInRuns)
{
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    CCdxEntries entries(kKeyLength, "", {});
    std::vector<Entry> model;
    for (int round = 0; round < 40; ++round) {
        // Below 600 entries a round always inserts; above that about one round in three removes.
        const bool insert = model.size() < 600 || random() % 3 != 0;
        const unsigned base = static_cast<unsigned>(random());
        const int run = 1 + static_cast<int>(random() % 700);
        for (int k = 0; k < run; ++k) {
            if (insert) {
                // A run uses only three neighbouring numbers, so as many as 700 entries crowd into
                // a few places, with equal keys and possibly equal record numbers.
                const Entry e{KeyOf(base + static_cast<unsigned>(k % 3)), static_cast<std::uint32_t>(random() % 5000)};
                const std::size_t at = Place(entries, e);
                const auto place = std::lower_bound(model.begin(), model.end(), e);
                ASSERT_EQ(at, static_cast<std::size_t>(place - model.begin()));
                entries.Insert(at, e.key, e.recNo);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), e);
            } else if (!model.empty()) {
                const std::size_t at = std::min<std::size_t>(base % model.size(), model.size() - 1);
                entries.Erase(at);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        ExpectSame(entries, model);
        if (!model.empty()) { // a record number changed in place, then back
            const std::size_t i = base % model.size();
            // Changing the number in place does not move the entry, so the old value must return
            // before the next search depends on the order.
            entries.SetRecNoAt(i, 99999);
            ASSERT_EQ(entries.RecNoAt(i), 99999u);
            entries.SetRecNoAt(i, model[i].recNo);
        }
    }
    while (!model.empty()) {
        entries.Erase(0);
        model.erase(model.begin());
    }
    ExpectSame(entries, model);
    // Entries emptied down to nothing must still take a first insertion.
    entries.Insert(0, KeyOf(5), 5);
    model.push_back(Entry{KeyOf(5), 5});
    ExpectSame(entries, model);
}

} // namespace
