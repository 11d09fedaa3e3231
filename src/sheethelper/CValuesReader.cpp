/*
 * Turns the bytes of a values file into a SheetValues, or throws a CValuesError at the first thing
 * that does not fit. The bytes are checked as UTF-16, decoded and cut into lines; a reader object
 * then walks the lines once, front to back. The parsing methods share one cursor, m_nNext, which
 * Next moves and Fail reports, so they must run in the order in which the file is laid out.
 * SplitFields cuts a line into fields, and the methods above it check their number and form.
 */
#include "sheethelper/CValuesReader.h"

#include "platform/base/Utf16.h"

#include <cwctype>

namespace qlm::sheets {

namespace {

// Checks that the bytes are UTF-16LE text with its byte-order mark: an even
// number of bytes and every surrogate in a pair. Answers what is wrong, or
// nothing.
std::string Utf16Fault(std::string_view bytes)
{
    if (!HasUtf16Bom(bytes))
        return "it is not UTF-16LE text (no byte-order mark FF FE)";
    if (bytes.size() % 2 != 0)
        return "it ends in the middle of a UTF-16 character";
    // wantLow says that the unit before was a high surrogate, so this one must be a low one. D83D
    // DE00 passes; DE00 on its own fails at once, and so does D83D followed by a letter.
    bool wantLow = false;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        // The low byte comes first: the bytes 3D D8 give 0xD83D. The casts to unsigned char keep a
        // byte above 0x7F from being sign-extended.
        const unsigned unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (wantLow != low)
            return "it holds a broken UTF-16 surrogate pair";
        wantLow = high;
    }
    // The loop finds a missing low half only at the next unit, so a text that ends on a high
    // surrogate has to be caught here.
    if (wantLow)
        return "it holds a broken UTF-16 surrogate pair";
    return {};
}

// The lines of the text: each ends with LF (its CR before it dropped); a
// last line without its end counts too.
std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // For "a\r\nb" the first pass has end 2, next 3 and stop 1 and yields "a"; the second
        // finds no LF and yields "b". A text that ends in LF gets no extra empty line, because
        // start then equals the size.
        std::size_t end = text.find(L'\n', start);
        const std::size_t next = end == std::wstring_view::npos ? text.size() : end + 1;
        if (end == std::wstring_view::npos)
            end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == L'\r')
            --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

std::wstring Trimmed(std::wstring_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::iswspace(text[first]))
        ++first;
    while (last > first && std::iswspace(text[last - 1]))
        --last;
    return std::wstring(text.substr(first, last - first));
}

// A count of the file: decimal digits only (leading zeros allowed), below
// the limit. False when the text is no such count.
bool ParseCount(std::wstring_view text, std::size_t limit, std::size_t& count)
{
    // Twelve digits fit easily in a 64-bit size_t, so the sum below cannot wrap there before it
    // meets the limit. Leading zeros count towards the twelve.
    if (text.empty() || text.size() > 12)
        return false;
    count = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        count = count * 10 + static_cast<std::size_t>(c - L'0');
    }
    return count <= limit;
}

// Quotes file text in a message, cut to its first 40 characters so that a long line does not swamp
// it.
std::string Narrow(std::wstring_view text)
{
    return ToUtf8(text.substr(0, 40));
}

} // namespace

CValuesError::CValuesError(std::size_t line, const std::string& what)
    : std::runtime_error(line ? "line " + std::to_string(line) + ": " + what : what), m_nLine(line)
{
}

SheetValues CValuesReader::Read(std::string_view bytes)
{
    if (const std::string fault = Utf16Fault(bytes); !fault.empty())
        throw CValuesError(0, fault);
    CValuesReader reader(SplitLines(DecodeUtf16LE(bytes, true)));
    SheetValues values;
    reader.ReadDocument(values);

    std::size_t count = 0;
    // A count above kMaxSheets is refused here as well, before any sheet is read.
    if (!ParseCount(Trimmed(reader.Next("the sheet count")), kMaxSheets, count))
        reader.Fail("the sheet count is not a number");
    for (std::size_t i = 0; i < count; ++i)
        values.sheets.push_back(reader.ReadSheet());
    // Blank lines after the last sheet are accepted. For anything else the cursor skips the blanks
    // and then steps one past the offending line, so that Fail names that line. The loop needs no
    // bounds check, since AtEnd has just found a line that is not blank.
    if (!reader.AtEnd()) {
        while (Trimmed(reader.m_lines[reader.m_nNext]).empty())
            ++reader.m_nNext;
        ++reader.m_nNext;
        reader.Fail("the file holds more than the " + std::to_string(count) + " sheet(s) its count announces");
    }
    return values;
}

// Cuts at commas outside quotes and remembers for each field whether it was quoted, which later
// decides between text and number. The line "a ""b""",3 gives the quoted field a "b" and the bare
// field 3.
std::vector<SheetField> CValuesReader::SplitFields(std::wstring_view line)
{
    std::vector<SheetField> fields;
    if (line.empty())
        return fields;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        SheetField field;
        if (i < n && line[i] == L'"') {
            field.quoted = true;
            ++i;
            // A quote ends the field only before a comma or the line's end;
            // a doubled quote is one quote; a quote elsewhere stands for
            // itself (files of older writers did not double them). A field
            // left open ends with the line.
            while (i < n) {
                if (line[i] != L'"') {
                    field.text += line[i++];
                } else if (i + 1 < n && line[i + 1] == L'"') {
                    field.text += L'"';
                    i += 2;
                } else if (i + 1 == n || line[i + 1] == L',') {
                    // Past the closing quote the cursor stands on a comma or at the line's end,
                    // just as it does after a bare field, so the code below serves both.
                    ++i;
                    break;
                } else {
                    field.text += line[i++];
                }
            }
        } else {
            while (i < n && line[i] != L',')
                field.text += line[i++];
        }
        fields.push_back(std::move(field));
        if (i >= n)
            break;
        ++i; // the comma
        // A comma at the very end announces one more, empty field: "1," has two fields, not one.
        if (i == n) {
            fields.emplace_back();
            break;
        }
    }
    return fields;
}

void CValuesReader::ReadDocument(SheetValues& values)
{
    while (true) {
        // The reference points into m_lines, which does not change while reading, so it stays
        // valid after further calls of Next.
        const std::wstring& line = Next("the end of the document values \"-,-,-\"");
        if (line == L"-,-,-")
            return;
        values.document.push_back(ReadNamedValue(line));
    }
}

// Accepts "name",value and "name",type,value, where the type is a quoted @ or a quoted empty text.
// The name must be quoted and not empty. The type is checked but not kept.
NamedValue CValuesReader::ReadNamedValue(const std::wstring& line) const
{
    std::vector<SheetField> fields = SplitFields(line);
    if (fields.size() < 2 || fields.size() > 3 || !fields[0].quoted || fields[0].text.empty())
        Fail("\"" + Narrow(line) + "\" is not a named value");
    if (fields.size() == 3 && (!fields[1].quoted || (fields[1].text != L"@" && !fields[1].text.empty())))
        Fail("\"" + Narrow(line) + "\" has an unknown type field");
    NamedValue value;
    value.name = fields[0].text;
    // The value is the last field in both forms, so back() finds it with or without a type.
    value.value = std::move(fields.back());
    return value;
}

SheetBlock CValuesReader::ReadSheet()
{
    SheetBlock sheet;
    const std::wstring& header = Next("a sheet's name");
    std::vector<SheetField> name = SplitFields(header);
    if (name.size() != 1 || !name[0].quoted)
        Fail("\"" + Narrow(header) + "\" is not a sheet's name between double quotes");
    sheet.name = name[0].text;
    while (true) {
        const std::wstring& line = Next("the end of the sheet's values \"-,-\"");
        if (line == L"-,-")
            break;
        sheet.values.push_back(ReadNamedValue(line));
    }
    ReadTable(sheet.table);
    return sheet;
}

// Reads the parts in their fixed order. Afterwards kinds, titles, alignments, formats, totalled
// and every row hold exactly table.columns entries, which lets the workbook writer index them by
// column without checks.
void CValuesReader::ReadTable(SheetTable& table)
{
    const std::wstring& sizes = Next("the table's size \"rows,columns\"");
    const std::vector<SheetField> counts = SplitFields(sizes);
    std::size_t rows = 0;
    if (counts.size() != 2 || counts[0].quoted || counts[1].quoted ||
        !ParseCount(Trimmed(counts[0].text), kMaxRows, rows) ||
        !ParseCount(Trimmed(counts[1].text), kMaxColumns, table.columns))
        Fail("\"" + Narrow(sizes) + "\" is not the table's size \"rows,columns\" (or too large for a workbook)");

    for (const SheetField& kind : TableLine(table.columns, "the kinds line")) {
        // A kind is a bare c followed by digits, such as c23; a c alone passes too, as nothing
        // after it is wrong.
        const bool valid = !kind.quoted && !kind.text.empty() && kind.text[0] == L'c' &&
                           kind.text.find_first_not_of(L"0123456789", 1) == std::wstring::npos;
        if (!valid)
            Fail("\"" + Narrow(kind.text) + "\" is not a column kind");
        table.kinds.push_back(kind.text);
    }
    table.titles = TableLine(table.columns, "the titles line");
    for (const SheetField& alignment : TableLine(table.columns, "the alignments line")) {
        if (alignment.text != L"l" && alignment.text != L"c" && alignment.text != L"r" && !alignment.text.empty())
            Fail("\"" + Narrow(alignment.text) + "\" is not an alignment");
        table.alignments.push_back(alignment.text);
    }
    for (SheetField& format : TableLine(table.columns, "the number formats line"))
        table.formats.push_back(std::move(format.text));
    // The rows are added as they are read, with no memory set aside for the announced number: a
    // huge count over a short file ends in Next's error instead of a huge allocation.
    for (std::size_t r = 0; r < rows; ++r)
        table.rows.push_back(TableLine(table.columns, "an item line"));
    // This line also proves the row count. If the table holds more items than announced, an item
    // line stands here and is refused as no flag.
    for (const SheetField& flag : TableLine(table.columns, "the flags line")) {
        if (flag.quoted || (flag.text != L"#TRUE#" && flag.text != L"#FALSE#"))
            Fail("the flags line should follow the " + std::to_string(rows) +
                 " item line(s) the table announces; \"" + Narrow(flag.text) + "\" is no flag");
        table.totalled.push_back(flag.text == L"#TRUE#");
    }
}

std::vector<SheetField> CValuesReader::TableLine(std::size_t columns, const char* what)
{
    std::vector<SheetField> fields = SplitFields(Next(what));
    // SplitFields gives no field for an empty line, yet in a table of one column such a line is
    // one empty field. With zero columns the line must be empty.
    if (fields.empty() && columns == 1)
        fields.emplace_back();
    if (fields.size() != columns)
        Fail(std::string(what) + " holds " + std::to_string(fields.size()) + " field(s), the table announces " +
             std::to_string(columns) + " column(s)");
    return fields;
}

// Once a line is handed out, m_nNext equals its number counted from 1, which is what Fail reports.
// At the end of the file it is set one past the last line, so the error names the line that should
// have followed.
const std::wstring& CValuesReader::Next(const char* what)
{
    if (m_nNext >= m_lines.size()) {
        m_nNext = m_lines.size() + 1;
        Fail(std::string("the file ends where ") + what + " should stand (the table or the file is cut short)");
    }
    return m_lines[m_nNext++];
}

bool CValuesReader::AtEnd() const
{
    for (std::size_t i = m_nNext; i < m_lines.size(); ++i)
        if (!Trimmed(m_lines[i]).empty())
            return false;
    return true;
}

void CValuesReader::Fail(const std::string& what) const
{
    throw CValuesError(m_nNext, what);
}

} // namespace qlm::sheets
