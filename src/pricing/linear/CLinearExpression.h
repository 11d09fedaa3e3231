#pragma once
// The reading of the linear side's formula texts, shared by the column
// formulas of the form and the price, time and weight expressions of the
// catalogue's formula table.
//
// A text is read from left to right as tokens separated by the operators
// + - * / =. Each token is trimmed and read as a decimal number (its first
// ',' as the point); a token whose number is 0 is a name, valued by the
// caller. Two accumulators, sum and term, give "*" and "/" precedence over
// "+" and "-"; a division by zero makes the current product 0; "=" closes
// everything on its left into one factor (A + B = * C is (A + B) * C) and
// drops its own token. A trailing operator is ignored, an empty text is 0,
// and an operator directly after another meets an empty token worth 0.
// The evaluation works on N values at once (one per price list for the
// catalogue's price expressions, one for the rest).

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

class CLinearExpression {
public:
    static constexpr std::size_t kVector = 15;
    using Vector = std::array<double, kVector>;
    // The value of a name; the token is trimmed, and empty tokens never
    // reach the callback.
    using ScalarName = std::function<double(std::wstring_view name)>;
    using VectorName = std::function<Vector(std::wstring_view name)>;

    static double Evaluate(std::wstring_view text, const ScalarName& name);
    static Vector EvaluateVector(std::wstring_view text, const VectorName& name);
};
