#pragma once
// Memory for objects of one class that are made and deleted by the
// thousand: every calculation deletes the joints, boxes and parts of a run
// and makes them again. A deleted object's block waits on a free list for
// the next object of its size instead of going back to the heap, whose
// free lists grow long and slow under that traffic. Blocks come from the
// heap in slabs and stay with the pool; a pool made for the life of the
// process (Shared) is never destroyed, so objects deleted during exit
// still find it. The model is made and changed on one thread, the program's
// main thread: a pool takes no lock.

#include <cstddef>
#include <memory>
#include <vector>

class CBlockPool {
public:
    static constexpr std::size_t kBlocksPerSlab = 256;

    // Blocks for objects of `blockSize` bytes, aligned as plain new aligns.
    explicit CBlockPool(std::size_t blockSize);
    ~CBlockPool();
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    // A block for an object of `size` bytes; an object of another size (a
    // derived class) gets its memory from the heap.
    void* Allocate(std::size_t size);
    // Gives back what Allocate handed out for the same size.
    void Free(void* block, std::size_t size);

    std::size_t GetBlockSize() const { return m_nBlockSize; }
    // Blocks waiting on the free list, and blocks the slabs hold.
    std::size_t CountFree() const;
    std::size_t CountBlocks() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    void AddSlab();
    std::size_t SlabBytes() const;

    std::size_t m_nBlockSize;
    std::size_t m_nObjectSize;
    std::vector<std::unique_ptr<std::byte[]>> m_slabs;
    FreeBlock* m_pFree = nullptr;
    std::size_t m_nFree = 0;
};
