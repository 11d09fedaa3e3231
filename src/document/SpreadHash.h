#pragma once
// Multiplicative ("Fibonacci") hashing for the open-addressing tables of the
// scene: a key spread over a table of a power-of-two size by the top bits of
// its product with 2^64 / golden ratio.

#include <cstddef>
#include <cstdint>

namespace qlm::spread {

constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15ull;

// The shift that keeps the top log2(capacity) bits of the product;
// `capacity` is a power of two.
inline int ShiftFor(std::size_t capacity)
{
    int shift = 64;
    for (std::size_t c = capacity; c > 1; c /= 2)
        --shift;
    return shift;
}

// The home slot of a key in a table whose shift is `shift`.
inline std::size_t Home(std::uint64_t key, int shift)
{
    return static_cast<std::size_t>((key * kFactor) >> shift);
}

} // namespace qlm::spread
