/*
 * Imports prices or a whole table by working on a staged copy and swapping it in at the end. Run
 * holds the one sequence both kinds share: copy, open, check, write prices if there are any, build
 * the index, close, replace. Its local guards unwind in reverse order on each return, so the copy
 * is closed before its folder is removed and the engine's settings come back last. Writer first
 * maps references to record numbers, then moves the table to the record of each parsed line and
 * assigns its fields there.
 */
#include "pricing/shared/CArticleImport.h"

#include "services/CDbfField.h"
#include "platform/base/CodePage.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "pricing/shared/CArticleImportStaging.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Must stay in upper case, because ImportFile compares it with an upper-cased file name.
const std::wstring kTableName = L"ARTICLE.DBU";
const std::wstring kIndexName = L"ARTICLE.CDX";

// The engine's switches as the import needs them, put back when it ends:
// the copy opens without its production index, open failures are only
// noted (the import says what failed in its own words), and tables can be
// written.
class CEngineSettings {
public:
    // The old values are read in the initializer list, before the body changes them.
    explicit CEngineSettings(qlm::CDbfContext& context)
        : m_context(context), m_autoOpen(context.AutoOpenIndex()), m_reportOpen(context.ReportOpenErrors()),
          m_readOnly(context.ReadOnly())
    {
        context.SetAutoOpenIndex(false);
        context.SetReportOpenErrors(false);
        context.SetReadOnly(false);
    }
    ~CEngineSettings()
    {
        m_context.SetAutoOpenIndex(m_autoOpen);
        m_context.SetReportOpenErrors(m_reportOpen);
        m_context.SetReadOnly(m_readOnly);
        // Clears the error code as well, so that a failure the import has already reported does
        // not linger in the shared context.
        m_context.SetErrorCode(0);
    }
    CEngineSettings(const CEngineSettings&) = delete;
    CEngineSettings& operator=(const CEngineSettings&) = delete;

private:
    qlm::CDbfContext& m_context;
    bool m_autoOpen;
    bool m_reportOpen;
    bool m_readOnly;
};

// Closes a table of the context when the scope ends, unless closed before.
class CTableCloser {
public:
    CTableCloser(qlm::CDbfContext& context, qlm::CDbfTable* table) : m_context(context), m_table(table) {}
    ~CTableCloser() { Close(); }
    CTableCloser(const CTableCloser&) = delete;
    CTableCloser& operator=(const CTableCloser&) = delete;
    // The pointer is cleared before closing, so a second call, or the destructor after an explicit
    // close, does nothing and returns 0. The result lets Run notice a failed close, which the
    // destructor would swallow.
    int Close()
    {
        qlm::CDbfTable* table = std::exchange(m_table, nullptr);
        return table ? m_context.Close(table) : 0;
    }

private:
    qlm::CDbfContext& m_context;
    qlm::CDbfTable* m_table;
};

// Strips the padding of a field so that its text can serve as a look-up key; a blank field becomes
// the empty string. The fields hold OEM text, while a price file without a byte-order mark is
// ANSI, so both are compared as wide text.
std::wstring TrimmedText(std::string_view bytes)
{
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.remove_suffix(1);
    while (!bytes.empty() && bytes.front() == ' ')
        bytes.remove_prefix(1);
    return qlm::OemToWideText(bytes);
}

std::string FieldName(const char* stem, int number)
{
    return stem + std::to_string(number);
}

} // namespace

// --- writing the prices into the copy ------------------------------------------------------

class CArticleImport::Writer {
public:
    // Columns are looked up once, and a missing one stays null, which the assignments below skip.
    // With references mode 0 the REF2 column is left null on purpose: its map then stays empty and
    // Find goes by REFERENCE alone.
    Writer(qlm::CDbfTable& table, const CArticleImportOptions& options)
        : m_table(table), m_options(options), m_reference(table.FindColumn("REFERENCE")),
          m_price(table.FindColumn(FieldName("PRIX_", options.priceList + 1))),
          m_firstPrice(table.FindColumn("PRIX_1")),
          m_design(table.FindColumn(FieldName("DESIGN_", options.designLanguage))),
          m_local(table.FindColumn("LOCAL")), m_tariff(table.FindColumn("TC")),
          m_ref2(options.referencesMode != 0 ? table.FindColumn("REF2") : nullptr),
          m_pack(table.FindColumn("QTE_INDIV"))
    {
        MapRecords();
    }

    // Applies every line of the text; returns the number of records written.
    long Apply(std::wstring_view text, bool& fixed)
    {
        const std::vector<std::wstring_view> lines = SplitPriceLines(text);
        // The first line decides the layout for the whole file; later lines of the other shape are
        // passed over or read by the rules of the chosen one.
        fixed = !lines.empty() && IsFixedColumnLayout(lines.front());
        std::wstring separators = L";\t@" + m_options.extraSeparators;
        for (std::wstring_view line : lines) {
            if (fixed) {
                if (std::optional<CArticleFixedLine> parsed = ParseArticleFixedLine(line))
                    ApplyFixed(*parsed);
            } else if (std::optional<CArticleTextLine> parsed = ParseArticleTextLine(line, separators)) {
                ApplyText(*parsed);
            }
        }
        // Flushed here because Run goes on to build the index from this same table.
        m_table.Flush();
        return m_written;
    }

private:
    // The first record of each REFERENCE (and of each REF2), in record order.
    void MapRecords()
    {
        // Record numbers start at 1, which leaves 0 free to mean "not found" in Find. A failed
        // read ends the scan, so later records cannot be matched.
        for (long recNo = 1; recNo <= m_table.RecCount(); ++recNo) {
            const char* record = m_table.ReadRecord(recNo);
            if (!record)
                break;
            if (m_reference)
                m_byReference.try_emplace(TrimmedText(m_reference->BytesIn(record)), recNo);
            if (m_ref2)
                m_byRef2.try_emplace(TrimmedText(m_ref2->BytesIn(record)), recNo);
        }
        // Records with a blank REF2 share the empty key; it is dropped so that no look-up lands on
        // one of them.
        m_byRef2.erase(std::wstring());
    }

    // Makes the matching record current, which the callers rely on when they read LOCAL and assign
    // fields. A match in REFERENCE wins over one in REF2, and a record the table cannot go to
    // counts as not found.
    bool Find(const std::wstring& reference)
    {
        long recNo = 0;
        if (auto found = m_byReference.find(reference); found != m_byReference.end())
            recNo = found->second;
        else if (auto second = m_byRef2.find(reference); second != m_byRef2.end())
            recNo = second->second;
        return recNo > 0 && m_table.Go(recNo) == 0;
    }

    static bool Assign(qlm::CDbfColumn* column, const std::wstring& text)
    {
        if (!column)
            return false;
        CDbfField(column).AssignWide(text.c_str());
        return true;
    }

    // A price that the field cannot hold whole is not written.
    static bool AssignPrice(qlm::CDbfColumn* column, std::int64_t price)
    {
        const std::wstring text = PriceAmountText(price);
        // Refusing is better than cutting digits off: 123456 gives "1234.56", which needs seven
        // places. The null test must come before Length.
        return column && static_cast<int>(text.size()) <= column->Length() && Assign(column, text);
    }

    void ApplyText(const CArticleTextLine& line)
    {
        if (!Find(line.reference))
            return;
        // Read only after Find, since it takes the bytes of the current record.
        const std::wstring local = m_local ? TrimmedText(m_local->Bytes()) : std::wstring();
        // For these two LOCAL values the price goes to PRIX_1 whatever price list was chosen, and
        // the TC field is left alone.
        const bool tariffRecord = local == L"3" || local == L"8";
        bool written = false;
        if (!line.designation.empty())
            written |= Assign(m_design, line.designation);
        if (line.price)
            written |= AssignPrice(tariffRecord ? m_firstPrice : m_price, *line.price);
        if (!line.tariffReference.empty() && !tariffRecord)
            written |= Assign(m_tariff, line.tariffReference);
        // Counts lines that changed something, so a record named by two lines counts twice, and a
        // line whose price did not fit and that had nothing else counts not at all.
        if (written)
            ++m_written;
    }

    // Unlike the separated layout, this ignores LOCAL, so the price goes to the chosen list for
    // any record. A found record is counted even if none of its fields could be written.
    void ApplyFixed(const CArticleFixedLine& line)
    {
        if (!Find(line.reference))
            return;
        if (!line.designation.empty())
            Assign(m_design, line.designation);
        // Blank price columns arrive here as 0 and overwrite the old price with "0".
        if (line.price)
            AssignPrice(m_price, *line.price);
        if (line.packQuantity > 0 && m_pack && static_cast<int>(std::to_wstring(line.packQuantity).size()) <= m_pack->Length())
            Assign(m_pack, std::to_wstring(line.packQuantity));
        ++m_written;
    }

    qlm::CDbfTable& m_table;
    const CArticleImportOptions& m_options;
    qlm::CDbfColumn* m_reference;
    qlm::CDbfColumn* m_price;
    qlm::CDbfColumn* m_firstPrice;
    qlm::CDbfColumn* m_design;
    qlm::CDbfColumn* m_local;
    qlm::CDbfColumn* m_tariff;
    qlm::CDbfColumn* m_ref2;
    qlm::CDbfColumn* m_pack;
    // The stored numbers stay valid throughout Apply, because it adds or removes no record and
    // assigns neither REFERENCE nor REF2.
    std::unordered_map<std::wstring, long> m_byReference;
    std::unordered_map<std::wstring, long> m_byRef2;
    long m_written = 0;
};

// --- the import -------------------------------------------------------------------------

CArticleImport::CArticleImport(qlm::CDbfContext& context, std::wstring articleFolder)
    : m_context(context), m_strFolder(std::move(articleFolder))
{
}

// The setting is compared exactly, letter case included, so "uk" falls through to 1.
int CArticleImport::DesignLanguage(std::wstring_view setting)
{
    if (setting == L"UK" || setting == L"2")
        return 2;
    if (setting == L"OPTION" || setting == L"3")
        return 3;
    return 1;
}

std::wstring CArticleImport::TablePath() const
{
    // Falls back to the standard name when no table is found, so a new table can be installed in a
    // folder that has none.
    return qlm::FindFileNoCase(m_strFolder, kTableName).value_or(qlm::JoinPath(m_strFolder, kTableName));
}

ArticleImportResult CArticleImport::ImportFile(const std::wstring& path, const CArticleImportOptions& options)
{
    // The name is tested before anything is read, so a table is never loaded as price text.
    if (qlm::ToUpper(qlm::FileNamePart(path)) == kTableName)
        return ReplaceTable(path, options);
    std::optional<std::string> bytes = qlm::ReadFileBytes(path);
    if (!bytes)
        return ArticleImportResult::FileUnreadable;
    return ImportPrices(*bytes, options);
}

ArticleImportResult CArticleImport::ReplaceTable(const std::wstring& path, const CArticleImportOptions& options)
{
    // No bytes are passed, as Run reads them only for a price import.
    return Run(path, true, {}, options);
}

ArticleImportResult CArticleImport::ImportPrices(std::string_view bytes, const CArticleImportOptions& options)
{
    // The article table itself is the source here, so the copy starts with its present content.
    return Run(TablePath(), false, bytes, options);
}

// Run calls this after the prices are written and while the copy is still open.
bool CArticleImport::BuildIndex(qlm::CDbfTable& table)
{
    const qlm::CCdxTagDef tag{"TAG_REF", "REFERENCE", "", true, false};
    return table.CreateIndex(L"", {tag}) != nullptr;
}

ArticleImportResult CArticleImport::Run(const std::wstring& source, bool newTable, std::string_view bytes,
                                        const CArticleImportOptions& options)
{
    using Result = ArticleImportResult;
    // Reset first, so an import that fails early does not report the count of the one before.
    m_nWritten = 0;
    const Result unreadable = newTable ? Result::NotATable : Result::TableUnreadable;
    const fs::path table = qlm::ToFsPath(TablePath());
    std::error_code ec;
    // equivalent compares the files and not their names, so another spelling of the path or a link
    // to the table is caught too. exists comes first because a folder without a table is allowed.
    if (newTable && fs::exists(table, ec) && fs::equivalent(qlm::ToFsPath(source), table, ec))
        return Result::NotATable;
    // Finishes or undoes an interrupted replacement before the table is copied, so the work starts
    // from a table and index that belong together.
    CArticleImportStaging::Recover(m_strFolder);
    // Created before the staging folder and the closer, so it is destroyed after them and the copy
    // is still closed under the import's settings.
    CEngineSettings settings(m_context);
    CArticleImportStaging staging(m_strFolder);
    if (!staging.Ok())
        return Result::ReplaceFailed;
    fs::copy_file(qlm::ToFsPath(source), qlm::ToFsPath(staging.TablePath()), ec);
    if (ec)
        return unreadable;
    qlm::CDbfTable* copy = qlm::CDbfTable::Open(m_context, staging.TablePath());
    if (!copy)
        return unreadable;
    CTableCloser closer(m_context, copy);
    // Checked before writing, since without these two fields no line could find its record or
    // store its price in the chosen list.
    if (!copy->FindColumn("REFERENCE") || !copy->FindColumn(FieldName("PRIX_", options.priceList + 1)))
        return unreadable;
    if (!newTable) {
        bool fixed = false;
        m_nWritten = Writer(*copy, options).Apply(DecodePriceFile(bytes), fixed);
        // A separated file that changed nothing ends here with the table untouched. A fixed-column
        // file goes on even with a count of 0, so its table and index are still replaced.
        if (m_nWritten == 0 && !fixed)
            return Result::NothingWritten;
    }
    if (!BuildIndex(*copy))
        return Result::IndexFailed;
    // Closed explicitly before the swap, because a failed close must stop the copy from taking the
    // table's place.
    if (closer.Close() != 0)
        return Result::ReplaceFailed;
    // An existing index keeps its spelling. Otherwise the name follows the table's, and a single
    // lower-case letter in the table's extension is enough to choose ".cdx".
    std::wstring index = qlm::FindFileNoCase(m_strFolder, kIndexName).value_or(std::wstring());
    if (index.empty()) {
        const std::wstring extension = qlm::ExtensionPart(qlm::FromFsPath(table));
        const bool lower = extension.find_first_of(L"abcdefghijklmnopqrstuvwxyz") != std::wstring::npos;
        const std::wstring stem = qlm::FileNamePart(qlm::FromFsPath(table));
        index = qlm::JoinPath(m_strFolder, stem.substr(0, stem.size() - extension.size()) + (lower ? L".cdx" : L".CDX"));
    }
    // Each step is passed on to Reached, so an override can act between the renames.
    if (!staging.Replace(table, qlm::ToFsPath(index), [this](CArticleImportStaging::Step step) { Reached(step); }))
        return Result::ReplaceFailed;
    return Result::Done;
}
