#include "document/CBoxSlotMap.h"
#include "document/CBox.h"
#include "document/SpreadHash.h"

namespace {

constexpr std::size_t kFirstCapacity = 64;

} // namespace

CBoxSlotMap::Entry* CBoxSlotMap::Recorded(const CBox* box) const
{
    // An entry names the box only while this map holds it there, so a
    // record left from an earlier fill (or from a map gone since) never
    // passes for a present one.
    const CBoxSlotRecord& record = box->SlotRecord(m_nRole);
    if (record.m_pMap != this || record.m_nEntry < 0 || static_cast<std::size_t>(record.m_nEntry) >= m_recorded.size())
        return nullptr;
    Entry& entry = m_recorded[static_cast<std::size_t>(record.m_nEntry)];
    return entry.box == box ? &entry : nullptr;
}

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
    return const_cast<Slots*>(static_cast<const CBoxSlotMap*>(this)->Find(box));
}

const CBoxSlotMap::Slots* CBoxSlotMap::Find(const CBox* box) const
{
    if (m_size == 0 || !box)
        return nullptr;
    if (Entry* entry = Recorded(box))
        return &entry->slots;
    if (m_nInTable == 0)
        return nullptr;
    const Entry& entry = m_entries[Probe(box)];
    return entry.box ? &entry.slots : nullptr;
}

CBoxSlotMap::Slots& CBoxSlotMap::FindOrAdd(const CBox* box, Slots initial)
{
    if (Entry* entry = Recorded(box))
        return entry->slots;
    if (m_nInTable > 0) {
        Entry& entry = m_entries[Probe(box)];
        if (entry.box)
            return entry.slots;
    }
    CBoxSlotRecord& record = box->SlotRecord(m_nRole);
    if (!record.m_pMap || record.m_pMap == this) {
        // The record is free, or left from this map's earlier fill.
        std::size_t index;
        if (!m_free.empty()) {
            index = static_cast<std::size_t>(m_free.back());
            m_free.pop_back();
        } else {
            index = m_recorded.size();
            m_recorded.emplace_back();
        }
        m_recorded[index] = {box, initial};
        record.m_pMap = this;
        record.m_nEntry = static_cast<int>(index);
        ++m_size;
        return m_recorded[index].slots;
    }
    // At most half full, so that a probe meets a free entry soon.
    if (2 * (m_nInTable + 1) > m_entries.size())
        Grow();
    Entry& entry = m_entries[Probe(box)];
    entry.box = box;
    entry.slots = initial;
    ++m_nInTable;
    ++m_size;
    return entry.slots;
}

bool CBoxSlotMap::Erase(const CBox* box)
{
    if (m_size == 0 || !box)
        return false;
    if (Entry* entry = Recorded(box)) {
        entry->box = nullptr;
        m_free.push_back(static_cast<int>(entry - m_recorded.data()));
        box->SlotRecord(m_nRole).m_pMap = nullptr;
        --m_size;
        return true;
    }
    if (m_nInTable == 0)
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
    --m_nInTable;
    --m_size;
    return true;
}

void CBoxSlotMap::Clear()
{
    if (m_size == 0)
        return;
    // The boxes' records stay as they are: no entry names them any more.
    m_recorded.clear();
    m_free.clear();
    if (m_nInTable > 0)
        for (Entry& entry : m_entries)
            entry.box = nullptr;
    m_nInTable = 0;
    m_size = 0;
}

void CBoxSlotMap::Grow()
{
    std::vector<Entry> old;
    old.swap(m_entries);
    const std::size_t capacity = old.empty() ? kFirstCapacity : 2 * old.size();
    m_entries.resize(capacity);
    m_nShift = qlm::spread::ShiftFor(capacity);
    for (const Entry& entry : old)
        if (entry.box)
            m_entries[Probe(entry.box)] = entry;
}
