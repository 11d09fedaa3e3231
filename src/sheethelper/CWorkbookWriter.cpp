/*
 * Builds an xlsx workbook from the values with libxlsxwriter. Write opens the book, puts the
 * document's values on a first sheet and each block on a sheet of its own, sets the properties and
 * closes the book, which is when the file is written. CBook does the cell work and shares its
 * formats across the sheets, while one set of used names runs through all the sheets to keep them
 * distinct. The static helpers at the end turn the file's texts into numbers, number formats and
 * sheet names. WriteTemplate makes a small workbook of its own without CBook.
 */
#include "sheethelper/CWorkbookWriter.h"

#include "platform/base/Utf16.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <map>
#include <tuple>

namespace qlm::sheets {

namespace {

constexpr std::size_t kMaxCellText = 32767; // characters a cell holds
// Column widths are counted in characters, as libxlsxwriter takes them; longer texts do not widen
// a column past this.
constexpr double kMaxWidth = 60.0;
constexpr double kMinWidth = 8.0;

enum class Style { Plain, Name, Title, Heading, Total };

// Cuts the text to what a cell holds before converting it, as libxlsxwriter refuses a longer
// string and the cell would stay empty.
std::string Utf8(std::wstring_view text)
{
    return ToUtf8(text.substr(0, kMaxCellText));
}

// Turns a column counted from 0 into its letters. There is no digit for zero in this system, hence
// the - 1 in both steps: 0 gives A, 25 gives Z, 26 gives AA. For 27 the loop starts at 28, puts
// down B, goes on with 1 and puts A before it: AB.
std::string ColumnLetters(std::size_t column)
{
    std::string letters;
    ++column;
    while (column > 0) {
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
        column = (column - 1) / 26;
    }
    return letters;
}

// The workbook being written, with its formats made once each.
class CBook {
public:
    // Borrows the book, which Write closes; the object must not be used after that.
    explicit CBook(lxw_workbook* book) : m_pBook(book) {}

    // Gives the format for this combination and makes it on first use. Without the map every cell
    // would add a format to the workbook. The formats belong to the book and are freed with it,
    // and a shared one must not be altered after it is handed out.
    lxw_format* Format(Style style, const std::wstring& alignment = {}, const std::wstring& numberFormat = {})
    {
        const auto key = std::make_tuple(style, alignment, numberFormat);
        if (const auto found = m_formats.find(key); found != m_formats.end())
            return found->second;
        lxw_format* format = workbook_add_format(m_pBook);
        if (style != Style::Plain)
            format_set_bold(format);
        if (style == Style::Title)
            format_set_font_size(format, 14);
        if (style == Style::Heading)
            format_set_bottom(format, LXW_BORDER_THIN);
        if (style == Style::Total)
            format_set_top(format, LXW_BORDER_THIN);
        if (alignment == L"l")
            format_set_align(format, LXW_ALIGN_LEFT);
        else if (alignment == L"c")
            format_set_align(format, LXW_ALIGN_CENTER);
        else if (alignment == L"r")
            format_set_align(format, LXW_ALIGN_RIGHT);
        if (!numberFormat.empty())
            format_set_num_format(format, ToUtf8(numberFormat).c_str());
        m_formats.emplace(key, format);
        return format;
    }

    // Writes a field: a quoted one as text; a bare one as a flag, a number or
    // text; texts without the blanks around them. Answers the width it asks
    // for.
    double WriteField(lxw_worksheet* sheet, std::size_t row, std::size_t column, const SheetField& field,
                      lxw_format* format)
    {
        const auto r = static_cast<lxw_row_t>(row);
        const auto c = static_cast<lxw_col_t>(column);
        const std::wstring_view text = CWorkbookWriter::Trimmed(field.text);
        double number = 0;
        // The blank is written for its format's sake, so an empty cell under a heading or in a row
        // still carries its border and alignment. It asks for no width.
        if (text.empty()) {
            worksheet_write_blank(sheet, r, c, format);
            return 0;
        }
        if (!field.quoted && (text == L"#TRUE#" || text == L"#FALSE#")) {
            worksheet_write_boolean(sheet, r, c, text == L"#TRUE#", format);
            return 6;
        }
        // The quotes decide: a bare 007 becomes the number 7, while a quoted "007" goes on to be
        // written as text and keeps its zeros.
        if (!field.quoted && CWorkbookWriter::ReadNumber(text, number)) {
            worksheet_write_number(sheet, r, c, number, format);
            return static_cast<double>(text.size()) + 3;
        }
        worksheet_write_string(sheet, r, c, Utf8(text).c_str(), format);
        return static_cast<double>(std::min(text.size(), kMaxCellText));
    }

    // Writes a quantity field: a quantity written as text as a number in a
    // format that shows its unit; anything else as any other field.
    double WriteQuantity(lxw_worksheet* sheet, std::size_t row, std::size_t column, const SheetField& field,
                         Style style, const std::wstring& alignment, const std::wstring& numberFormat)
    {
        double number = 0;
        std::wstring unit;
        // Bare fields take the usual way, where a number is recognised anyway; a quoted text that
        // is no quantity stays text.
        if (!field.quoted || !CWorkbookWriter::ReadQuantity(field.text, number, unit))
            return WriteField(sheet, row, column, field, Format(style, alignment, numberFormat));
        const bool text = numberFormat.empty() || numberFormat == L"@";
        // The unit moves into the number format, so the cell stays a number: "3.5 kg" is written
        // as 3.5 with the format General" kg" and still shows its unit. Without a unit the
        // column's own format applies, except that an empty one or the text format @ gives way to
        // General.
        const std::wstring code = !unit.empty() ? L"General\" " + unit + L"\"" : text ? L"General" : numberFormat;
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), number,
                               Format(style, alignment, code));
        return static_cast<double>(CWorkbookWriter::Trimmed(field.text).size()) + 3;
    }

    // A new sheet; null (and the workbook is given up) when the workbook
    // refuses it.
    lxw_worksheet* AddSheet(std::wstring_view name, std::set<std::wstring>& used)
    {
        return workbook_add_worksheet(m_pBook, Utf8(CWorkbookWriter::SheetName(name, used)).c_str());
    }

    // The sheet's name goes into used as well, so a later block called "Project information" gets
    // the name "Project information (2)".
    bool WriteDocument(const std::vector<NamedValue>& values, std::set<std::wstring>& used)
    {
        lxw_worksheet* sheet = AddSheet(L"Project information", used);
        if (!sheet)
            return false;
        double width = kMinWidth;
        for (std::size_t i = 0; i < values.size(); ++i) {
            worksheet_write_string(sheet, static_cast<lxw_row_t>(i), 0, Utf8(values[i].name).c_str(),
                                   Format(Style::Name));
            width = std::max(width, static_cast<double>(values[i].name.size()) + 2);
            WriteField(sheet, i, 1, values[i].value, Format(Style::Plain, L"l"));
        }
        worksheet_set_column(sheet, 0, 0, std::min(width, kMaxWidth), nullptr);
        worksheet_set_column(sheet, 1, 1, kMaxWidth, nullptr);
        return true;
    }

    // Lays the sheet out from the top: title, named values, a blank row, headings, items and
    // totals. Without named values the headings stand in the first row. Here row counts from 0, at
    // is a column of the sheet and c the table column it shows; the two part as soon as a c23
    // column is left out.
    bool WriteSheet(const SheetBlock& block, std::set<std::wstring>& used)
    {
        lxw_worksheet* sheet = AddSheet(CWorkbookWriter::Trimmed(block.name), used);
        if (!sheet)
            return false;
        const SheetTable& table = block.table;
        // The table's columns in the sheet: all but the repeat of the item
        // mark, which the column of the item marks already shows.
        std::vector<std::size_t> shown;
        for (std::size_t c = 0; c < table.columns; ++c)
            if (Kind(table, c) != L"c23")
                shown.push_back(c);
        // There is at least one width even when no column is shown, because the named values below
        // still write to widths[0].
        std::vector<double> widths(std::max<std::size_t>(shown.size(), 1), kMinWidth);
        std::size_t row = 0;
        if (!block.values.empty()) {
            const SheetField* title = block.Find(L"Line");
            const std::wstring_view sheetTitle = CWorkbookWriter::Trimmed(title ? title->text : block.name);
            worksheet_write_string(sheet, 0, 0, Utf8(sheetTitle).c_str(), Format(Style::Title));
            row = 1;
            for (const NamedValue& value : block.values) {
                // The title is recognised by its address, so just the one entry shown at the top
                // is left out of the list, not another of the same name.
                if (&value.value == title)
                    continue;
                worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, Utf8(value.name).c_str(),
                                       Format(Style::Name));
                widths[0] = std::max(widths[0], static_cast<double>(value.name.size()) + 2);
                WriteField(sheet, row, 1, value.value, Format(Style::Plain, L"l"));
                ++row;
            }
            ++row; // a blank line before the table
        }
        const std::size_t heading = row;
        for (std::size_t at = 0; at < shown.size(); ++at) {
            const std::size_t c = shown[at];
            const double wanted = WriteField(sheet, heading, at, table.titles[c],
                                             Format(Style::Heading, table.alignments[c]));
            widths[at] = std::max(widths[at], wanted + 2);
        }
        std::vector<double> sums(table.columns, 0.0);
        for (const std::vector<SheetField>& items : table.rows) {
            ++row;
            for (std::size_t at = 0; at < shown.size(); ++at) {
                const std::size_t c = shown[at];
                const std::wstring format = NumberFormat(c, table);
                // Kind c1 is the quantity column, where quoted texts such as "3.5 kg" may become
                // numbers.
                const double wanted =
                    Kind(table, c) == L"c1"
                        ? WriteQuantity(sheet, row, at, items[c], Style::Plain, table.alignments[c], format)
                        : WriteField(sheet, row, at, items[c], Format(Style::Plain, table.alignments[c], format));
                widths[at] = std::max(widths[at], wanted + 2);
                double number = 0;
                if (!items[c].quoted && CWorkbookWriter::ReadNumber(items[c].text, number))
                    sums[c] += number;
            }
        }
        // The row of totals is made when at least one column is flagged; the columns without a
        // flag then get a blank cell, so that the line above the totals runs through.
        if (std::find(table.totalled.begin(), table.totalled.end(), true) != table.totalled.end()) {
            ++row;
            for (std::size_t at = 0; at < shown.size(); ++at) {
                const std::size_t c = shown[at];
                lxw_format* format = Format(Style::Total, table.alignments[c], NumberFormat(c, table));
                if (!table.totalled[c]) {
                    worksheet_write_blank(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(at), format);
                } else if (table.rows.empty()) {
                    // Without items the range would run backwards: with the heading in row 0 it
                    // would be A2:A1, which takes in the cell of the total itself. A plain 0
                    // avoids that circle.
                    worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(at), 0, format);
                } else {
                    const std::string letters = ColumnLetters(at);
                    // The formula counts rows from 1, the code from 0. With heading 4 and three
                    // items, the items are in rows 5 to 7 and the total in row 8, so column B gets
                    // =SUM(B6:B8): heading + 2 is the first item, and row, taken as a number from
                    // 1, is the last.
                    const std::string formula = "=SUM(" + letters + std::to_string(heading + 2) + ":" + letters +
                                                std::to_string(row) + ")";
                    worksheet_write_formula_num(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(at),
                                                formula.c_str(), format, sums[c]);
                }
            }
        }
        for (std::size_t c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min(widths[c], kMaxWidth), nullptr);
        if (!shown.empty()) {
            // The split lies below the heading, so the rows down to it stay in view while the
            // items scroll; the heading row is also repeated on each printed page.
            worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(heading + 1), 0);
            worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(heading), static_cast<lxw_row_t>(heading));
        }
        // One page wide and, by the 0, as many pages long as needed.
        worksheet_fit_to_pages(sheet, 1, 0);
        if (shown.size() > 6)
            worksheet_set_landscape(sheet);
        return true;
    }

private:
    // Relies on formats having an entry for each column, as ReadTable leaves it; Kind below also
    // copes with a short list and answers an empty kind.
    static std::wstring NumberFormat(std::size_t column, const SheetTable& table)
    {
        return CWorkbookWriter::NumberFormat(table.formats[column]);
    }

    static std::wstring_view Kind(const SheetTable& table, std::size_t column)
    {
        return column < table.kinds.size() ? std::wstring_view(table.kinds[column]) : std::wstring_view();
    }

    lxw_workbook* m_pBook;
    std::map<std::tuple<Style, std::wstring, std::wstring>, lxw_format*> m_formats;
};

// The first entry of that name wins, and null means there is none. The pointer leads into values
// and lives as long as they do.
const SheetField* FindDocumentValue(const SheetValues& values, std::wstring_view name)
{
    for (const NamedValue& value : values.document)
        if (value.name == name)
            return &value.value;
    return nullptr;
}

// workbook_close writes the file and frees the book, even when it reports an error, so the book
// and its sheets and formats must not be touched afterwards.
std::string Closed(lxw_workbook* book)
{
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return std::string("the workbook could not be written: ") + lxw_strerror(error);
    return {};
}

} // namespace

std::string CWorkbookWriter::Write(const SheetValues& values, const std::string& path,
                                   const std::wstring& templateName)
{
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return "the workbook could not be created";
    CBook writer(book);
    std::set<std::wstring> used;
    bool written = values.document.empty() || writer.WriteDocument(values.document, used);
    // After the first refusal the && skips the remaining sheets.
    for (const SheetBlock& block : values.sheets)
        written = written && writer.WriteSheet(block, used);
    if (!written) {
        // The book still has to be closed to free it; the refused sheet is the error worth
        // reporting, so the result of closing is dropped.
        Closed(book);
        return "the workbook refused a sheet";
    }
    // Values with no content still give a workbook with one empty sheet under the library's
    // default name.
    if (values.document.empty() && values.sheets.empty())
        workbook_add_worksheet(book, nullptr);

    // properties.title only points to this text, so the string has to live until the properties
    // are set. Without a Title value it stays empty.
    std::string title;
    if (const SheetField* field = FindDocumentValue(values, L"Title"))
        title = Utf8(field->text);
    lxw_doc_properties properties{};
    properties.title = title.data();
    workbook_set_properties(book, &properties);
    if (!templateName.empty())
        workbook_set_custom_property_string(book, "Template", Utf8(templateName).c_str());
    return Closed(book);
}

std::string CWorkbookWriter::WriteTemplate(const std::string& path, const std::wstring& purpose)
{
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return "the workbook could not be created";
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Template");
    worksheet_write_string(sheet, 0, 0, Utf8(purpose).c_str(), nullptr);
    worksheet_write_string(sheet, 1, 0,
                           "Quillmar's spreadsheet helper fills a new workbook from the exported values; "
                           "this template gives that workbook its name.",
                           nullptr);
    return Closed(book);
}

// Drops the outer spaces and turns a space between two digit places into a comma, the sign for
// grouping in a workbook's format: "# ##0.00" becomes "#,##0.00". Other spaces stay, such as one
// before a unit.
std::wstring CWorkbookWriter::NumberFormat(std::wstring_view format)
{
    std::size_t first = 0;
    std::size_t last = format.size();
    while (first < last && format[first] == L' ')
        ++first;
    while (last > first && format[last - 1] == L' ')
        --last;
    std::wstring code(format.substr(first, last - first));
    const auto digitPlace = [](wchar_t c) { return c == L'#' || c == L'0'; };
    // Starting at 1 and stopping one short of the end gives each place two neighbours; writing i +
    // 1 < size, not i < size - 1, keeps an empty code from wrapping around.
    for (std::size_t i = 1; i + 1 < code.size(); ++i)
        if (code[i] == L' ' && digitPlace(code[i - 1]) && digitPlace(code[i + 1]))
            code[i] = L',';
    return code;
}

std::wstring CWorkbookWriter::SheetName(std::wstring_view name, std::set<std::wstring>& used)
{
    std::wstring clean;
    for (wchar_t c : name)
        clean += std::wstring_view(L"[]:*?/\\").find(c) == std::wstring_view::npos && c >= 32 ? c : L'_';
    while (!clean.empty() && clean.front() == L'\'')
        clean.erase(clean.begin());
    while (!clean.empty() && clean.back() == L'\'')
        clean.pop_back();
    if (clean.empty())
        clean = L"Sheet";
    clean = clean.substr(0, 31);
    // Excel compares sheet names without regard to case, so "Plan" and "PLAN" must share one key.
    const auto key = [](std::wstring text) {
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(std::towlower(c));
        return text;
    };
    std::wstring unique = clean;
    // Excel keeps the name History for itself, so it is treated as taken. A second "Plan" becomes
    // "Plan (2)"; a name of 31 characters is first cut to 27 to make room for the four of " (2)".
    for (int n = 2; used.count(key(unique)) || key(unique) == L"history"; ++n) {
        const std::wstring suffix = L" (" + std::to_wstring(n) + L")";
        unique = clean.substr(0, 31 - suffix.size()) + suffix;
    }
    used.insert(key(unique));
    return unique;
}

// Answers a view into the caller's text, not a copy, so that text must outlive the result.
std::wstring_view CWorkbookWriter::Trimmed(std::wstring_view text)
{
    const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits at the first blank into a number and a unit: "12.5 kg" gives 12.5 and kg, "12" gives 12
// and no unit, "12kg" is refused. The number and the unit are meaningful only when the answer is
// true.
bool CWorkbookWriter::ReadQuantity(std::wstring_view text, double& number, std::wstring& unit)
{
    text = Trimmed(text);
    const std::size_t blank = text.find(L' ');
    const std::wstring_view rest = blank == std::wstring_view::npos ? std::wstring_view() : Trimmed(text.substr(blank));
    // Digits are refused so that "1 200" is not taken for 1 with the unit 200; this turns away "5
    // m2" too, which stays text. A quote or backslash would upset the quoted unit in the number
    // format.
    if (rest.find_first_of(L"0123456789\"\\") != std::wstring_view::npos)
        return false;
    if (!ReadNumber(text.substr(0, blank), number))
        return false;
    unit = rest;
    return true;
}

bool CWorkbookWriter::ReadNumber(std::wstring_view text, double& number)
{
    if (text.empty() || text.size() > 64)
        return false;
    std::string narrow;
    for (wchar_t c : text) {
        // The permitted characters keep out what strtod would also take: leading blanks, "inf",
        // "nan" and hexadecimal such as 0x10.
        if (std::wstring_view(L"0123456789+-.eE").find(c) == std::wstring_view::npos)
            return false;
        narrow += static_cast<char>(c);
    }
    char* end = nullptr;
    number = std::strtod(narrow.c_str(), &end);
    // The whole text must be used up, so "1-2" fails because strtod stops after the 1. "1e999"
    // overflows to infinity and is refused as well, since a cell cannot hold it.
    return end == narrow.c_str() + narrow.size() && std::isfinite(number);
}

} // namespace qlm::sheets
