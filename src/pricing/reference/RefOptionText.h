#pragma once
// The caption of an element option of the reference line page: the line's
// variant (group 0), straight lengths (1) and fillers (2), fixings (4),
// luminaire fixings (5), feed units (6) and the split flag (8), from the
// language's messages and the outlet factors of the line's kind.

#include <array>
#include <functional>
#include <string>

struct CRefOptionTextContext {
    // The outlet factors of the line's kind (CRefParams::m_aOutlets); for
    // JDP the lengths of its straight lengths in centimetres.
    std::array<int, 6> outlets{};
    int specialMode = 0;
    int conductors = 0;   // the line's conductor code
    int straightSel = 0;  // the Droit1 selection of the form
    wchar_t separator = L'.';
    std::function<std::wstring(unsigned)> text;
};

// kind 0 to 8, group as above, option by group, flags (bit 0 the second
// caption of Fix1 option 2), shortForm the compact text of the choice lists.
std::wstring GetRefOptionText(int kind, int group, int option, int flags, bool shortForm,
                              const CRefOptionTextContext& context);
