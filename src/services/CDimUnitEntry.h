#pragma once
// One unit system of the catalogue's unit table ("dims.dbf"): the eight texts
// of one record, trimmed, in table order.

#include <string>

struct CDimUnitEntry {
    std::wstring m_strIdd;        // IDD: the unit system's number, as decimal text
    std::wstring m_strIdl;        // IDL: a second identifier
    std::wstring m_strLabel;      // LIB: the unit system's name in the current language
    std::wstring m_strInputStr;   // INPUTSTR: format|symbol pairs of the input units
    std::wstring m_strInputCoef;  // INPUTCOEF: their factors, separated by '|'
    std::wstring m_strOutputStr;  // OUTPUTSTR: format|symbol pairs of the display units
    std::wstring m_strOutputCoef; // OUTPUTCOEF: their factors, separated by '|'
    std::wstring m_strBaseCoef;   // BASECOEF: millimetres per main unit
};
