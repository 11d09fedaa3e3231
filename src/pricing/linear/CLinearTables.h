#pragma once
// The pricing tables of the linear engine, open for one compute command:
// the article table with its index (tag "TAG_REF"), the formula table
// LIN_FORM and the component table LIN_REF. The tap-off rules (REF_COFF)
// and the length factors (LIN_COEF) are read on the first line that needs
// them and closed again at once.
//
// The records are read once per command and selected in memory by typed
// predicates that compare as the engine's queries do (a field starts with
// its key), so no query text is ever built from table data. Article
// look-ups are kept for the rest of the command: the tables do not change
// while it runs.
//
// A table that cannot be opened is reported by the database engine itself;
// Open then returns false and the caller computes nothing.

#include "pricing/linear/CLinearExpression.h"
#include "pricing/linear/LinearTableRecords.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm

struct CLinearParams;

class CLinearTables {
public:
    // useTariffCoefs: [Database] UseTC as read from the settings.
    CLinearTables(qlm::CDbfContext& context, std::wstring dbfDir, std::wstring articleDir, int useTariffCoefs);
    ~CLinearTables();
    CLinearTables(const CLinearTables&) = delete;
    CLinearTables& operator=(const CLinearTables&) = delete;

    // Opens the article, formula and component tables and keeps the
    // parameters until Close; fills their price-list names and
    // tariff-coefficient mode. False when a table cannot be opened (whatever
    // was opened is closed again).
    bool Open(CLinearParams& params);
    // Closes what is open and forgets the records read.
    void Close();
    bool IsOpen() const { return m_pArticle != nullptr; }
    // The parameters given to Open (defaults while closed).
    const CLinearParams& Params() const;

    // The article of a reference: its 15 prices (only lists 1 to 4 and the
    // current one are read), labour time and weight; false and zeros when
    // the table has no record with exactly that reference.
    bool LookupArticle(const std::wstring& reference, CLinearExpression::Vector& prices, int& time, int& weight);

    // LIN_FORM records of a range code or of "J", its letter and a blank
    // (only the code for range 11), in table order.
    const std::vector<const CLinearFormRecord*>& FormRecords(int range);
    // LIN_REF records named exactly `name` for the range code or "J", its
    // letter and "?" (only the code for range 11), in table order.
    std::vector<const CLinearRefRecord*> ComponentRecords(const std::wstring& name, int range) const;
    // All REF_COFF rules in table order (empty when the table cannot be read).
    const std::vector<CLinearTapOffRule>& TapOffRules();
    // The same, or nothing when REF_COFF.DBF cannot be opened (the engine
    // has reported it).
    const std::vector<CLinearTapOffRule>* TapOffRulesIfRead();
    // The first LIN_COEF record of a rating and range code; none when there
    // is none or the table cannot be read.
    const CLinearCoefRecord* CoefRecord(int rating, const std::wstring& rangeCode);

private:
    struct CArticle {
        bool found = false;
        CLinearExpression::Vector prices{};
        int time = 0;
        int weight = 0;
    };

    qlm::CDbfTable* OpenTable(const std::wstring& path);
    void ReadPriceListNames();
    CArticle ReadArticle(const std::wstring& reference);
    bool SeekExact(const std::wstring& reference);
    void ApplyTariffCoefficient(const std::wstring& tcReference, CArticle& article);
    void ReadFormRecords();
    void ReadRefRecords();

    qlm::CDbfContext& m_context;
    std::wstring m_strDbfDir;
    std::wstring m_strArticleDir;
    int m_nUseTariffCoefs;

    CLinearParams* m_pParams = nullptr;
    qlm::CDbfTable* m_pArticle = nullptr;
    qlm::CDbfTable* m_pForm = nullptr;
    qlm::CDbfTable* m_pRef = nullptr;

    std::vector<CLinearFormRecord> m_formRecords;
    std::vector<CLinearRefRecord> m_refRecords;
    std::map<int, std::vector<const CLinearFormRecord*>> m_formByRange;
    std::optional<std::vector<CLinearTapOffRule>> m_tapOffRules;
    bool m_bTapOffRulesFailed = false;
    std::optional<std::vector<CLinearCoefRecord>> m_coefRecords;
    std::map<std::wstring, CArticle> m_articles;
};
