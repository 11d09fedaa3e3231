#pragma once
// One row of a range's device-housing table: a part-reference pattern (22
// characters, matched with wildcards) and the sizes of the parts of such a
// piece in millimetres: the body (LENGTH_6, WIDTH_6, HEIGHT_6), the second
// box (LENGTH_7, WIDTH_7, HEIGHT_7) and that box's offset (OFFSET_L7,
// OFFSET_W7, OFFSET_H7). For an in-line kit LENGTH_6 is the kit length (a
// negative value counts from the element's own size), WIDTH_6 the margin
// kept at either end and HEIGHT_6 a further value the ranges read.

#include <cstdint>
#include <string>

struct CDevHousingRow {
    std::wstring m_strPartRef;
    std::int32_t m_nLength6 = 0;
    std::int32_t m_nWidth6 = 0;
    std::int32_t m_nHeight6 = 0;
    std::int32_t m_nLength7 = 0;
    std::int32_t m_nWidth7 = 0;
    std::int32_t m_nHeight7 = 0;
    std::int32_t m_nOffsetL7 = 0;
    std::int32_t m_nOffsetW7 = 0;
    std::int32_t m_nOffsetH7 = 0;
};
