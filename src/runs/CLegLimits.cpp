/*
 * Sorts a leg list's rows into fixed lengths, kept in descending order by insertion, and one
 * overall range for the others. Lengths are clamped to 32 bits first.
 */
#include "runs/CLegLimits.h"

#include "runs/SplitEngineHelpers.h"

#include <algorithm>

CLegLimits CLegLimits::Read(const std::vector<CSplitLegRow>* list)
{
    CLegLimits limits;
    limits.m_fixed.clear();
    if (list) {
        for (auto row = list->rbegin(); row != list->rend(); ++row) {
            if (row->IsFixed()) {
                const std::int32_t length = split::Clamp32(row->MinLength());
                // Stops at the first strictly smaller value, so equal lengths keep reading order:
                // 2500 goes between 3000 and 2000.
                auto at = std::find_if(limits.m_fixed.begin(), limits.m_fixed.end(),
                                       [length](std::int32_t value) { return value < length; });
                limits.m_fixed.insert(at, length);
            } else {
                limits.m_nMaxVar = std::max(limits.m_nMaxVar, split::Clamp32(row->MaxLength()));
                limits.m_nMinVar = std::min(limits.m_nMinVar, split::Clamp32(row->MinLength()));
            }
        }
    }
    limits.m_fixed.push_back(0);
    return limits;
}
