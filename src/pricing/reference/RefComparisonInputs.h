#pragma once
// What the busway against cable comparison is given for the line being
// edited: its product and conductors, length, outlets or lamps, fixings and
// tees, taken from the header's fields and the line's sections.

#include <string>

class CRefLine;

struct CRefComparisonInputs {
    std::wstring product;
    std::wstring conductors;
    int length = 0;
    int tapOffs = 0;
    int lamps = 0;
    int lampFix = 1;
    int multiplier = 1;
    int tees = 0;
    int step = 0;
};

// The inputs for a line (its kind, variant, sections and spacing) with the
// header's current choices: conductor code, arrangement, length and number
// (each held to 9999). specialMode 2 compares "JB" with its own conductors
// text (specialConductors).
CRefComparisonInputs RefComparisonInputs(const CRefLine& line, int conductorCode, int arrangement, int length,
                                         int number, int specialMode, const std::wstring& specialConductors);
