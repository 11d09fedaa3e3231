#pragma once
// Builds the slot data block of one line from the catalogue: slots 0 to 29
// from the formula records of LIN_FORM (their price, time and weight
// expressions over the line's options and over catalogue components), slots
// 30 to 129 from the tap-off rules of REF_COFF, and the length and height
// factors of LIN_COEF that scale the prices of slots 5, 6 and 9.
//
// The resolver lives for one build; the nine factors are its own.

#include "pricing/linear/CLinearExpression.h"
#include "pricing/linear/CLinearSlotData.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CLinearLine;
class CLinearTables;
struct CLinearFormRecord;
struct CLinearTapOffRule;

class CLinearSlotResolver {
public:
    CLinearSlotResolver(const CLinearLine& line, CLinearTables& tables) : m_line(line), m_tables(tables) {}

    // The whole block: factors, tap-off units, then the formula records in
    // table order (a later record for a slot replaces an earlier one).
    void Resolve(CLinearSlotData& data);
    // F0 to F8 for the line: 1.0, then the LIN_COEF record of its range and rating.
    void LoadCoefficient();
    // Slots 30 to 129.
    void ResolveTapOffs(CLinearSlotData& data);

    // Whether a formula record's "PARAM" admits the line.
    bool ConditionHolds(const std::wstring& param) const;
    // The value of a variable token of the catalogue expressions ("[Length]",
    // "[Bar]" ...); 0 for any other token.
    double VariableValue(std::wstring_view token) const;
    double Factor(int k) const { return m_factors[static_cast<std::size_t>(k)]; }

private:
    // A component named in a price expression, with its time and weight.
    struct CComponent {
        std::wstring name;
        int time = 0;
        int weight = 0;
    };
    static constexpr std::size_t kMaxComponents = 10;

    void ApplyRecord(const CLinearFormRecord& record, CLinearSlotData& data);
    CLinearExpression::Vector ComponentPrices(std::wstring_view name, std::vector<CComponent>& components);
    double ScalarValue(std::wstring_view token, const std::vector<CComponent>& components, bool weight) const;
    void StoreSlot(int slot, CLinearExpression::Vector& prices, double time, double weight, CLinearSlotData& data);
    bool RuleApplies(const CLinearTapOffRule& rule, bool lightingUnits) const;
    void PriceTapOff(const CLinearTapOffRule& rule, int slot, bool lightingUnits, CLinearSlotData& data);

    const CLinearLine& m_line;
    CLinearTables& m_tables;
    std::array<double, 9> m_factors{1, 1, 1, 1, 1, 1, 1, 1, 1};
};
