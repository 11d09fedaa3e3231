#pragma once
// Reads a values file: UTF-16LE text with its byte-order mark, lines ended by
// CR LF. The document's named values up to "-,-,-", the sheet count, then
// per sheet its quoted name, its named values up to "-,-", the "rows,columns"
// line and the table: kinds, titles, alignments, number formats, the item
// rows and the flags line. Quoted fields may hold commas and doubled quotes.
//
// Nothing in the file is trusted: a count that disagrees with the lines that
// follow, a line with a field too few or too many, a table cut short or
// text that is not UTF-16LE make the whole file refused (CValuesError with
// the line and what is wrong), so that no half-filled workbook is written.

#include "sheethelper/SheetValues.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qlm::sheets {

class CValuesError : public std::runtime_error {
public:
    CValuesError(std::size_t line, const std::string& what);
    std::size_t Line() const { return m_nLine; }

private:
    std::size_t m_nLine;
};

class CValuesReader {
public:
    // Throws CValuesError.
    static SheetValues Read(std::string_view bytes);

    // The fields of one line; an empty line has none.
    static std::vector<SheetField> SplitFields(std::wstring_view line);

    // The widest tables and the longest sheets a workbook can hold.
    static constexpr std::size_t kMaxColumns = 16384;
    static constexpr std::size_t kMaxRows = 1048000;
    static constexpr std::size_t kMaxSheets = 4096;

private:
    explicit CValuesReader(std::vector<std::wstring> lines) : m_lines(std::move(lines)) {}

    void ReadDocument(SheetValues& values);
    SheetBlock ReadSheet();
    void ReadTable(SheetTable& table);
    std::vector<SheetField> TableLine(std::size_t columns, const char* what);
    NamedValue ReadNamedValue(const std::wstring& line) const;

    const std::wstring& Next(const char* what);
    bool AtEnd() const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::vector<std::wstring> m_lines;
    std::size_t m_nNext = 0;
};

} // namespace qlm::sheets
