#pragma once
// The catalogue tables of pricing by reference, open for one computation:
// the article table with its index (tag "TAG_REF"), the formula rules
// REF_FORM, the tap-off rules REF_COFF and the component table LIN_REF.
// The form makes one, opens it around the lines it computes and closes it
// after; nothing stays open between commands.
//
// The rule and component records are read once per opening and selected in
// memory by typed predicates that compare as the engine's queries do (a
// padded field starts with its key), so that no query text is ever built
// from table data; component names and references are then confirmed by an
// exact comparison. Articles are sought in the index and kept until Close.
//
// A table that cannot be opened is reported by the database engine itself;
// Open then returns false with nothing left open.

#include "pricing/linear/LinearTableRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm

struct CRefParams;
class CRefLine;

// A record of REF_FORM.DBF: a formula rule.
struct CRefFormRecord {
    std::wstring m_strProd; // padded
    std::wstring m_strFct;
    std::wstring m_strParam;
    std::wstring m_strFormule;
};

class CRefTables {
public:
    // designLanguage: [Database] LANG_DESIGN; useTariffCoefs: [Database] UseTC.
    CRefTables(qlm::CDbfContext& context, std::wstring dbfDir, std::wstring articleDir,
               std::wstring designLanguage = L"1", int useTariffCoefs = 0);
    ~CRefTables();
    CRefTables(const CRefTables&) = delete;
    CRefTables& operator=(const CRefTables&) = delete;

    // Opens the article table, REF_FORM, REF_COFF and LIN_REF and keeps the
    // parameters until the next Open; fills their price-list names,
    // designation language and tariff-coefficient mode.
    bool Open(CRefParams& params);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const CRefParams& Params() const;

    // The REF_FORM records of a kind: its product code, or (except for JBX)
    // "J", its range letter and a blank; in table order.
    std::vector<const CRefFormRecord*> FormRecords(int kind) const;
    // The REF_COFF records of a kind: "J", its range letter and a blank, and
    // "JBKD" for kinds 0 to 2; with variant3 only "JBL".
    std::vector<const CLinearTapOffRule*> TapOffRules(int kind, bool variant3) const;

    // A component name (trimmed) turned into the line's reference; false
    // with the name unchanged when no record admits the line.
    bool FindComponentRef(const CRefLine& line, std::wstring& name) const;
    // Designation, price (ten-thousandths, after the kind's coefficient or
    // the tariff coefficient) and labour time of a reference; with an odd
    // references setting the second reference is appended to it. False,
    // " ? ? ?" and zeros when the article table has no such record.
    bool LookupArticle(int kind, std::wstring& reference, int& price, std::wstring& designation, int& time);
    // The article's MASSE; false and 0 when there is no such record.
    bool GetArticleWeight(const std::wstring& reference, int& weight);
    // The article's QTE_INDIV (0 when it has none or there is no record).
    // Outside an opening the article table is opened for the call.
    int PackingQuantity(const std::wstring& reference);
    // Opens the article table alone (for packing quantities); false when it
    // cannot be opened.
    bool OpenArticles();

private:
    struct CArticle {
        bool found = false;
        std::int64_t price = 0; // ten-thousandths, before any coefficient
        std::wstring designation;
        int time = 0;
        int weight = 0;
        int packing = 0;
        std::wstring ref2;
        std::optional<std::int64_t> tariff; // the tariff coefficient in ten-thousandths
    };

    qlm::CDbfTable* OpenTable(const std::wstring& path);
    bool SeekExact(const std::wstring& reference);
    const CArticle& Article(const std::wstring& reference);
    CArticle ReadArticle(const std::wstring& reference);
    void ReadPriceListNames();
    int DesignLanguage() const;

    qlm::CDbfContext& m_context;
    std::wstring m_strDbfDir;
    std::wstring m_strArticleDir;
    std::wstring m_strDesignLanguage;
    int m_nUseTariffCoefs;

    CRefParams* m_pParams = nullptr;
    bool m_bOpen = false;
    qlm::CDbfTable* m_pArticle = nullptr;
    std::vector<CRefFormRecord> m_formRecords;
    std::vector<CLinearTapOffRule> m_tapOffRules;
    std::vector<CLinearRefRecord> m_refRecords;
    std::map<std::wstring, CArticle> m_articles;
};
