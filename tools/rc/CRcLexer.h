#pragma once
// Splits a resource script into tokens: names, numbers, strings and
// punctuation. Comments ("//" and "/* */") are skipped; a line that begins
// with '#' is one preprocessor token holding the rest of the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CRcToken {
    enum Kind { End, Name, Number, String, Punct, Directive };
    Kind kind = End;
    std::wstring text;    // the name, the string's characters, the punctuation, the directive line
    std::int64_t number = 0;
    int line = 0;
};

class CRcLexer {
public:
    // Throws CRcError on an unterminated string or comment or a stray character.
    static std::vector<CRcToken> Tokenize(std::wstring_view source, const std::wstring& fileName);
};
