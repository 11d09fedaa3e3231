#pragma once
// One unit of a unit system: how a number is written in it, its symbol, and
// its size in main units.

#include <string>

struct CDimUnit {
    std::wstring m_strFormat; // printf pattern for one double, such as "%.0f"
    std::wstring m_strSymbol; // written after the number and typed by the user
    double m_dFactor = 0.0;   // main units per unit; 1.0 for the main unit
};
