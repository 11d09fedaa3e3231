#pragma once
// The nine products of pricing by reference, indexed by the line kind: their
// three-letter codes, the range letter (second character) and the variant
// letter (third character). In Special mode 1 product 1 is "JLE" instead of
// "JBA".

#include <string>

inline constexpr int kRefKinds = 9;
inline constexpr int kRefKindJDP = 0;
inline constexpr int kRefKindJBA = 1;
inline constexpr int kRefKindJBB = 2;
inline constexpr int kRefKindJNA = 3;
inline constexpr int kRefKindJSA = 4;
inline constexpr int kRefKindJsc = 5;
inline constexpr int kRefKindJBX = 6;
inline constexpr int kRefKindJsa = 7;
inline constexpr int kRefKindJSC = 8;

// The product code of a kind ("JNA"); empty outside 0 to 8.
std::wstring RefProductCode(int kind, int specialMode = 0);
// Its second and third characters; 0 outside 0 to 8.
wchar_t RefRangeLetter(int kind, int specialMode = 0);
wchar_t RefVariantLetter(int kind, int specialMode = 0);
bool IsRefKind(int kind);
