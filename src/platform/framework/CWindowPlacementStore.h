#pragma once
// A frame's window placement in a section of the settings file: "Flags" and
// "ShowCmd" as numbers, "MinPos", "MaxPos" and "NormalPos" as "Left %d, Top
// %d, Right %d, Bottom %d" (a point written with Right and Bottom equal to
// Left and Top). Reading guards against a window that would come back
// minimised or off the desktop.

#include "platform/framework/FramePeers.h"

#include <string>

namespace qlm {
class CProfileFile;
}

class CWindowPlacementStore {
public:
    // The restored rectangle of a placement that has none, or lies off the
    // desktop.
    static constexpr CRect kDefaultNormal{8, 16, 632, 464};

    // The placement of the section: defaults for missing keys (flags 1,
    // show state 9, points (0, 0), kDefaultNormal); a minimised show state
    // (2 or 6) becomes 9; points beyond the desktop's right or bottom edge
    // become (0, 0), a restored rectangle whose left or top lies beyond them
    // becomes kDefaultNormal.
    static WINDOWPLACEMENT Read(const qlm::CProfileFile& profile, const std::wstring& section, const CRect& desktop);
    static void Write(qlm::CProfileFile& profile, const std::wstring& section, const WINDOWPLACEMENT& placement);
};
