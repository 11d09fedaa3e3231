#pragma once
// The entries of an index tag in tag order: keys of one length, each with
// its record number, read by position. They are held in blocks of a few
// hundred entries, so that an entry going in or out moves the entries of
// its block only, not those of the whole tag.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CCdxEntries {
public:
    CCdxEntries() = default;
    // Entries from their keys (keyLength bytes each) and record numbers.
    CCdxEntries(int keyLength, std::string_view keys, const std::vector<std::uint32_t>& recNos);

    std::size_t Count() const { return m_count; }
    std::string_view KeyAt(std::size_t i) const;
    std::uint32_t RecNoAt(std::size_t i) const;
    void SetRecNoAt(std::size_t i, std::uint32_t recNo);

    // The first position whose entry `before(key, recNo)` does not put
    // before the place sought; the entries it puts there must come first.
    template <class Before>
    std::size_t PartitionPoint(Before before) const;

    void Insert(std::size_t at, std::string_view key, std::uint32_t recNo);
    void Erase(std::size_t at);

    // The keys one after another and the record numbers, in tag order.
    void CopyTo(std::string& keys, std::vector<std::uint32_t>& recNos) const;

private:
    struct Block {
        std::string keys;
        std::vector<std::uint32_t> recNos;
        std::size_t Count() const { return recNos.size(); }
    };

    // The block holding position `i` (the last block for Count()).
    std::size_t BlockOf(std::size_t i) const;
    std::string_view KeyIn(const Block& block, std::size_t j) const
    {
        return std::string_view(block.keys).substr(j * m_keyLength, m_keyLength);
    }
    void ShiftStarts(std::size_t after, std::ptrdiff_t by);
    void Split(std::size_t b);

    std::size_t m_keyLength = 0;
    std::size_t m_count = 0;
    std::vector<Block> m_blocks;
    // The position of each block's first entry.
    std::vector<std::size_t> m_starts;
};

template <class Before>
std::size_t CCdxEntries::PartitionPoint(Before before) const
{
    // The first block whose last entry is not before, then the place in it.
    std::size_t lo = 0, hi = m_blocks.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const Block& block = m_blocks[mid];
        const std::size_t last = block.Count() - 1;
        if (before(KeyIn(block, last), block.recNos[last]))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == m_blocks.size())
        return m_count;
    const Block& block = m_blocks[lo];
    std::size_t first = 0, end = block.Count();
    while (first < end) {
        const std::size_t mid = first + (end - first) / 2;
        if (before(KeyIn(block, mid), block.recNos[mid]))
            first = mid + 1;
        else
            end = mid;
    }
    return m_starts[lo] + first;
}

} // namespace qlm
