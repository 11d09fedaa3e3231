/*
 * Evaluates a formula text in one pass, without building a tree. Run cuts off a token at each
 * operator and hands its value to Accumulators with the operator that stood before it. Evaluate
 * and EvaluateVector differ only in the number of values and in the callback that values names.
 */
#include "pricing/linear/CLinearExpression.h"

#include "pricing/linear/LinearNumbers.h"

#include <string>

namespace {

constexpr std::wstring_view kOperators = L"+-*/=";

std::wstring_view TrimToken(std::wstring_view token)
{
    const std::size_t first = token.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    const std::size_t last = token.find_last_not_of(L" \t");
    return token.substr(first, last - first + 1);
}

// The accumulators of N values and the operator rule between them.
template <std::size_t N> struct Accumulators {
    std::array<double, N> sum{};
    std::array<double, N> term{};

    void Apply(wchar_t op, const std::array<double, N>& v)
    {
        for (std::size_t k = 0; k < N; ++k) {
            switch (op) {
            case L'*':
                // Changes the open term only, which gives precedence: in 2 + 3 * 4, sum holds 2
                // while term goes from 3 to 12, and the result is 14.
                term[k] *= v[k];
                break;
            case L'/':
                term[k] = v[k] == 0.0 ? 0.0 : term[k] / v[k];
                break;
            case L'+':
                sum[k] += term[k];
                term[k] = v[k];
                break;
            case L'-':
                sum[k] += term[k];
                // The sign stays with the term through later factors: 10 - 2 * 3 makes term -2,
                // then -6, and the result is 4.
                term[k] = -v[k];
                break;
            case L'=':
                // For 2 + 3 = * 4, term becomes 5 here and then 20. Without clearing sum, the 2
                // would count twice.
                term[k] += sum[k];
                sum[k] = 0.0;
                break;
            default:
                term[k] = v[k];
                break;
            }
        }
    }

    std::array<double, N> Result() const
    {
        std::array<double, N> result{};
        for (std::size_t k = 0; k < N; ++k)
            result[k] = sum[k] + term[k];
        return result;
    }
};

template <std::size_t N, typename NameFn>
std::array<double, N> Run(std::wstring_view text, const NameFn& name)
{
    Accumulators<N> acc;
    wchar_t pending = L' ';
    while (!text.empty()) {
        const std::size_t at = text.find_first_of(kOperators);
        const std::wstring_view token = TrimToken(text.substr(0, at));
        // The operator before this token must be taken before pending moves on to the one after
        // it.
        const wchar_t op = pending;
        if (at == std::wstring_view::npos) {
            text = {};
        } else {
            pending = text[at];
            text.remove_prefix(at + 1);
        }
        // An empty token stays 0, which makes a leading sign work: "-5" is an empty token worth 0,
        // then minus 5.
        std::array<double, N> value{};
        if (op != L'=' && !token.empty()) {
            const double number = ParseLinearDecimalComma(token);
            // A plain number fills all N values, so one factor applies to each of them.
            if (number != 0.0)
                value.fill(number);
            else
                value = name(token);
        }
        acc.Apply(op, value);
    }
    return acc.Result();
}

} // namespace

double CLinearExpression::Evaluate(std::wstring_view text, const ScalarName& name)
{
    const auto result = Run<1>(text, [&](std::wstring_view token) {
        return std::array<double, 1>{name ? name(token) : 0.0};
    });
    return result[0];
}

CLinearExpression::Vector CLinearExpression::EvaluateVector(std::wstring_view text, const VectorName& name)
{
    return Run<kVector>(text, [&](std::wstring_view token) { return name ? name(token) : Vector{}; });
}
