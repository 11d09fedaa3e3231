/*
 * Parses the text of a number field strictly: blanks around it are dropped, and everything left
 * must belong to the number. Both parsers write value only on success, so the caller's variable is
 * unchanged when they return false.
 */
#include "platform/framework/FieldNumber.h"

#include "platform/base/NumberText.h"

#include <climits>
#include <cmath>
#include <cwctype>

namespace qlm {

namespace {

std::wstring_view TrimBlanks(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool ParseFieldInteger(std::wstring_view text, bool isSigned, long long& value)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (isSigned && !text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    // Catches a blank field and also a lone sign, which has just been removed.
    if (text.empty())
        return false;
    unsigned long long magnitude = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        magnitude = magnitude * 10 + static_cast<unsigned>(c - L'0');
        // Testing after each digit keeps the magnitude far from overflow however long the text is;
        // 4294967296 is already refused.
        if (magnitude > 0xFFFFFFFFull)
            return false;
    }
    if (isSigned) {
        // The negative side reaches one further, so -2147483648 is accepted but 2147483648 is not.
        const unsigned long long limit = negative ? 1ull + INT_MAX : static_cast<unsigned long long>(INT_MAX);
        if (magnitude > limit)
            return false;
        value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    } else {
        value = static_cast<long long>(magnitude);
    }
    return true;
}

bool ParseFieldReal(std::wstring_view text, double& value)
{
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    std::size_t consumed = 0;
    const double parsed = ParseDoublePrefix(text, &consumed);
    // A partly read text such as "12x" is refused, as are infinities and NaN.
    if (consumed != text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace qlm
