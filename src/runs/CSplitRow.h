#pragma once
// One row of a range's split table: a part-reference pattern (22
// characters; "#" a digit, "?" any character, a final "*" any rest) and the
// leg length ranges LEG1 to LEG6, each the minimum, "-" and the maximum in
// millimetres (read with CRun::ParseRange). A row of empty texts stands for
// "no row".

#include <array>
#include <string>

struct CSplitRow {
    std::wstring m_strPartRef;
    std::array<std::wstring, 6> m_strLeg;
};
