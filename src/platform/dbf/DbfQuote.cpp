#include "platform/dbf/DbfQuote.h"

namespace qlm {

namespace {

// The text between two delimiters, built by appending (GCC 12 warns
// falsely about joining a literal and a temporary string).
void AppendQuoted(std::string& out, std::string_view text, char open, char close)
{
    out.reserve(out.size() + text.size() + 2);
    out.push_back(open);
    out.append(text);
    out.push_back(close);
}

} // namespace

std::string QuoteDbfText(std::string_view text)
{
    std::string out;
    if (text.find('\'') == std::string_view::npos) {
        AppendQuoted(out, text, '\'', '\'');
        return out;
    }
    if (text.find('"') == std::string_view::npos) {
        AppendQuoted(out, text, '"', '"');
        return out;
    }
    if (text.find(']') == std::string_view::npos) {
        AppendQuoted(out, text, '[', ']');
        return out;
    }
    // All three delimiters occur: cut the text where the current delimiter
    // would end the literal and continue in a delimiter that fits.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t quote = text.find('\'', start);
        const std::size_t end = quote == std::string_view::npos ? text.size() : quote;
        if (!out.empty())
            out.push_back('+');
        if (end > start) {
            AppendQuoted(out, text.substr(start, end - start), '\'', '\'');
            start = end;
            continue;
        }
        AppendQuoted(out, "'", '"', '"'); // a single quote on its own
        start = end + 1;
    }
    return out;
}

} // namespace qlm
