/*
 * Turns the comparison's whole-number amounts into display text and stored keys, and sizes its
 * chart. Amounts stay integers in hundredths or ten-thousandths, and most functions split off the
 * decimals by division and remainder. The item key is the one text that is also read back, so its
 * writer and its parser must change together. The functions share no state.
 */
#include "pricing/reference/ComparisonText.h"

#include "platform/base/NumberText.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/RefMoneyText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::wstring FormatComparisonAmount(std::int64_t value, wchar_t decimal, bool fourDecimals, bool thousands)
{
    return fourDecimals ? FormatRefUnitPrice(value, decimal, thousands) : FormatRefMoney(value, decimal, thousands);
}

// The sign is written apart from the magnitude because -50 / 100 is 0 and would lose it: a price
// of -50 gives "-0,50". Widening to 64 bits first keeps the smallest int valid.
std::wstring FormatComparisonItemKey(int price, int time)
{
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(price));
    wchar_t text[64];
    std::swprintf(text, 64, L"%s%lld,%02lld;%d", price < 0 ? L"-" : L"", static_cast<long long>(magnitude / 100),
                  static_cast<long long>(magnitude % 100), time);
    return text;
}

// "1250,00;30" splits into time 30 and "1250,00". With zeros appended and two decimals kept this
// becomes "125000", so the price is 125000.
void ParseComparisonItemKey(const std::wstring& text, int& price, int& time)
{
    std::wstring priceText = text;
    time = 0;
    const std::size_t semicolon = text.find(L';');
    if (semicolon != std::wstring::npos && semicolon + 1 < text.size()) {
        time = ClampToInt32(static_cast<std::int64_t>(qlm::ParseLongPrefix(std::wstring_view(text).substr(semicolon + 1))));
        priceText = text.substr(0, semicolon);
    }
    // The added zeros guarantee two digits after the separator and also scale a price without one:
    // "12,5" reads as 1250 and "12" as 1200. Digits beyond the second decimal are cut, not
    // rounded.
    priceText += L"00";
    std::size_t separator = priceText.find(L'.');
    if (separator == std::wstring::npos)
        separator = priceText.find(L',');
    if (separator != std::wstring::npos)
        priceText = priceText.substr(0, separator) + priceText.substr(separator + 1, 2);
    price = ClampToInt32(static_cast<std::int64_t>(qlm::ParseLongPrefix(std::wstring_view(priceText))));
}

std::wstring ComparisonPercentText(std::int64_t total, std::int64_t reference)
{
    // Also keeps a reference of 0 out of the division below.
    if (reference <= 0)
        return L"+0%";
    const double percent = (static_cast<double>(total) / static_cast<double>(reference) - 1.0) * 100.0;
    wchar_t text[64];
    std::swprintf(text, 64, L"%+02.0f%%", percent);
    return text;
}

std::wstring ComparisonQuantityText(int quantity, wchar_t decimal)
{
    wchar_t text[64];
    if (quantity % 100 == 0)
        std::swprintf(text, 64, L"%d", quantity / 100);
    else
        std::swprintf(text, 64, L"%d%lc%02d", quantity / 100, static_cast<wint_t>(decimal), std::abs(quantity % 100));
    return text;
}

// The heading is a copy, so it can be edited in place. Only the first "%1" is replaced; a step of
// 2.5 with a decimal comma puts in "2,5".
std::wstring ComparisonStepHeading(std::wstring heading, double step, wchar_t decimal)
{
    if (step > 0.0) {
        wchar_t value[32];
        std::swprintf(value, 32, L"%g", step);
        std::wstring text = value;
        std::replace(text.begin(), text.end(), L'.', decimal);
        if (const std::size_t at = heading.find(L"%1"); at != std::wstring::npos)
            heading.replace(at, 2, text);
    } else if (const std::size_t paren = heading.find(L'('); paren != std::wstring::npos && paren > 0) {
        heading.resize(paren);
    }
    return heading;
}

// For 30000 the step runs 1000, 2500, 5000 and stops there, since 30000 / 5000 is 6. The top is
// 5000 x 7 = 35000. The added step keeps the top above the largest total even when that is an
// exact multiple.
CComparisonScale ComparisonChartScale(std::int64_t largest)
{
    // A negative total would otherwise give a negative top; with this floor the smallest axis is
    // one step of 1000.
    largest = std::max<std::int64_t>(largest, 1);
    CComparisonScale scale;
    std::int64_t step = 500;
    int count = 0;
    do {
        ++count;
        // Every third step is x2.5 (1000, 2500, 5000, 10000, 25000 ...).
        step = count % 3 == 2 ? step * 5 / 2 : step * 2;
    } while (largest / step >= 8);
    scale.step = step;
    scale.top = step * (largest / step + 1);
    return scale;
}
