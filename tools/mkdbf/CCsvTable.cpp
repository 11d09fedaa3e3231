/*
 * Reads CSV text in one pass into field definitions, index tags and rows. Lines starting with '#'
 * go to the directive parser, the first record that is not empty becomes the header, and each
 * later one must have as many cells as there are fields. The first error ends the pass with false
 * and a message, leaving what was already stored. Parsing appends to the members without clearing
 * them, so an object should be given one text only.
 */
#include "CCsvTable.h"

#include <cctype>
#include <sstream>

namespace {

std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Takes one to four digits, so the result is at most 9999 and cannot overflow. Signs and spaces
// are refused.
bool ParseInt(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 4)
        return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

bool CCsvTable::ParseDirective(std::string_view line, std::string* problem)
{
    // The caller passes a line that starts with '#', so dropping one character is valid. Blanks
    // after it are skipped, so "# index" works too.
    const std::vector<std::string> words = Words(line.substr(1));
    if (words.empty() || words[0] != "index")
        return true; // a comment
    if (words.size() < 3) {
        *problem = "#index needs a tag name and a key expression";
        return false;
    }
    qlm::CCdxTagDef tag;
    tag.name = words[1];
    // The expression is a single word: after a space, the rest would be read as options and
    // refused.
    tag.expression = words[2];
    for (std::size_t i = 3; i < words.size(); ++i) {
        if (words[i] == "unique") {
            tag.unique = true;
        } else if (words[i] == "descending") {
            tag.descending = true;
        } else {
            *problem = "unknown #index option '" + words[i] + "'";
            return false;
        }
    }
    m_tags.push_back(tag);
    return true;
}

bool CCsvTable::ParseHeader(const std::vector<std::string>& cells, std::string* problem)
{
    for (const std::string& cell : cells) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            const std::size_t colon = cell.find(':', start);
            // The piece after the last colon is kept even when empty, so "N:N:8:" gives four parts
            // and fails on its empty decimals.
            parts.push_back(cell.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
        qlm::CDbfFieldDef field;
        // The count is tested first because the later tests index into parts.
        if (parts.size() < 3 || parts.size() > 4 || parts[1].size() != 1 || !ParseInt(parts[2], field.length) ||
            (parts.size() == 4 && !ParseInt(parts[3], field.decimals))) {
            *problem = "header cell '" + cell + "' is not NAME:TYPE:LEN[:DEC]";
            return false;
        }
        field.name = parts[0];
        field.type = parts[1][0];
        m_fields.push_back(field);
    }
    return true;
}

bool CCsvTable::Parse(std::string_view text, std::string* problem)
{
    std::size_t pos = 0;
    int lineNumber = 0;
    bool headerSeen = false;
    std::string why;
    // Returns false so that callers can return its result directly. For a record spanning several
    // lines, the number is that of the last line reached.
    auto fail = [&](const std::string& what) {
        *problem = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    // Skips a UTF-8 byte order mark, which would otherwise hide a leading '#' or join the first
    // field name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    while (pos < text.size()) {
        ++lineNumber;
        // Tested only where a record starts, so a '#' opening a continued line inside quotes stays
        // data.
        if (text[pos] == '#') {
            const std::size_t end = text.find('\n', pos);
            std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!ParseDirective(line, &why))
                return fail(why);
            pos = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        // One record: cells up to the line break outside quotes.
        std::vector<std::string> cells(1);
        bool quoted = false;
        // Set by any character outside quotes except line breaks, so "," is a record of two empty
        // cells while a blank line is none.
        bool any = false;
        for (; pos < text.size(); ++pos) {
            const char c = text[pos];
            if (quoted) {
                if (c == '"') {
                    // A doubled quote stands for one: "a ""b""" in the text becomes a "b" in the
                    // cell.
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        cells.back() += '"';
                        ++pos;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n')
                        ++lineNumber;
                    cells.back() += c;
                }
                continue;
            }
            if (c == '\n') {
                // The break skips the loop's own increment, so the line feed is stepped over here.
                ++pos;
                break;
            }
            if (c == '\r')
                continue;
            any = true;
            if (c == '"')
                quoted = true;
            else if (c == ',')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        if (quoted)
            return fail("a quoted cell is not closed");
        if (!any)
            continue; // empty line
        if (!headerSeen) {
            if (!ParseHeader(cells, &why))
                return fail(why);
            headerSeen = true;
            continue;
        }
        if (cells.size() != m_fields.size())
            return fail("expected " + std::to_string(m_fields.size()) + " cells, found " + std::to_string(cells.size()));
        // The cells can be moved because each pass builds a new vector.
        m_rows.push_back(std::move(cells));
    }
    if (!headerSeen) {
        *problem = "no header line";
        return false;
    }
    return true;
}
