// The option tables of CLinearFormModel: what the line page may offer for
// the current line.

#include "pricing/linear/CLinearFormModel.h"

#include "pricing/linear/LinearOptionTables.h"

namespace {

// The row of the range options that a range and family select; -1 for none.
int RangeOptionRow(int range, int family)
{
    // The modulo rows below count on a family of 0 to 3; an unset family of -1 would give a wrong
    // row.
    if (family < 0 || family > 3)
        return -1;
    switch (range) {
    // Family 3 shares the row of family 0 here and for the JV ranges. The JS ranges go by parity
    // instead: families 1 and 3 take row 6, families 0 and 2 row 7.
    case kRangeJTA: case kRangeJTC: return family % 3;
    case kRangeJVA: case kRangeJVC: return 3 + family % 3;
    case kRangeJSA: case kRangeJSC: return 6 + (family + 1) % 2;
    case kRangeJHF: return 8;
    case kRangeJNA: return 9;
    case kRangeJBA: case kRangeJBB: return 10;
    case kRangeJDP: return 11;
    case kRangeJBX: return 12;
    default: return -1;
    }
}

} // namespace

// The pointers lead into shared tables, not copies. Modes 0 and 1 fill the same one, so a result
// must be used before the next call of either.
const int* CLinearFormModel::GetOptionRow(int mode, int family)
{
    switch (mode) {
    case 0: return FamilyChoices();
    case 1: return RangeChoices();
    case 2: return Ratings();
    case 3: return Arrangements(family);
    default: return nullptr;
    }
}

const int* CLinearFormModel::FamilyChoices()
{
    g_aLineChoices.fill(0);
    const int family = m_nCurLine >= 0 && m_nCurLine <= kMaxLines ? Line(m_nCurLine).m_nFamily : -1;
    if (family < 0 || family >= kFamilies)
        return g_aLineChoices.data();
    const auto& order = m_nFamilyOrder[static_cast<std::size_t>(family)];
    for (std::size_t k = 0; k < order.size(); ++k)
        g_aLineChoices[k] = order[k];
    // In family 3, entries 18 and 19 act as switches: a zero in 18 removes choices 12 and 13, a
    // zero in 19 removes 14 to 16.
    if (family == 3) {
        if (g_aLineChoices[18] == 0)
            g_aLineChoices[12] = g_aLineChoices[13] = 0;
        if (g_aLineChoices[19] == 0)
            g_aLineChoices[14] = g_aLineChoices[15] = g_aLineChoices[16] = 0;
    }
    return g_aLineChoices.data();
}

const int* CLinearFormModel::RangeChoices()
{
    g_aLineChoices.fill(0);
    if (m_nCurLine < 0 || m_nCurLine > kMaxLines)
        return g_aLineChoices.data();
    const CLinearLine& line = Line(m_nCurLine);
    const int row = RangeOptionRow(line.m_nRange, line.m_nFamily);
    if (row < 0)
        return g_aLineChoices.data(); // a range the line page never sets: nothing offered
    g_aLineChoices = m_nRangeOptions[static_cast<std::size_t>(row)];
    auto& c = g_aLineChoices;
    const int r = line.m_nRange;
    const int a = line.m_nRating;
    // Option 14 needs IP 54 on the JV ranges, and on the JS ranges while m_bApod is set.
    if (r == kRangeJVA || r == kRangeJVC || ((r == kRangeJSA || r == kRangeJSC) && m_bApod))
        if (line.m_nIP != 54)
            c[14] = 0;
    if (r == kRangeJSC && !m_bApod)
        c[14] = 0;
    // The limits are strict. A JTC of exactly 5000 keeps option 3 but loses 0, 15 and 27 in the
    // next test; above 5000 it loses 0 and 3.
    if ((r == kRangeJTA && a > 4000) || (r == kRangeJTC && a > 5000))
        c[3] = c[0] = 0;
    if (r == kRangeJTC && a == 5000)
        c[15] = c[27] = c[0] = 0;
    if (r == kRangeJHF && a > 3400)
        c[3] = 0;
    else if (r == kRangeJBB || (r == kRangeJBA && a != 25))
        c[24] = (c[24] & ~0xFF) | 11;
    else if (r == kRangeJSC && m_bApod)
        c[4] = 0;
    if (line.m_nFamily == 3 && line.Slot(CLinearLine::kSlotLightingUnits) > 0)
        for (std::size_t k = 0; k < 3; ++k)
            c[30 + k] = m_nJblTapOffs[k];
    return c.data();
}

const int* CLinearFormModel::Ratings()
{
    if (m_bApod) {
        // This edits the shared table itself. It has to precede the copy below, so that the JSC
        // row receives the zero in place of 1000.
        for (int& rating : g_aRangeRatings[kRangeJSA])
            if (rating == 1000)
                rating = 0;
        for (std::size_t k = 0; k < 7; ++k)
            g_aRangeRatings[kRangeJSC][k] = g_aRangeRatings[kRangeJSA][k];
    }
    return g_aRangeRatings[0].data();
}

const int* CLinearFormModel::Arrangements(int family)
{
    // Both JV entries are set on each call, so an earlier call for another family leaves no trace
    // in them.
    g_aArrangements[kRangeJVA][0] = g_aArrangements[kRangeJVC][0] = family != 1 ? 1 : 0;
    return g_aArrangements[0].data();
}
