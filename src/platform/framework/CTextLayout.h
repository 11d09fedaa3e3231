#pragma once
// Breaks a text into the lines that DrawText shows: mnemonic ampersands
// taken out (unless DT_NOPREFIX), tabs expanded (DT_EXPANDTABS), lines cut
// at line feeds (unless DT_SINGLELINE) and, with DT_WORDBREAK, at blanks so
// that each line fits the width; a word wider than the width keeps a line of
// its own.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CTextLayout {
public:
    struct Line {
        std::wstring text;
        int width = 0;
    };
    using Measure = std::function<int(std::wstring_view)>;

    static std::vector<Line> Layout(std::wstring_view text, unsigned format, int width, const Measure& measure);
    // "&&" gives "&", a single "&" is dropped.
    static std::wstring StripPrefix(std::wstring_view text);
};
