#pragma once
// One section record of a JDP line: ten whole numbers, of which the engine
// reads the third (the number of sections of this kind).

#include <array>

struct CRefSection {
    std::array<int, 10> m_n{1, 0, 1, 1, 1, 1, 0, 0, 0, 0}; // a new section is the template
    int Quantity() const { return m_n[2]; }
    bool operator==(const CRefSection&) const = default;
};
