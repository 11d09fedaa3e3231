/*
 * Works out how many luminaires a room needs for a wanted illuminance, and how far apart they
 * hang. The constructor does the part that depends only on room and luminaire, in a fixed order:
 * height and room index, then table, column and utilance, each choice resting on the ones before.
 * Count and Layout both use the resulting m_dEffective, utilance times efficiency. It is set only
 * when a positive utilance was found, and Count returns an empty result unless it is positive.
 */
#include "pricing/reference/CLightingCalc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());
// Flux and luminaire counts stay far below the 64-bit limit so that their
// products with small counts cannot wrap.
constexpr double kCountMax = 4.0e18;

int ClampCount(double value)
{
    // The negated test also catches NaN, which a plain value <= 0 would let through to the cast.
    if (!(value > 0))
        return 0;
    return value >= kIntMax ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

std::int64_t ClampWide(double value)
{
    if (!(value > 0))
        return 0;
    return value >= kCountMax ? static_cast<std::int64_t>(kCountMax) : static_cast<std::int64_t>(value);
}

// A quotient rounded up, for positive operands.
std::int64_t CeilDiv(std::int64_t numerator, std::int64_t denominator)
{
    // Testing the remainder, instead of adding denominator - 1 first, keeps a large numerator from
    // wrapping. 13 by 5 gives 2 + 1 = 3.
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}

} // namespace

CLightingCalc::CLightingCalc(const CLightingRoom& room, const CLuminaire& luminaire)
    : m_room(room), m_luminaire(luminaire)
{
    m_dLength = room.m_nLength / 1000.0;
    m_dWidth = room.m_nWidth / 1000.0;
    m_dMaintenance = room.m_nMaintenance / 1000.0;
    const double s = room.m_nSuspension / 1000.0;
    m_dHeight = (static_cast<double>(room.m_nHeight) - room.m_nPlaneHeight - room.m_nSuspension) / 1000.0;
    // A luminaire at or below the working plane lights nothing the method
    // can tell; so does a room without floor area.
    if (!(m_dHeight > 0) || !(m_dLength > 0) || !(m_dWidth > 0))
        return;
    m_dSuspension = s / (s + m_dHeight);
    // A room longer than five widths counts as exactly five widths long; putting 5 * width into
    // the general formula gives this same expression, so the index does not jump at the limit. A
    // room of 10 by 5 m with a height of 2.5 m gives 50 / (2.5 * 15) = 1.33.
    if (m_dLength > 5 * m_dWidth)
        m_dIndex = 5 * m_dWidth / (6 * m_dHeight);
    else
        m_dIndex = m_dLength * m_dWidth / (m_dHeight * (m_dLength + m_dWidth));
    ChooseTable();
    ChooseColumn();
    ReadUtilance();
    if (m_dUtilance > 0)
        m_dEffective = m_dUtilance * m_luminaire.m_nEfficiency / 100000.0;
}

void CLightingCalc::ChooseTable()
{
    double best = 0;
    for (int t = 0; t < CLuminaire::kTables; ++t) {
        const int ratio = m_luminaire.m_tables[static_cast<std::size_t>(t)][0][0];
        // A table with ratio 0 is passed over for a suspended luminaire even when it is the
        // nearest: with a suspension share of 0.04 and tables at 0 and 333, the second is taken.
        if (ratio < 0 || (ratio == 0 && m_room.m_nSuspension > 0))
            continue;
        const double distance = std::fabs(m_dSuspension - ratio / 1000.0);
        if (m_nTable < 0 || distance < best) {
            m_nTable = t;
            best = distance;
        }
    }
}

void CLightingCalc::ChooseColumn()
{
    if (m_nTable < 0)
        return;
    const auto& header = m_luminaire.m_tables[static_cast<std::size_t>(m_nTable)][0];
    // A later column wins when it comes closer on any one of the three
    // reflectances, or as close with the lower reflectance.
    auto better = [](int value, int chosen, int wanted) {
        const int distance = std::abs(value - wanted);
        const int chosenDistance = std::abs(chosen - wanted);
        // With 50 wanted and 70 chosen, a value of 30 is just as far away and wins because it is
        // lower.
        return distance < chosenDistance || (distance == chosenDistance && value < chosen);
    };
    for (int c = 1; c < CLuminaire::kColumns; ++c) {
        const int code = header[static_cast<std::size_t>(c)];
        if (code < 0 || code > 999)
            continue;
        if (m_nColumn < 0) {
            m_nColumn = c;
            continue;
        }
        const int chosen = header[static_cast<std::size_t>(m_nColumn)];
        if (better(CeilingOf(code), CeilingOf(chosen), m_room.m_nCeiling) ||
            better(WallOf(code), WallOf(chosen), m_room.m_nWall) ||
            better(FloorOf(code), FloorOf(chosen), m_room.m_nFloor))
            m_nColumn = c;
    }
}

void CLightingCalc::ReadUtilance()
{
    if (m_nTable < 0 || m_nColumn < 0)
        return;
    const CLuminaire::Table& table = m_luminaire.m_tables[static_cast<std::size_t>(m_nTable)];
    int below = -1;
    int above = -1;
    double belowDelta = 0;
    double aboveDelta = 0;
    for (int r = 1; r < CLuminaire::kRows; ++r) {
        const int index = table[static_cast<std::size_t>(r)][0];
        if (index == -1)
            continue;
        const double delta = m_dIndex - index / 1000.0;
        if (std::fabs(delta) < 0.01) {
            // Close enough: this row alone, no interpolation.
            below = r;
            // An earlier row may already have been kept as above; left in place, it would bring
            // the interpolation back.
            above = -1;
            break;
        }
        if (delta > 0) {
            if (below < 0 || delta < belowDelta) {
                below = r;
                belowDelta = delta;
            }
        } else if (above < 0 || -delta < aboveDelta) {
            above = r;
            aboveDelta = -delta;
        }
    }
    auto value = [&](int row) { return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(m_nColumn)]; };
    auto index = [&](int row) { return table[static_cast<std::size_t>(row)][0] / 1000.0; };
    if (below >= 0 && above >= 0) {
        const double ub = value(below);
        const double ua = value(above);
        const double kb = index(below);
        const double ka = index(above);
        // Linear between the two nearest rows, then from percent to a fraction. An index of 1.333
        // between rows 1.25 (80) and 1.5 (90) lies a third of the way up and gives about 0.833.
        m_dUtilance = (ub + (m_dIndex - kb) / (ka - kb) * (ua - ub)) / 100.0;
    } else if (below >= 0) {
        // Outside the range of the table the nearest row is used as it stands, with no
        // extrapolation.
        m_dUtilance = value(below) / 100.0;
    } else if (above >= 0) {
        m_dUtilance = value(above) / 100.0;
    }
}

std::int64_t CLightingCalc::IlluminanceOf(std::int64_t runs, std::int64_t perRun) const
{
    const double area = m_dWidth * m_dLength;
    if (!(area > 0))
        return 0;
    return ClampWide(std::trunc(static_cast<double>(m_luminaire.m_nFlux) * static_cast<double>(runs) *
                                static_cast<double>(perRun) * m_dEffective * m_dMaintenance / area));
}

CLightingCount CLightingCalc::Count(std::int64_t illuminance) const
{
    CLightingCount count;
    if (!(m_dEffective > 0) || illuminance <= 0 || m_luminaire.m_nFlux <= 0 || !(m_dMaintenance > 0))
        return count;
    const double area = m_dWidth * m_dLength;
    count.m_nTotalFlux =
        ClampWide(std::trunc(static_cast<double>(illuminance) * area / (m_dMaintenance * m_dEffective)));
    // For 500 lux on 50 square metres with maintenance 0.8 and m_dEffective 0.5, the total flux is
    // 62500; at 5000 per luminaire that is 12.5, so 13. The square spacing is then 1.96 m, which
    // puts 5 in a 10 m run and needs 3 runs.
    count.m_nLuminaires = CeilDiv(count.m_nTotalFlux, m_luminaire.m_nFlux);
    if (count.m_nLuminaires == 0)
        return count;
    const std::int64_t n = count.m_nLuminaires;
    double spacing = std::sqrt(area / static_cast<double>(n));
    if (m_luminaire.m_nSpacingRatio > 0)
        spacing = std::min(spacing, m_luminaire.m_nSpacingRatio / 1000.0 * m_dHeight);
    std::int64_t perRun = std::max<std::int64_t>(ClampCount(std::trunc(m_dLength / spacing)), 1);
    std::int64_t runs = CeilDiv(n, perRun);
    // One more luminaire per run when that needs fewer luminaires in all.
    const std::int64_t more = perRun + 1;
    // With 12 needed and 5 per run, 3 runs make 15, while 6 per run need only 2 runs and make 12,
    // so 6 is taken.
    const std::int64_t moreRuns = CeilDiv(n, more);
    if (more * moreRuns < perRun * runs) {
        perRun = more;
        runs = moreRuns;
    }
    // Then as few per run as still give the illuminance. The illuminance
    // grows with the count, so the smallest count that still gives it is
    // found by halving rather than one step at a time (a huge room would
    // otherwise take billions of steps).
    if (perRun > 1 && IlluminanceOf(runs, perRun - 1) >= illuminance) {
        // high gives the illuminance throughout, so it is the answer when the two bounds meet. If
        // 13 are needed and there are 2 runs of 10, the search ends at 7, since 2 * 6 = 12 falls
        // short.
        std::int64_t low = 1;
        std::int64_t high = perRun - 1; // gives the illuminance
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (IlluminanceOf(runs, middle) >= illuminance)
                high = middle;
            else
                low = middle + 1;
        }
        perRun = high;
    }
    count.m_nRuns = ClampCount(static_cast<double>(runs));
    count.m_nPerRun = ClampCount(static_cast<double>(perRun));
    // The count was made with runs along the length; across the width the same grid is read the
    // other way, so 3 runs of 5 become 5 runs of 3. Layout swaps the two room sides to match.
    if (m_room.m_bInTheWidth)
        std::swap(count.m_nRuns, count.m_nPerRun);
    return count;
}

CLightingSpacing CLightingCalc::Layout(int runs, int perRun) const
{
    CLightingSpacing spacing;
    spacing.m_nIlluminance = ClampCount(static_cast<double>(IlluminanceOf(std::max(runs, 0), std::max(perRun, 0))));
    double across = m_dWidth;
    double along = m_dLength;
    if (m_room.m_bInTheWidth)
        std::swap(across, along);
    // Zero runs leave the spacing unset instead of dividing by zero. Three runs across 5 m are
    // 1666 mm apart, cut down to whole millimetres.
    if (runs > 0)
        spacing.m_nRunSpacing = ClampCount(std::trunc(across / runs * 1000));
    if (perRun > 0)
        spacing.m_nLightSpacing = ClampCount(std::trunc(along / perRun * 1000));
    return spacing;
}
