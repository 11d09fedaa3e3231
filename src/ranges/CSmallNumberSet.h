#pragma once
// A set of small numbers (0 to 31) that a range's rule treats alike: element
// subtypes or variants written as a list in a traits table. A number outside
// that span is never in a set.

#include <cstdint>
#include <initializer_list>

class CSmallNumberSet {
public:
    constexpr CSmallNumberSet() = default;
    constexpr CSmallNumberSet(std::initializer_list<int> numbers)
    {
        for (const int number : numbers)
            if (number >= 0 && number < 32)
                m_bits |= 1u << number;
    }
    constexpr bool Has(int number) const { return number >= 0 && number < 32 && ((m_bits >> number) & 1u) != 0; }

private:
    std::uint32_t m_bits = 0;
};
