#pragma once
// The names of the price lists (catalogues 1 to 15) kept in the article
// table "ARTICLE.DBU" of the article folder: catalogue n is the record whose
// REFERENCE is "PRICE_LIST_n" (found through the tag TAG_REF of
// "ARTICLE.CDX"); DESIGN_1 holds its name, DESIGN_2 its alternative name.
// Each call opens the table and closes it again.

#include <array>
#include <optional>
#include <string>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm
class CDbfField;

class CCatalogueNames {
public:
    static constexpr int kCount = 15;
    using Names = std::array<std::wstring, 2 * kCount>;
    using Numbers = std::array<int, kCount>;

    CCatalogueNames(qlm::CDbfContext& context, std::wstring articleDir);

    // The stored name of the catalogue (DESIGN_2 with alternative, else
    // DESIGN_1), trimmed; empty when no record carries exactly its key.
    // Nothing when the table could not be opened (the engine has said why).
    std::optional<std::wstring> Read(int number, bool alternative);

    // For each entry k whose number lies in 1 to 15 and whose record exists:
    // names[k] into DESIGN_1 unless it is empty, and with withAlternative
    // names[15 + k] into DESIGN_2 (also when empty). False when the table
    // could not be opened; nothing was written then.
    bool Write(const Names& names, const Numbers& numbers, bool withAlternative);

    // "PRICE_LIST_" and the number.
    static std::wstring Key(int number);

private:
    // The table ordered by TAG_REF, or nothing.
    qlm::CDbfTable* Open();
    // Seeks the catalogue's record; true only when the record found carries
    // exactly its key (a seek matches a longer key by its beginning:
    // "PRICE_LIST_1" finds "PRICE_LIST_10").
    static bool SeekExact(qlm::CDbfTable& table, CDbfField& reference, int number);

    qlm::CDbfContext& m_context;
    std::wstring m_strArticleDir;
};
