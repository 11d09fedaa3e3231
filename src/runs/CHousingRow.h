#pragma once
// One row of a range's housing table: the rating it serves (CALIBRE; also an
// equipment key for the upstream equipment boxes) and the housing's sizes in
// millimetres. The default row, used where no row serves, has an empty
// rating and a 150 x 150 housing.

#include <cstdint>
#include <string>

struct CHousingRow {
    std::wstring m_strCalibre;
    std::int32_t m_nWidth = 150;
    std::int32_t m_nHeight = 150;
    std::int32_t m_nEdgeWidth = 0;
    std::int32_t m_nEdgeDeep = 0;
    std::int32_t m_nJunctionLength = 0;
};
