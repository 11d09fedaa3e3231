/*
 * Reads the REF_COFF table into plain rows and derives a line's starting tap-off categories and
 * slots from them. The two Load functions open the table, copy its rows and close it before the
 * rows are used, so ApplyRefTapOffDefaults needs no table. The categories array is both input and
 * result: values are remembered, cleared, and put back only where a matching rule exists.
 */
#include "pricing/reference/RefTapOffRules.h"

#include "services/DbfOpen.h"
#include "pricing/linear/LinearTableRecords.h"
#include "pricing/reference/RefProducts.h"
#include "pricing/shared/PricingRecords.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"

#include <algorithm>

bool CRefTapOffRow::IsReferenceRule() const
{
    return m_strParam.empty() || m_strParam.find(L'R') != std::wstring::npos;
}

bool CRefTapOffRow::BelongsTo(int kind, int specialMode) const
{
    if (kind == kRefKindCable)
        return DbfFieldMatches(m_strProd, L"JBL");
    const wchar_t letter = RefRangeLetter(kind, specialMode);
    // Stops unknown kinds here; a negative one would otherwise pass the kRefKindJBB comparison
    // below.
    if (letter == 0)
        return false;
    // Kind 3 looks for "JN ". Kind 1 looks for "JB ", but in special mode 1 its code is JLE and it
    // looks for "JL ".
    const std::wstring product = std::wstring(L"J") + letter + L" ";
    return DbfFieldMatches(m_strProd, product) || (kind <= kRefKindJBB && DbfFieldMatches(m_strProd, L"JBKD"));
}

std::vector<CRefTapOffRow> ReadRefTapOffRows(qlm::CDbfTable& table)
{
    std::vector<CRefTapOffRow> rows;
    ForEachPricingRecord(table, [&] {
        CRefTapOffRow row;
        row.m_strProd = ReadPricingField(table, "PROD", true);
        row.m_strParam = ReadPricingField(table, "PARAM");
        row.m_nFct = ReadPricingInt(table, "FCT");
        row.m_strPos = ReadPricingField(table, "POS");
        row.m_strCal = ReadPricingField(table, "CAL");
        row.m_strPol = ReadPricingField(table, "POL");
        row.m_strIP1 = ReadPricingField(table, "IP1");
        row.m_strIP2 = ReadPricingField(table, "IP2");
        row.m_strTyp1 = ReadPricingField(table, "TYP1");
        row.m_strTyp2 = ReadPricingField(table, "TYP2");
        row.m_strRef2 = ReadPricingField(table, "REF2");
        rows.push_back(std::move(row));
    });
    return rows;
}

void ApplyRefTapOffDefaults(const std::vector<CRefTapOffRow>& rows, int kind, int specialMode,
                            std::array<int, 7>& categories, std::array<int, 5>& slotWords, int* sectionSlots)
{
    // Categories 6 and 7 are not tested: set on their own they leave every array unchanged.
    if (std::all_of(categories.begin(), categories.begin() + 5, [](int value) { return value == 0; }))
        return;
    const std::array<int, 7> remembered = categories;
    categories.fill(0);
    if (sectionSlots)
        std::fill(sectionSlots, sectionSlots + 9, -1);
    const int code = kind == kRefKindCable ? 1 : 54;
    for (const CRefTapOffRow& row : rows) {
        if (!row.BelongsTo(kind, specialMode) || !row.IsReferenceRule() || row.m_nFct < 1 || row.m_nFct > 200 ||
            row.m_strPos.size() < 2)
            continue;
        const int digit = row.m_strPos[0] - L'0';
        if (digit < 1 || digit > 7 || (kind == kRefKindJSC && digit == 6))
            continue;
        categories[static_cast<std::size_t>(digit - 1)] = remembered[static_cast<std::size_t>(digit - 1)];
        // The word for category 1 sits at index 1, and index 0 is not used. The min only keeps the
        // index valid for digits 5 to 7, which the next test excludes.
        int& word = slotWords[static_cast<std::size_t>(std::min(digit, 4))];
        // The low bits hold a slot index here, not a quantity: FCT 3 gives 2 + 54 * 65536. The
        // code is never 0, so even slot 0 gives a nonzero word and the first matching rule wins.
        if (digit <= 4 && word == 0)
            word = (row.m_nFct - 1) | (code << 16);
        // "C0" to "C8" name the nine section slots, so the array needs nine entries. A later rule
        // with the same text replaces an earlier one.
        if (sectionSlots && row.m_strIP2.size() == 2 && row.m_strIP2[0] == L'C' && row.m_strIP2[1] >= L'0' &&
            row.m_strIP2[1] <= L'8')
            sectionSlots[row.m_strIP2[1] - L'0'] = row.m_nFct - 1;
    }
}

std::optional<std::vector<CRefTapOffRow>> LoadRefTapOffRows(qlm::CDbfContext& context, const std::wstring& dbfDir)
{
    qlm::CDbfTable* table = OpenTableChecked(context, qlm::JoinPath(dbfDir, L"REF_COFF.DBF"));
    // Tells a table that could not be opened apart from one without rows, which gives an empty
    // list.
    if (!table)
        return std::nullopt;
    std::vector<CRefTapOffRow> rows = ReadRefTapOffRows(*table);
    context.Close(table);
    return rows;
}

bool LoadRefTapOffDefaults(qlm::CDbfContext& context, const std::wstring& dbfDir, int kind, int specialMode,
                           std::array<int, 7>& categories, std::array<int, 5>& slotWords, int* sectionSlots)
{
    // The same test as in ApplyRefTapOffDefaults, made here to avoid opening the table for
    // nothing.
    if (std::all_of(categories.begin(), categories.begin() + 5, [](int value) { return value == 0; }))
        return true;
    qlm::CDbfTable* table = OpenTableChecked(context, qlm::JoinPath(dbfDir, L"REF_COFF.DBF"));
    if (!table) {
        // On failure no category stays selected, while slotWords and sectionSlots keep their
        // values.
        categories.fill(0);
        return false;
    }
    const std::vector<CRefTapOffRow> rows = ReadRefTapOffRows(*table);
    context.Close(table);
    ApplyRefTapOffDefaults(rows, kind, specialMode, categories, slotWords, sectionSlots);
    return true;
}
