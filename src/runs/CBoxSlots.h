#pragma once
// The box slots of an element: its ports, its body and its parts (CDev's
// slot numbers). The element owns the boxes in its slots and empties the
// slots it used itself before it goes; destroying the slots then leaves
// them as they are, so that the deletion of a box-less or merged element
// does not read all of them (three cache lines).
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

    CBoxSlots() : m_slots{} {}
    CBoxSlots(const CBoxSlots&) = delete;
    CBoxSlots& operator=(const CBoxSlots&) = delete;
    // Leaves the slots untouched: the owner has emptied them.
    ~CBoxSlots() {}

    std::unique_ptr<CBox>& operator[](std::size_t slot) { return m_slots[slot]; }
    const std::unique_ptr<CBox>& operator[](std::size_t slot) const { return m_slots[slot]; }
    Slots::const_iterator begin() const { return m_slots.begin(); }
    Slots::const_iterator end() const { return m_slots.end(); }

private:
    // A member of a union is not destroyed with its owner. The union is a
    // member of this class, whose own destructor the element's constructors
    // call when a later member's initialisation throws: a variant member
    // right inside the element would ask some compilers for the array's
    // destructor there.
    union {
        Slots m_slots;
    };
};
