#pragma once
// The phase order of a run: the order in which its three phase conductors
// lie, kept in the run's flags word as a stored order 0 to 5 and an
// inversion flag, and changed along the run by the elements that cross or
// turn the conductors (type 8 of subtypes 7, 8 and 13).
//
// Orders by index: 0 "321", 1 "123", 2 "132", 3 "312", 4 "213", 5 "231".

#include <cstdint>
#include <string_view>

class CPhaseOrder {
public:
    static constexpr int kOrders = 6;
    // Added to an order when the conductors are inverted.
    static constexpr int kInverted = 128;
    // The flags word's bits: bit 0 of the order, bits 1 and 2 of the order,
    // the inversion flag.
    static constexpr std::uint32_t kLowBit = 0x10;
    static constexpr std::uint32_t kHighBits = 0x300;
    static constexpr std::uint32_t kInversionFlag = 0x20;

    // The stored order of a flags word; a damaged word holding 6 or 7 gives 0.
    static int Stored(std::uint32_t flags);
    // Stores the order (taken modulo 6) in the flags word, leaving the other
    // bits as they are.
    static void Store(std::uint32_t& flags, int order);
    // The mirror image of an order: 0 and 1, 2 and 5, 3 and 4 swap.
    static int Reflect(int order);
    // The text of an order ("321", "123", ...); empty outside 0 to 5.
    static std::wstring_view Text(int order);
    // Whether an element of that type and subtype changes the order.
    static bool ChangesOrder(int type, int subtype);
};
