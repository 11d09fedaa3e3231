/*
 * Checks a values file by reading it as its grammar says and returning the first breach as text,
 * or an empty string when there is none. The text is first cut into lines at CR LF; then one
 * cursor walks the lines from block to block, and each line is split into fields that remember
 * whether they were quoted. The sheet count and each sheet's own counts decide how many blocks and
 * lines must follow.
 */
#pragma once
// A checker of the spreadsheet helper's values file, written from its
// grammar rather than from the writer: the document block of named values up
// to "-,-,-", the sheet count, then per sheet its quoted name, its named
// values up to "-,-", the "items,fields" line, the kinds, titles,
// alignments and number formats, the item lines and the flags line, each
// with as many fields as announced. Fields are separated by commas; a field
// between double quotes doubles its inner quotes.

#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

// The text is stored without its outer quotes, so the flag is what tells an empty quoted field
// from a bare empty one.
struct ValuesField {
    std::wstring text;
    bool quoted = false;
};

// The fields of one line; nothing when a quoted field is not closed or
// something follows its closing quote.
inline std::optional<std::vector<ValuesField>> SplitValuesLine(const std::wstring& line)
{
    std::vector<ValuesField> fields;
    std::size_t i = 0;
    // Each pass reads one field, and a comma always leads to another: "a," gives two fields, the
    // second empty, and an empty line gives one empty bare field.
    while (true) {
        ValuesField field;
        if (i < line.size() && line[i] == L'"') {
            field.quoted = true;
            ++i;
            while (true) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == L'"') {
                    // Two quotes in a row stand for one in the text and do not close the field:
                    // "a""b" reads as a"b.
                    if (i + 1 < line.size() && line[i + 1] == L'"') {
                        field.text += L'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.text += line[i++];
            }
            if (i < line.size() && line[i] != L',')
                return std::nullopt;
        } else {
            const std::size_t end = line.find(L',', i);
            field.text = line.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
            // A quote inside a bare field means the writer should have quoted it, so the line is
            // rejected.
            if (field.text.find(L'"') != std::wstring::npos)
                return std::nullopt;
            i = end == std::wstring::npos ? line.size() : end;
        }
        fields.push_back(field);
        if (i >= line.size())
            return fields;
        ++i; // the comma
    }
}

// Empty when the text follows the grammar; else what is wrong and where.
inline std::wstring CheckValuesFile(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // After the loop start lies behind the last CR LF, so anything left over is an unfinished
    // line. An empty text passes here and fails below for want of "-,-,-".
    if (start != text.size())
        return L"the last line does not end with CR LF";
    // The cut was made at CR LF pairs only, so a lone CR or LF would still be inside a line.
    for (const std::wstring& line : lines)
        if (line.find_first_of(L"\r\n") != std::wstring::npos)
            return L"a line holds a line break: " + line;

    // Shared by the lambdas below. It moves on only after a line has been accepted, so that fail
    // names the offending line, counted from 1.
    std::size_t at = 0;
    auto fail = [&](const std::wstring& what) { return what + L" at line " + std::to_wstring(at + 1); };
    // Reads named values up to the end line and leaves the cursor behind it. A line has a quoted,
    // non-empty name and a value, as in "Length",12.500, or a quoted type between them, as in
    // "Title","@","x".
    auto namedValues = [&](const std::wstring& end) -> std::wstring {
        for (; at < lines.size() && lines[at] != end; ++at) {
            const auto fields = SplitValuesLine(lines[at]);
            if (!fields || fields->size() < 2 || fields->size() > 3 || !(*fields)[0].quoted ||
                (*fields)[0].text.empty())
                return fail(L"not a named value");
            if (fields->size() == 3 && !(*fields)[1].quoted)
                return fail(L"a bare type field");
        }
        if (at == lines.size())
            return fail(L"no \"" + end + L"\"");
        ++at;
        return {};
    };
    // Digits only, so a sign, a blank or an empty field is refused before std::stoi sees it.
    auto number = [](const std::wstring& t) {
        return !t.empty() && t.find_first_not_of(L"0123456789") == std::wstring::npos;
    };

    if (std::wstring error = namedValues(L"-,-,-"); !error.empty())
        return error;
    if (at >= lines.size() || !number(lines[at]))
        return fail(L"no sheet count");
    const int sheets = std::stoi(lines[at++]);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        const auto name = at < lines.size() ? SplitValuesLine(lines[at]) : std::nullopt;
        if (!name || name->size() != 1 || !(*name)[0].quoted)
            return fail(L"no quoted sheet name");
        ++at;
        if (std::wstring error = namedValues(L"-,-"); !error.empty())
            return error;
        const auto counts = at < lines.size() ? SplitValuesLine(lines[at]) : std::nullopt;
        if (!counts || counts->size() != 2 || !number((*counts)[0].text) || !number((*counts)[1].text))
            return fail(L"no \"items,fields\" line");
        ++at;
        const int items = std::stoi((*counts)[0].text);
        const std::size_t width = static_cast<std::size_t>(std::stoi((*counts)[1].text));
        // Checks one line of the sheet: exactly width fields, each passing accept. A split line
        // has at least one field, so an announced width of 0 never matches.
        auto row = [&](const wchar_t* what, auto accept) -> std::wstring {
            const auto fields = at < lines.size() ? SplitValuesLine(lines[at]) : std::nullopt;
            if (!fields || fields->size() != width)
                return fail(std::wstring(what) + L": not " + std::to_wstring(width) + L" fields");
            for (const ValuesField& field : *fields)
                if (!accept(field))
                    return fail(std::wstring(what) + L": bad field \"" + field.text + L"\"");
            ++at;
            return {};
        };
        // A kind is a bare c followed by digits, such as c12.
        const auto kinds = [&](const ValuesField& f) {
            return !f.quoted && f.text.size() >= 2 && f.text[0] == L'c' && number(f.text.substr(1));
        };
        const auto quoted = [](const ValuesField& f) { return f.quoted; };
        const auto alignment = [](const ValuesField& f) {
            return !f.quoted && (f.text.empty() || f.text == L"l" || f.text == L"c" || f.text == L"r");
        };
        const auto any = [](const ValuesField&) { return true; };
        const auto flag = [](const ValuesField& f) { return !f.quoted && (f.text == L"#TRUE#" || f.text == L"#FALSE#"); };
        if (std::wstring error = row(L"kinds", kinds); !error.empty())
            return error;
        if (std::wstring error = row(L"titles", quoted); !error.empty())
            return error;
        if (std::wstring error = row(L"alignments", alignment); !error.empty())
            return error;
        if (std::wstring error = row(L"formats", quoted); !error.empty())
            return error;
        // With no items announced the flags line follows the formats directly. Item fields may be
        // quoted or bare; only their number is checked.
        for (int item = 0; item < items; ++item)
            if (std::wstring error = row(L"item", any); !error.empty())
                return error;
        if (std::wstring error = row(L"flags", flag); !error.empty())
            return error;
    }
    // Catches a sheet count that is too small, or anything written after the last flags line.
    if (at != lines.size())
        return fail(L"lines after the last sheet");
    return {};
}

} // namespace qlm::test
