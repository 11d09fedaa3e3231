/*
 * Turns article lines and pricing formulas into records, and a record into the properties a
 * reference keeps. AddLine appends, AddFormula inserts behind the earlier formulas, and both
 * invalidate the index that Find rebuilds when next called. A formula is evaluated once, over the
 * records present at that moment, so the lines it draws on have to be added before it.
 * StoredColumns finds its records through Find and works on a copy.
 */
#include "document/CArticleRecords.h"

#include "services/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"

#include <algorithm>

namespace {

// Positions in ColumnNames. The columns left out here are reached by plain number in
// StoredColumns.
enum Column : std::size_t {
    colPart = 0,
    colQty = 1,
    colDesignation = 2,
    colStdCost = 3,
    colStdDiscount = 6,
    colSpcDiscount = 7,
    colStdLabor = 9,
    colSpcLabor = 10,
    colPnType = 11,
    colStdFamDis = 12,
    colSpcFamDis = 13,
    colStdFamLbr = 14,
    colSpcFamLbr = 15,
};

// The pieces between the separators, empty ones left out.
std::vector<std::wstring> Pieces(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> pieces = qlm::Split(text, separator);
    std::erase_if(pieces, [](const std::wstring& piece) { return piece.empty(); });
    return pieces;
}

long long Whole(const std::wstring& text)
{
    return qlm::ParseLongPrefix(text);
}

} // namespace

const std::array<const wchar_t*, CArticleRecords::kColumns>& CArticleRecords::ColumnNames()
{
    static constexpr std::array<const wchar_t*, kColumns> names = {
        L"Part_#",       L"Qty",          L"Designation", L"Std_Cost",    L"List_Qty",    L"Single_Qty",
        L"Std_Discount", L"Spc_Discount", L"VAT",         L"Std_Labor",   L"Spc_Labor",   L"PN_Type",
        L"Std_Fam_Dis",  L"Spc_Fam_Dis",  L"Std_Fam_Lbr", L"Spc_Fam_Lbr", L"Weight",      L"ENumber"};
    return names;
}

bool CArticleRecords::AddLine(std::wstring_view line)
{
    const std::vector<std::wstring> fields = Pieces(line, L'\t');
    // With 17 fields the last column, "ENumber", stays empty.
    if (fields.size() != kColumns && fields.size() != kColumns - 1)
        return false;
    Record record;
    std::copy(fields.begin(), fields.end(), record.begin());
    m_records.push_back(std::move(record));
    m_bIndexed = false;
    return true;
}

void CArticleRecords::AddFormula(const std::wstring& formula, const std::wstring* referenceFormula)
{
    Record record;
    record[colPart] = formula;
    record[colQty] = L"1";
    if (referenceFormula) {
        std::wstring joined;
        // Follows the order of the terms, not of the records. A term without a record adds
        // nothing; one with two records adds both designations.
        for (const std::wstring& term : Pieces(*referenceFormula, L'+'))
            for (const Record& other : m_records)
                if (other[colPart] == term) {
                    if (!joined.empty())
                        joined += L"\r\n";
                    joined += other[colDesignation];
                }
        record[colDesignation] = joined;
    }
    record[colPnType] = L" ";
    // Each record supplies its value under its part, such as "A=120", for the formula to pick up.
    // The new record is not in the list yet, so it cannot count itself.
    for (std::size_t column = colStdCost; column < kColumns; ++column) {
        if (column == colPnType)
            continue;
        std::vector<std::wstring> values;
        values.reserve(m_records.size());
        for (const Record& other : m_records)
            values.push_back(other[colPart] + L"=" + other[column]);
        record[column] = qlm::FormatText(L"%g", EvaluateSum(formula, values));
    }
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(m_nFormulas), std::move(record));
    ++m_nFormulas;
    m_bIndexed = false;
}

// The pointer leads into m_records, so the next AddLine or AddFormula can invalidate it. Although
// const, the call may rebuild the index.
const CArticleRecords::Record* CArticleRecords::Find(std::wstring_view part) const
{
    if (!m_bIndexed) {
        m_index.clear();
        // A later record overwrites an earlier one of the same part. As formulas stand in front, a
        // table line wins over a formula of the same name.
        for (std::size_t i = 0; i < m_records.size(); ++i)
            m_index[m_records[i][colPart]] = i;
        m_bIndexed = true;
    }
    const auto found = m_index.find(std::wstring(part));
    return found != m_index.end() ? &m_records[found->second] : nullptr;
}

std::vector<std::pair<std::wstring, std::wstring>> CArticleRecords::StoredColumns(std::wstring_view lookUp, bool joined,
                                                                                   int joinedLength) const
{
    const Record* found = Find(joined ? lookUp.substr(0, 12) : lookUp);
    if (!found)
        return {};
    Record record = *found;
    if (joined) {
        // A cost of 25000 at length 1500 becomes 37500; a second part of 1230 makes 38730, stored
        // as 38700. A length of 0 or less leaves the first cost unscaled.
        long long cost = Whole(record[colStdCost]);
        if (joinedLength > 0)
            cost = cost * joinedLength / 1000;
        // The second part takes up to six characters from position 13; the character at position
        // 12 belongs to neither part. The size test also keeps substr from throwing on a short
        // look-up.
        if (lookUp.size() > 13)
            if (const Record* second = Find(lookUp.substr(13, 6)))
                cost += Whole((*second)[colStdCost]);
        cost -= cost % 100;
        record[colStdCost] = qlm::FormatText(L"%d", cost);
    }
    long long net = 10000;
    // Discounts apply one after the other, not as a sum: 2000 and 1000 leave 8000, then 7200 of
    // 10000, stored as 0.72. Each step drops fractions.
    for (std::size_t column : {colStdDiscount, colSpcDiscount, colStdFamDis, colSpcFamDis})
        net = (10000 - Whole(record[column])) * net / 10000;
    long long labour = 0;
    for (std::size_t column : {colStdLabor, colSpcLabor, colStdFamLbr, colSpcFamLbr})
        labour += Whole(record[column]);

    std::vector<std::pair<std::wstring, std::wstring>> stored;
    // The discount and labour columns are missing from this list because the combined values below
    // take the names of the standard ones.
    for (std::size_t column : {2u, 3u, 4u, 5u, 8u, 11u, 16u, 17u})
        stored.emplace_back(std::wstring(L"VOz2_") + ColumnNames()[column], record[column]);
    stored.emplace_back(L"VOz2_Std_Discount", qlm::FormatText(L"%.4g", static_cast<double>(net) * 0.0001));
    stored.emplace_back(L"VOz2_Std_Labor", qlm::FormatText(L"%d", labour));
    return stored;
}
