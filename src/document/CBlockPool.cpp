/*
 * Hands out blocks of one size from slabs and chains the free ones through a link stored in the
 * block itself. Allocate takes the head of that list, adding a slab when it is empty, and Free
 * puts a block back at the head, so the last block freed is the next one used. Other sizes go to
 * the global operators in both, so Free must be given the size Allocate got.
 */
#include "document/CBlockPool.h"

#include <new>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif

namespace {

// Under the address sanitizer a block on the free list is poisoned (all
// but its link), so that a use after deletion is still reported.
void Poison(void* block, std::size_t offset, std::size_t size)
{
#if defined(ASAN_POISON_MEMORY_REGION)
    ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(block) + offset, size - offset);
#else
    (void)block;
    (void)offset;
    (void)size;
#endif
}

void Unpoison(void* block, std::size_t size)
{
#if defined(ASAN_UNPOISON_MEMORY_REGION)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block;
    (void)size;
#endif
}

constexpr std::size_t kHeapAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

} // namespace

CBlockPool::CBlockPool(std::size_t blockSize) : m_nObjectSize(blockSize)
{
    const std::size_t size = blockSize < sizeof(FreeBlock) ? sizeof(FreeBlock) : blockSize;
    // Rounds up so that each block in a slab is aligned: 20 bytes at an alignment of 16 take 32.
    m_nBlockSize = (size + kHeapAlignment - 1) / kHeapAlignment * kHeapAlignment;
}

CBlockPool::~CBlockPool()
{
    // Lifts the poison before the member destructors return the slabs to the heap, which may reuse
    // that memory.
    for (const auto& slab : m_slabs)
        Unpoison(slab.get(), SlabBytes());
}

std::size_t CBlockPool::SlabBytes() const { return m_nBlockSize * kBlocksPerSlab; }

void CBlockPool::AddSlab()
{
    m_slabs.push_back(std::make_unique_for_overwrite<std::byte[]>(SlabBytes()));
    std::byte* const slab = m_slabs.back().get();
    // Blocks leave the slab from its start.
    for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
        // Filling from the last block backwards leaves the first one at the head of the list.
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * m_nBlockSize);
        block->next = m_pFree;
        m_pFree = block;
        Poison(block, sizeof(FreeBlock), m_nBlockSize);
    }
    m_nFree += kBlocksPerSlab;
}

void* CBlockPool::Allocate(std::size_t size)
{
    if (size != m_nObjectSize)
        return ::operator new(size);
    if (!m_pFree)
        AddSlab();
    FreeBlock* block = m_pFree;
    // The link can be read before the block is unpoisoned because Poison skips it.
    m_pFree = block->next;
    --m_nFree;
    Unpoison(block, m_nBlockSize);
    return block;
}

void CBlockPool::Free(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size != m_nObjectSize) {
        ::operator delete(block);
        return;
    }
    // The link overwrites the first bytes of the block, so the object in it must already be
    // destroyed.
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_pFree;
    m_pFree = freed;
    ++m_nFree;
    Poison(block, sizeof(FreeBlock), m_nBlockSize);
}

std::size_t CBlockPool::CountFree() const
{
    return m_nFree;
}

std::size_t CBlockPool::CountBlocks() const
{
    return m_slabs.size() * kBlocksPerSlab;
}
