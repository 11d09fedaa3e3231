/*
 * Computes a quantity in a single pass from left to right, without building a tree. The loop cuts
 * the text at each operator and applies the operator that stood before the operand. Two running
 * values give "*" and "/" their precedence: sum holds the finished additions, term the product
 * still being built. Looking up a variable may also set the flag or step of the result, so the
 * order of operands matters beyond the arithmetic.
 */
#include "pricing/reference/ComparisonExpression.h"

#include "platform/base/NumberText.h"

#include <string>

namespace {

bool IsOperator(wchar_t c)
{
    return c == L'+' || c == L'-' || c == L'*' || c == L'/' || c == L'=';
}

// Trims spaces only and changes just the first comma: " 2,5 " becomes "2.5". Blank text gives an
// empty operand.
std::wstring OperandText(std::wstring_view text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos)
        return {};
    std::wstring operand(text.substr(first, text.find_last_not_of(L' ') - first + 1));
    if (const std::size_t comma = operand.find(L','); comma != std::wstring::npos)
        operand[comma] = L'.';
    return operand;
}

// The number is tried first, so text that starts with a non-zero number is not compared with the
// names. A literal 0 matches no name and falls through to the final 0.0.
double OperandValue(const std::wstring& operand, const CComparisonVariables& variables, CComparisonQuantity& result)
{
    const double number = qlm::ParseDoublePrefix(operand);
    if (number != 0.0)
        return number;
    // The first counting variable wins: "[TapOff]+[Lamp]" leaves 100.
    auto countFlag = [&result](int flag) {
        if (result.flag == 0)
            result.flag = flag;
    };
    if (operand == L"[Length]")
        return variables.length;
    if (operand == L"[TapOff]") {
        countFlag(100);
        return variables.tapOffs;
    }
    if (operand == L"[Lamp]") {
        countFlag(200);
        return variables.lamps;
    }
    if (operand == L"[Te]") {
        countFlag(200);
        return variables.tees;
    }
    if (operand == L"[LampFix]")
        return variables.lampFix;
    if (operand == L"[Step]") {
        result.stepUsed = true;
        result.step = variables.step * 0.01;
        return result.step;
    }
    return 0.0;
}

} // namespace

CComparisonQuantity EvaluateComparisonQuantity(std::wstring_view expression, const CComparisonVariables& variables)
{
    CComparisonQuantity result;
    double sum = 0.0;
    double term = 0.0;
    wchar_t op = 0; // the operator in front of the operand; 0 for the first
    std::size_t start = 0;
    // The "<=" allows one more turn when the text ends in an operator, and a single turn for an
    // empty expression, which yields 0.
    while (start <= expression.size()) {
        std::size_t end = start;
        while (end < expression.size() && !IsOperator(expression[end]))
            ++end;
        const std::wstring operand = OperandText(expression.substr(start, end - start));
        const bool last = end >= expression.size();
        // Without this stop "5*" would multiply by an empty operand and give 0 instead of 5. "="
        // is let through because it still has to close the sum.
        if (op != 0 && last && operand.empty() && op != L'=')
            break; // an operator at the very end does nothing
        // Closing moves everything so far into term, so a following "*" applies to all of it:
        // "2+3=*4" gives 20, while "2+3*4" gives 14. The operand is not evaluated, so it sets no
        // flag.
        if (op == L'=') {
            term = sum + term;
            sum = 0.0;
            if (last && operand == L"%")
                result.percent = true;
        } else {
            const double value = OperandValue(operand, variables, result);
            switch (op) {
            case 0: term = value; break;
            case L'*': term *= value; break;
            case L'/': term = value != 0.0 ? term / value : 0.0; break;
            case L'+': sum += term; term = value; break;
            case L'-': sum += term; term = -value; break;
            default: break;
            }
        }
        if (last)
            break;
        op = expression[end];
        start = end + 1;
    }
    result.value = sum + term;
    return result;
}
