// The run's look-ups in its range tables and the building of part
// references on the 22-character template.

#include "runs/CRun.h"

#include "services/CDbfField.h"
#include "services/DbfText.h"
#include "services/TextUtilities.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"
#include "runs/RunSeams.h"
#include "runs/TextNumber.h"

namespace {

// Length of the template on which references are composed. A blank there means "not yet set":
// FillRefPrefix writes only on blanks, so whatever is placed first stays.
constexpr std::size_t kTemplateLength = 22;
// A built reference keeps at most this many characters.
constexpr std::size_t kReferenceLimit = 23;

const std::wstring kBlankTemplate(kTemplateLength, L' ');

// The formula's terms with each "?" taken from the template, each followed
// by a blank.
std::wstring FillFormulaTerms(const std::wstring& formula, const std::wstring& reference)
{
    std::wstring result;
    // A "?" takes the reference character at its own position within the term, counted from the
    // start of that term and not of the formula: "J?B" on "JSB12" gives "JSB". A "?" beyond the
    // reference's end stays as it is.
    for (std::wstring term : SplitArguments(formula)) {
        for (std::size_t i = 0; i < term.size(); ++i)
            if (term[i] == L'?' && i < reference.size())
                term[i] = reference[i];
        result += term;
        result += L' ';
    }
    return result;
}

} // namespace

// --- Element-type table ---

const std::vector<CDevTypeRow>& CRun::GetDevTypes() const
{
    // The run's own tables win over the default types once SetRangeTables has set them. References
    // and label pointers drawn from here last only as long as the table set they came from.
    return m_pTables ? m_pTables->m_arrDevTypes : m_pDefaultTypes->m_arrDevTypes;
}

void CRun::SetRangeTables(std::shared_ptr<const CRangeTables> tables) { m_pTables = std::move(tables); }

const std::wstring* CRun::FindDeviceLabel(int type, int subtype) const
{
    // The two joint types are filed in the table under ids 64 and 32, not under their own type
    // values.
    const int id = type == CDev::typeJoint ? 64 : type == CDev::typeJoint2 ? 32 : type;
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    // Searched from the back, so the last of several matching rows wins. Only the last two digits
    // of the row's sub-id count: 203 answers for subtype 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->Id() == id && it->SubId() % 100 == subtype)
            return &it->m_strLabel;
    return nullptr;
}

std::wstring CRun::GetDeviceLabel(int type, int subtype) const
{
    if (const std::wstring* found = FindDeviceLabel(type, subtype))
        return *found;
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    // "<last label> #[type,subtype]" ("??????" without rows): built piece by
    // piece, as a look-up that misses is frequent.
    std::wstring label = rows.empty() ? std::wstring(L"??????") : rows.back().m_strLabel;
    label += L" #[";
    label += qlm::FormatInt(type);
    label += L',';
    label += qlm::FormatInt(subtype);
    label += L']';
    return label;
}

const std::wstring* CRun::NextDeviceLabel(bool restart)
{
    if (restart)
        m_nLabelCursor = 0;
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    // The cursor is kept in the run between calls, so one walk at a time is possible. At the end
    // it stays there and gives null until a call with restart.
    if (m_nLabelCursor >= rows.size())
        return nullptr;
    return &rows[m_nLabelCursor++].m_strLabel;
}

int CRun::ElementTypeToCategory(int type)
{
    if (type == CDev::typeStart)
        return 0;
    // Relies on the enumerators from typeStraight to typeBranch5 being contiguous: a type inserted
    // between them falls into category 1 as well.
    if ((type >= CDev::typeStraight && type <= CDev::typeBranch5) || type == CDev::typeJoint)
        return 1;
    return type == CDev::typeKit || type == CDev::typeSpecial ? type : -1;
}

int CRun::TypeHasVariants(int type) const
{
    const int category = ElementTypeToCategory(type);
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    // The result is the row's index plus one, so that a match in row 0 still counts as true; the
    // last matching row is the one reported. A match at index 4 gives 5, no match 0.
    for (std::size_t i = rows.size(); i-- > 0;)
        if (rows[i].Id() == category)
            return static_cast<int>(i) + 1;
    return 0;
}

std::wstring CRun::GetRefVariant(const CDev& element, int variant) const
{
    return element.GetVariant() == variant ? element.m_strRef : std::wstring();
}

// --- References ---

void CRun::FillRefPrefix(std::wstring& reference) const
{
    // The catalogue's letters go in upper case, one at a time: no copy of
    // the name is made for the few blanks filled.
    for (std::size_t i = 0; i < m_strCatalog.size() && i < reference.size(); ++i)
        if (reference[i] == L' ')
            reference[i] = qlm::ToUpperChar(m_strCatalog[i]);
    // The rating goes in from position 3, unchanged in case. With catalogue "abc" and rating "12"
    // the template begins "ABC12"; a longer catalogue name keeps the positions it has already
    // filled.
    for (std::size_t i = 0; i < m_strCalibre.size() && i + 3 < reference.size(); ++i)
        if (reference[i + 3] == L' ')
            reference[i + 3] = m_strCalibre[i];
}

std::wstring CRun::GetPartReference(int kind)
{
    std::wstring reference = kBlankTemplate;
    FillRefPrefix(reference);
    const std::vector<CDevTypeRow>& rows = GetDevTypes();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->Id() != 80 || it->SubId() != kind)
            continue;
        const std::wstring& pattern = it->m_strPartRef;
        for (std::size_t i = 0; i < pattern.size() && i < kReferenceLimit; ++i) {
            if (i < reference.size()) {
                if (pattern[i] != L'?')
                    reference[i] = pattern[i];
            } else if (pattern[i] != L'?') {
                // Reached only at index 22, just past the template: the limit of 23 allows one
                // character to be appended.
                reference.push_back(pattern[i]);
            } else {
                break; // nothing underneath to keep
            }
        }
        return reference;
    }
    // No row for the kind gives an empty string, whereas a found row gives at least the full
    // template, blanks included. AddSpecialDevices therefore trims before it tests for emptiness.
    return {};
}

int CRun::IsJoinedReference(std::wstring_view reference)
{
    // Only the text before the first blank is judged. The length test comes first and keeps the
    // fixed positions in range: twelve characters, a dash, then a second half that repeats the
    // first two letters, as in "JT0000000000-JT0000".
    const std::wstring_view head = reference.substr(0, std::min(reference.find(L' '), reference.size()));
    return head.size() >= 19 && head[0] == L'J' && head[12] == L'-' && head[13] == head[0] && head[14] == head[1];
}

int CRun::JoinedRefLength(std::wstring_view reference)
{
    // Gives -1 for a reference that is not joined and 0 for a joined one of a family without a
    // length rule. Passing this test also guarantees that position 1 exists.
    if (!IsJoinedReference(reference))
        return -1;
    if (reference[1] == L'T')
        return JoinedRefLengthJT(reference);
    if (reference[1] == L'R')
        return JoinedRefLengthJR(reference);
    return 0;
}

void CRun::GetRefParamsText(std::wstring& text)
{
    const std::size_t equals = text.find(L'=');
    if (equals == std::wstring::npos)
        return;
    if (equals > 0 && (text[equals - 1] == L'a' || text[equals - 1] == L'l'))
        text[equals - 1] = L'x';
    // Takes out the letter and the equals sign but leaves the comma: "a=100,b=20,c=5" ends as
    // "x=100,20,5". Only the first occurrence of each key is changed.
    for (const wchar_t* key : {L",b=", L",c=", L",d="}) {
        const std::size_t at = text.find(key);
        if (at != std::wstring::npos)
            text.erase(at + 1, 2);
    }
}

// --- Housing, split and mass look-ups ---

CHousingRow CRun::GetHousing(const std::wstring& rating) const
{
    const std::wstring& wanted = rating.empty() ? m_strCalibre : rating;
    if (!m_pTables)
        return CHousingRow();
    const std::vector<CHousingRow>& rows = m_pTables->m_arrHousings;
    // A rating that reads as a positive number must match a row exactly; other ratings go through
    // the looser comparison below.
    if (qlm::TextToInt(wanted) > 0) {
        for (const CHousingRow& row : rows) {
            if (row.m_strCalibre != wanted)
                continue;
            // Works on a copy, because the widening depends on this run's "Neutral" while the
            // table rows are shared.
            CHousingRow found = row;
            // "Neutral" is a property of the list, not one of the run's own
            // fields: read it there (the element sizes ask for it each time).
            const std::wstring* neutral = CObjWithProp::GetProp(L"Neutral");
            if (neutral && qlm::TextToInt(*neutral) == 5)
                found.m_nWidth += found.m_nEdgeWidth;
            return found;
        }
        return CHousingRow();
    }
    // The first agreeing row wins, so table order matters. A row may be shorter than the wanted
    // rating: it agrees once all its own characters are used up.
    for (const CHousingRow& row : rows) {
        const std::wstring& calibre = row.m_strCalibre;
        std::size_t i = 0;
        bool agrees = true;
        while (agrees && i < calibre.size() && i < wanted.size()) {
            // From position 6 the ratings are compared as numbers. A row below the wanted number
            // agrees only if it is seven characters long; otherwise the comparison resumes at
            // position 8. Row "ABCDEF25" thus serves "ABCDEF20" but not "ABCDEF30".
            if (i == 6) {
                const int rowNumber = qlm::TextToInt(std::wstring_view(calibre).substr(6));
                const int wantedNumber = qlm::TextToInt(std::wstring_view(wanted).substr(6));
                if (rowNumber < wantedNumber) {
                    agrees = calibre.size() == 7;
                    i = calibre.size();
                    break;
                }
                i = 8;
                continue;
            }
            // At position 3 a row's "3" also serves a wanted "1"; the reverse does not hold.
            agrees = calibre[i] == wanted[i] || (i == 3 && wanted[i] == L'1' && calibre[i] == L'3');
            ++i;
        }
        if (agrees && i >= calibre.size())
            return row;
    }
    return CHousingRow();
}

CSplitRow CRun::FindSplitRow(const std::wstring& reference) const
{
    const CSplitRow* row = LookUpSplitRow(reference);
    return row ? *row : CSplitRow();
}

const CSplitRow* CRun::LookUpSplitRow(std::wstring_view reference) const
{
    if (!m_pTables)
        return nullptr;
    // The index is built at the first look-up and again once the run has other tables. The
    // corrections are made on a copy of the rows, so the shared tables stay as loaded.
    if (!m_splitIndex.IsBuiltFrom(m_pTables)) {
        std::vector<CSplitRow> rows = m_pTables->m_arrSplitRows;
        for (CSplitRow& row : rows)
            CorrectSplitRow(row);
        m_splitIndex.Build(m_pTables, std::move(rows));
    }
    return m_splitIndex.Find(reference);
}

void CRun::ParseRange(std::wstring_view text, int& first, int& last)
{
    first = -1;
    last = -1;
    auto read = [](std::wstring_view part, int& out) {
        std::size_t used = 0;
        const long long value = qlm::ParseLongPrefix(part, &used);
        if (used > 0)
            out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    };
    // The ends are read before the first dash and after the last: "10-20" gives 10 and 20, "15"
    // gives 15 twice, and "10-" gives 10 and -1, as an end without a number keeps -1.
    const std::size_t dash = text.find(L'-');
    read(text.substr(0, dash), first);
    read(dash == std::wstring_view::npos ? text : text.substr(text.rfind(L'-') + 1), last);
}

int CRun::GetRefMass(const std::wstring& reference, qlm::CDbfTable* table, CDbfField* keyField, CDbfField* massField)
{
    if (!table || !keyField || !massField)
        return -1;
    const char* key = WideToAnsi(reference.c_str());
    if (!key || table->Seek(key) != qlm::dbf::kSuccess)
        return -1;
    // A successful seek is not enough: the record found must carry exactly the whole reference.
    if (reference != FieldText(*keyField))
        return -1;
    // An empty or unreadable mass is no mass (the field's own bytes tell).
    const char* raw = massField->PtrConst();
    const std::wstring text = raw ? std::wstring(raw, raw + massField->Len()) : std::wstring();
    const std::size_t first = text.find_first_not_of(L' ');
    // One sign may precede the number, but a digit must follow. A blank field leaves the position
    // at npos, which the length test below turns into -1; ComputeWeight then stores an empty
    // weight.
    const std::size_t digit = first != std::wstring::npos && (text[first] == L'-' || text[first] == L'+') ? first + 1 : first;
    if (digit >= text.size() || text[digit] < L'0' || text[digit] > L'9')
        return -1;
    return qlm::TextToInt(text);
}

// --- Pricing formulas ---

std::optional<std::wstring> CRun::GetPriceFormula(const std::wstring& reference) const
{
    if (!m_pTables || m_pTables->m_arrLinearFormulas.empty())
        return std::nullopt;
    const std::vector<CLinearFormulaRow>& formulas = m_pTables->m_arrLinearFormulas;
    auto findFormula = [&](auto matches) -> const CLinearFormulaRow* {
        for (auto it = formulas.rbegin(); it != formulas.rend(); ++it)
            if (matches(*it))
                return &*it;
        return nullptr;
    };
    // Linear lines come before type labels, the latest line first. A line whose variant has no
    // formula is passed over, and the search goes on to earlier lines and then to the labels.
    for (auto line = m_arrLinear.rbegin(); line != m_arrLinear.rend(); ++line) {
        if ((*line)->m_strRef != reference)
            continue;
        const int variant = (*line)->GetVariant();
        const CLinearFormulaRow* row = findFormula([&](const CLinearFormulaRow& r) {
            return qlm::TextToInt(r.m_strId) == 1 && qlm::TextToInt(r.m_strSubId) == variant;
        });
        if (!row)
            continue;
        std::wstring prefix = kBlankTemplate;
        FillRefPrefix(prefix);
        // The line's own rating is applied after the run's prefix is in place.
        if (!(*line)->m_strCalibre.empty())
            (*line)->ApplyCalibre(prefix);
        std::wstring result = FillFormulaTerms(row->m_strFormula, prefix);
        // The length is scaled by a thousandth: 2500 appends "* 2.5" after the blank that ends the
        // last term.
        result += qlm::FormatText(L"* %g", (*line)->m_nLength * 0.001);
        return qlm::Trim(result);
    }
    const std::vector<CDevTypeRow>& types = GetDevTypes();
    for (auto type = types.rbegin(); type != types.rend(); ++type) {
        if (type->m_strLabel != reference)
            continue;
        const CLinearFormulaRow* row = findFormula([&](const CLinearFormulaRow& r) {
            // Ids are compared as text here, not as numbers as for the lines: "01" and "1" differ.
            return r.m_strId == type->m_strId && r.m_strSubId == type->m_strSubId;
        });
        // The last type row with this label decides alone; earlier rows with the same label are
        // not tried.
        if (!row)
            return std::nullopt;
        std::wstring prefix = kBlankTemplate;
        FillRefPrefix(prefix);
        return qlm::Trim(FillFormulaTerms(row->m_strFormula, prefix));
    }
    return std::nullopt;
}
