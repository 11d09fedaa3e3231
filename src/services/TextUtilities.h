#pragma once
// Small text helpers shared by the whole program: the text forms in which
// the settings keep colours, flags, rectangles and fonts, the reference
// pattern matcher, escape sequences, command-line splitting and the small
// sum evaluator of article columns.

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"
#include "platform/base/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Decodes the escape sequences of a text in place: a backslash and the next
// character become one character (\a 7, \b 8, \f 12, \n 10, \r 13, \t 9,
// \v 11, \? a question mark, a backslash before any other character that
// character); a backslash at the very end is dropped.
void UnescapeText(std::wstring& text);

// Removes every occurrence of the character at the end and at the start of
// the text.
void TrimChar(std::wstring& text, wchar_t c);

// Appends the character until the text is `width` characters long; a text
// that long or longer stays as it is.
void PadRight(std::wstring& text, std::size_t width, wchar_t c);

// A colour as "red,green,blue" in decimal.
std::wstring ColorToText(COLORREF colour);
// The colour of "red,green,blue": the first three comma-separated fields read
// as integers and placed at bits 0, 8 and 16 without masking (so 300,0,0 has
// green 1 and red 44); further fields are ignored; 0 for an empty text.
COLORREF ColorFromText(std::wstring_view text);

// "True" or "False".
std::wstring BoolToText(bool flag);
// True for "True", "Yes", "On", "1" and "T" in any letter case.
bool TextToBool(std::wstring_view text);

// "Left l, Top t, Right r, Bottom b".
std::wstring RectToText(const CRect& rect);
// Reads the form RectToText writes into `rect`, as far as the text follows
// that form: the members after the first mismatch keep their values.
void TextToRect(std::wstring_view text, CRect& rect);

// A font as up to twelve comma-separated fields: face name, height, weight,
// style letters ("I" italic, "U" underline, "S" strike-out), output
// precision, character set, clipping precision, quality, orientation,
// escapement, width, pitch and family. Fields 5 to 12 are written only when
// not zero and the commas at the end are dropped: "Arial,-13,700,I".
std::wstring LogFontToText(const LOGFONT& font);
// The font of that form; an empty text gives a cleared font. The face name
// keeps at most 31 characters, empty numbers read 0, fields after the
// twelfth are ignored.
LOGFONT TextToLogFont(std::wstring_view text);

// Matches a catalogue reference against a pattern: "#" one digit, "?" one
// character, "*" as the last pattern character one or more characters;
// anything else matches itself (so "*", "?" and "#" in the text match
// themselves). Letter case counts.
bool MatchWildcard(std::wstring_view pattern, std::wstring_view text);

// A counted text (a 16-bit length, then that many 16-bit characters) as
// text, at most 1023 characters; a length beyond the data given stops at
// the data's end.
std::wstring CountedToText(std::span<const std::uint16_t> counted);
// The text cut to at most 1023 characters.
std::wstring CopyTextMax(std::wstring_view text);

// Splits a command line into arguments by the rules of the C run-time of the
// original platform: blanks and tabs separate arguments outside double
// quotes; 2n backslashes before a quote give n backslashes and the quote
// switches the quoted state (inside quotes "" gives one literal quote and
// still switches it); 2n+1 backslashes before a quote give n backslashes and
// a literal quote; other backslashes are kept.
std::vector<std::wstring> SplitArguments(std::wstring_view commandLine);

// Evaluates "a + b * c ..." strictly from left to right (no precedence, no
// parentheses; operators stand apart from their operands). An operand that
// names a value ("NAME=value", the first whose name matches exactly) stands
// for that value, any other is read as a number. 0 for an empty expression.
double EvaluateSum(std::wstring_view expression, std::span<const std::wstring> values);

// The number at the start of the text in the C locale ("." as decimal
// point), read after conversion to the ANSI page through conversion buffer
// 0 of the table-access layer; 0 when there is none.
double StrToDouble(std::wstring_view text);

// Writes a trace line for the developer (standard error), cut to 1023
// characters.
void DebugTraceText(std::wstring_view text);
template <typename... Args>
void DebugTrace(std::wstring_view format, const Args&... args)
{
    DebugTraceText(qlm::FormatText(format, args...));
}
