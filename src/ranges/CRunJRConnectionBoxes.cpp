// The part boxes of JR connection units: the unit itself, its cover and
// cover plate, the flexible bars (one per conductor) at the conductor
// positions, the bars of a flexible connection and the side boxes.

#include "ranges/CRunJR.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"
#include "runs/CHousingRow.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The same bit of the element code that mirrors the special elements of range JN.
constexpr std::uint32_t kBoxMirrorBit = 0x1000u;
constexpr std::uint32_t kReverseBit = 0x2000u;

int BoxForm(const CDev& element) { return static_cast<int>((element.m_nCode >> 20) & 0xF); }

bool BoxEmptyProp(const CDev& element, const wchar_t* name)
{
    const std::wstring* value = element.GetProp(name);
    return !value || value->empty();
}

std::vector<int> BoxNumbers(const std::wstring* text)
{
    std::vector<int> numbers;
    if (!text)
        return numbers;
    std::size_t at = 0;
    while (at <= text->size()) {
        const std::size_t slash = text->find(L'/', at);
        const std::size_t count = slash == std::wstring::npos ? std::wstring::npos : slash - at;
        numbers.push_back(qlm::TextToInt(std::wstring_view(*text).substr(at, count)));
        if (slash == std::wstring::npos)
            break;
        at = slash + 1;
    }
    return numbers;
}

// The drawn width of the bars of a flexible connection; 0 for none.
int DrawnBarWidth(int width)
{
    // Several real widths share one drawn width, 240 being drawn as 120. The 0 for an unlisted
    // width makes the caller leave out the flexible bars.
    switch (width) {
    case 40:
    case 50:
    case 60: return 60;
    case 80: return 80;
    case 100: return 100;
    case 120:
    case 240: return 120;
    case 160:
    case 200: return width;
    case 350: return 270;
    case 430: return 330;
    case 510: return 390;
    default: return 0;
    }
}

} // namespace

// Works out the conductor positions first, then answers for the box numbered n: 7 is the unit, 8
// and 9 the cover and its plate, 10 to 14 the bars, 16 to 20 the flexible bars, 21 to 24 the side
// boxes. The result tells the kind of box, and -1 means there is none.
int CRunJR::ConnectionBox(const CDev& element, int n, CComponentBox& box) const
{
    const int subtype = element.GetSubtype();
    const int form = subtype == 5 ? 1 : BoxForm(element);
    if (form < 1 || form > 3)
        return -1;
    const CHousingRow housing = GetHousing(element.m_strCalibre);
    // The clamp guarantees three to five positions, which the phase swaps on indexes 0 to 2 rely
    // on.
    const int conductors = std::clamp(Conductors(), 3, 5);
    const bool noEntrax = BoxEmptyProp(element, L"ENTRAX");
    const CElementSize size = GetElementSize(element);
    int barLength = 0;
    int barWidth = 0;
    int thickness = 0;
    GetBarLayout(barLength, barWidth, thickness, const_cast<CDev*>(&element));
    const std::array<int, 4> s = GetBarSpacing(element, L'A');

    // Conductor positions across the unit, conductor 0 first.
    bool mirror = (element.m_nCode & kBoxMirrorBit) != 0;
    // Without a child in line these units face the other way, so the mirror bit counts in reverse.
    if ((subtype == 3 || (subtype == 6 && form >= 2)) && !element.GetChildInLine())
        mirror = !mirror;
    const bool reversed = subtype == 3 || (subtype == 6 && form == 3) ||
                          (subtype == 6 && form == 2 && (element.m_nCode & kReverseBit) != 0);
    std::array<int, 4> g = s;
    // Mirroring and reversal cancel out when both hold. Only the spacings in use are turned: 100,
    // 110, 120 for four conductors become 120, 110, 100.
    if (mirror != reversed)
        std::reverse(g.begin(), g.begin() + (conductors - 1));
    std::vector<double> position;
    if (conductors == 3)
        position = {double(g[0]), 0.0, double(-g[1])};
    else if (conductors == 4)
        position = {g[0] + g[1] / 2.0, g[1] / 2.0, -g[1] / 2.0, -g[1] / 2.0 - g[2]};
    else
        position = {double(g[0] + g[1]), double(g[1]), 0.0, double(-g[2]), double(-g[2] - g[3])};
    // Measured before the conductors are reordered, while the first and last entries are still the
    // outermost.
    const double span = position.front() - position.back();
    if (conductors == 5 && (element.GetPhaseOrder(-1) & 128) != 0)
        std::rotate(position.begin(), position.begin() + 1, position.end());
    if (subtype == 2 || subtype == 3) {
        // Moves the zero point for uneven spacings: three conductors at 100, 0 and -200 span 300,
        // shift by 50 and end at 150, 50 and -150.
        const double shift = span / 2 - position.front();
        for (double& p : position)
            p += shift;
    }
    // Copies, because the swaps below overwrite the entries they read. The phase order touches the
    // first three conductors only.
    const double p0 = position[0];
    const double p1 = position[1];
    const double p2 = position[2];
    switch (element.GetPhaseOrder(0)) {
    case 0: position[0] = p2, position[2] = p0; break;
    case 2: position[0] = p1, position[1] = p0; break;
    case 4: position[1] = p2, position[2] = p1; break;
    case 3: position[0] = p2, position[1] = p0, position[2] = p1; break;
    case 5: position[0] = p1, position[1] = p2, position[2] = p0; break;
    default: break;
    }
    // The sign for offsets along the unit: boxes that stand beyond its end move to the other end
    // when it is mirrored.
    const double side = mirror ? -1.0 : 1.0;

    if (n == 7) {
        int length = size.m_nExtra[0];
        int width = size.m_nExtra[1];
        int height = size.m_nExtra[2];
        if ((subtype == 2 || subtype == 5) && noEntrax) {
            width += 80;
            height += 80;
            if (subtype == 5) {
                width += 40;
                height += 40;
                const int depth = height;
                // Chosen from the height after the additions: 130 grows by 120 to 250 and gets a
                // length of 600.
                length = depth <= 210 ? 400 : depth <= 250 ? 600 : depth <= 390 ? 800 : 900;
            }
        }
        if (length == 0 && width == 0 && height == 0)
            return -1;
        box.m_nExtent = {length, width, height};
        box.m_ptOffset = size.m_ptOffset;
        box.m_nStyle = CDesignApp::Get() ? CDesignApp::Get()->GetElementColor(0) : box.m_nStyle;
        return 0;
    }
    if (n == 8 || n == 9) {
        const std::vector<int> cover = BoxNumbers(element.GetProp(L"CAPOT"));
        const int code = cover.empty() ? 0 : cover[0];
        // Seven numbers are needed because all of them are read in the next step.
        if (code < 21 || code > 26 || cover.size() < 7)
            return -1;
        int m = cover[1], a = cover[2], b = cover[3], c = cover[4], d = cover[5], e = cover[6];
        // The last number counts only for codes 25 and 26. Codes 21 and 22 fix the depth at 0 and
        // 90, the others take it from the text.
        if (code <= 24)
            e = 0;
        if (code == 21)
            m = 0;
        else if (code == 22)
            m = 90;
        // The width the cover must enclose. Two spacings of 115 give 330 when neither bar width
        // nor thickness is added, so c and d are each at least 215. Above 1200 there is no cover.
        long long x = 0LL + s[0] + s[1] + s[2] + s[3] + 100;
        if ((form == 2 || form == 3) && !(form == 2 && subtype == 6))
            x += barWidth;
        else if (!((subtype == 2 || subtype == 6) && noEntrax))
            x += thickness;
        if (x > 1200)
            return -1;
        const int n5 = conductors;
        long long y = 0;
        if (subtype == 2)
            y = form == 3 ? (n5 - 2) * thickness + 42 * n5 + 38 : housing.m_nHeight;
        else if (subtype == 3)
            y = form == 1 ? barWidth + 95
                          : form == 2 ? thickness + (n5 == 5 ? 140 : 100)
                                      : std::min<long long>(thickness + 140 + housing.m_nHeight, 480);
        else if (subtype == 6)
            y = form == 1 ? housing.m_nHeight
                          : form == 2 ? housing.m_nWidth + barWidth + 40 : (n5 - 2) * thickness + 36 * n5 + 44;
        // Dimensions from the text are kept when large enough, otherwise raised to half the
        // enclosed size plus 50.
        a = static_cast<int>(std::max<long long>(a, y / 2 + 50));
        b = static_cast<int>(std::max<long long>(b, y / 2 + 50));
        c = static_cast<int>(std::max<long long>(c, x / 2 + 50));
        d = static_cast<int>(std::max<long long>(d, x / 2 + 50));
        // Box 8 is the cover with its depth, 80 smaller across each way. Box 9 is the plate,
        // without thickness, at the cover's far end.
        if (n == 8)
            box.m_nExtent = {m + e, c + d - 80, a + b - 80};
        else
            box.m_nExtent = {0, c + d, a + b};
        box.m_ptOffset = C3DPoint(size.m_ptOffset.m_x + side * (size.m_nExtra[0] / 2.0 + (n == 8 ? (m + e) / 2.0 : m + e)),
                                  (c - d) / 2.0, (a - b) / 2.0);
        return 3;
    }
    if (n >= 10 && n <= 14) {
        if (subtype == 5)
            return -1;
        // The numbers run backwards: 13 is conductor 0 and 10 is conductor 3, while the fifth
        // conductor has number 14.
        const int conductor = n == 14 ? 4 : 13 - n;
        if (conductor >= conductors)
            return -1;
        box.m_nExtent = {barLength > 0 ? barLength : 150, std::max(thickness, 1), std::max(barWidth, 1)};
        // Half the unit plus half the bar puts the near end of the bar on the unit's end face.
        box.m_ptOffset = C3DPoint(size.m_ptOffset.m_x + side * (size.m_nExtra[0] / 2.0 + barLength / 2.0),
                                  position[static_cast<std::size_t>(conductor)], 0);
        box.m_nStyle = 0x969696u;
        return 1;
    }
    if (n >= 16 && n <= 20) {
        const std::vector<int> flex = BoxNumbers(element.GetProp(L"CLINQ"));
        const std::vector<int> cover = BoxNumbers(element.GetProp(L"CAPOT"));
        const int code = flex.empty() ? 0 : flex[0];
        if (code < 8 || code > 10 || cover.size() < 2)
            return -1;
        // The same backward numbering as for the bars, with 19 as conductor 0 and 20 as the fifth.
        const int conductor = n == 20 ? 4 : 19 - n;
        if (conductor >= conductors)
            return -1;
        int drawn = DrawnBarWidth(barWidth);
        if (drawn == 0)
            return -1;
        // Without ENTRAX, form 1 of subtypes 2 and 6 draws these two widths at half size, 160 as
        // 80.
        if ((barWidth == 160 || barWidth == 200) && (subtype == 2 || subtype == 6) && form == 1 && noEntrax)
            drawn /= 2;
        // The length is the second number of CAPOT, the depth of the cover, and is kept at 1 or
        // more.
        box.m_nExtent = {std::max(cover[1], 1), 10, drawn};
        box.m_ptOffset = C3DPoint(size.m_ptOffset.m_x + side * size.m_nExtra[0] / 2.0,
                                  position[static_cast<std::size_t>(conductor)], 0);
        box.m_nStyle = 0x808080u;
        return 2;
    }
    if (n >= 21 && n <= 24 && (subtype == 2 || subtype == 5)) {
        // Form 3 follows the housing height up to a limit: 230 gives 330, and 380 gives 370
        // instead of 480.
        const int length = form == 1 ? 156
                                     : form == 2 ? thickness + (conductors == 5 ? 125 : 85)
                                                 : std::min(housing.m_nHeight + 100, 370);
        // Even numbers lie on the positive side and odd ones on the negative, 50 beyond the outer
        // conductor; a span of 230 puts them at 165 and -165. Boxes 21 and 22 share one end along
        // the unit, 23 and 24 the other.
        const double y = (n % 2 == 0 ? 1 : -1) * (span / 2 + 50);
        box.m_nExtent = {-length, 20, housing.m_nHeight};
        box.m_ptOffset = C3DPoint(size.m_ptOffset.m_x + side * (n <= 22 ? 1 : -1) * length / 2.0, y, 0);
        return 0;
    }
    return -1;
}
