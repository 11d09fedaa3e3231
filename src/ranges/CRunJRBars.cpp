// The conductor bars of JR connection units (the spacings between bars and
// the flexible-bar sections a housing offers), the accessory kind of joints
// and the longest branch beyond an element.

#include "ranges/CRunJR.h"

#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"
#include "runs/CHousingRow.h"

#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// One flexible bar section in mm. Its position in a table below is the row index GetBarLayout
// returns.
struct BarSection {
    int width;
    int thickness;
};

struct BarGroup {
    int height;
    std::span<const BarSection> rows;
};

// The order of rows carries meaning: GetBarLayout uses row 0 or 1 as the default for an element
// and skips row 0 when it looks for a width asked for in BARS. Inserting or sorting rows therefore
// changes the results.
constexpr BarSection k90[] = {{60, 6}, {60, 6}, {50, 10}, {40, 12}};
constexpr BarSection k110[] = {{80, 6}, {80, 10}, {60, 10}, {50, 20}};
constexpr BarSection k130[] = {{100, 6}, {100, 10}, {80, 10}, {60, 20}, {50, 20}};
constexpr BarSection k190[] = {{160, 6}, {120, 10}, {100, 10}, {80, 20}, {60, 20}};
constexpr BarSection k230[] = {{200, 6}, {120, 20}, {100, 20}, {80, 20}};
constexpr BarSection k270[] = {{240, 6}, {200, 10}, {160, 10}, {120, 20}, {100, 30}};
constexpr BarSection k380[] = {{350, 6}, {200, 20}, {160, 20}, {120, 30}, {100, 40}};
constexpr BarSection k460[] = {{430, 6}, {200, 20}, {160, 30}, {120, 40}, {100, 50}};
constexpr BarSection k540[] = {{510, 6}, {200, 30}, {160, 40}, {120, 50}};

constexpr BarGroup kBarTable[] = {{90, k90},   {110, k110}, {130, k130}, {190, k190}, {230, k230},
                                  {270, k270}, {380, k380}, {460, k460}, {540, k540}};

// The height must match exactly. For any other height the span is empty, and GetBarLayout returns
// -1 and leaves its three outputs as they were.
std::span<const BarSection> RowsFor(int height)
{
    for (const BarGroup& group : kBarTable)
        if (group.height == height)
            return group.rows;
    return {};
}

int Form(const CDev& element) { return static_cast<int>((element.m_nCode >> 20) & 0xF); }

bool EmptyProp(const CDev& element, const wchar_t* name)
{
    const std::wstring* value = element.GetProp(name);
    return !value || value->empty();
}

// The numbers of a "/"-separated text, each read up to the next "/".
std::vector<int> Numbers(const std::wstring* text)
{
    std::vector<int> numbers;
    if (!text)
        return numbers;
    std::size_t at = 0;
    // The "<=" lets a text that ends in a slash still yield its last, empty piece. A plain
    // "150/80" gives 150 and 80.
    while (at <= text->size()) {
        const std::size_t slash = text->find(L'/', at);
        numbers.push_back(qlm::TextToInt(std::wstring_view(*text).substr(at, slash == std::wstring::npos
                                                                                 ? std::wstring::npos
                                                                                 : slash - at)));
        if (slash == std::wstring::npos)
            break;
        at = slash + 1;
    }
    return numbers;
}

// Takes any port number; one out of range, or a null element, gives null, so callers can chain
// steps without checks.
CDev* At(const CDev* element, int port)
{
    return element && port >= 0 && port < CDev::kPorts ? element->m_pNeighbour[static_cast<std::size_t>(port)]
                                                       : nullptr;
}

} // namespace

// Takes the spacings from ENTRAX, raises them to the minimum the bars need and clears those the
// number of conductors does not use.
std::array<int, 4> CRunJR::GetBarSpacing(const CDev& element, wchar_t /*letter*/) const
{
    std::array<int, 4> spacing{};
    const int subtype = element.GetSubtype();
    if (element.m_nType != CDev::typeStart || subtype < 2 || subtype > 6)
        return spacing;
    const int form = subtype == 5 ? 1 : Form(element);
    int read = 0;
    for (const int value : Numbers(element.GetProp(L"ENTRAX"))) {
        // The first zero ends the list, and numbers past the fourth are ignored.
        if (value == 0 || read == 4)
            break;
        spacing[static_cast<std::size_t>(read++)] = value;
    }
    // For a form outside 1 to 3 the ENTRAX numbers go back as read, without minimum or clearing.
    if (form < 1 || form > 3)
        return spacing;
    const int n = Conductors();
    if (read == 0 && form == 1 && (subtype == 2 || subtype == 6)) {
        spacing.fill(115);
    } else {
        int length = 0;
        int width = 0;
        int thickness = 0;
        // The cast is harmless to the element: GetBarLayout writes to it only with clearBars,
        // which stays false here.
        GetBarLayout(length, width, thickness, const_cast<CDev*>(&element));
        long long minimum = 0;
        if (form == 1 || (form == 2 && subtype == 6)) {
            // Bars 10 mm thick need at least 70 mm.
            minimum = 2LL * thickness + 50;
        } else {
            const long long sum = 0LL + spacing[0] + spacing[1] + spacing[2] + spacing[3] + width;
            const long long gaps = std::max(n - 1, 1);
            // Up to a total of 1100 the minimum is the bar width plus 25. Beyond it, the 1100 less
            // one bar width is shared among the gaps, rounded up: width 100 with four conductors
            // gives (1000 + 2) / 3 = 334.
            minimum = sum <= 1100 ? width + 25 : (1100 - width + gaps - 1) / gaps;
        }
        for (int& s : spacing)
            if (s < minimum)
                s = static_cast<int>(minimum);
        // Subtype 5 has a fixed spacing, whatever was read or worked out above.
        if (subtype == 5)
            spacing.fill(100);
    }
    // Three conductors keep two spacings, five keep four, and any other number keeps three.
    if (n != 5)
        spacing[3] = 0;
    if (n == 3)
        spacing[2] = 0;
    return spacing;
}

// With an element, BARS is read as "length/width" and its width looked up in the housing's table.
// With a null element, length comes in as the row number and goes out as the bar length.
int CRunJR::GetBarLayout(int& length, int& width, int& thickness, CDev* element, bool clearBars) const
{
    int asked = 0;
    int barLength = 0;
    int barWidth = 0;
    int subtype = 0;
    if (element) {
        subtype = element->GetSubtype();
        if (element->m_nType != CDev::typeStart || (subtype != 2 && subtype != 3 && subtype != 5 && subtype != 6))
            return -1;
        asked = 1;
        // Row 1 is the default. Row 0 is for subtype 5 and for form 1 of subtypes 2 and 6 without
        // ENTRAX, and in these cases a width in BARS is not looked up.
        if (subtype == 5 || ((subtype == 2 || subtype == 6) && Form(*element) == 1 && EmptyProp(*element, L"ENTRAX")))
            asked = 0;
        const std::vector<int> bars = Numbers(element->GetProp(L"BARS"));
        barLength = bars.empty() ? 0 : bars[0];
        barWidth = bars.size() > 1 ? bars[1] : 0;
    } else {
        asked = length;
    }
    const std::span<const BarSection> rows = RowsFor(GetHousing(std::wstring()).m_nHeight);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int index = static_cast<int>(i);
        // In a housing 130 high, BARS "200/80" ends here at row 2 with length 200, width 80 and
        // thickness 10.
        if (barWidth != 0 && asked != 0 && index != 0 && rows[i].width == barWidth) {
            length = barLength;
            width = barWidth;
            thickness = rows[i].thickness;
            return index;
        }
        // The default row is written in passing; a match further down the table still overwrites
        // it.
        if (index == asked) {
            length = subtype == 5 ? 70 : 150;
            width = rows[i].width;
            thickness = rows[i].thickness;
        }
    }
    // Reached only when the width in BARS was not taken up by a row, so with clearBars the
    // property goes and the default row stands.
    if (barWidth != 0 && clearBars && element)
        element->SetProp(L"BARS", std::wstring());
    return asked >= 0 && asked < static_cast<int>(rows.size()) ? asked : -1;
}

int CRunJR::GetJointKind(const CDev* element)
{
    if (!element || element->m_nType != CDev::typeJoint || !element->IsPlaced())
        return 0;
    const int direction = element->m_nEntryPort;
    // A feed unit of subtype 0 or 1 on either side of the joint rules out an accessory.
    for (const int port : {direction, OppositePort(direction)}) {
        const CDev* neighbour = At(element, port);
        if (neighbour && neighbour->m_nType == CDev::typeStart && neighbour->GetSubtype() <= 1)
            return 0;
    }
    if ((element->m_nJRFlags & kJRAlternateHousing) == 0)
        return 1;
    int port = direction;
    for (int step = 0; step < 2; ++step) {
        const CDev* neighbour = At(element, port);
        // One kit of subtype 0 is stepped over in the same direction, so a special of subtype 15
        // right behind it still counts.
        if (neighbour && neighbour->m_nType == CDev::typeKit && neighbour->GetSubtype() == 0)
            neighbour = At(neighbour, port);
        if (neighbour && neighbour->m_nType == CDev::typeSpecial && neighbour->GetSubtype() == 15)
            return 2;
        port = OppositePort(port);
    }
    return 6;
}

int CRunJR::GetLongestBranch(const CDev& element, int port)
{
    // A walk with its own stack and a visited set: a damaged run whose links
    // form a cycle ends, and a long run cannot overflow the call stack.
    struct Step {
        const CDev* element;
        int arrived;
        long long sum;
    };
    std::vector<Step> stack;
    // The start is marked as visited, so no branch can lead back through it.
    std::unordered_set<const CDev*> visited{&element};
    long long longest = 0;
    auto leave = [&](const CDev& from, int through, long long sum) {
        const CDev* next = At(&from, through);
        if (!next || !visited.insert(next).second)
            return;
        // A special of subtype 13 ends the branch; its own length is not added.
        if (next->m_nType == CDev::typeSpecial && next->GetSubtype() == 13) {
            longest = std::max(longest, sum);
            return;
        }
        // The length of a link is that of the element on its child side. A child of 3000 thus adds
        // 3000 whether the walk goes down to it or up from it.
        const long long added = through == from.GetParentPort() ? from.m_nLength : next->m_nLength;
        stack.push_back({next, OppositePort(through), sum + added});
    };
    if (port >= 0) {
        leave(element, port, 0);
    } else {
        for (int p = 0; p < CDev::kPorts; ++p)
            leave(element, p, 0);
    }
    // Without a port only whether a branch passes the limit matters: the
    // walk ends at the first that does.
    constexpr long long kLimit = 89999;
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        longest = std::max(longest, step.sum);
        if (port < 0 && longest > kLimit)
            return 1;
        for (int p = 0; p < CDev::kPorts; ++p)
            if (p != step.arrived)
                leave(*step.element, p, step.sum);
    }
    if (port < 0)
        return longest > kLimit ? 1 : 0;
    // Capped so that the 64-bit sum fits the int result.
    return static_cast<int>(std::min<long long>(longest, 2000000000));
}
