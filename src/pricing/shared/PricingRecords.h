#pragma once
// Reading the pricing tables that both pricing forms share: fields of the
// current record as text or whole numbers, every record in table order, the
// component table LIN_REF and the tap-off rules REF_COFF, and the price
// texts of the article table turned into hundredths.

#include "pricing/linear/LinearTableRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {
class CDbfTable;
} // namespace qlm

// A field of the current record as text: trimmed, or padded to the field's
// width for the fields that queries compare. A missing field reads empty.
std::wstring ReadPricingField(qlm::CDbfTable& table, const char* name, bool padded = false);
// A field read as a whole number, held in the 32-bit range.
int ReadPricingInt(qlm::CDbfTable& table, const char* name);

// Calls fn for every record in table order.
int FirstPricingRecord(qlm::CDbfTable& table);
int NextPricingRecord(qlm::CDbfTable& table);
template <typename Fn> void ForEachPricingRecord(qlm::CDbfTable& table, Fn fn)
{
    for (int rc = FirstPricingRecord(table); rc == 0; rc = NextPricingRecord(table))
        fn();
}

// Every record of LIN_REF (PROD padded) and of REF_COFF (PROD padded).
std::vector<CLinearRefRecord> ReadComponentRecords(qlm::CDbfTable& table);
std::vector<CLinearTapOffRule> ReadTapOffRules(qlm::CDbfTable& table);

// A price text of the article table as a whole number of hundredths of its
// value: "12.5" gives 1250, "7" 700, "41250" 4125000; the first '.' (else
// ',') is the decimal point and further decimals are dropped. Held within
// the 64-bit range; 0 when the text has no number.
std::int64_t PriceTextTimes100(std::wstring_view text);
