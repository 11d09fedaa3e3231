/*
 * Checks a store of binary resource images keyed by type and by name or number: the order it lists
 * them in, how it finds them, and what its loaders return for changed or damaged bytes. Each test
 * fills a registry of its own with hand-made images. Loading decodes the image bytes as they are
 * at that moment, so a rewrite through the view from FindImage, made under the registry's mutex,
 * shows at the next load.
 */
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/CStringTableBlock.h"

#include <gtest/gtest.h>

namespace {

// Builds the image of one string block. Indexes are positions inside the block, 0 to 15, and
// positions not listed stay empty.
std::vector<std::uint8_t> Block(std::initializer_list<std::pair<unsigned, const wchar_t*>> strings)
{
    CStringTableBlock block;
    for (const auto& [index, text] : strings)
        block.strings[index] = text;
    return block.Build();
}

TEST(ResourceRegistry, EnumeratesNamesBeforeOrdinalsAndComparesNamesWithoutCase)
{
    CResourceRegistry r;
    // Added out of order on purpose: names have to come first in alphabetical order, then numbers
    // in ascending order, so 20 precedes 300.
    r.Add(ResourceType::Bitmap, std::uint16_t{300}, {1});
    r.Add(ResourceType::Bitmap, L"feedunit_ab", {2});
    r.Add(ResourceType::Bitmap, std::uint16_t{20}, {3});
    r.Add(ResourceType::Bitmap, L"CAPOT_CR1", {4});
    r.Add(ResourceType::Icon, std::uint16_t{1}, {5});
    auto names = r.EnumNames(ResourceType::Bitmap);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], CNameOrOrdinal(L"CAPOT_CR1"));
    EXPECT_EQ(names[1], CNameOrOrdinal(L"FEEDUNIT_AB"));
    EXPECT_EQ(names[2], CNameOrOrdinal(std::uint16_t{20}));
    EXPECT_EQ(names[3], CNameOrOrdinal(std::uint16_t{300}));
    EXPECT_TRUE(r.EnumNames(ResourceType::Menu).empty());
    EXPECT_EQ(r.CopyImage(ResourceType::Bitmap, L"FeedUnit_AB"), std::vector<std::uint8_t>{2});
    // Number 300 exists as a bitmap only, so the type is part of the key.
    EXPECT_FALSE(r.CopyImage(ResourceType::Icon, std::uint16_t{300}));
    EXPECT_TRUE(r.FindImage(ResourceType::Dialog, std::uint16_t{1}).empty());
}

TEST(ResourceRegistry, LaterLoadsSeeImagesRewrittenInPlace)
{
    CResourceRegistry r;
    // String 129 is index 1 of its block and 130 is index 2. The blanks after the text make the
    // image long enough to take another text later.
    r.Add(ResourceType::String, CStringTableBlock::BlockId(129), Block({{1, L"MSG_0018    "}, {2, L""}}));
    EXPECT_EQ(r.LoadString(129), L"MSG_0018    ");
    {
        // The view refers to the registry's own bytes, so the lock is held from finding the image
        // until the rewrite is complete.
        std::lock_guard lock(r.Mutex());
        auto image = r.FindImage(ResourceType::String, CStringTableBlock::BlockId(129));
        auto block = CStringTableBlock::Parse(image);
        ASSERT_TRUE(block);
        block->strings[1] = L"Plan";
        auto rebuilt = block->Build();
        // The image cannot grow in place. "Plan" has 4 characters where the old text had 12, so
        // the new block fits.
        ASSERT_LE(rebuilt.size(), image.size());
        // The rest is filled with zeros so that no bytes of the old text remain behind the shorter
        // block.
        std::fill(std::copy(rebuilt.begin(), rebuilt.end(), image.begin()), image.end(), 0);
        EXPECT_EQ(r.LoadString(129), L"Plan"); // the lock is recursive
    }
    EXPECT_EQ(r.LoadString(129), L"Plan");
    EXPECT_FALSE(r.LoadString(130)); // empty
    EXPECT_FALSE(r.LoadString(999)); // no block
}

TEST(ResourceRegistry, DamagedImagesLoadAsNothing)
{
    CResourceRegistry r;
    r.Add(ResourceType::Dialog, std::uint16_t{5}, {1, 2, 3});
    r.Add(ResourceType::Menu, std::uint16_t{5}, {0, 0});
    // The first string claims four characters and none follow. String 3 lies in this block 1, so
    // its load meets the damage.
    r.Add(ResourceType::String, std::uint16_t{1}, {4, 0});
    EXPECT_FALSE(r.LoadDialog(std::uint16_t{5}));
    EXPECT_FALSE(r.LoadMenu(std::uint16_t{5}));
    EXPECT_FALSE(r.LoadString(3));
    // No accelerator table was added under this number, so this covers an absent image beside the
    // damaged ones.
    EXPECT_FALSE(r.LoadAccelerators(std::uint16_t{5}));
}

} // namespace
