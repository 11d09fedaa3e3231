// The sizes of JS feed units and special elements from the device-housing
// rows, and the part boxes of end feed units and breaker feed units.

#include "ranges/CRunJS.h"

#include "services/TextUtilities.h"
#include "platform/core/Types.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevHousingRow.h"
#include "runs/CRangeTables.h"

#include <algorithm>

namespace {

// Bits of an element's m_nCode: the first flips the y offset of a special element, the second lets
// an end feed unit have box 8.
constexpr std::uint32_t kJsMirrorBit = 0x1000u;
constexpr std::uint32_t kJsCoverBit = 0x10000000u;

// The seven dimensions of an end feed unit by rating.
struct FeedDims {
    // In FeedUnitBox, d and f are the width and height of box 7; l, e and g are the length, width
    // and height of boxes 10 to 13, which sit at z offsets of plus or minus b (outer pair) and h
    // (inner pair).
    int b, d, e, f, g, h, l;
};

bool IsFeed(const CDev& element, int subtype)
{
    return element.m_nType == CDev::typeStart && element.GetSubtype() == subtype;
}

// Leaves m_nStyle alone; a caller that wants a colour sets it separately.
void JsSetBox(CComponentBox& box, int length, int width, int height, C3DPoint offset)
{
    box.m_nExtent = {length, width, height};
    box.m_ptOffset = offset;
}

} // namespace

CElementSize CRunJS::GetElementSize(const CDev& element) const
{
    // The base sizes are the fallback: every early return below hands them back unchanged.
    CElementSize size = CRun::GetElementSize(element);
    if (element.m_nType != CDev::typeStart && element.m_nType != CDev::typeSpecial)
        return size;
    const CRangeTables* tables = GetRangeTables();
    if (!tables)
        return size;

    std::wstring key = qlm::ref::Blank();
    element.ApplyCalibre(key);
    // The mounting side the reference reads is cached in the run's flags.
    const_cast<CRunJS*>(this)->BuildElementReference(element, key);
    key.resize(qlm::ref::kLength, L' ');
    // Only the first twelve positions identify the housing; blanking the rest keeps "IP" and
    // "Treatment" out of the match.
    std::fill(key.begin() + 12, key.end(), L' ');

    const auto& rows = tables->m_arrDevHousings;
    // Searched from the back, so the last matching row wins when several patterns fit.
    const auto row = std::find_if(rows.rbegin(), rows.rend(),
                                  [&](const CDevHousingRow& r) { return MatchWildcard(r.m_strPartRef, key); });
    if (row == rows.rend())
        return size;
    size.m_nLength = row->m_nLength6;
    size.m_nWidth = row->m_nWidth6;
    size.m_nHeight = row->m_nHeight6;
    size.m_nExtra = {row->m_nLength7, row->m_nWidth7, row->m_nHeight7};
    size.m_ptOffset = C3DPoint(row->m_nOffsetL7, row->m_nOffsetW7, row->m_nOffsetH7);
    const bool feed = IsFeed(element, 2) || IsFeed(element, 8) || IsFeed(element, 9);
    // Only a positive offset is turned, so a row that already holds a negative y keeps it. On side
    // 0 a y of 80 becomes -80; sides 1 and 2 leave it.
    if (feed && size.m_ptOffset.m_y > 0 && const_cast<CRunJS*>(this)->GetMountSide(&element, 0) == 0)
        size.m_ptOffset.m_y = -size.m_ptOffset.m_y;
    // Unlike the feed rule above, this flips the offset whatever its sign.
    if (element.m_nType == CDev::typeSpecial && (element.m_nCode & kJsMirrorBit) != 0)
        size.m_ptOffset.m_y = -size.m_ptOffset.m_y;
    return size;
}

int CRunJS::GetComponentBox(const CDev& element, int n, CComponentBox& box) const
{
    int result = 0;
    bool handled = false;
    if (IsFeed(element, 3)) {
        result = FeedUnitBox(element, n, box);
        handled = result >= 0;
        // The -1 of a box that is not made only clears the handled mark; callers get 0 instead.
        result = std::max(result, 0);
    } else if ((IsFeed(element, 8) || IsFeed(element, 9)) && Rating() <= 40) {
        handled = BreakerBox(element, n, box) != 0;
    }
    // Numbers above 7 that nobody filled get a zero extent, so no stale size stays in the caller's
    // box. For 7 and below the box is left as it came in.
    if (!handled && n > 7) {
        box.m_nExtent = {0, 0, 0};
        return 0;
    }
    return result;
}

// The boxes of an end feed unit; -1 for a box it does not make.
int CRunJS::FeedUnitBox(const CDev& element, int n, CComponentBox& box) const
{
    const int a = Rating();
    // These are the sizes for the ratings that neither case below names. Rating 40 depends on the
    // case of the variant: the capital ones take the small set (b = 107), the small ones the
    // middle set (b = 120). In the small set the inner boxes 11 and 12 are longer than the outer
    // ones, 160 against 124.
    FeedDims m{120, 290, 74, 370, 0, 40, 166};
    if ((m_bCapital && (a == 10 || a == 16 || a == 25 || a == 40)) || (!m_bCapital && (a == 10 || a == 16 || a == 25)))
        m = {107, 80, 0, 294, 20, 46, n == 11 || n == 12 ? 160 : 124};
    else if (!m_bCapital && (a == 40 || a == 50))
        m = {120, 250, 38, 370, 0, 40, 144};

    if (n == 7) {
        JsSetBox(box, 10, m.d, m.f, C3DPoint(5, 0, 0));
        return 0;
    }
    if (n >= 10 && n <= 13) {
        const int z = n == 10 ? -m.b : n == 11 ? -m.h : n == 12 ? m.h : m.b;
        // Half the length plus 10 starts the box where the 10 long plate of box 7 ends: a length
        // of 166 gives the centre 93 and a span from 10 to 176.
        JsSetBox(box, m.l, m.e, m.g, C3DPoint(m.l / 2 + 10, 0, z));
        box.m_nStyle = RGB(150, 150, 150);
        return 1;
    }
    if (n == 8 && (element.m_nCode & kJsCoverBit) != 0) {
        // Bits 26 and 27 of the code choose the side, just below the cover bit; entry ports 2 and
        // 3 ignore them and get a centred box.
        const int side = static_cast<int>((element.m_nCode >> 26) & 0x3);
        const int port = element.m_nEntryPort;
        if (port == 2 || port == 3) {
            JsSetBox(box, 600, 300, 400, C3DPoint(310, 0, 0));
            return 3;
        }
        if (side == 2)
            return -1;
        // Lines one edge of the 600 high box up with the plate: for f = 370 the offset is -115, so
        // the box spans -415 to 185 and the plate -185 to 185. The flip below lines up the
        // opposite edge instead.
        double z = (m.f - 600) / 2.0;
        if ((side == 1) != (element.m_nOrientation == 64))
            z = -z;
        JsSetBox(box, 300, 300, 600, C3DPoint(160, 0, z));
        return 3;
    }
    return -1;
}

// The breaker and meter boxes of a breaker feed unit; 0 for a box it does
// not make.
int CRunJS::BreakerBox(const CDev& element, int n, CComponentBox& box) const
{
    if (n != 16 && n != 17)
        return 0;
    const int a = Rating();
    // Half the width of 95 is added so that the near face lies at 130 or 170: below rating 40 the
    // centre is 177.5, at 40 it is 217.5.
    double y = 95 / 2.0 + (a < 40 ? 130 : 170);
    C3DPoint offset(203, y, 0);
    int length = 390;
    int width = 95;
    int height = 265;
    if (n == 16) {
        box.m_nStyle = RGB(0, 186, 232);
    } else {
        // Moves from the centre of box 16 to its outer face; the further 2.5 is half the thickness
        // of this 5 wide box, which therefore rests on that face.
        offset.m_y += 47.5;
        length = 100;
        width = 5;
        height = 100;
        offset = offset + C3DPoint(-105, 2.5, -32.5);
    }
    if (const_cast<CRunJS*>(this)->GetMountSide(&element, 0) == 0) {
        offset.m_y = -offset.m_y;
        // Mirrors box 17 about the centre of box 16 along x as well: 203 - 105 = 98 becomes 308 =
        // 203 + 105.
        if (n == 17)
            offset.m_x += 210;
    }
    JsSetBox(box, length, width, height, offset);
    return 1;
}
