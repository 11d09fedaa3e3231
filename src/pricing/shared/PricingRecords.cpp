/*
 * Turns the rows of the pricing tables into plain records and numbers. Both table readers walk
 * from the first record with the same loop and read fields by name from the current record, so
 * they move the table's position. A column that the table lacks leaves its text empty and the walk
 * goes on.
 */
#include "pricing/shared/PricingRecords.h"

#include "services/CDbfField.h"
#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "pricing/linear/LinearNumbers.h"

#include <algorithm>

std::wstring ReadPricingField(qlm::CDbfTable& table, const char* name, bool padded)
{
    qlm::CDbfColumn* column = table.FindColumn(name);
    if (!column)
        return {};
    CDbfField field(column);
    // Width 0 asks for the trimmed text. Padding stops at 254 characters, so a column 300 wide is
    // padded to 254 only.
    const int width = padded ? std::min(column->Length(), 254) : 0;
    return FieldText(field, width);
}

int ReadPricingInt(qlm::CDbfTable& table, const char* name)
{
    const std::wstring text = ReadPricingField(table, name);
    // The number is parsed wide and then clamped, so a value too large for an int stops at the
    // limit instead of wrapping.
    return ClampToInt32(static_cast<std::int64_t>(qlm::ParseLongPrefix(std::wstring_view(text))));
}

int FirstPricingRecord(qlm::CDbfTable& table)
{
    // Any status but success becomes 1, which ends the loop in the header; an empty table
    // therefore gives no call at all.
    return table.Top() == qlm::dbf::kSuccess ? 0 : 1;
}

int NextPricingRecord(qlm::CDbfTable& table)
{
    return table.Skip() == qlm::dbf::kSuccess ? 0 : 1;
}

std::vector<CLinearRefRecord> ReadComponentRecords(qlm::CDbfTable& table)
{
    std::vector<CLinearRefRecord> records;
    ForEachPricingRecord(table, [&] {
        CLinearRefRecord record;
        record.m_strProd = ReadPricingField(table, "PROD", true);
        record.m_strNom = ReadPricingField(table, "NOM");
        record.m_strCal = ReadPricingField(table, "CAL");
        record.m_strPol = ReadPricingField(table, "POL");
        record.m_strRef = ReadPricingField(table, "REF");
        records.push_back(std::move(record));
    });
    return records;
}

std::vector<CLinearTapOffRule> ReadTapOffRules(qlm::CDbfTable& table)
{
    std::vector<CLinearTapOffRule> rules;
    ForEachPricingRecord(table, [&] {
        CLinearTapOffRule rule;
        rule.m_strProd = ReadPricingField(table, "PROD", true);
        rule.m_strParam = ReadPricingField(table, "PARAM");
        rule.m_nFct = ReadPricingInt(table, "FCT");
        rule.m_strPos = ReadPricingField(table, "POS");
        rule.m_strCal = ReadPricingField(table, "CAL");
        rule.m_strIP1 = ReadPricingField(table, "IP1");
        rule.m_strIP2 = ReadPricingField(table, "IP2");
        rule.m_strRef1 = ReadPricingField(table, "REF1");
        rule.m_strRef2 = ReadPricingField(table, "REF2");
        rule.m_strTyp1 = ReadPricingField(table, "TYP1");
        rule.m_strTyp2 = ReadPricingField(table, "TYP2");
        rules.push_back(std::move(rule));
    });
    return rules;
}

std::int64_t PriceTextTimes100(std::wstring_view text)
{
    // The zeros guarantee two digits after a separator: "12.5" becomes "12.500", of which "12" and
    // "50" are kept, giving 1250. Without a separator they do the scaling themselves: "7" becomes
    // "700".
    std::wstring digits = std::wstring(text) + L"00";
    std::size_t separator = digits.find(L'.');
    if (separator == std::wstring::npos)
        separator = digits.find(L',');
    if (separator != std::wstring::npos)
        digits = digits.substr(0, separator) + digits.substr(separator + 1, 2);
    return static_cast<std::int64_t>(qlm::ParseLongPrefix(std::wstring_view(digits)));
}
