#include "runs/CElementSet.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::size_t kFirstSize = 16;
// 2^64 divided by the golden ratio: the product's top bits spread
// addresses that differ only in their low bits.
constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;

} // namespace

std::size_t CElementSet::HomeOf(const CDev* element) const
{
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    return static_cast<std::size_t>((address * kSpread) >> m_nShift);
}

std::size_t CElementSet::Probe(const CDev* element) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = HomeOf(element);
    while (m_slots[slot] && m_slots[slot] != element)
        slot = (slot + 1) & mask;
    return slot;
}

bool CElementSet::contains(const CDev* element) const
{
    return element && m_count > 0 && m_slots[Probe(element)] == element;
}

bool CElementSet::insert(const CDev* element)
{
    if (!element)
        return false;
    if ((m_count + 1) * 2 > m_slots.size())
        Rehash(m_slots.empty() ? kFirstSize : m_slots.size() * 2);
    const std::size_t slot = Probe(element);
    if (m_slots[slot])
        return false;
    m_slots[slot] = element;
    ++m_count;
    return true;
}

bool CElementSet::erase(const CDev* element)
{
    if (!contains(element))
        return false;
    // The entries after the freed slot that could not sit in their home
    // slot move back into the gap, so that every probe still meets its
    // entry before an empty slot.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t gap = Probe(element);
    for (std::size_t next = (gap + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
        const std::size_t home = HomeOf(m_slots[next]);
        // The entry stays when its home lies after the gap, up to its slot
        // (cyclically).
        if (((next - home) & mask) < ((next - gap) & mask))
            continue;
        m_slots[gap] = m_slots[next];
        gap = next;
    }
    m_slots[gap] = nullptr;
    --m_count;
    return true;
}

void CElementSet::clear()
{
    for (const CDev*& slot : m_slots)
        slot = nullptr;
    m_count = 0;
}

void CElementSet::reserve(std::size_t count)
{
    std::size_t slots = m_slots.empty() ? kFirstSize : m_slots.size();
    while (count * 2 > slots)
        slots *= 2;
    if (slots != m_slots.size())
        Rehash(slots);
}

void CElementSet::Rehash(std::size_t slots)
{
    std::vector<const CDev*> old(slots, nullptr);
    old.swap(m_slots);
    m_nShift = 64;
    for (std::size_t size = slots; size > 1; size /= 2)
        --m_nShift;
    for (const CDev* element : old)
        if (element)
            m_slots[Probe(element)] = element;
}
