#pragma once
// Small text helpers shared by the whole program.

#include <string>

// Decodes the escape sequences of a text in place: a backslash and the next
// character become one character (\a 7, \b 8, \f 12, \n 10, \r 13, \t 9,
// \v 11, \? a question mark, a backslash before any other character that
// character); a backslash at the very end is dropped.
void UnescapeText(std::wstring& text);

// Removes every occurrence of the character at the end and at the start of
// the text.
void TrimChar(std::wstring& text, wchar_t c);
