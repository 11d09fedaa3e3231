#pragma once
// The formulas of the eight price columns of the sample catalogue's linear
// form table, as the linear engine's tests write them into their tables.

#include <array>
#include <string>

inline const std::array<std::wstring, 8> kSampleFormulas = {
    L"", L"", L"PRICE()*CONV*Q/100", L"C1*COEF*KCESSION", L"TPS()*Q", L"PDS()*Q", L"", L""};
