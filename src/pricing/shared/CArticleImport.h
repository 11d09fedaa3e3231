#pragma once
// Brings a price file or a whole new article table into "ARTICLE.DBU" of
// the article folder, without touching the table until the work is done:
//
// - the table (or the chosen new table) is copied into a private staging
//   folder beside it, the prices are written into that copy, and its index
//   "ARTICLE.CDX" (tag TAG_REF: REFERENCE, unique, ascending) is built
//   there from scratch;
// - only then do the copy and its index take the place of the table and its
//   index, one rename each, written down first so that an import killed
//   between them is finished by the next import or start of the program
//   (CArticleImportStaging); should the second rename fail the first is
//   undone, so table and index always belong together;
// - any failure before that leaves the table and its index exactly as they
//   were, and the engine's settings are always put back as they were.
//
// Look-ups go by the first record whose REFERENCE equals the line's
// reference; with a references mode other than 0, then by the first record
// whose REF2 equals it. The price file's own text never reaches an
// expression of the engine.

#include "pricing/shared/ArticlePriceLines.h"
#include "pricing/shared/CArticleImportStaging.h"

#include <string>
#include <string_view>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm

enum class ArticleImportResult {
    Done,            // the table and its index were replaced
    FileUnreadable,  // the chosen file could not be read
    TableUnreadable, // the article table (or its copy) could not be opened
    NothingWritten,  // no line of a separated-text file matched a record
    NotATable,       // a chosen ARTICLE.DBU is damaged, lacks REFERENCE or the price field, or is the table itself
    IndexFailed,     // the new index could not be built
    ReplaceFailed,   // the new table and index could not take the old ones' place
};

struct CArticleImportOptions {
    int priceList = 0;            // 0-based: the prices go to "PRIX_<priceList + 1>"
    int referencesMode = 0;       // not 0: a reference is also looked up in "REF2"
    int designLanguage = 1;       // the designation goes to "DESIGN_<designLanguage>"
    std::wstring extraSeparators; // [Ref] TxtSep, besides ';', TAB and '@'
};

class CArticleImport {
public:
    CArticleImport(qlm::CDbfContext& context, std::wstring articleFolder);
    virtual ~CArticleImport() = default;
    CArticleImport(const CArticleImport&) = delete;
    CArticleImport& operator=(const CArticleImport&) = delete;

    // The whole import of a chosen file: a file named ARTICLE.DBU (in any
    // letter case) replaces the table, any other is read as a price file.
    ArticleImportResult ImportFile(const std::wstring& path, const CArticleImportOptions& options);
    // A new table: it must open as a table with REFERENCE and the price
    // list's field, and must not be the article table itself.
    ArticleImportResult ReplaceTable(const std::wstring& path, const CArticleImportOptions& options);
    // A price file's bytes, in either layout.
    ArticleImportResult ImportPrices(std::string_view bytes, const CArticleImportOptions& options);

    // Records written by the last import.
    long WrittenCount() const { return m_nWritten; }
    // The article table's path (as found on disk).
    std::wstring TablePath() const;

    // "DESIGN_n" from [Database] LANG_DESIGN: 2 for "UK" or "2", 3 for
    // "OPTION" or "3", else 1.
    static int DesignLanguage(std::wstring_view setting);

protected:
    // Builds the index of the staged copy; false when it could not. Tests
    // override it to make the build fail.
    virtual bool BuildIndex(qlm::CDbfTable& table);
    // Told each step of the replacement; tests override it to stop the
    // import there.
    virtual void Reached(CArticleImportStaging::Step /*step*/) {}

private:
    class Writer;
    ArticleImportResult Run(const std::wstring& source, bool newTable, std::string_view bytes,
                            const CArticleImportOptions& options);

    qlm::CDbfContext& m_context;
    std::wstring m_strFolder;
    long m_nWritten = 0;
};
