#pragma once
// How the design view framed the run while its bill's tab was current: the
// zoom rectangle (empty: the whole run) and the three rotation angles. It
// is filed with the bill and brought back when the tab becomes current.

#include "platform/core/Types.h"

#include <array>
#include <cstdint>

struct CBillFraming {
    CRect m_rcZoom;
    std::array<std::int32_t, 3> m_nRotation{-30, -45, 0};
};
