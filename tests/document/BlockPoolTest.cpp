#include "document/CBlockPool.h"
#include "document/CBox.h"
#include "document/CEquipmentBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace {

TEST(BlockPoolTest, DeletedBlocksServeTheNextObjects)
{
    CBlockPool pool(100);
    EXPECT_EQ(pool.GetBlockSize() % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
    EXPECT_GE(pool.GetBlockSize(), 100u);
    // More than a slab: the blocks are distinct, aligned and writable.
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < CBlockPool::kBlocksPerSlab + 3; ++i) {
        void* block = pool.Allocate(100);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
        std::fill_n(static_cast<unsigned char*>(block), 100, static_cast<unsigned char>(i));
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    EXPECT_EQ(pool.CountBlocks(), 2 * CBlockPool::kBlocksPerSlab);
    EXPECT_EQ(pool.CountFree(), CBlockPool::kBlocksPerSlab - 3);

    // Freed blocks come back last freed first, and the pool grows no more.
    pool.Free(blocks[5], 100);
    pool.Free(blocks[9], 100);
    EXPECT_EQ(pool.Allocate(100), blocks[9]);
    EXPECT_EQ(pool.Allocate(100), blocks[5]);
    for (void* block : blocks)
        pool.Free(block, 100);
    EXPECT_EQ(pool.CountFree(), pool.CountBlocks());
    EXPECT_EQ(pool.CountBlocks(), 2 * CBlockPool::kBlocksPerSlab);
}

TEST(BlockPoolTest, BlocksKeepTheAlignmentOfPlainNew)
{
    // Every block of every slab starts where plain new would start an
    // object; the block size rounds up to that alignment, and blocks do
    // not overlap.
    constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static_assert(kAlignment == 16);
    struct Case {
        std::size_t size, blockSize;
    };
    for (const Case c : {Case{100, 112}, Case{600, 608}, Case{640, 640}, Case{24, 32}, Case{4, 16}}) {
        CBlockPool pool(c.size);
        EXPECT_EQ(pool.GetBlockSize(), c.blockSize) << c.size;
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < 2 * CBlockPool::kBlocksPerSlab; ++i) {
            void* block = pool.Allocate(c.size);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kAlignment, 0u);
            std::fill_n(static_cast<unsigned char*>(block), c.size, static_cast<unsigned char>(i));
            blocks.push_back(block);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[c.size - 1], static_cast<unsigned char>(i));
        for (void* block : blocks)
            pool.Free(block, c.size);
    }
}

TEST(BlockPoolTest, ObjectsOfAnotherSizeUseTheHeap)
{
    CBlockPool pool(64);
    void* larger = pool.Allocate(200);
    EXPECT_EQ(pool.CountBlocks(), 0u);
    pool.Free(larger, 200);
    pool.Free(nullptr, 64);
    EXPECT_EQ(pool.CountFree(), 0u);
}

TEST(BlockPoolTest, BoxesAndDerivedBoxesAreMadeAndDeleted)
{
    // A box deleted makes room for the next one; a derived box, larger,
    // goes through the heap and is deleted through its base.
    auto box = std::make_unique<CBox>();
    const CBox* first = box.get();
    box->Set(C3DPoint(1, 2, 3), 10, 20, 30);
    box.reset();
    box = std::make_unique<CBox>();
    EXPECT_EQ(box.get(), first);
    std::unique_ptr<CBox> equipment = std::make_unique<CEquipmentBox>();
    equipment->Set(C3DPoint(0, 0, 0), 5, 5, 5);
    equipment.reset();
}

} // namespace
