#pragma once
// How a LIN_REF record serves a reference line: its ratings (CAL) and
// conductor patterns (POL) admit the line, and its reference template has
// its '?' positions filled from the line. Ratings and patterns match as
// substrings, as the catalogue lists several in one field (a CAL of "250
// 400" also admits 25 and 40).

#include <string>

// The conductor text a POL must contain for a conductor configuration:
// "2+0", "3LNPE" ("4+0" in the lighting family 3), "2+2", "4+2", "4+4";
// empty for any other configuration.
std::wstring RefConductorText(int conductors, int family);

// CAL is empty or contains the rating written in decimal.
bool RefCalAdmits(const std::wstring& cal, int rating);

// POL is empty or contains the conductor text; for kinds 1 and 2 an
// occurrence followed by "(" and two characters must also meet that
// condition on the arrangement, else the next occurrence is tried. A
// configuration without a conductor text admits only an empty POL.
bool RefPolAdmits(const std::wstring& pol, int kind, int conductors, int family, int arrangement);

// The reference of a template for a line: variant letter at position 2,
// conductor digits at 7 and 8, the option letters at the end of JBA, JBB
// and JDP templates, and the rating code at positions 3 and 4.
std::wstring FillRefTemplate(std::wstring ref, int kind, int rating, int conductors, int arrangement);
