#pragma once
// The dimension variants of a JHF feed unit (code bits 20 to 23, 1 to 6)
// apart from the page's controls: their names and pictures, the standard
// centre distance e and the range of a typed one, and the list positions
// of the reduced unit (subtype 5), whose list leaves out AC and AK.

#include <string>
#include <vector>

class CVariantRules {
public:
    struct Variant {
        std::wstring name;  // "AA" .. "AL"; empty for none
        int standard = 0;   // standard e in mm; 1 on a reduced unit; 0 none
        int minimum = 0;    // typed e range; 0 none
        int maximum = 0;
    };
    // Variant v (1 to 6) of a run of that rating; a reduced unit shows its
    // standard value as a text and offers no typed value.
    static Variant Get(int variant, int calibre, bool reduced);
    // The picture names of the list (string 700's, without AC and AK on a
    // reduced unit).
    static std::vector<std::wstring> PictureNames(const std::wstring& list, bool reduced);
    // The list index of a stored variant (-1 none) and the variant of an
    // index (0 none).
    static int IndexOf(int variant, bool reduced);
    static int VariantAt(int index, bool reduced);
};
