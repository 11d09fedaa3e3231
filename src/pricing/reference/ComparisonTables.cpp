/*
 * Feeds a comparison with its rules and article prices from the DBF tables, leaving the
 * calculation to CComparisonData. The rules are copied into memory and their table is closed
 * before evaluation starts. The article table stays open longer, because the evaluation calls back
 * into it for single references. Each path that opened a table closes it in the shared context
 * before returning.
 */
#include "pricing/reference/ComparisonTables.h"

#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "pricing/shared/PricingRecords.h"

std::vector<CComparisonRule> ReadComparisonRules(qlm::CDbfTable& table)
{
    std::vector<CComparisonRule> rules;
    ForEachPricingRecord(table, [&] {
        CComparisonRule rule;
        rule.m_strProd = ReadPricingField(table, "PROD");
        rule.m_strSolution = ReadPricingField(table, "SOLUTION");
        rule.m_strParam = ReadPricingField(table, "PARAM");
        rule.m_strLib = ReadPricingField(table, "LIB");
        rule.m_strQte = ReadPricingField(table, "QTE");
        rule.m_strTyp = ReadPricingField(table, "TYP");
        rule.m_strVal = ReadPricingField(table, "VAL");
        rules.push_back(std::move(rule));
    });
    return rules;
}

bool EvaluateComparison(CComparisonData& data, const CComparisonSource& source, const CRefComparisonInputs& line,
                        double coefficient)
{
    if (!source.context)
        return false;
    qlm::CDbfContext& context = *source.context;
    qlm::CDbfTable* article = OpenTableChecked(context, qlm::JoinPath(source.articleDir, L"ARTICLE.DBU"));
    if (!article)
        return false;
    // The index must be open before its tag can be selected, and the tag must be selected before
    // the lookup below can seek by reference.
    article->Top();
    article->OpenIndex(qlm::JoinPath(source.articleDir, L"ARTICLE.CDX"));
    article->TagSelect(article->Tag("TAG_REF"));
    qlm::CDbfTable* rulesTable = OpenTableChecked(context, qlm::JoinPath(source.dbfDir, L"REF_COMP.DBF"));
    if (!rulesTable) {
        // The article table is already open here and would otherwise stay open in the context.
        context.Close(article);
        return false;
    }
    const std::vector<CComparisonRule> rules = ReadComparisonRules(*rulesTable);
    context.Close(rulesTable);

    // Price list 0 reads "PRIX_1".
    const std::string priceField = "PRIX_" + std::to_string(source.priceList + 1);
    // Price and time are written only on a hit. Comparing REFERENCE after the seek turns away a
    // record that was found but whose reference is not exactly the one asked for. An empty
    // reference, or one with no usable ANSI key, is a miss without a seek.
    const CComparisonData::ArticleLookup lookup = [&](const std::wstring& reference, std::int64_t& price, int& time) {
        const char* key = reference.empty() ? nullptr : WideToAnsi(reference.c_str());
        if (!key || !*key || article->Seek(key) != qlm::dbf::kSuccess ||
            ReadPricingField(*article, "REFERENCE") != reference)
            return false;
        price = PriceTextTimes100(ReadPricingField(*article, priceField.c_str()));
        time = ReadPricingInt(*article, "TEMPS");
        return true;
    };
    const bool any = data.Evaluate(line, coefficient, rules, lookup);
    // The lookup uses this table, so it can be closed only once Evaluate has returned.
    context.Close(article);
    return any;
}
