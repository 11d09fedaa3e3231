#include "document/CBoxSlotMap.h"
#include "document/SpreadHash.h"

namespace {

constexpr std::size_t kFirstCapacity = 64;

} // namespace

std::size_t CBoxSlotMap::Home(const CBox* box) const
{
    // Boxes are aligned: their low bits carry nothing.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(box) >> 4);
    return qlm::spread::Home(bits, m_nShift);
}

std::size_t CBoxSlotMap::Probe(const CBox* box) const
{
    const std::size_t mask = m_entries.size() - 1;
    std::size_t i = Home(box);
    while (m_entries[i].box && m_entries[i].box != box)
        i = (i + 1) & mask;
    return i;
}

CBoxSlotMap::Slots* CBoxSlotMap::Find(const CBox* box)
{
    if (m_size == 0 || !box)
        return nullptr;
    Entry& entry = m_entries[Probe(box)];
    return entry.box ? &entry.slots : nullptr;
}

const CBoxSlotMap::Slots* CBoxSlotMap::Find(const CBox* box) const
{
    if (m_size == 0 || !box)
        return nullptr;
    const Entry& entry = m_entries[Probe(box)];
    return entry.box ? &entry.slots : nullptr;
}

CBoxSlotMap::Slots& CBoxSlotMap::FindOrAdd(const CBox* box, Slots initial)
{
    // At most half full, so that a probe meets a free entry soon.
    if (2 * (m_size + 1) > m_entries.size())
        Grow();
    Entry& entry = m_entries[Probe(box)];
    if (!entry.box) {
        entry.box = box;
        entry.slots = initial;
        ++m_size;
    }
    return entry.slots;
}

bool CBoxSlotMap::Erase(const CBox* box)
{
    if (m_size == 0 || !box)
        return false;
    const std::size_t mask = m_entries.size() - 1;
    std::size_t hole = Probe(box);
    if (!m_entries[hole].box)
        return false;
    // Entries after the hole whose probe passed through it move back into it.
    for (std::size_t next = (hole + 1) & mask; m_entries[next].box; next = (next + 1) & mask) {
        const std::size_t home = Home(m_entries[next].box);
        const bool passes = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (passes) {
            m_entries[hole] = m_entries[next];
            hole = next;
        }
    }
    m_entries[hole].box = nullptr;
    --m_size;
    return true;
}

void CBoxSlotMap::Clear()
{
    if (m_size == 0)
        return;
    for (Entry& entry : m_entries)
        entry.box = nullptr;
    m_size = 0;
}

void CBoxSlotMap::Grow()
{
    std::vector<Entry> old;
    old.swap(m_entries);
    const std::size_t capacity = old.empty() ? kFirstCapacity : 2 * old.size();
    m_entries.resize(capacity);
    m_nShift = qlm::spread::ShiftFor(capacity);
    m_size = 0;
    for (const Entry& entry : old)
        if (entry.box) {
            m_entries[Probe(entry.box)] = entry;
            ++m_size;
        }
}
