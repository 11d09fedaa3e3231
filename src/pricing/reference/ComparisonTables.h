#pragma once
// The tables behind the busway against cable comparison: the rule table
// REF_COMP.DBF of the catalogue folder, read whole in physical order, and
// the article table ARTICLE.DBU of the article folder, sought through its
// tag "TAG_REF" for the items priced from an article. Both are opened and
// closed within one evaluation.

#include "pricing/reference/CComparisonData.h"

#include <string>
#include <vector>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm

struct CComparisonSource {
    qlm::CDbfContext* context = nullptr;
    std::wstring dbfDir;     // REF_COMP.DBF
    std::wstring articleDir; // ARTICLE.DBU and ARTICLE.CDX
    int priceList = 0;       // 0-based: prices come from "PRIX_" priceList + 1
};

// Every record of an open REF_COMP table, fields trimmed.
std::vector<CComparisonRule> ReadComparisonRules(qlm::CDbfTable& table);

// Evaluates the line into data from the tables; false with nothing filled
// when a table cannot be opened (the engine has reported why), else what
// CComparisonData::Evaluate returns.
bool EvaluateComparison(CComparisonData& data, const CComparisonSource& source, const CRefComparisonInputs& line,
                        double coefficient);
