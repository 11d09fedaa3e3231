#pragma once
// A set of elements by address, held in one flat open-addressing table:
// adding or removing an element allocates nothing (the table doubles now
// and then), and a look-up reads one or two neighbouring slots. The run
// keeps its element list's members in one; passes that must visit each
// element once use one too. The set owns nothing; its operations are named
// as the standard containers name them.

#include <cstddef>
#include <vector>

class CDev;

class CElementSet {
public:
    // True when the element was not in the set before.
    bool insert(const CDev* element);
    // True when the element was in the set.
    bool erase(const CDev* element);
    bool contains(const CDev* element) const;
    // Empties the set; the table keeps its size.
    void clear();
    // Room for `count` elements without a further doubling.
    void reserve(std::size_t count);
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    // The slot where the probe for the element starts.
    std::size_t HomeOf(const CDev* element) const;
    // The slot holding the element, or the empty slot where it would go.
    std::size_t Probe(const CDev* element) const;
    void Rehash(std::size_t slots);

    // Null marks an empty slot; the size is a power of two (or 0), at
    // least twice the count.
    std::vector<const CDev*> m_slots;
    std::size_t m_count = 0;
    int m_nShift = 64;
};
