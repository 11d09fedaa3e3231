#pragma once
// The character sets a language file may name, by their numbers in fonts.

namespace LanguageCharSet {

inline constexpr int Ansi = 0;
inline constexpr int Default = 1;
inline constexpr int ShiftJis = 128;
inline constexpr int Hangeul = 129;
inline constexpr int Johab = 130;
inline constexpr int Gb2312 = 134;
inline constexpr int ChineseBig5 = 136;
inline constexpr int Greek = 161;
inline constexpr int Turkish = 162;
inline constexpr int Vietnamese = 163;
inline constexpr int Hebrew = 177;
inline constexpr int Arabic = 178;
inline constexpr int Baltic = 186;
inline constexpr int Russian = 204;
inline constexpr int Thai = 222;
inline constexpr int EastEurope = 238;

// The character set of a system code page (1252 is Ansi, 1251 Russian, ...);
// -1 for a page that matches none.
int FromCodePage(int codePage);
// A language whose script the character set writes ("ru" for Russian), as
// fontconfig names languages; "en" for Ansi and unknown sets.
const char* Language(int charSet);

} // namespace LanguageCharSet
