#pragma once
// The box slots of an element: its ports, its body and its parts (CDev's
// slot numbers). The element owns the boxes in its slots; it empties the
// slots it used itself before it goes, taking each box out of its scene.
//
// Every slot starts empty. The slots are not copied: a copied element makes
// its own boxes.

#include "document/CBox.h"
#include "document/CBoxOwner.h"

#include <array>
#include <cstddef>
#include <memory>

class CBoxSlots {
public:
    using Slots = std::array<std::unique_ptr<CBox>, CBoxOwner::kBoxSlots>;

    CBoxSlots() = default;
    CBoxSlots(const CBoxSlots&) = delete;
    CBoxSlots& operator=(const CBoxSlots&) = delete;

    std::unique_ptr<CBox>& operator[](std::size_t slot) { return m_slots[slot]; }
    const std::unique_ptr<CBox>& operator[](std::size_t slot) const { return m_slots[slot]; }
    Slots::const_iterator begin() const { return m_slots.begin(); }
    Slots::const_iterator end() const { return m_slots.end(); }

private:
    Slots m_slots{};
};
