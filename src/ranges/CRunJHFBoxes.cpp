// The part boxes of JHF feed units of subtypes 3 to 5: the cable box, the
// cover, the conductor terminals, the gland plate and the seal, sized by
// the unit's feed variant, the rating and the entrance dimension.

#include "ranges/CRunJHF.h"

#include "platform/core/Types.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"

namespace {

// Sits just above the two bits read as "bits" (26 and 27) and apart from the feed variant in bits
// 20 to 23, so the three can be set independently.
constexpr std::uint32_t kCoverBit = 0x10000000u;

// The dimensions of one unit's boxes (whole millimetres).
struct FeedBoxDims {
    // a, b and c size a terminal; o, f and k are the cable box's length, width and height, and -g
    // is its z offset. m is the distance between neighbouring terminals. e is the feed variant,
    // with -1 for a subtype 4 unit below rating 20 and 0 where no variant applies.
    int a = 0, b = 0, c = 0, e = 0, f = 0, g = 0, k = 0, m = 0, o = 0;
};

void SetBox(CComponentBox& box, int length, int width, int height, int x, int y, int z)
{
    box.m_nExtent = {length, width, height};
    box.m_ptOffset = C3DPoint(x, y, z);
}

} // namespace

// Settles the dimensions for the subtype and variant first, then sizes the one part that n asks
// for, and last mirrors its z offset if the unit is turned over.
int CRunJHF::GetComponentBox(const CDev& element, int n, CComponentBox& box) const
{
    const int subtype = element.GetSubtype();
    const bool feed = element.m_nType == CDev::typeStart && subtype >= 3 && subtype <= 5;
    auto unhandled = [&] {
        // Parts above 7 are emptied, while for lower numbers the caller's box stays as it came.
        // The cable box, plate and seal also return 0, so 0 alone does not mean that nothing was
        // sized.
        if (n > 7)
            box.m_nExtent = {0, 0, 0};
        return 0;
    };
    if (!feed)
        return unhandled();

    const int r = Rating();
    const std::wstring* neutral = GetProp(L"Neutral");
    // Only the text "0" removes the neutral; a run without the property still gets its fourth
    // terminal.
    const bool noNeutral = neutral && *neutral == L"0";
    const int cover = (element.m_nCode & kCoverBit) != 0 ? 1 : 0;
    const int variant = static_cast<int>((element.m_nCode >> 20) & 0xF);
    const std::wstring* entrance = element.GetProp(L"ENTRAX");
    // Subtype 5 counts as having an entrance even when "ENTRAX" is absent. m may then stay 0,
    // which matters only for terminals, and that subtype has none.
    const bool p = (entrance && !entrance->empty()) || subtype == 5;
    const int bits = static_cast<int>((element.m_nCode >> 26) & 0x3);

    FeedBoxDims d;
    d.m = entrance ? qlm::TextToInt(*entrance) : 0;
    if (subtype == 4) {
        d = {170, 0, 90, r < 20 ? -1 : 0, 292, 0, 262, 80, n == 7 ? 10 : 0};
    } else {
        d.e = variant;
        d.o = 610;
        d.k = 318;
        d.g = 242;
        // The division drops the units digit of the rating: 25 gives 2 * 72 + 94 = 238.
        const int wide = (r / 10) * 72 + 94;
        switch (variant) {
        case 1:
        case 2:
            d.a = variant == 1 ? 100 : 0;
            d.b = variant == 1 ? 0 : 100;
            d.c = 170;
            d.f = wide;
            if (!p)
                d.m = 124;
            d.o = p ? 806 : 598;
            d.k = 422;
            d.g = 90;
            break;
        case 3:
        case 5:
            d.a = variant == 3 ? 170 : 100;
            d.b = 0;
            d.c = variant == 3 ? 100 : 170;
            d.f = r < 30 ? 500 : 600;
            d.m = r < 30 ? 80 : 120;
            break;
        case 4:
        case 6:
            d.a = variant == 4 ? 170 : 0;
            d.b = 100;
            d.c = variant == 4 ? 0 : 170;
            d.f = p ? 820 : 600;
            if (!p)
                d.m = 120;
            break;
        default:
            // Variants 0 and 7 to 15 end here; with e at 0 the tests below turn down the cable
            // box, terminals, plate and seal.
            d.e = 0;
            d.c = cover;
            d.m = 0;
            break;
        }
    }
    // Spreads four terminals evenly about the axis: m = 124 gives t = 62 and v = 186, so they lie
    // at -186, -62, 62 and 186. Without a neutral u is 0, which drops part 13 and leaves the other
    // three where they were.
    const int t = d.m / 2;
    const int v = d.m + d.m / 2;
    const int u = noNeutral ? 0 : v;
    const int e = d.e;
    const int o = d.o;

    bool handled = false;
    int result = 0;
    if (n == 7 && e != 0) {
        SetBox(box, o, d.f, d.k, o / 2, 0, -d.g);
        handled = true;
    } else if (n >= 10 && n <= 13 && subtype != 5 && e != 0 && (n != 13 || u != 0)) {
        const int across[] = {-v, -t, t, u};
        const int y = across[n - 10];
        if (e == 1 || e == 2)
            SetBox(box, d.a, d.b, d.c, o / 2 + y, 0, -311 - d.c / 2);
        else if (e == 5 || e == 6)
            SetBox(box, d.a, d.b, d.c, 486, y, -411 - d.c / 2);
        else
            SetBox(box, d.a, d.b, d.c, d.a / 2 + o + 10, y, -d.g);
        box.m_nStyle = RGB(150, 150, 150);
        handled = true;
        result = 1;
    } else if (n == 14 && e > 2) {
        SetBox(box, o, (r / 10) * 72 + 94, 166, o / 2, 0, 0);
        handled = true;
    } else if (n == 15 && e > 0) {
        // The 10 mm seal fills the gap between cable box and cover. For variants 1 and 2 the box
        // ends at -90 - 211 = -301, the seal spans -301 to -311, and the cover and terminals start
        // at -311; change these numbers together.
        if (e == 1 || e == 2)
            SetBox(box, o + 60, d.f + 60, 10, o / 2, 0, -306);
        else if (e == 3 || e == 4)
            SetBox(box, 10, d.f + 60, 378, o + 5, 0, -d.g);
        else
            SetBox(box, o + 60, d.f + 60, 10, o / 2, 0, -406);
        handled = true;
    } else if (n == 8 && cover != 0) {
        handled = true;
        if (e == -1) {
            if (element.m_nEntryPort == 2 || element.m_nEntryPort == 3)
                SetBox(box, 600, d.f, d.k, 305, 0, 0);
            else if (bits == 2)
                handled = false;
            else
                SetBox(box, 350, d.f, 600, 180, 0, (d.k - 600) / 2);
        } else if (e == 1 || e == 2) {
            SetBox(box, o, d.f, 600, o / 2, 0, -611);
        } else if (e == 3 || e == 4) {
            SetBox(box, 600, d.f, 318, 310 + o, 0, -d.g);
        } else if (e == 5 || e == 6) {
            SetBox(box, o, d.f, 600, o / 2, 0, -711);
        }
        if (handled)
            result = 3;
    }
    if (!handled)
        return unhandled();
    const int port = element.m_nEntryPort;
    // The two conditions cancel out: z is mirrored when exactly one of them holds, and not at all
    // for entry ports 2 and 3.
    if (port != 2 && port != 3 && (bits == 1) != (element.m_nOrientation == 64))
        box.m_ptOffset.m_z = -static_cast<int>(box.m_ptOffset.m_z);
    return result;
}
