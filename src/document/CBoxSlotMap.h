#pragma once
// The two node or note positions a box holds in the scene's lists, by box.
// The entries sit in one array and each box records its entry (its slot
// record of the map's role), so that a look-up reads the box and one entry
// rather than a hashed position in a table as large as the scene. A box
// whose record another map of the same role holds goes into a second table,
// an open-addressing one with linear probing. Filling and emptying the map
// over and over, as every rebuild of the scene does, costs no allocation
// once it has grown to the scene's size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CBox;

class CBoxSlotMap {
public:
    using Slots = std::array<int, 2>;

    // `role` (0 or 1): the slot record of the boxes this map uses. Maps
    // that often hold the same boxes at once take different roles.
    explicit CBoxSlotMap(int role = 0) : m_nRole(role) {}
    // The boxes' records name the map: a copy would not find its boxes.
    CBoxSlotMap(const CBoxSlotMap&) = delete;
    CBoxSlotMap& operator=(const CBoxSlotMap&) = delete;

    // The box's slots; null when it has none.
    Slots* Find(const CBox* box);
    const Slots* Find(const CBox* box) const;
    // The box's slots, `initial` when it had none. The reference holds until
    // the next box is added.
    Slots& FindOrAdd(const CBox* box, Slots initial);
    // Whether the box had slots.
    bool Erase(const CBox* box);
    // Forgets every box; the room stays.
    void Clear();
    bool IsEmpty() const { return m_size == 0; }
    std::size_t Size() const { return m_size; }

private:
    struct Entry {
        const CBox* box = nullptr; // none: the entry is free
        Slots slots{};
    };

    // The entry the box's record names, when it holds the box.
    Entry* Recorded(const CBox* box) const;

    // The second table.
    std::size_t Home(const CBox* box) const;
    // The entry of the box, or the free entry where it would go.
    std::size_t Probe(const CBox* box) const;
    void Grow();

    int m_nRole;
    mutable std::vector<Entry> m_recorded; // entries named by the boxes' records
    std::vector<int> m_free;               // free entries among them
    std::vector<Entry> m_entries;          // the second table
    std::size_t m_nInTable = 0;
    std::size_t m_size = 0;
    int m_nShift = 64;
};
