#pragma once
// The quantity expressions of the busway against cable comparison (the
// "QTE" field of REF_COMP): operands joined by "+", "-", "*", "/" and "=",
// read from the left. "*" and "/" bind before "+" and "-"; "=" closes all
// that stands before it into one term and ignores its own operand, except
// that a closing "=%" makes the record a percentage. There is no unary
// minus ("2*-3" is 2 x 0 - 3), a division by 0 gives a term of 0 and an
// operator at the very end does nothing.
//
// An operand is a number (its first ',' read as '.') or, when it reads as
// 0, one of the variables "[Length]", "[TapOff]", "[Lamp]", "[Te]",
// "[LampFix]" and "[Step]" (compared case-sensitively); anything else is 0.

#include <string_view>

// What the variables stand for on the line being compared.
struct CComparisonVariables {
    int length = 0;
    int tapOffs = 0;
    int lamps = 0;
    int tees = 0;
    int lampFix = 0;
    int step = 0; // hundredths: "[Step]" is step x 0.01
};

struct CComparisonQuantity {
    double value = 0.0;
    bool percent = false;
    // 100 when the first counting variable was "[TapOff]", 200 when it was
    // "[Lamp]" or "[Te]", else 0.
    int flag = 0;
    // "[Step]" was used: the record's step value becomes step.
    bool stepUsed = false;
    double step = 0.0;
};

CComparisonQuantity EvaluateComparisonQuantity(std::wstring_view expression, const CComparisonVariables& variables);
