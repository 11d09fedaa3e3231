#pragma once
// An element's local frame in the world: a along its travel direction (the
// direction of its entry port), b and c across it, turned about the travel
// axis by its orientation (a quarter turn per step in the order 128, 16, 32,
// 64). Ports: 0 -x, 1 -z, 2 +y, 3 -y, 4 +x, 5 +z.

#include "document/C3DPoint.h"

namespace DevFrame {

// The travel axis of an entry port: 0 x, 1 y, 2 z; -1 for another port.
int TravelAxis(int entryPort);
// The world extents (x, y, z) of local extents (a along the run, w, h
// across); false for another entry port or orientation.
bool WorldExtents(int entryPort, int orientation, int a, int w, int h, C3DPoint& extents);
// The world offset of a local offset (r1 along the run, r2, r3); false for
// another entry port or orientation.
bool WorldOffset(int entryPort, int orientation, const C3DPoint& local, C3DPoint& world);

} // namespace DevFrame
