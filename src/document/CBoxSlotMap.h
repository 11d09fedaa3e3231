#pragma once
// The two node or note positions a box holds in the scene's lists, by box.
// An open-addressing table with linear probing: entries sit in one array,
// so filling and emptying it over and over, as every rebuild of the scene
// does, costs no allocation once it has grown to the scene's size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CBox;

class CBoxSlotMap {
public:
    using Slots = std::array<int, 2>;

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

    std::size_t Home(const CBox* box) const;
    // The entry of the box, or the free entry where it would go.
    std::size_t Probe(const CBox* box) const;
    void Grow();

    std::vector<Entry> m_entries;
    std::size_t m_size = 0;
    int m_nShift = 64;
};
