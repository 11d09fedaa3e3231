// Where JT parts are supported: the support text of a part written into
// "SUPP" of the joint or start element it is measured from, and the count
// of its supports.

#include "ranges/CSplitEngineJT.h"

#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CHousingRow.h"

#include <array>
#include <charconv>
#include <type_traits>

using qlm::ref::At;

namespace {

// Works out support positions for one part and counts them. SetSupportPositions finds the joint or
// start the part is measured from, walks ahead to the element that ends the stretch, and past a
// bend walks the next stretch too. SupportText turns the ports and lengths into items such as
// 0:300, where the digits before the colon are the ports followed and the number after it is the
// distance. The text lands in the base element's SUPP property and the count in m_nSupports. Walks
// end at a joint or at a type ordered before typeKit, so the order of the type values matters
// here.
bool EndsWalk(const CDev& element)
{
    return element.m_nType < CDev::typeKit || element.m_nType == CDev::typeJoint;
}

// Walks from `from` through `port`, adding lengths past in-line pieces,
// specials and side elements; the element that ends the walk (null when the
// walk runs out) and the sum including it.
CDev* WalkTo(CDev* from, int port, long long& sum, std::size_t limit)
{
    sum = 0;
    // The limit stops a walk on elements linked in a ring; the caller passes the number of
    // elements plus one.
    for (CDev* current = from; current && limit > 0; --limit) {
        sum += current->m_nLength;
        if (EndsWalk(*current))
            return current;
        current = jt::At(current, port);
    }
    return nullptr;
}

// The pattern with each "%d" replaced by the next value in decimal; the
// support texts hold nothing but whole numbers.
template <class... Values>
std::wstring PositionText(std::wstring_view pattern, Values... values)
{
    static_assert((std::is_integral_v<Values> && ...));
    const std::array<long long, sizeof...(Values)> numbers{static_cast<long long>(values)...};
    std::wstring text;
    text.reserve(pattern.size() + 8 * numbers.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A %d left over once the values are used up is copied as it stands. With ports 0 and 1,
        // the pattern %d%d:0 gives 01:0.
        if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L'd' && next < numbers.size()) {
            char digits[24];
            const auto end = std::to_chars(std::begin(digits), std::end(digits), numbers[next++]).ptr;
            text.append(digits, end);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// Counts items by their slashes, starting from one, so 0:300/0:900 gives 2. A slash at either end
// is not counted, because LP texts can begin with one. An empty text would give 1, so the caller
// has to drop it first.
int JtCount(const std::wstring& text)
{
    int count = 1;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == L'/')
            ++count;
    return count;
}

} // namespace

// Leaves without a trace when the code is too short, no base is found, a walk runs out or
// SupportText has nothing to say. A later part with the same base overwrites SUPP, while the count
// keeps adding up.
void CSplitEngineJT::SetSupportPositions(CDev& element)
{
    const std::wstring& reference = element.m_strRef;
    const std::wstring code(qlm::ref::Mid(reference, 7, 2));
    if (code.size() < 2)
        return;
    const std::size_t limit = m_jt.GetElements().size() + 1;

    CDev* base = nullptr;
    bool head = false;
    // With nothing behind it the part is its own base, and head tells SupportText to place some
    // supports from the other end. Otherwise the search goes back to the nearest joint or start,
    // beginning with the part itself.
    if (!jt::Behind(element)) {
        base = &element;
        head = true;
    } else {
        std::size_t steps = limit;
        for (CDev* current = &element; current && steps > 0; current = jt::Behind(*current), --steps) {
            if (current->m_nType == CDev::typeJoint || current->m_nType == CDev::typeStart) {
                base = current;
                break;
            }
        }
    }
    if (!base)
        return;
    // The base's own length is not in u: the walk begins at its neighbour and includes the element
    // that ends it.
    const int p = base->m_nEntryPort;
    long long u = 0;
    CDev* e = WalkTo(jt::At(base, p), p, u, limit);
    if (!e)
        return;
    int g = CSplitCut::kNoPort;
    int h = CSplitCut::kNoPort;
    long long m = 0;
    if (e->m_nType == CDev::typeElbow || e->m_nType == CDev::typeBranch2) {
        // The port opposite the entry port is passed over, so g becomes the lowest other port that
        // has a neighbour.
        const int facing = OppositePort(e->m_nEntryPort);
        g = -1;
        for (int port = 0; port < CDev::kPorts && g < 0; ++port)
            if (port != facing && jt::At(e, port))
                g = port;
        if (g < 0)
            return;
        CDev* f = WalkTo(jt::At(e, g), g, m, limit);
        if (!f)
            return;
        // For a two-way branch h is its second exit; otherwise it is the way on from a second
        // elbow. It stays kNoPort when there is neither.
        if (e->m_nType == CDev::typeBranch2) {
            for (int port = g + 1; port < CDev::kPorts && h == CSplitCut::kNoPort; ++port)
                if (port != facing && jt::At(e, port))
                    h = port;
        } else if (f->m_nType == CDev::typeElbow) {
            const int back = OppositePort(f->m_nEntryPort);
            for (int port = 0; port < CDev::kPorts && h == CSplitCut::kNoPort; ++port)
                if (port != back && jt::At(f, port))
                    h = port;
        }
    }
    // The lengths are summed as long long and capped at 2 to the power 30 so that they fit the int
    // parameters.
    const std::wstring text = SupportText(code, reference, *base, p, *e, static_cast<int>(std::min<long long>(u, 1 << 30)),
                                          g, h, static_cast<int>(std::min<long long>(m, 1 << 30)), head);
    if (text.empty())
        return;
    static const std::wstring kSupport = L"SUPP";
    base->SetProp(kSupport, text);
    int count = JtCount(text);
    // A ZP or ZC text with two items counts as one support; a CP text with two items still counts
    // as two.
    if (code.front() == L'Z' && count == 2)
        count = 1;
    m_nSupports += count * (m_bDoubleBar ? 2 : 1);
}

// Picks the rule by the two-letter code. An empty result means that no support is written or
// counted, and unknown codes end that way too.
std::wstring CSplitEngineJT::SupportText(const std::wstring& code, const std::wstring& reference, CDev& /*base*/,
                                         int p, CDev& e, int u, int g, int h, int m, bool head) const
{
    using namespace std::string_view_literals;
    const bool curved = e.m_nType == CDev::typeElbow || e.m_nType == CDev::typeBranch2;
    // Only a curved element reads the housing; any other has no width or height here.
    int width = 0;
    int height = 0;
    if (curved) {
        const CHousingRow housing = m_jt.GetHousing(L"");
        width = housing.m_nWidth;
        height = housing.m_nHeight;
    }
    const bool vertical = p == 2 || p == 3;
    const int o = e.m_nOrientation;
    const bool alongside = o == 16 || o == 64;
    auto is = [&](std::initializer_list<std::wstring_view> codes) {
        for (const std::wstring_view c : codes)
            if (code == c)
                return true;
        return false;
    };

    if (is({L"ET"sv, L"ED"sv, L"EH"sv, L"EB"sv, L"TN"sv, L"TP"sv})) {
        // On a vertical run the T codes get nothing, and the E codes need a length of 2000. With
        // port 2 and u = 2400 the support sits at 1700, with port 3 at 700.
        if (vertical)
            return code.front() == L'E' && u >= 2000 ? PositionText(L"%d:%d"sv, p, p == 2 ? u - 700 : 700) : std::wstring();
        // Thirds above 3000, else the middle: 3600 gives 1200 and 2400.
        if (alongside)
            return u > 3000 ? PositionText(L"%d:%d/%d:%d"sv, p, u / 3, p, u - u / 3) : PositionText(L"%d:%d"sv, p, u / 2);
        // Supports sit 300 from both ends, with a middle one above 2800: 3000 gives 300, 1500 and
        // 2700.
        if (u > 2800)
            return PositionText(L"%d:%d/%d:%d/%d:%d"sv, p, 300, p, u / 2, p, u - 300);
        if (u > 800)
            return PositionText(L"%d:%d/%d:%d"sv, p, 300, p, u - 300);
        return PositionText(L"%d:%d"sv, p, u / 2);
    }
    if (is({L"SL"sv, L"PL"sv, L"RL"sv}))
        return vertical ? std::wstring() : PositionText(L"%d:%d/%d:%d"sv, p, 650, p, 1350);
    if (code == L"DB"sv)
        return vertical ? std::wstring() : PositionText(L"%d:300"sv, p);
    if (code == L"LC"sv || code == L"LP"sv) {
        // Both sums include the whole curved element, so half the housing comes off each before
        // the limits are compared. LC takes the height, LP the width.
        const int half = code == L"LC"sv ? height / 2 : width / 2;
        m -= half;
        u -= half;
        if (vertical || g == 2 || g == 3) {
            if (code == L"LC"sv) {
                // The support stays at the bend unless the second leg leaves through port 3 and
                // the first is longer than 350. A remaining u of 500 then gives 400.
                if (g != 3 || u <= 350)
                    return p == 2 && m > 350 ? PositionText(L"%d%d:%d"sv, p, g, height / 2 + 100)
                                             : PositionText(L"%d%d:0"sv, p, g);
                return PositionText(L"%d:%d"sv, p, u - 100);
            }
            std::wstring text;
            // These cases assign rather than append, so a later match replaces an earlier text.
            // With g = 3 and a remaining u of 600 the items are 570 and 300.
            if (g == 3)
                text = PositionText(L"%d:%d"sv, p, u - 30) + (u > 400 ? PositionText(L"/%d:%d"sv, p, 300) : L"");
            if (p == 2)
                text = PositionText(L"%d%d:%d"sv, p, g, width / 2 + 30) +
                       (m > 400 ? PositionText(L"/%d%d:%d"sv, p, g, width / 2 + m - 300) : L"");
            if (g == 2)
                text = PositionText(L"%d%d:0"sv, p, g) + (u > 350 ? PositionText(L"/%d:%d"sv, p, 300) : L"");
            if (p == 3)
                text = PositionText(L"%d%d:0"sv, p, g) +
                       (m > 350 ? PositionText(L"/%d%d:%d"sv, p, g, width / 2 + m - 300) : L"");
            return text;
        }
        std::wstring text;
        if (code == L"LC"sv) {
            // The two appended items need the same leg lengths tested here, so they always follow
            // a first item.
            if (u > 350 || m > 350 || height > 204)
                text = PositionText(L"%d%d:0"sv, p, g);
            if (u > 350)
                text += PositionText(L"/%d:300"sv, p);
            if (m > 350)
                text += PositionText(L"/%d%d:%d"sv, p, g, height / 2 + m - 300);
            return text;
        }
        if (u > 500)
            text = PositionText(L"%d:%d"sv, p, u - 100);
        else if (m <= 500 && !(m <= 330 && u <= 330))
            text = PositionText(L"%d%d:0"sv, p, g);
        if (m > 500)
            text += PositionText(L"/%d%d:%d"sv, p, g, width / 2 + 100);
        return text;
    }
    if (code == L"TC"sv)
        return PositionText(L"%d%d:0"sv, p, g);
    if (is({L"ZP"sv, L"ZC"sv, L"CP"sv})) {
        if (g == 2 || p == 3)
            return PositionText(L"%d%d:0"sv, p, g);
        if (g == 3 || h == 2)
            return PositionText(L"%d%d%d:0"sv, p, g, h);
        const int w = code == L"ZP"sv ? width : code == L"ZC"sv ? height : (width + height) / 2;
        // When the middle stretch exceeds the housing by less than 51, both bends are named;
        // otherwise one support goes at half of m. With w = 150, m = 190 names both bends, and m =
        // 400 gives 200.
        return m - w < 51 ? PositionText(L"%d%d:0/%d%d%d:0"sv, p, g, p, g, h) : PositionText(L"%d%d:%d"sv, p, g, m / 2);
    }
    const wchar_t d = At(reference, 10);
    if (code == L"ER"sv) {
        if (d == L'5' || d == L'6')
            return PositionText(L"%d%d:0"sv, p, g);
        if (d == L'3' || d == L'4') {
            if (g == 3)
                return PositionText(L"%d:%d"sv, p, u - width / 2 - 30);
            return p == 2 ? PositionText(L"%d%d:%d"sv, 2, g, width / 2 + 30) : PositionText(L"%d%d:0"sv, p, g);
        }
        if (vertical)
            return {};
        if (alongside)
            return u > 400 ? PositionText(L"%d:%d"sv, p, head ? 100 : u - 100) : std::wstring();
        // The distance is mirrored for a part at the head: u = 500 gives 200 there and 300
        // elsewhere. Short parts keep 30 from the end in the same way.
        if (u > 350)
            return PositionText(L"%d:%d"sv, p, head ? u - 300 : 300);
        return PositionText(L"%d:%d"sv, p, head ? 30 : u - 30);
    }
    if (code == L"EL"sv) {
        if (d == L'1' || d == L'2') {
            const int j = OppositePort(p);
            return head ? PositionText(L"7%d:427/7%d:207"sv, p, j) : PositionText(L"%d7%d:427/%d7%d:207"sv, p, j, p, p);
        }
        if (d == L'3' || d == L'4') {
            int j = -1;
            // Takes the first port of the end element whose connection side is 3; without one
            // there is no text.
            for (int port = 0; port < CDev::kPorts && j < 0; ++port)
                if (m_jt.GetConnectionSide(e, port, -1, 0) == 3)
                    j = port;
            if (j < 0)
                return {};
            const int J = OppositePort(j);
            return head ? PositionText(L"7%d:430/7%d:430"sv, j, J) : PositionText(L"%d7%d:430/%d7%d:430"sv, p, j, p, J);
        }
    }
    return {};
}
