/*
 * Turns table records into selection rows. Load opens the table, finds its fields and passes each
 * record to Take, which filters it, reads kind and variant from POS, renumbers them for some
 * ranges, fills in texts and sizes, and appends the row. The range kind and the kind left out are
 * fixed in the constructor from the catalogue code and steer those steps. Take also notes the row
 * that matches the current reference, so the preselected index is final once the last record is
 * in.
 */
#include "properties/CTapOffRowReader.h"

#include "services/CDbfField.h"
#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "ranges/CRangeElementPageTraits.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int kFirstMessage = 30000;
constexpr int kLastMessage = 32999;

int DigitValue(wchar_t c) { return c >= L'0' && c <= L'9' ? c - L'0' : -1; }

// The placement sizes of REF2: up to six integers separated by "/".
bool ReadDims(std::wstring_view text, std::array<int, 6>& dims)
{
    // Sizes missing from the text stay 0. "70/120" therefore fails on its third size, while
    // "70/120/50" passes with all three offsets 0. Offsets may be zero or negative.
    dims.fill(0);
    for (std::size_t i = 0; i < dims.size() && !text.empty(); ++i) {
        const std::size_t slash = text.find(L'/');
        const long value = qlm::ParseLongPrefix(text.substr(0, slash));
        dims[i] = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        text = slash == std::wstring_view::npos ? std::wstring_view() : text.substr(slash + 1);
    }
    return dims[0] > 0 && dims[1] > 0 && dims[2] > 0;
}

} // namespace

int CTapOffRowReader::RangeKindOf(std::wstring_view catalog)
{
    switch (ElementPageTraitsOf(catalog).tapOffTable) {
    case TapOffTable::kRenumberedKinds:
        // Leaves the switch for the rangeJS result below, the one kind whose rows Take renumbers.
        break;
    case TapOffTable::kStoredKinds:
        return rangeJsLower;
    case TapOffTable::kReorderedKinds:
        return rangeJT;
    case TapOffTable::kWideButtons:
        return rangeOZ;
    case TapOffTable::kAnyLastLetter:
        return rangeJHF;
    case TapOffTable::kSingleGroup:
        return rangeJN;
    }
    return rangeJS;
}

CTapOffRowReader::CTapOffRowReader(std::wstring catalog, std::wstring currentRef, TextSource texts)
    : m_strCatalog(std::move(catalog)), m_strCurrentRef(std::move(currentRef)), m_texts(std::move(texts)),
      m_nRangeKind(RangeKindOf(m_strCatalog)), m_nKindLeftOut(ElementPageTraitsOf(m_strCatalog).tapOffKindLeftOut)
{
}

bool CTapOffRowReader::BelongsToRange(const CTapOffRecord& record) const
{
    // The product is compared as the table's own query would: the field
    // begins with the catalogue code's first two characters.
    const std::wstring_view product = std::wstring_view(m_strCatalog).substr(0, 2);
    return std::wstring_view(record.m_strProd).starts_with(product);
}

std::wstring CTapOffRowReader::MessageText(std::wstring_view digits) const
{
    const long number = qlm::ParseLongPrefix(digits);
    if (number < kFirstMessage || number > kLastMessage || !m_texts)
        return {};
    return m_texts(static_cast<int>(number));
}

bool CTapOffRowReader::Matches(std::wstring comparison) const
{
    bool matches = false;
    // A reference ending in "(G)" stands for two: "X(G)" matches a current "XG" as well as a plain
    // "X".
    if (comparison.ends_with(L"(G)")) {
        comparison.resize(comparison.size() - 3);
        matches = m_strCurrentRef == comparison + L"G";
    }
    return matches || m_strCurrentRef == comparison;
}

bool CTapOffRowReader::Take(const CTapOffRecord& record)
{
    if (Full() || !BelongsToRange(record))
        return false;
    if (!record.m_strParam.empty() && record.m_strParam.find(L'3') == std::wstring::npos)
        return false;
    const std::wstring& pos = record.m_strPos;
    // POS holds the kind digit, one character that is not looked at, then the variant digit or
    // "?". "2.1" gives kind 2, variant 1; "3.?" gives kind 3 under any variant.
    if (pos.size() < 3 || DigitValue(pos[0]) < 0 || (pos[2] != L'?' && DigitValue(pos[2]) < 0))
        return false;
    CTapOffRow row;
    row.m_nKind = DigitValue(pos[0]);
    row.m_nVariant = pos[2] == L'?' ? CTapOffRow::kAnyVariant : DigitValue(pos[2]);
    // Must come before the renumbering, since m_nKindLeftOut is a kind as the table numbers it.
    if (m_nKindLeftOut != 0 && row.m_nKind == m_nKindLeftOut)
        return false;
    // Table kind 4 is split in two: variant 2 becomes kind 5 and the rest stay 4, both with
    // variant 0. Kinds 5 to 8 move up by one to make room. The else keeps a fresh 5 from being
    // moved again.
    if (m_nRangeKind == rangeJS) {
        if (row.m_nKind >= 5 && row.m_nKind <= 8)
            ++row.m_nKind;
        else if (row.m_nKind == 4) {
            if (row.m_nVariant == 2)
                row.m_nKind = 5;
            row.m_nVariant = 0;
        }
    }
    row.m_nFunction = static_cast<int>(std::clamp<long>(qlm::ParseLongPrefix(record.m_strFct), INT_MIN, INT_MAX));
    row.m_strIp = record.m_strIP1;
    row.m_strPoles = record.m_strPol;
    if (row.m_strPoles.starts_with(L"MSG")) {
        const long number = qlm::ParseLongPrefix(std::wstring_view(row.m_strPoles).substr(3));
        // A number outside the message range leaves the POL text as it stands, whereas TYP1 below
        // becomes empty in that case.
        if (number >= kFirstMessage && number <= kLastMessage)
            row.m_strPoles = MessageText(std::wstring_view(row.m_strPoles).substr(3));
    }
    row.m_strRating = record.m_strCal;
    // Replaces the first dash only, and not a leading one: "16-63" becomes "16...63".
    if (const std::size_t dash = row.m_strRating.find(L'-'); dash != std::wstring::npos && dash != 0)
        row.m_strRating.replace(dash, 1, L"...");
    row.m_strType = record.m_strTyp1;
    // "MSG" may stand anywhere in TYP1; the message then replaces the whole text, including what
    // came before it.
    if (const std::size_t msg = row.m_strType.find(L"MSG"); msg != std::wstring::npos)
        row.m_strType = MessageText(std::wstring_view(row.m_strType).substr(msg + 3));
    else if (row.m_nKind == 2 && (m_nRangeKind == rangeJS || m_nRangeKind == rangeJsLower))
        row.m_strType.clear();
    row.m_strRef = record.m_strRef1;
    if (row.m_strRef.empty())
        return false;
    std::wstring comparison = row.m_strRef;
    // The last character of these references is open. "ABC1" is kept as "ABC?", and the comparison
    // borrows the last character of the current reference, so a current "ABC7" matches.
    if (m_nRangeKind == rangeJHF && row.m_nVariant == 2) {
        row.m_strRef.back() = L'?';
        comparison = row.m_strRef.substr(0, row.m_strRef.size() - 1);
        if (!m_strCurrentRef.empty())
            comparison += m_strCurrentRef.back();
    }
    if (!ReadDims(record.m_strRef2, row.m_nDims))
        return false;
    // Taken before the push, when the size is still the index of the new row. All rejections lie
    // above, so a record left out can't be preselected; a later match replaces an earlier one.
    if (Matches(comparison))
        m_nPreselected = static_cast<int>(m_rows.size());
    m_rows.push_back(std::move(row));
    return true;
}

bool CTapOffRowReader::Load(qlm::CDbfContext& context, std::wstring_view path)
{
    m_rows.clear();
    m_nPreselected = -1;
    qlm::CDbfTable* table = OpenTableChecked(context, path);
    if (!table)
        return false;
    // The order must be that of the targets array below, as the two are paired by index.
    const char* names[] = {"PROD", "PARAM", "POS", "POL", "FCT", "CAL", "IP1", "TYP1", "REF1", "REF2"};
    std::array<qlm::CDbfColumn*, std::size(names)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = table->Field(names[i]);
        if (!fields[i]) {
            context.Close(table);
            return false;
        }
    }
    for (int rc = table->Top(); rc == qlm::dbf::kSuccess && !Full(); rc = table->Skip()) {
        CTapOffRecord record;
        std::wstring* targets[] = {&record.m_strProd, &record.m_strParam, &record.m_strPos, &record.m_strPol,
                                   &record.m_strFct,  &record.m_strCal,   &record.m_strIP1, &record.m_strTyp1,
                                   &record.m_strRef1, &record.m_strRef2};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            CDbfField field(fields[i]);
            *targets[i] = FieldText(field);
        }
        // The result is ignored on purpose: a record left out doesn't end the reading, and the
        // loop condition checks for a full list.
        Take(record);
    }
    context.Close(table);
    return true;
}
