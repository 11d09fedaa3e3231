#include "platform/dbf/DbfQuote.h"

namespace qlm {

std::string QuoteDbfText(std::string_view text)
{
    if (text.find('\'') == std::string_view::npos)
        return "'" + std::string(text) + "'";
    if (text.find('"') == std::string_view::npos)
        return "\"" + std::string(text) + "\"";
    if (text.find(']') == std::string_view::npos)
        return "[" + std::string(text) + "]";
    // All three delimiters occur: cut the text where the current delimiter
    // would end the literal and continue in a delimiter that fits.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t quote = text.find('\'', start);
        const std::size_t end = quote == std::string_view::npos ? text.size() : quote;
        if (!out.empty())
            out += '+';
        if (end > start) {
            out += "'" + std::string(text.substr(start, end - start)) + "'";
            start = end;
            continue;
        }
        out += "\"'\""; // a single quote on its own
        start = end + 1;
    }
    return out;
}

} // namespace qlm
