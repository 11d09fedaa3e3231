#pragma once
// One busway range of the catalogue ("catalog.dbf"): its catalogue code and
// its label in the current language.

#include <string>

struct CRangeEntry {
    std::wstring m_strId;    // ID: the catalogue code, such as "JTA"
    std::wstring m_strLabel; // LIB: the range's name in the current language
};
