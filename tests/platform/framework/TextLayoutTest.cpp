// How DrawText breaks its text into lines, and which faces stand in for
// missing ones.
#include "platform/framework/CTextLayout.h"
#include "platform/framework/FontFaceMap.h"
#include "platform/core/GdiConstants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two tables of cases check how CTextLayout::Layout splits text and which face qlm::MapFontFace
// returns for a requested one. Lines supplies its own measure to the layout, so a width of 50
// means five characters and no real font affects where a line breaks. It returns only the texts,
// which the table compares in order.
std::vector<std::wstring> Lines(std::wstring_view text, unsigned format, int width)
{
    // Ten units per character.
    const auto lines = CTextLayout::Layout(text, format, width,
                                           [](std::wstring_view s) { return static_cast<int>(s.size()) * 10; });
    std::vector<std::wstring> out;
    for (const auto& line : lines) {
        // The width must be that of the text kept: when "aa   " comes back as "aa" the width is
        // 20, with the dropped blanks not counted.
        EXPECT_EQ(line.width, static_cast<int>(line.text.size()) * 10);
        out.push_back(line.text);
    }
    return out;
}

TEST(TextLayout, BreaksLines)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        unsigned format;
        int width;
        std::vector<std::wstring> lines;
    };
    // Breaking needs DT_WORDBREAK: "abc" measures 30 and still stays whole in a width of 10. With
    // the flag, "aa bb" measures exactly 50 and fits, while adding " cc" would make 80, so "cc"
    // starts the next line.
    const Case cases[] = {
        {"one line", L"abc", 0, 10, {L"abc"}},
        {"line feeds", L"a\nb\r\nc\rd", 0, 100, {L"a", L"b", L"c", L"d"}},
        {"an empty text is one empty line", L"", 0, 100, {L""}},
        {"a final line feed gives an empty line", L"a\n", 0, 100, {L"a", L""}},
        {"single line keeps line feeds", L"a\nb", DT_SINGLELINE, 100, {L"a\nb"}},
        {"word break", L"aa bb cc dd", DT_WORDBREAK, 50, {L"aa bb", L"cc dd"}},
        {"blanks at a break vanish", L"aa   bb", DT_WORDBREAK, 30, {L"aa", L"bb"}},
        {"a long word keeps its line", L"a bbbbbbbb c", DT_WORDBREAK, 30, {L"a", L"bbbbbbbb", L"c"}},
        {"trailing blanks beyond the width", L"aa   ", DT_WORDBREAK, 30, {L"aa"}},
        {"word break within paragraphs", L"aa bb\ncc", DT_WORDBREAK, 30, {L"aa", L"bb", L"cc"}},
        {"tabs to stops of eight", L"a\tb", DT_EXPANDTABS | DT_SINGLELINE, 100, {L"a       b"}},
        {"prefix", L"&File &&more", DT_SINGLELINE, 100, {L"File &more"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.format, c.width), c.lines) << c.name;
}

TEST(FontFaces, MissingFacesMapToMetricCompatibleOnes)
{
    struct Case {
        const wchar_t* face;
        int pitchAndFamily;
        const wchar_t* mapped;
    };
    // Names match without regard to case, and a face with no substitute comes back unchanged. An
    // empty or blank name leaves the choice to the family and pitch bits.
    const Case cases[] = {
        {L"Arial", 0, L"Liberation Sans"},
        {L"arial", 0, L"Liberation Sans"},
        {L"Times New Roman", 0, L"Liberation Serif"},
        {L"Courier New", 0, L"Liberation Mono"},
        {L"MS Shell Dlg", 0, L"Liberation Sans"},
        {L"Noto Sans CJK JP", 0, L"Noto Sans CJK JP"},
        {L"", FF_ROMAN, L"Liberation Serif"},
        {L"", FF_MODERN, L"Liberation Mono"},
        {L"", FIXED_PITCH, L"Liberation Mono"},
        {L"  ", FF_SWISS, L"Liberation Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qlm::MapFontFace(c.face, c.pitchAndFamily), c.mapped) << std::wstring(c.face);
}

} // namespace
