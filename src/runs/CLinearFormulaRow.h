#pragma once
// One row of a range's linear-formula table: the element category (ID) and
// subtype or straight variant (SUBID) it prices, a third text that stays
// empty, and the formula: terms separated by blanks, in which every "?"
// takes the character at the same position of the run's reference template.

#include <string>

struct CLinearFormulaRow {
    std::wstring m_strId;
    std::wstring m_strSubId;
    std::wstring m_strUnused;
    std::wstring m_strFormula;
};
