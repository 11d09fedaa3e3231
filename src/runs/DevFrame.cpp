/*
 * Turns sizes and offsets in an element's own frame into world ones, using its entry port and
 * orientation. Both conversions refuse an unknown port or orientation before indexing anything and
 * then leave the output untouched. Extents have no direction, so the axis and the swap of width
 * and height settle them; offsets do, so they go through a signed table.
 */
#include "runs/DevFrame.h"

namespace DevFrame {

namespace {

// The orientation's column: 16, 32, 64, 128 give 0..3; -1 otherwise.
int OrientationIndex(int orientation)
{
    switch (orientation) {
    case 16: return 0;
    case 32: return 1;
    case 64: return 2;
    case 128: return 3;
    default: return -1;
    }
}

// World (x, y, z) from the local coordinates: +-1 r1, +-2 r2, +-3 r3, by
// entry port and orientation.
constexpr int kOffsets[6][4][3] = {
    {{-1, 3, 2}, {-1, -2, 3}, {-1, -3, -2}, {-1, 2, -3}},
    {{-2, 3, -1}, {-3, -2, -1}, {2, -3, -1}, {3, 2, -1}},
    {{2, 1, -3}, {3, 1, 2}, {-2, 1, 3}, {-3, 1, -2}},
    {{-2, -1, -3}, {-3, -1, 2}, {2, -1, 3}, {3, -1, -2}},
    {{1, 3, -2}, {1, -2, -3}, {1, -3, 2}, {1, 2, 3}},
    {{2, 3, 1}, {3, -2, 1}, {-2, -3, 1}, {-3, 2, 1}},
};

} // namespace

int TravelAxis(int entryPort)
{
    switch (entryPort) {
    case 0:
    case 4: return 0;
    case 2:
    case 3: return 1;
    case 1:
    case 5: return 2;
    default: return -1;
    }
}

bool WorldExtents(int entryPort, int orientation, int a, int w, int h, C3DPoint& extents)
{
    const int turn = OrientationIndex(orientation);
    const int axis = TravelAxis(entryPort);
    if (turn < 0 || axis < 0)
        return false;
    // Orientations 32 and 128 lay the width where 16 and 64 lay the height.
    const bool swapped = turn == 1 || turn == 3;
    // For port 4 with a 300, w 200 and h 80, orientation 16 gives (300, 80, 200) and 32 gives
    // (300, 200, 80).
    switch (axis) {
    case 0: extents = swapped ? C3DPoint(a, w, h) : C3DPoint(a, h, w); break;
    case 2: extents = swapped ? C3DPoint(h, w, a) : C3DPoint(w, h, a); break;
    default: extents = swapped ? C3DPoint(h, a, w) : C3DPoint(w, a, h); break;
    }
    return true;
}

bool WorldOffset(int entryPort, int orientation, const C3DPoint& local, C3DPoint& world)
{
    const int turn = OrientationIndex(orientation);
    if (turn < 0 || entryPort < 0 || entryPort > 5)
        return false;
    // The local values are copied before world is written, so both may be the same point.
    const double r[3] = {local.m_x, local.m_y, local.m_z};
    double out[3];
    for (int i = 0; i < 3; ++i) {
        // Codes count from 1 because 0 could carry no sign. Port 0 with orientation 16 has {-1, 3,
        // 2}, which turns (10, 20, 30) into (-10, 30, 20).
        const int code = kOffsets[entryPort][turn][i];
        out[i] = code > 0 ? r[code - 1] : -r[-code - 1];
    }
    world = C3DPoint(out[0], out[1], out[2]);
    return true;
}

} // namespace DevFrame
