/*
 * Checks two helpers that change a string in place, one resolving backslash sequences and one
 * trimming a character from both ends, by running tables of inputs and expected results.
 */
#include "app/TextUtilities.h"

#include <gtest/gtest.h>

namespace {

TEST(UnescapeText, TurnsEscapeSequencesIntoCharacters)
{
    struct Case {
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {L"a\\nb\\\\c\\", L"a\nb\\c"}, // the final backslash is dropped
        {L"\\a\\b\\f\\n\\r\\t\\v", L"\a\b\f\n\r\t\v"},
        {L"Why\\? \\\"quoted\\\"", L"Why? \"quoted\""},
        {L"\\x41\\%", L"x41%"},
        {L"plain", L"plain"},
        {L"", L""},
        {L"\\", L""},
    };
    for (const Case& c : cases) {
        // The function edits its argument, so each case works on a copy.
        std::wstring text = c.in;
        UnescapeText(text);
        // The length of the input tells which case failed.
        EXPECT_EQ(text, c.out) << c.in.size();
    }
}

TEST(TrimChar, RemovesTheCharacterAtBothEnds)
{
    struct Case {
        std::wstring in;
        wchar_t c;
        std::wstring out;
    };
    const Case cases[] = {
        {L"  ab  ", L' ', L"ab"},
        {L"MSG_0300      ", L' ', L"MSG_0300"},
        {L"xxaxbxx", L'x', L"axb"},
        {L"    ", L' ', L""},
        {L"", L' ', L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.in;
        // Only the ends are trimmed: the x inside "axb" stays.
        TrimChar(text, c.c);
        EXPECT_EQ(text, c.out);
    }
}

} // namespace
