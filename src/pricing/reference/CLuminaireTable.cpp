/*
 * Holds the luminaire records in memory and turns one group of them into a CLuminaire. The list of
 * entries hands out record numbers, and a group is read back by such a number together with its
 * name. Reading checks the five leading records, then walks on through the tables and the texts
 * with one running position, so each step starts where the previous one stopped. Decimal values
 * are kept as whole thousandths.
 */
#include "pricing/reference/CLuminaireTable.h"

#include "services/DbfOpen.h"
#include "services/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "pricing/shared/PricingRecords.h"

#include <cmath>
#include <cwctype>
#include <limits>

namespace {

constexpr int kListLength = 20;

// Converting a double outside the int range is undefined in C++, so the limits are applied first:
// 3000000000 becomes 2147483647. NaN is tested separately because it fails both comparisons.
int ClampInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    return value >= kMax ? std::numeric_limits<int>::max()
                         : (value <= kMin ? std::numeric_limits<int>::min() : static_cast<int>(value));
}

// A long can be wider than an int on some platforms, so the parsed number passes through the same
// limits.
int LuminaireLeadingInt(std::wstring_view text)
{
    return ClampInt(static_cast<double>(qlm::ParseLongPrefix(text)));
}

} // namespace

std::optional<CLuminaireTable> CLuminaireTable::Load(qlm::CDbfContext& context, const std::wstring& dbfDir)
{
    qlm::CDbfTable* table = OpenTableChecked(context, qlm::JoinPath(dbfDir, L"REF_LUM.DBF"));
    if (!table)
        return std::nullopt;
    std::vector<CLuminaireRecord> records;
    // The fields are copied into records of their own, which lets the table be closed before the
    // result is returned.
    ForEachPricingRecord(*table, [&] {
        records.push_back({ReadPricingField(*table, "TYP"), ReadPricingField(*table, "VAL"),
                           ReadPricingField(*table, "R")});
    });
    context.Close(table);
    return CLuminaireTable(std::move(records));
}

std::vector<CLuminaireEntry> CLuminaireTable::Entries() const
{
    std::vector<CLuminaireEntry> entries;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const CLuminaireRecord& record = m_records[i];
        // The number is the position among all records, skipped ones included, plus one. ReadGroup
        // takes the one off again, so the two must stay in step.
        if (record.m_strType == L"LUM" && record.m_strValue != L"JBX" && !record.m_strText.empty())
            entries.push_back({record.m_strText, static_cast<long>(i) + 1});
    }
    return entries;
}

// Rounds instead of cutting off, since a decimal fraction times 1000 may come out just below the
// whole number. "0.65" gives 650.
int CLuminaireTable::Thousandths(const std::wstring& text)
{
    return ClampInt(std::round(StrToDouble(text) * 1000.0));
}

// Fills the row from value 1 on and leaves value 0 to the caller. "873/773" sets values 1 and 2
// and leaves the rest as they were, which is -1 after ClearTables; items beyond the twentieth are
// ignored.
void CLuminaireTable::ReadList(const std::wstring& text, std::array<int, CLuminaire::kColumns>& row)
{
    std::wstring_view rest(text);
    for (int i = 1; i <= kListLength; ++i) {
        row[static_cast<std::size_t>(i)] = LuminaireLeadingInt(rest);
        const std::size_t slash = rest.find(L'/');
        if (slash == std::wstring_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
}

std::wstring CLuminaireTable::SubstituteMessages(const std::wstring& text, const MessageText& messages)
{
    std::wstring result = text;
    std::size_t from = 0;
    while ((from = result.find(L"MSG", from)) != std::wstring::npos) {
        const std::size_t digits = from + 3;
        // The length is tested first so that the loop does not read past the end of the text when
        // "MSG" stands near it.
        bool number = digits + 5 <= result.size();
        for (std::size_t i = digits; number && i < digits + 5; ++i)
            number = std::iswdigit(result[i]) != 0;
        const unsigned id = number ? static_cast<unsigned>(std::stoul(result.substr(digits, 5))) : 0;
        if (!number || id < 30000 || id > 32999 || !messages) {
            // Text that is no usable message number stays as it is, and the search resumes behind
            // this "MSG" so that it is not found again.
            from = digits;
            continue;
        }
        const std::wstring inserted = messages(id);
        // The eight characters are "MSG" and its five digits.
        result.replace(from, 8, inserted);
        // Skipping the inserted text keeps a message that contains its own code from being
        // replaced endlessly.
        from += inserted.size();
    }
    return result;
}

bool CLuminaireTable::ReadGroup(long record, const std::wstring& expectedName, const MessageText& messages,
                                CLuminaire& luminaire) const
{
    if (record < 1 || static_cast<std::size_t>(record) > m_records.size())
        return false;
    std::size_t next = static_cast<std::size_t>(record) - 1;
    static constexpr const wchar_t* kOrder[] = {L"LUM", L"REF", L"FLUX", L"CLASSE", L"DIST"};
    // The types of all five records are checked before any field is taken, so a failure here or at
    // the name leaves the luminaire untouched.
    for (std::size_t i = 0; i < 5; ++i) {
        if (next + i >= m_records.size() || m_records[next + i].m_strType != kOrder[i])
            return false;
    }
    const CLuminaireRecord& lum = m_records[next];
    // The name confirms that the number still leads to the luminaire that was chosen, and not
    // merely to some "LUM" record.
    if (lum.m_strText != expectedName)
        return false;
    luminaire.m_strName = lum.m_strText;
    luminaire.m_strReference = m_records[next + 1].m_strText;
    luminaire.m_nFlux = LuminaireLeadingInt(m_records[next + 2].m_strValue);
    luminaire.m_nEfficiency = Thousandths(m_records[next + 3].m_strValue);
    luminaire.m_strClass = m_records[next + 3].m_strText;
    luminaire.m_nSpacingRatio = Thousandths(m_records[next + 4].m_strValue);
    next += 5;
    bool anyTable = false;
    ReadTables(next, luminaire, anyTable);
    // The texts are read even when no table was found, so a false result can still come with
    // filled texts.
    ReadTexts(next, messages, luminaire);
    return anyTable;
}

// Moves next to the first record that does not belong to the tables, where ReadTexts goes on. A
// "J" record opens a table and the "K" records after it fill its rows.
void CLuminaireTable::ReadTables(std::size_t& next, CLuminaire& luminaire, bool& anyTable) const
{
    luminaire.ClearTables();
    int table = -1;
    int rows = 0;
    for (; next < m_records.size(); ++next) {
        const CLuminaireRecord& record = m_records[next];
        if (record.m_strType == L"J") {
            if (table + 1 >= CLuminaire::kTables)
                break; // a fifth table ends the tables
            ++table;
            anyTable = true;
            auto& header = luminaire.m_tables[static_cast<std::size_t>(table)][0];
            header[0] = Thousandths(record.m_strValue);
            ReadList(record.m_strText, header);
            // Row 0 has just been filled as the header, so the first "K" record goes to row 1.
            rows = 1;
        } else if (record.m_strType == L"K") {
            // Rows before the first table and beyond the twentieth are left out.
            if (table < 0 || rows >= CLuminaire::kRows)
                continue;
            auto& row = luminaire.m_tables[static_cast<std::size_t>(table)][static_cast<std::size_t>(rows++)];
            row[0] = Thousandths(record.m_strValue);
            ReadList(record.m_strText, row);
        } else {
            break;
        }
    }
}

void CLuminaireTable::ReadTexts(std::size_t next, const MessageText& messages, CLuminaire& luminaire) const
{
    // The texts are cleared first, so a luminaire object used again does not keep a text that the
    // new group lacks.
    luminaire.m_strDescription.clear();
    luminaire.m_strTube.clear();
    luminaire.m_strPower.clear();
    luminaire.m_strBallast.clear();
    luminaire.m_strPicture.clear();
    // Stops at the next group or at the end of the table. Types without a branch are passed over,
    // including the "J" and "K" records of a fifth table. When a type occurs twice, the later
    // record wins.
    for (; next < m_records.size() && m_records[next].m_strType != L"LUM"; ++next) {
        const CLuminaireRecord& record = m_records[next];
        if (record.m_strType == L"MSG")
            luminaire.m_strDescription = SubstituteMessages(record.m_strText, messages);
        else if (record.m_strType == L"TUBE")
            luminaire.m_strTube = record.m_strText;
        else if (record.m_strType == L"PUISSANCE")
            luminaire.m_strPower = record.m_strText;
        else if (record.m_strType == L"BALLAST")
            luminaire.m_strBallast = record.m_strText;
        else if (record.m_strType == L"BMP")
            luminaire.m_strPicture = record.m_strText;
    }
}

std::wstring CLuminaireTable::PicturePath(const std::wstring& dbfDir, const std::wstring& name)
{
    // The colon is refused along with the separators because it can introduce a drive. The test
    // for ".." looks at the whole name, so "a..b" is refused too.
    if (name.empty() || name.find_first_of(L"/\\:") != std::wstring::npos || name.find(L"..") != std::wstring::npos)
        return {};
    return qlm::FindFileNoCase(dbfDir, name + L".BMP").value_or(std::wstring());
}
