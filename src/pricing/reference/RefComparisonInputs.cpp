/*
 * Gathers the comparison's inputs from a line in one pass: the header's choices are set first,
 * then a JDP line that has sections replaces the single lamp number with totals over those
 * sections and counts its tees.
 */
#include "pricing/reference/RefComparisonInputs.h"

#include "pricing/reference/CRefLine.h"
#include "pricing/reference/RefProducts.h"

#include <algorithm>

CRefComparisonInputs RefComparisonInputs(const CRefLine& line, int conductorCode, int arrangement, int length,
                                         int number, int specialMode, const std::wstring& specialConductors)
{
    CRefComparisonInputs in;
    const bool jdp = line.m_nKind == kRefKindJDP;
    in.product = RefProductCode(line.m_nKind, 0);
    if (jdp) {
        // Variants below 10 give the suffix 1, variant 10 gives 2 and variant 11 gives 3.
        in.product += std::to_wstring(line.m_nVariant < 10 ? 1 : line.m_nVariant - 8);
        if (arrangement == 7)
            in.product += L"x";
    }
    if (specialMode == 2)
        in.product = L"JB";
    in.conductors = specialMode == 2 ? specialConductors : conductorCode != 0 ? L"3L+N+PE" : L"L+N+PE";
    in.length = std::clamp(length, 0, 9999);
    in.tapOffs = in.lamps = std::clamp(number, 0, 9999);
    in.lampFix = line.m_nVariant == 1 || jdp ? 2 : 1;
    in.step = line.m_nSpacing;
    if (jdp && !line.m_sections.empty()) {
        long long lamps = 0;
        long long tees = 0;
        for (const auto& section : line.m_sections) {
            const long long quantity = section.m_n[2];
            lamps += (static_cast<long long>(section.m_n[0]) + section.m_n[1]) * quantity;
            // With counts 3 and 1 and a quantity of 4, lamps grow by 16; the 3 adds 8 tees in
            // variant 10 and 4 in other variants, the 1 adds none.
            for (int count : {section.m_n[0], section.m_n[1]})
                if (count > 1)
                    tees += line.m_nVariant == 10 ? (count - 1) * quantity : quantity;
        }
        // The totals are summed in 64 bits and bounded before they are narrowed to int.
        in.lamps = static_cast<int>(std::clamp(lamps, 0LL, 9999999LL));
        in.tees = static_cast<int>(std::clamp(tees, 0LL, 9999999LL));
    }
    return in;
}
