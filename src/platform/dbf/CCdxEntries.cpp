/*
 * Keeps a long ordered list of keys and record numbers editable by position. A position is turned
 * into a block and a place within it by searching the table of block starts, which runs parallel
 * to the blocks. Insertions and removals change one block, then adjust the later starts. For this
 * to work the starts must begin at 0, rise strictly and match the block sizes, so no block may
 * stay empty.
 */
#include "platform/dbf/CCdxEntries.h"

#include <algorithm>

namespace qlm {

namespace {

// Blocks are filled to this many entries and split in two when twice as
// full: an insertion or removal moves at most that many keys.
constexpr std::size_t kBlockEntries = 256;

} // namespace

// 600 entries give blocks of 256, 256 and 88 with starts 0, 256 and 512. `keys` must hold
// keyLength bytes for each record number.
CCdxEntries::CCdxEntries(int keyLength, std::string_view keys, const std::vector<std::uint32_t>& recNos)
    : m_keyLength(static_cast<std::size_t>(std::max(keyLength, 0))), m_count(recNos.size())
{
    for (std::size_t first = 0; first < m_count; first += kBlockEntries) {
        const std::size_t n = std::min(kBlockEntries, m_count - first);
        Block block;
        block.keys.assign(keys.substr(first * m_keyLength, n * m_keyLength));
        block.recNos.assign(recNos.begin() + static_cast<std::ptrdiff_t>(first),
                            recNos.begin() + static_cast<std::ptrdiff_t>(first + n));
        m_blocks.push_back(std::move(block));
        m_starts.push_back(first);
    }
}

std::size_t CCdxEntries::BlockOf(std::size_t i) const
{
    // Finds the first start beyond i and steps back one: with starts 0, 256 and 512, position 300
    // gives block 1. There must be at least one block.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), i);
    return static_cast<std::size_t>(after - m_starts.begin()) - 1;
}

std::string_view CCdxEntries::KeyAt(std::size_t i) const
{
    // The result is a view into the block's own string, so an insertion or removal may invalidate
    // it.
    const std::size_t b = BlockOf(i);
    return KeyIn(m_blocks[b], i - m_starts[b]);
}

std::uint32_t CCdxEntries::RecNoAt(std::size_t i) const
{
    const std::size_t b = BlockOf(i);
    return m_blocks[b].recNos[i - m_starts[b]];
}

void CCdxEntries::SetRecNoAt(std::size_t i, std::uint32_t recNo)
{
    const std::size_t b = BlockOf(i);
    m_blocks[b].recNos[i - m_starts[b]] = recNo;
}

void CCdxEntries::ShiftStarts(std::size_t after, std::ptrdiff_t by)
{
    for (std::size_t b = after + 1; b < m_starts.size(); ++b)
        m_starts[b] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_starts[b]) + by);
}

void CCdxEntries::Insert(std::size_t at, std::string_view key, std::uint32_t recNo)
{
    // BlockOf() needs a block to find, even for the first entry.
    if (m_blocks.empty()) {
        m_blocks.emplace_back();
        m_starts.push_back(0);
    }
    const std::size_t b = BlockOf(at);
    Block& block = m_blocks[b];
    const std::size_t j = at - m_starts[b];
    // A longer key is cut; a shorter one would shift all keys after it in the block.
    block.keys.insert(j * m_keyLength, key.substr(0, m_keyLength));
    block.recNos.insert(block.recNos.begin() + static_cast<std::ptrdiff_t>(j), recNo);
    ++m_count;
    ShiftStarts(b, 1);
    // At 512 entries the block becomes two of 256, each with room to grow.
    if (block.Count() >= 2 * kBlockEntries)
        Split(b);
}

void CCdxEntries::Split(std::size_t b)
{
    Block upper;
    Block& lower = m_blocks[b];
    upper.keys.assign(lower.keys, kBlockEntries * m_keyLength);
    upper.recNos.assign(lower.recNos.begin() + kBlockEntries, lower.recNos.end());
    lower.keys.resize(kBlockEntries * m_keyLength);
    lower.recNos.resize(kBlockEntries);
    // The total and the later blocks' starts stay as they are, since no entry changes its
    // position.
    const std::size_t start = m_starts[b] + kBlockEntries;
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(upper));
    m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(b + 1), start);
}

void CCdxEntries::Erase(std::size_t at)
{
    const std::size_t b = BlockOf(at);
    Block& block = m_blocks[b];
    const std::size_t j = at - m_starts[b];
    block.keys.erase(j * m_keyLength, m_keyLength);
    block.recNos.erase(block.recNos.begin() + static_cast<std::ptrdiff_t>(j));
    --m_count;
    ShiftStarts(b, -1);
    // An emptied block must go: its start would equal the next one's, and PartitionPoint() reads
    // each probed block's last entry.
    if (block.Count() == 0) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
        m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(b));
    }
}

void CCdxEntries::CopyTo(std::string& keys, std::vector<std::uint32_t>& recNos) const
{
    keys.clear();
    recNos.clear();
    keys.reserve(m_count * m_keyLength);
    recNos.reserve(m_count);
    for (const Block& block : m_blocks) {
        keys += block.keys;
        recNos.insert(recNos.end(), block.recNos.begin(), block.recNos.end());
    }
}

} // namespace qlm
