#pragma once
// The texts and scales of the busway against cable comparison: its number
// format, the [Comp] "IT" keys that keep an item's unit price and time, the
// difference of a solution to the reference solution, the quantity of a
// detail row and the scale of the summary's bar chart.

#include <cstdint>
#include <string>

// The comparison's number format with the decimal character d: two
// decimals ("1 234 567,89" with thousands), or four ("12 345,6789"; three
// for a multiple of 10, two for a multiple of 100). A negative value shows
// its sign, then its magnitude as a positive one ("-0,05").
std::wstring FormatComparisonAmount(std::int64_t value, wchar_t decimal, bool fourDecimals, bool thousands);

// A [Comp] "IT" key: "%d,%02d;%d" of the unit price (ten-thousandths) over
// 100, its remainder and the time (hundredths). 12.50 with 0.30 hours is
// "1250,00;30".
std::wstring FormatComparisonItemKey(int price, int time);
// Reads such a key: the time is the number after ";" (0 when there is no
// ";" or it ends the text); the price the text before it read with two
// decimals after its "." or ",". Values are held in the 32-bit range.
void ParseComparisonItemKey(const std::wstring& text, int& price, int& time);

// "+15%": the difference of a total to the reference total, in percent;
// "+0%" when the reference total is not above 0.
std::wstring ComparisonPercentText(std::int64_t total, std::int64_t reference);

// A quantity in hundredths: "13" when whole, else "12,50".
std::wstring ComparisonQuantityText(int quantity, wchar_t decimal);

// The heading of a solution's plain items: "%1" becomes the step value
// ("%g", its point the decimal character) when there is one; without one
// the text stops before its "(" (unless the text begins with it).
std::wstring ComparisonStepHeading(std::wstring heading, double step, wchar_t decimal);

// The bar chart's scale for the largest total (hundredths, at least 1):
// the step from 1000 up (x2, x2.5, x2, x2, x2.5, ...) until the largest
// total over the step is below 8, and the top of the axis.
struct CComparisonScale {
    std::int64_t step = 0;
    std::int64_t top = 0;
};
CComparisonScale ComparisonChartScale(std::int64_t largest);
