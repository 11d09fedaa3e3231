// The part boxes of JT feed units: cover plate, cover kinds, bars and
// flexible connections of feed units of subtypes 2, 3 and 6, and the
// transformer package in front of a feed unit of subtype 20.

#include "ranges/CRunJT.h"

#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CHousingRow.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

// Works out the box of one numbered part of a feed unit: the cover parts in CoverBox, the
// transformer package in TransformerBox. Both read the element's code bits and properties, pick
// sizes from the constant tables and small helpers here, and write extent and centre offset into
// the caller's box. A result of -1 means the part number has no box here; zero or more is the kind
// of part drawn. CoverBox takes its bar places and extra cover length from GetBarSpacing, so the
// order of those four values must agree on both sides.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

struct CoverSize {
    int rating;
    int height;
    int depth;
};

// Rows must stay in rising order of rating, because CoverBox takes the first row whose rating is
// not below the run's. A rating above 63 falls back to the last row.
constexpr CoverSize kCoverSizes[] = {{10, 230, 70},  {13, 230, 100}, {16, 230, 120}, {20, 350, 160}, {25, 350, 200},
                                     {32, 350, 240}, {40, 510, 320}, {50, 510, 400}, {63, 724, 610}};

// The rating one step up, as catalogue JTA reads its cover table.
int StepUp(int rating)
{
    // A rating outside the first column, such as 13 or 63, comes back unchanged. With the table
    // above, a JTA run of rating 12 becomes 16 and so gets a cover 230 high and 120 deep.
    constexpr int kSteps[][2] = {{8, 10}, {10, 13}, {12, 16}, {16, 20}, {20, 25}, {25, 32}, {32, 40}, {40, 50}, {50, 63}};
    for (const auto& step : kSteps)
        if (step[0] == rating)
            return step[1];
    return rating;
}

// The sizes a to f of the cover kinds 16 and 17 by cover height.
struct CoverParts {
    // Kind 16 uses a and b for part 8 and c and d for part 9; kind 17 uses a and f for part 8 and
    // d and c for part 9.
    int a, b, c, d, f;
};

// The limits follow the four heights of kCoverSizes, so a new height there needs a matching step
// here. JTC runs differ at ratings 16 and 32: at height 350, for example, JTC 32 gets c = 460
// instead of 350.
CoverParts PartsFor(int height, bool jtc, int rating)
{
    if (height <= 230)
        return jtc && rating == 16 ? CoverParts{830, 365, 350, 750, 420} : CoverParts{830, 365, 330, 750, 345};
    if (height <= 350)
        return jtc && rating == 32 ? CoverParts{960, 485, 460, 880, 575} : CoverParts{890, 485, 350, 810, 460};
    if (height <= 510)
        return {960, 645, 460, 880, 625};
    return {1180, 860, 610, 1100, 840};
}

bool LinkedAt(const CDev& element, int port)
{
    // The port range is tested before the array is indexed, so a port of -1 or one past the end
    // counts as not linked.
    return port >= 0 && port < CDev::kPorts && element.m_pNeighbour[static_cast<std::size_t>(port)] != nullptr;
}

// The transformer package of a power in front of a housing class: its
// extents, the step d of its power and the base value of its offsets.
struct PackageSize {
    std::array<int, 3> extent;
    int step;
    int base;
};

// The housing must be one of the classes 230, 350 and 510; any other value takes the default
// sizes. The step d is part of several extents and bases. Across a 350 housing the base comes to
// 200 at every power: 94 + 106 up to 1000, 74 + 126 up to 1600 and 21 + 179 above.
PackageSize PackageSizeOf(int housing, int power, bool across)
{
    const int d = power <= 1000 ? 106 : power <= 1600 ? 126 : 179;
    const bool above1000 = power > 1000;
    const bool above1600 = power > 1600;
    if (across) {
        switch (housing) {
        case 230: return {{480, 780, 251}, d, 25 + d};
        case 350:
            if (above1000)
                return {{above1600 ? 520 : 600, 855, 380}, d, (above1600 ? 21 : 74) + d};
            return {{580, 780, 380}, d, 94 + d};
        case 510: return {{above1600 ? 615 : 600, 855, 540}, d, (above1600 ? 101 : 154) + d};
        default: return {{591, 775, 770}, d, 202 + d};
        }
    }
    switch (housing) {
    case 230: return {{150 + d, 780, 450}, d, 130};
    case 350:
        if (above1000)
            return {{(above1600 ? 180 : 150) + d, 855, 590}, d, 190};
        return {{150 + d, 780, power > 800 ? 540 : 510}, d, 190};
    case 510:
        if (above1600)
            return {{180 + d, 855, power > 2000 ? 780 : 740}, d, 270};
        return {{150 + d, 855, 705}, d, 270};
    default: return {{180 + d, 855, 1025}, d, 556};
    }
}

void CoverSetBox(CComponentBox& box, int d1, int d2, int d3, double x, double y, double z)
{
    box.m_nExtent = {d1, d2, d3};
    box.m_ptOffset = C3DPoint(x, y, z);
}

} // namespace

// The caller must have checked that the element is a start element of subtype 2, 3 or 6. The box
// is input as well as output, since subtype 3 takes its width from the extent already in it.
// Results are 0 for the plate, 1 for bars, 2 for flexible connections and 3 for cover parts.
int CRunJT::CoverBox(const CDev& element, int n, CComponentBox& box) const
{
    const int subtype = element.GetSubtype();
    const int form = static_cast<int>((element.m_nCode >> 20) & 0xF);
    const bool threeBar = GetProp(L"Neutral") && *GetProp(L"Neutral") == L"3";
    const std::wstring* capot = element.GetProp(L"CAPOT");
    int cover = capot ? qlm::TextToInt(*capot) : 0;
    // An unknown cover kind counts as no cover, yet the plate, bars and flexible connections can
    // still be drawn. Kinds 13 to 15 pass here but have no case in the switch below, so they end
    // in -1.
    if (!((cover >= 10 && cover <= 17) || cover == 20))
        cover = 0;
    const std::wstring* clinq = element.GetProp(L"CLINQ");
    int flex = clinq ? qlm::TextToInt(*clinq) : 0;
    if (flex < 1 || flex > 7)
        flex = 0;
    const int rating = IsJta() ? StepUp(Rating()) : Rating();
    const auto* size = std::find_if(std::begin(kCoverSizes), std::end(kCoverSizes),
                                    [&](const CoverSize& s) { return s.rating >= rating; });
    if (size == std::end(kCoverSizes))
        size = std::end(kCoverSizes) - 1;
    const int height = size->height;
    const int depth = size->depth;
    const bool large = size->rating == 63;
    double x0 = 20;
    int width = 100;
    double y = 0;

    if (subtype == 2) {
        std::array<int, 4> s = GetBarSpacing(element, L'A');
        if (form == 1) {
            // Form 1 gives the gaps between neighbouring bars, and these steps turn them into
            // distances from the centre line. The middle gap is halved last because both outer
            // sums need it whole. Gaps of 115, 115, 115 become 172, 57, 57, 172.
            if (s[0] != 0)
                s[0] += s[1] / 2;
            if (s[2] != 0) {
                s[3] = s[1] / 2 + s[2];
                s[2] = 0;
            }
            if (s[1] != 0)
                s[1] = s[2] = s[1] / 2;
        }
        const int upper = std::max(s[0], s[1]);
        const int lower = std::max(s[2], s[3]);
        // The plate reaches 100 beyond the outermost bar on each side, and y moves its centre when
        // the two sides differ. Distances of 172 on both sides give a width of 544 at y = 0.
        width = upper + lower + 200;
        y = (upper - lower) / 2.0;
        if (form == 1 && threeBar) {
            // With three bars the larger side counts for both, so the plate stays centred although
            // one outer bar is absent.
            width = (*std::max_element(s.begin(), s.end()) + 100) * 2;
            y = 0;
        }
        const bool odd = element.GetPhaseOrder(0) % 2 != 0;
        // The phase order swaps the part numbers 11 and 13 between two bars; the set of bar places
        // stays the same.
        const int s0Bar = odd ? 13 : 11;
        const int s2Bar = odd ? 11 : 13;
        if (form == 2 && n >= 10 && n <= 15) {
            box.m_nStyle = Rgb(150, 150, 150);
            // Each of these boxes runs from the centre line to 50 short of nothing more than its
            // bar distance plus 50: a distance of 150 gives a box 200 wide centred at 100.
            if (n == 10)
                CoverSetBox(box, 0, s[3] + 50, depth, x0 + 100, -(s[3] + 50) / 2.0, 0);
            else if (n == s2Bar)
                CoverSetBox(box, 0, s[2] + 50, depth, x0 + 200, -(s[2] + 50) / 2.0, 0);
            else if (n == 12)
                CoverSetBox(box, 0, s[1] + 50, depth, x0 + 200, (s[1] + 50) / 2.0, 0);
            else if (n == s0Bar)
                CoverSetBox(box, 0, s[0] + 50, depth, x0 + 100, (s[0] + 50) / 2.0, 0);
            else
                CoverSetBox(box, 100, 0, depth, x0 + (n == 14 ? 50 : 150), 0, 0);
            return 1;
        }
        if (form == 1 && n >= 10 && n <= 13) {
            const int at = n == 10 ? -s[3] : n == s2Bar ? -s[2] : n == 12 ? s[1] : s[0];
            box.m_nStyle = Rgb(150, 150, 150);
            CoverSetBox(box, 200, 0, depth, x0 + 100, at, 0);
            return 1;
        }
        // Flexible connections from the bars, as wide as their kind asks.
        if (flex != 0 && (form == 1 || form == 2) && n >= 16 && n <= 19) {
            const int bar = n - 16;
            const std::array<int, 4> at = {-s[3], -s[2], s[1], s[0]};
            // A distance of 0 marks a bar that is not there, so it gets no connection.
            if (at[static_cast<std::size_t>(bar)] == 0)
                return -1;
            box.m_nStyle = Rgb(128, 128, 128);
            // The connection is 150 long and centred at x0 + 275, so it starts at x0 + 200, where
            // the bars of form 1 end. Kind 3 gives a width of 30.
            CoverSetBox(box, 150, 10 * flex, depth, x0 + 275, at[static_cast<std::size_t>(bar)], 0);
            return 2;
        }
    } else if (subtype == 3) {
        if (box.m_nExtent[1] > 0)
            width = box.m_nExtent[1];
    } else if (subtype == 6) {
        x0 = large && form == 1 ? 1840 : 1680;
        width = GetHousing(element.m_strCalibre).m_nWidth - 4;
        if (form == 3) {
            width = 1600;
            y = 100;
        }
    }

    if (n == 7) {
        if (form == 0)
            return -1;
        CoverSetBox(box, static_cast<int>(x0), width, height, x0 / 2, y, 0);
        return 0;
    }
    if (cover == 0 || (n != 8 && n != 9))
        return -1;
    if (n == 9 && cover != 11 && cover != 16 && cover != 17 && cover != 20)
        return -1;

    // Mode C returns the cover geometry, whose last value is the extra length; subtype 3 uses a
    // fixed 600 instead.
    const int extra = subtype == 3 ? 600 : GetBarSpacing(element, L'C')[3];
    const int orientation = element.GetOrientation();
    // The side value and the orientation each reverse the cover, so together they cancel out.
    const bool flip = (((element.m_nCode >> 26) & 3) == 1) != (orientation == 64);
    auto side = [&](double z) { return flip ? -z : z; };
    const CoverParts parts = PartsFor(height, IsJtc(), rating);
    switch (cover) {
    case 10: {
        const int first = form != 1 ? 340 : 300;
        // One edge of the cover stays level with the plate's edge while the rest hangs past the
        // other. Height 230 and extra 630 give a centre of -200, so the cover spans -515 to 115.
        CoverSetBox(box, first, width, extra, x0 + first / 2.0, y, side((height - extra) / 2.0));
        break;
    }
    case 11:
        if (n == 8)
            CoverSetBox(box, 265, width, height, x0 + 132.5, y, 0);
        else
            CoverSetBox(box, extra - 265, width, 200, x0 + 265 + (extra - 265) / 2.0, y, 0);
        break;
    case 12:
        CoverSetBox(box, extra, width, height, x0 + extra / 2.0, y, 0);
        break;
    case 16:
        if (n == 8)
            CoverSetBox(box, 300, parts.a, parts.b, x0 + 150, y, side((height - parts.b) / 2.0));
        else
            CoverSetBox(box, parts.c, parts.d, extra - parts.b, x0 + 150, y,
                   side((height - (extra - parts.b)) / 2.0 - parts.b));
        break;
    case 17:
        if (n == 8)
            CoverSetBox(box, 315, parts.a, parts.f, x0 + 157.5, y, 0);
        else
            CoverSetBox(box, extra - 315, parts.d, parts.c, x0 + 315 + (extra - 315) / 2.0, y, 0);
        break;
    case 20:
        if (n == 8)
            CoverSetBox(box, 300, width, height, x0 + 150, y, 0);
        else
            CoverSetBox(box, extra, width, 230, x0 + 300 + extra / 2.0, y, 0);
        break;
    default:
        return -1;
    }
    return 3;
}

int CRunJT::TransformerBox(const CDev& element, int n, CComponentBox& box) const
{
    const int port = element.GetEntryPort();
    if (element.m_nType != CDev::typeStart || element.GetSubtype() != 20 || ((element.m_nCode >> 24) & 3) != 2 ||
        (n != 7 && n != 8) || (port == 2 && LinkedAt(element, 3)))
        return -1;
    struct Pair {
        int power;
        int rating;
    };
    // CoverBox's ratings are not used here. The ninth row repeats the power of the eighth so that
    // reading the row after position 8 stays inside the table.
    static constexpr Pair kPairs[] = {{630, 10},  {800, 12},  {1000, 16}, {1250, 20}, {1600, 25},
                                      {2000, 32}, {2500, 40}, {3150, 50}, {3150, 63}};
    const std::wstring* kvaText = element.GetProp(L"KVA");
    const int kva = kvaText ? qlm::TextToInt(*kvaText) : 0;
    const int calibre = Rating() == 13 ? 12 : Rating();
    int position = 0;
    // Without a power the rating picks the row. Rating 63 finds row 9, is capped to 8, and is then
    // accepted below as the rating of the following row.
    if (kva == 0) {
        for (int i = 0; i < 9; ++i)
            if (kPairs[i].rating == calibre)
                position = i + 1;
        position = std::min(position, 8);
    } else if (kva >= 1 && kva <= 8) {
        position = kva;
    }
    if (position == 0)
        return -1;
    const Pair& pair = kPairs[position - 1];
    // A power fits its own rating and the next one up: position 3, power 1000, accepts 16 and 20.
    if (calibre != pair.rating && calibre != kPairs[position].rating)
        return -1;

    const int h = GetHousing(L"").m_nHeight;
    const int housing = h < 164 ? 230 : h < 324 ? 350 : h < 618 ? 510 : 726;
    const bool across = port == 2 || port == 3;
    const PackageSize size = PackageSizeOf(housing, pair.power, across);
    const int d1 = size.extent[0];
    const int d2 = size.extent[1];
    const int d3 = size.extent[2];
    const int d = size.step;
    const int base = size.base;
    const double turn = (element.m_nCode & 0x10000000u) && across ? -1.0 : 1.0;
    if (n == 7) {
        // The package starts at x = 0 and its upper edge lies at base. For housing 230 and power
        // 630, not across, the extent 256 by 780 by 450 and base 130 put the centre at z = -95.
        CoverSetBox(box, d1, d2, d3, d1 / 2.0, 0, turn * (base - d3 / 2.0));
        return 6;
    }
    // This part has no thickness: it is a line reaching 200 past the package on both sides.
    CoverSetBox(box, 0, d2 + 400, 0, across ? d1 : d1 - d, 0, turn * (across ? base - d : base - d3));
    return 7;
}
