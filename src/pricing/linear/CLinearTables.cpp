/*
 * Opens the catalogue tables and serves their contents to the pricing code. The article table
 * stays open with its reference index selected, and articles are sought on demand and cached by
 * reference. Formula and component records are read into memory by Open, while tap-off rules and
 * coefficients are read at their first use. Close drops all of it together, so record pointers and
 * references handed out before must not be used afterwards.
 */
#include "pricing/linear/CLinearTables.h"

#include "services/CDbfField.h"
#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "pricing/linear/CLinearParams.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/linear/LinearRanges.h"
#include "pricing/shared/PricingRecords.h"

namespace {

std::wstring Read(qlm::CDbfTable& table, const char* name, bool padded = false)
{
    return ReadPricingField(table, name, padded);
}

int ReadInt(qlm::CDbfTable& table, const char* name)
{
    return ReadPricingInt(table, name);
}

template <typename Fn> void ForEachRecord(qlm::CDbfTable& table, Fn fn)
{
    ForEachPricingRecord(table, fn);
}

// The price lists read for an article: 1 to 4 and the current one.
bool PriceListRead(int list, int current) { return list < 4 || list == current; }

} // namespace

CLinearTables::CLinearTables(qlm::CDbfContext& context, std::wstring dbfDir, std::wstring articleDir,
                             int useTariffCoefs)
    : m_context(context),
      m_strDbfDir(std::move(dbfDir)),
      m_strArticleDir(std::move(articleDir)),
      m_nUseTariffCoefs(useTariffCoefs)
{
}

// The context must still be alive at this point, because Close hands the tables back to it.
CLinearTables::~CLinearTables()
{
    Close();
}

// Before a successful Open, and after Close, callers get a default set, so lookups need no null
// test.
const CLinearParams& CLinearTables::Params() const
{
    static const CLinearParams kDefaults;
    return m_pParams ? *m_pParams : kDefaults;
}

qlm::CDbfTable* CLinearTables::OpenTable(const std::wstring& path)
{
    return OpenTableChecked(m_context, path);
}

// Starts from a closed state, so a second call does not add to the lists of the first. On failure
// nothing stays open and the parameters are not touched. On success the object keeps a pointer to
// params, which must outlive its use here.
bool CLinearTables::Open(CLinearParams& params)
{
    Close();
    m_pArticle = OpenTable(qlm::JoinPath(m_strArticleDir, L"ARTICLE.DBU"));
    if (!m_pArticle)
        return false;
    m_pArticle->Top();
    m_pArticle->OpenIndex(qlm::JoinPath(m_strArticleDir, L"ARTICLE.CDX"));
    // SeekExact relies on this tag being selected: its keys are article references.
    m_pArticle->TagSelect(m_pArticle->Tag("TAG_REF"));
    m_pForm = OpenTable(qlm::JoinPath(m_strDbfDir, L"LIN_FORM.DBF"));
    if (m_pForm)
        m_pRef = OpenTable(qlm::JoinPath(m_strDbfDir, L"LIN_REF.DBF"));
    if (!m_pForm || !m_pRef) {
        Close();
        return false;
    }
    // Must come before ReadPriceListNames, which writes through this pointer.
    m_pParams = &params;
    ReadFormRecords();
    ReadRefRecords();
    ReadPriceListNames();
    // Three states: 1 when the coefficient column exists, -1 when coefficients are wanted but the
    // column is absent, 0 when they are switched off. ReadArticle applies coefficients for 1
    // alone.
    if (m_nUseTariffCoefs != 0)
        params.m_nTariffCoefs = m_pArticle->FindColumn("TC") ? 1 : -1;
    else
        params.m_nTariffCoefs = 0;
    return true;
}

// Can be called repeatedly or after a partial Open, since null tables are skipped.
void CLinearTables::Close()
{
    for (qlm::CDbfTable** table : {&m_pRef, &m_pForm, &m_pArticle}) {
        if (*table)
            m_context.Close(*table);
        *table = nullptr;
    }
    m_pParams = nullptr;
    m_formRecords.clear();
    m_refRecords.clear();
    // This index holds pointers into the formula records, so the two must be emptied together.
    m_formByRange.clear();
    m_tapOffRules.reset();
    m_bTapOffRulesFailed = false;
    m_coefRecords.reset();
    m_articles.clear();
}

// The names are stored in the article table under a special reference. The price list number
// counts from 0 and the key from 1, so list 0 reads "PRICE_LIST_1". Without such a record the
// names are cleared, so those of an earlier list don't linger.
void CLinearTables::ReadPriceListNames()
{
    CLinearParams& params = *m_pParams;
    const std::wstring key = L"PRICE_LIST_" + qlm::FormatInt(params.PriceList() + 1);
    if (SeekExact(key)) {
        params.m_strPriceListName = Read(*m_pArticle, "DESIGN_1");
        params.m_strPriceListName2 = Read(*m_pArticle, "DESIGN_2");
    } else {
        params.m_strPriceListName.clear();
        params.m_strPriceListName2.clear();
    }
}

// Moves the article table to the record with this reference, and callers then read fields from
// that position. The reference is read back and compared, so a record that merely begins with the
// key is refused.
bool CLinearTables::SeekExact(const std::wstring& reference)
{
    if (!m_pArticle || reference.empty())
        return false;
    const char* key = WideToAnsi(reference.c_str());
    return key && *key && m_pArticle->Seek(key) == qlm::dbf::kSuccess && Read(*m_pArticle, "REFERENCE") == reference;
}

// Misses are cached as well, so an unknown reference costs one seek. The outputs are overwritten
// in both cases, and the return value tells whether the article exists. A cached entry keeps the
// prices of the lists chosen when it was read.
bool CLinearTables::LookupArticle(const std::wstring& reference, CLinearExpression::Vector& prices, int& time,
                                  int& weight)
{
    auto found = m_articles.find(reference);
    if (found == m_articles.end())
        found = m_articles.emplace(reference, ReadArticle(reference)).first;
    prices = found->second.prices;
    time = found->second.time;
    weight = found->second.weight;
    return found->second.found;
}

// Reads the prices of lists 1 to 4 and of the current list, leaving the others at their initial
// value. With current list 6, counted from 0, the fields are PRIX_1 to PRIX_4 and PRIX_7.
CLinearTables::CArticle CLinearTables::ReadArticle(const std::wstring& reference)
{
    CArticle article;
    if (!SeekExact(reference))
        return article;
    article.found = true;
    const int current = Params().PriceList();
    for (int list = 0; list < kLinearPriceLists; ++list) {
        if (!PriceListRead(list, current))
            continue;
        const std::string field = "PRIX_" + std::to_string(list + 1);
        article.prices[static_cast<std::size_t>(list)] = ReadInt(*m_pArticle, field.c_str());
    }
    article.time = ReadInt(*m_pArticle, "TEMPS");
    article.weight = ReadInt(*m_pArticle, "MASSE");
    // This step must stay last: it seeks another record, after which the article's own fields are
    // no longer under the cursor.
    if (Params().m_nTariffCoefs == 1)
        ApplyTariffCoefficient(Read(*m_pArticle, "TC"), article);
    return article;
}

// Scales the prices already read by those of the coefficient record, list by list. Time and weight
// stay as they are. Nothing changes when the record is not found or its LOCAL field is neither 3
// nor 8.
void CLinearTables::ApplyTariffCoefficient(const std::wstring& tcReference, CArticle& article)
{
    if (!SeekExact(tcReference))
        return;
    const std::wstring local = Read(*m_pArticle, "LOCAL");
    if (local != L"3" && local != L"8")
        return;
    const int current = Params().PriceList();
    for (int list = 0; list < kLinearPriceLists; ++list) {
        if (!PriceListRead(list, current))
            continue;
        const std::string field = "PRIX_" + std::to_string(list + 1);
        const double percent = static_cast<double>(PriceTextTimes100(Read(*m_pArticle, field.c_str())));
        double& price = article.prices[static_cast<std::size_t>(list)];
        // A percent value of 8500 scales by 0.85, so a price of 2000 becomes 1700.
        price = percent * 0.0001 * price;
    }
}

// Keeps the records in table order, on which the slot resolver depends when several of them fill
// one slot. PROD is read with its padding because FormRecords compares it with a family key ending
// in a space.
void CLinearTables::ReadFormRecords()
{
    ForEachRecord(*m_pForm, [this] {
        CLinearFormRecord record;
        record.m_strProd = Read(*m_pForm, "PROD", true);
        record.m_strFct = Read(*m_pForm, "FCT");
        record.m_strParam = Read(*m_pForm, "PARAM");
        record.m_strFormule = Read(*m_pForm, "FORMULE");
        record.m_strTemps = Read(*m_pForm, "TEMPS");
        record.m_strPoids = Read(*m_pForm, "POIDS");
        m_formRecords.push_back(std::move(record));
    });
}

void CLinearTables::ReadRefRecords()
{
    m_refRecords = ReadComponentRecords(*m_pRef);
}

// The selection for a range is built once and keeps table order. The map entry is created before
// the code is checked, so a range without a code is remembered as an empty list.
const std::vector<const CLinearFormRecord*>& CLinearTables::FormRecords(int range)
{
    auto found = m_formByRange.find(range);
    if (found != m_formByRange.end())
        return found->second;
    std::vector<const CLinearFormRecord*>& records = m_formByRange[range];
    const std::wstring code = LinearRangeCode(range);
    const std::wstring family = std::wstring(L"J") + LinearRangeLetter(range) + L" ";
    if (code.empty())
        return records;
    // A record belongs to a range by its full code or by its family key. JBX is matched by its
    // full code alone.
    for (const CLinearFormRecord& record : m_formRecords)
        if (DbfFieldMatches(record.m_strProd, code) ||
            (range != kRangeJBX && DbfFieldMatches(record.m_strProd, family)))
            records.push_back(&record);
    return records;
}

// Unlike FormRecords, this selects afresh on each call, and its family key ends in a question mark
// instead of a space. The component name must be equal.
std::vector<const CLinearRefRecord*> CLinearTables::ComponentRecords(const std::wstring& name, int range) const
{
    std::vector<const CLinearRefRecord*> records;
    const std::wstring code = LinearRangeCode(range);
    const std::wstring family = std::wstring(L"J") + LinearRangeLetter(range) + L"?";
    if (code.empty())
        return records;
    for (const CLinearRefRecord& record : m_refRecords)
        if (record.m_strNom == name &&
            (DbfFieldMatches(record.m_strProd, code) ||
             (range != kRangeJBX && DbfFieldMatches(record.m_strProd, family))))
            records.push_back(&record);
    return records;
}

// The list is created before the table is opened, so after a failed open callers get an empty list
// and the open is not tried again until Close resets it.
const std::vector<CLinearTapOffRule>& CLinearTables::TapOffRules()
{
    if (m_tapOffRules)
        return *m_tapOffRules;
    m_tapOffRules.emplace();
    qlm::CDbfTable* table = OpenTable(qlm::JoinPath(m_strDbfDir, L"REF_COFF.DBF"));
    if (!table) {
        m_bTapOffRulesFailed = true;
        return *m_tapOffRules;
    }
    *m_tapOffRules = ReadTapOffRules(*table);
    m_context.Close(table);
    return *m_tapOffRules;
}

// Tells a table that could not be opened (null) from one without rules (an empty list).
// TapOffRules has to run first, as it sets the flag.
const std::vector<CLinearTapOffRule>* CLinearTables::TapOffRulesIfRead()
{
    const std::vector<CLinearTapOffRule>& rules = TapOffRules();
    return m_bTapOffRulesFailed ? nullptr : &rules;
}

// Reads the whole table at the first call; if it can't be opened, the list stays empty and each
// look-up returns null. The first record matching both rating and range wins. The pointer leads
// into the stored list and holds until Close.
const CLinearCoefRecord* CLinearTables::CoefRecord(int rating, const std::wstring& rangeCode)
{
    if (!m_coefRecords) {
        m_coefRecords.emplace();
        if (qlm::CDbfTable* table = OpenTable(qlm::JoinPath(m_strDbfDir, L"LIN_COEF.DBF"))) {
            ForEachRecord(*table, [&] {
                CLinearCoefRecord record;
                record.m_strProd = Read(*table, "PROD", true);
                record.m_strCal = Read(*table, "CAL", true);
                for (std::size_t k = 0; k < record.m_values.size(); ++k)
                    record.m_values[k] = Read(*table, CLinearCoefRecord::kFields[k]);
                m_coefRecords->push_back(std::move(record));
            });
            m_context.Close(table);
        }
    }
    const std::wstring cal = qlm::FormatInt(rating);
    for (const CLinearCoefRecord& record : *m_coefRecords)
        if (DbfFieldMatches(record.m_strCal, cal) && DbfFieldMatches(record.m_strProd, rangeCode))
            return &record;
    return nullptr;
}
