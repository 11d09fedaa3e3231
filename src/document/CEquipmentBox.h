#pragma once
// The box of the upstream equipment (switchboard or transformer) of a feed
// element, with its six dimensions: depth, width, height and the offsets z,
// x and y, in millimetres. The document keeps these boxes in its equipment
// list; the element's file record stores the six dimensions.

#include "document/CBox.h"

#include <array>
#include <cstdint>

class CEquipmentBox : public CBox {
public:
    enum Dimension { depth, width, height, offsetZ, offsetX, offsetY };

    std::array<std::int32_t, 6> m_nDims{};
};
