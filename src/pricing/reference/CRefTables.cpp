/*
 * Turns component names into article references and references into prices, designations, times
 * and weights. Open copies the rule and component tables into memory and closes them, while the
 * article table stays open for index seeks. The rule selections and FindComponentRef work on those
 * copies; the article questions go through Article, which keeps each answer in a map. Prices are
 * read for the price list current at that moment, so a change of list needs a new Open to drop the
 * kept articles. Open also keeps a pointer to the caller's parameters, which must live as long as
 * the object uses them.
 */
#include "pricing/reference/CRefTables.h"

#include "services/DbfOpen.h"
#include "services/DbfText.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CRefLine.h"
#include "pricing/reference/CRefParams.h"
#include "pricing/reference/RefComponentTemplate.h"
#include "pricing/shared/PricingRecords.h"

namespace {

const wchar_t* const kMissingText = L" ? ? ?";

// Strips blanks alone, not tabs or line ends; a text of nothing but blanks becomes empty.
std::wstring Trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

// Nothing is opened here. The context is held by reference and is used again by the destructor, so
// it must outlive this object.
CRefTables::CRefTables(qlm::CDbfContext& context, std::wstring dbfDir, std::wstring articleDir,
                       std::wstring designLanguage, int useTariffCoefs)
    : m_context(context),
      m_strDbfDir(std::move(dbfDir)),
      m_strArticleDir(std::move(articleDir)),
      m_strDesignLanguage(std::move(designLanguage)),
      m_nUseTariffCoefs(useTariffCoefs)
{
}

CRefTables::~CRefTables()
{
    Close();
}

// Before the first successful Open the defaults answer, with price list 0, designation language 1
// and coefficients of 1.
const CRefParams& CRefTables::Params() const
{
    static const CRefParams kDefaults;
    return m_pParams ? *m_pParams : kDefaults;
}

qlm::CDbfTable* CRefTables::OpenTable(const std::wstring& path)
{
    return OpenTableChecked(m_context, path);
}

bool CRefTables::OpenArticles()
{
    // A table already open is reused, so Open and a caller that needs articles alone can both come
    // through here. After a failure the pointer stays null and the next call tries again.
    if (m_pArticle)
        return true;
    m_pArticle = OpenTable(qlm::JoinPath(m_strArticleDir, L"ARTICLE.DBU"));
    if (!m_pArticle)
        return false;
    m_pArticle->Top();
    m_pArticle->OpenIndex(qlm::JoinPath(m_strArticleDir, L"ARTICLE.CDX"));
    // SeekExact looks references up through the selected tag, so the tag must be chosen before the
    // first seek.
    m_pArticle->TagSelect(m_pArticle->Tag("TAG_REF"));
    return true;
}

bool CRefTables::Open(CRefParams& params)
{
    // Starting from a closed state keeps records from being appended to those of an earlier
    // opening and drops articles read under other parameters.
    Close();
    if (!OpenArticles())
        return false;
    qlm::CDbfTable* tables[3] = {};
    const wchar_t* names[3] = {L"REF_FORM.DBF", L"REF_COFF.DBF", L"LIN_REF.DBF"};
    for (int i = 0; i < 3; ++i) {
        tables[i] = OpenTable(qlm::JoinPath(m_strDbfDir, names[i]));
        if (!tables[i]) {
            // The local tables are not known to Close, so those opened before the failing one are
            // closed by hand. If the third fails, the first two are closed here and Close then
            // takes the article table.
            for (int k = 0; k < i; ++k)
                m_context.Close(tables[k]);
            Close();
            return false;
        }
    }
    ForEachPricingRecord(*tables[0], [&] {
        CRefFormRecord record;
        // PROD is read with its padding because the range keys end in a blank: a trimmed "JL"
        // would not start with "JL ".
        record.m_strProd = ReadPricingField(*tables[0], "PROD", true);
        record.m_strFct = ReadPricingField(*tables[0], "FCT");
        record.m_strParam = ReadPricingField(*tables[0], "PARAM");
        record.m_strFormule = ReadPricingField(*tables[0], "FORMULE");
        m_formRecords.push_back(std::move(record));
    });
    m_tapOffRules = ReadTapOffRules(*tables[1]);
    m_refRecords = ReadComponentRecords(*tables[2]);
    // The records are in memory: the rule tables need not stay open.
    for (qlm::CDbfTable* table : tables)
        m_context.Close(table);
    // The pointer has to be set before the steps below, since ReadPriceListNames works through it.
    m_pParams = &params;
    m_bOpen = true;
    params.m_nDesignLang = DesignLanguage();
    ReadPriceListNames();
    // The mode -1, for an article table without the TC column, makes LookupArticle apply neither
    // the kind's coefficient nor a tariff.
    if (m_nUseTariffCoefs != 0)
        params.m_nTariffCoefs = m_pArticle->FindColumn("TC") ? 1 : -1;
    else
        params.m_nTariffCoefs = 0;
    return true;
}

// May be called repeatedly. The parameter pointer is kept, so Params still answers afterwards, but
// record pointers and article references handed out earlier become invalid.
void CRefTables::Close()
{
    if (m_pArticle)
        m_context.Close(m_pArticle);
    m_pArticle = nullptr;
    m_bOpen = false;
    m_formRecords.clear();
    m_tapOffRules.clear();
    m_refRecords.clear();
    m_articles.clear();
}

// Any setting other than the four texts tested, an empty one included, gives language 1.
int CRefTables::DesignLanguage() const
{
    if (m_strDesignLanguage == L"UK" || m_strDesignLanguage == L"2")
        return 2;
    if (m_strDesignLanguage == L"OPTION" || m_strDesignLanguage == L"3")
        return 3;
    return 1;
}

void CRefTables::ReadPriceListNames()
{
    CRefParams& params = *m_pParams;
    // The names are stored as articles: price list 0 is sought as PRICE_LIST_1. When there is no
    // such article both names are cleared, so those of another list do not linger.
    const std::wstring key = L"PRICE_LIST_" + qlm::FormatInt(params.PriceList() + 1);
    if (SeekExact(key)) {
        params.m_strPriceListName = ReadPricingField(*m_pArticle, "DESIGN_1");
        params.m_strPriceListName2 = ReadPricingField(*m_pArticle, "DESIGN_2");
    } else {
        params.m_strPriceListName.clear();
        params.m_strPriceListName2.clear();
    }
}

// Succeeds only when the record found carries the whole reference, not merely when the seek
// reports success. It leaves the article table on that record, and the callers read their fields
// from there.
bool CRefTables::SeekExact(const std::wstring& reference)
{
    if (!m_pArticle || reference.empty())
        return false;
    const char* key = WideToAnsi(reference.c_str());
    return key && *key && m_pArticle->Seek(key) == qlm::dbf::kSuccess &&
           ReadPricingField(*m_pArticle, "REFERENCE") == reference;
}

// --- rule records --------------------------------------------------------------------------

std::vector<const CRefFormRecord*> CRefTables::FormRecords(int kind) const
{
    // The result points into the stored records, so it is valid until the next Open or Close.
    std::vector<const CRefFormRecord*> records;
    const std::wstring code = RefProductCode(kind, Params().m_nSpecialMode);
    if (code.empty())
        return records;
    // The second letter of the product code gives the range: "JLE" also admits records that start
    // with "JL ".
    const std::wstring range = std::wstring(L"J") + code[1] + L" ";
    for (const CRefFormRecord& record : m_formRecords)
        if (DbfFieldMatches(record.m_strProd, code) ||
            (kind != kRefKindJBX && DbfFieldMatches(record.m_strProd, range)))
            records.push_back(&record);
    return records;
}

std::vector<const CLinearTapOffRule*> CRefTables::TapOffRules(int kind, bool variant3) const
{
    std::vector<const CLinearTapOffRule*> rules;
    const std::wstring code = RefProductCode(kind, Params().m_nSpecialMode);
    if (code.empty())
        return rules;
    const std::wstring range = std::wstring(L"J") + code[1] + L" ";
    const bool withKd = kind == kRefKindJDP || kind == kRefKindJBA || kind == kRefKindJBB;
    for (const CLinearTapOffRule& rule : m_tapOffRules) {
        // With variant3 the kind no longer matters beyond having a product code, and the range
        // records are left out.
        const bool match = variant3 ? DbfFieldMatches(rule.m_strProd, L"JBL")
                                    : DbfFieldMatches(rule.m_strProd, range) ||
                                          (withKd && DbfFieldMatches(rule.m_strProd, L"JBKD"));
        if (match)
            rules.push_back(&rule);
    }
    return rules;
}

// --- look-ups --------------------------------------------------------------------------------

bool CRefTables::FindComponentRef(const CRefLine& line, std::wstring& name) const
{
    const std::wstring key = Trimmed(name);
    const std::wstring code = RefProductCode(line.m_nKind, Params().m_nSpecialMode);
    if (key.empty() || code.empty())
        return false;
    // The component table's range key ends in a question mark, where the rule tables use a blank.
    const std::wstring range = std::wstring(L"J") + code[1] + L"?";
    for (const CLinearRefRecord& record : m_refRecords) {
        if (record.m_strNom != key)
            continue;
        if (!DbfFieldMatches(record.m_strProd, code) &&
            (line.m_nKind == kRefKindJBX || !DbfFieldMatches(record.m_strProd, range)))
            continue;
        // Name and product are not enough: the record must also admit the line's rating and its
        // conductors, family and arrangement. The first record in table order that passes decides,
        // and the name is replaced only then.
        if (!RefCalAdmits(record.m_strCal, line.m_nRating) ||
            !RefPolAdmits(record.m_strPol, line.m_nKind, line.m_nConductors, line.m_nFamily, line.m_nArrangement))
            continue;
        name = FillRefTemplate(record.m_strRef, line.m_nKind, line.m_nRating, line.m_nConductors,
                               line.m_nArrangement);
        return true;
    }
    return false;
}

CRefTables::CArticle CRefTables::ReadArticle(const std::wstring& reference)
{
    CArticle article;
    if (!SeekExact(reference))
        return article;
    article.found = true;
    // The index counts from 0 and the fields from 1, so price list 0 reads PRIX_1.
    const std::string priceField = "PRIX_" + std::to_string(Params().PriceList() + 1);
    article.price = PriceTextTimes100(ReadPricingField(*m_pArticle, priceField.c_str()));
    const std::string designField = "DESIGN_" + std::to_string(Params().m_nDesignLang);
    article.designation = ReadPricingField(*m_pArticle, designField.c_str());
    article.time = ReadPricingInt(*m_pArticle, "TEMPS");
    article.weight = ReadPricingInt(*m_pArticle, "MASSE");
    article.packing = ReadPricingInt(*m_pArticle, "QTE_INDIV");
    article.ref2 = ReadPricingField(*m_pArticle, "REF2");
    if (Params().m_nTariffCoefs == 1) {
        const std::wstring tc = ReadPricingField(*m_pArticle, "TC");
        // This second seek moves the table away from the article, so the article's own fields must
        // all be read before it. The coefficient comes from PRIX_1 whatever the price list, and
        // stays unset unless the record's LOCAL is 3 or 8.
        if (SeekExact(tc)) {
            const std::wstring local = ReadPricingField(*m_pArticle, "LOCAL");
            if (local == L"3" || local == L"8")
                article.tariff = PriceTextTimes100(ReadPricingField(*m_pArticle, "PRIX_1"));
        }
    }
    return article;
}

const CRefTables::CArticle& CRefTables::Article(const std::wstring& reference)
{
    // A reference that was not found is kept too, so it is not sought again before Close. Adding
    // to a map does not move its entries, so the returned reference stays good through later
    // look-ups.
    auto found = m_articles.find(reference);
    if (found == m_articles.end())
        found = m_articles.emplace(reference, ReadArticle(reference)).first;
    return found->second;
}

bool CRefTables::LookupArticle(int kind, std::wstring& reference, int& price, std::wstring& designation, int& time)
{
    const CArticle& article = Article(reference);
    if (!article.found) {
        price = 0;
        time = 0;
        designation = kMissingText;
        return false;
    }
    designation = article.designation;
    time = article.time;
    // Settings 1 and 11 are the odd ones. The caller's text is then no longer a key, so weight and
    // packing must be asked with the plain reference.
    if (Params().m_nRefs % 2 != 0)
        reference += L"\n\r / " + (article.ref2.empty() ? std::wstring(L"? REF2 ?") : article.ref2);
    double value = static_cast<double>(article.price);
    // The kept price carries no coefficient, so one entry serves different kinds. A price of
    // 125000 (12.50) with a kind coefficient of 0.9 gives 112500; with a tariff of 12000, which
    // stands for 1.2, it gives 150000.
    if (Params().m_nTariffCoefs == 0)
        value *= Params().KindCoef(kind);
    else if (Params().m_nTariffCoefs == 1 && article.tariff)
        value = value * static_cast<double>(*article.tariff) * 0.0001;
    price = ClampToInt32(value);
    return true;
}

bool CRefTables::GetArticleWeight(const std::wstring& reference, int& weight)
{
    const CArticle& article = Article(reference);
    // A missing article sets the weight to 0, so a value from an earlier call is not carried on.
    weight = article.found ? article.weight : 0;
    return article.found;
}

int CRefTables::PackingQuantity(const std::wstring& reference)
{
    const CArticle& article = Article(reference);
    return article.found ? article.packing : 0;
}
