/*
 * Turns a string into measured lines according to the DT_ flags. Layout removes the prefix
 * ampersands first, so that they count neither in tab stops nor in widths, then expands tabs,
 * splits paragraphs and, if asked, breaks them at blanks. Widths come from the caller's measure
 * function.
 */
#include "platform/framework/CTextLayout.h"

#include "platform/core/GdiConstants.h"

namespace {

std::wstring ExpandTabs(std::wstring_view text)
{
    std::wstring out;
    for (wchar_t c : text) {
        // Pads to the next multiple of 8: after 2 characters a tab adds 6 blanks, after 8 it adds
        // 8.
        if (c == L'\t')
            out.append(8 - out.size() % 8, L' ');
        else
            out.push_back(c);
    }
    return out;
}

std::vector<std::wstring> SplitParagraphs(std::wstring_view text)
{
    // Starting with one empty paragraph makes empty text give one line, and a final line break
    // gives an empty last one.
    std::vector<std::wstring> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            // A CR LF pair is one break; either character alone is a break too.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

// Fills each line with as many words as fit. At 10 units a character and a width of 50, "aa bb cc"
// gives "aa bb", exactly 50, and then "cc".
void BreakWords(const std::wstring& paragraph, int width, const CTextLayout::Measure& measure,
                std::vector<CTextLayout::Line>& lines)
{
    std::wstring current;
    std::size_t i = 0;
    bool first = true;
    while (i < paragraph.size() || first) {
        first = false;
        // The next word with the blanks before it.
        std::size_t end = i;
        while (end < paragraph.size() && paragraph[end] == L' ')
            ++end;
        while (end < paragraph.size() && paragraph[end] != L' ')
            ++end;
        const std::wstring piece = paragraph.substr(i, end - i);
        const std::wstring candidate = current + piece;
        // An empty line takes the next word whatever its width, so a word wider than the line is
        // not split but sticks out.
        if (!current.empty() && measure(candidate) > width) {
            // Blanks where a line breaks vanish.
            const std::size_t word = piece.find_first_not_of(L' ');
            // Blanks at the end of the paragraph that no longer fit are dropped without starting a
            // new line.
            if (word != std::wstring::npos) {
                lines.push_back({current, measure(current)});
                current = piece.substr(word);
            }
        } else {
            current = candidate;
        }
        i = end;
    }
    lines.push_back({current, measure(current)});
}

} // namespace

std::wstring CTextLayout::StripPrefix(std::wstring_view text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&File" becomes "File" and "A&&B" becomes "A&B"; a single ampersand at the end vanishes.
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') {
                out.push_back(L'&');
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<CTextLayout::Line> CTextLayout::Layout(std::wstring_view text, unsigned format, int width,
                                                   const Measure& measure)
{
    std::wstring prepared = (format & DT_NOPREFIX) ? std::wstring(text) : StripPrefix(text);
    if (format & DT_EXPANDTABS)
        prepared = ExpandTabs(prepared);
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        // One line whatever its width; line break characters stay in the text.
        lines.push_back({prepared, measure(prepared)});
        return lines;
    }
    for (const std::wstring& paragraph : SplitParagraphs(prepared)) {
        if (format & DT_WORDBREAK)
            BreakWords(paragraph, width, measure, lines);
        else
            lines.push_back({paragraph, measure(paragraph)});
    }
    return lines;
}
