#pragma once
// What the tap-off placement takes from the frame configurator: the
// catalogue references that a unit's frame configuration ("MTPF") adds to
// the bill of materials with the unit. The configurator sets it when the
// program starts; tests set their own. Without it a unit brings no extra
// references.

#include <array>
#include <string>

class CDev;

// Up to 20 references, filled from the first without gaps; the first empty
// entry ends them.
using CMtpfReferences = std::array<std::wstring, 20>;

struct CTapOffSeams {
    using ExpandFn = void (*)(const CDev* unit, CMtpfReferences& references);
    static inline ExpandFn ExpandReferences = nullptr;
};
