/*
 * Works out, from plain numbers and texts, which end pieces and covers are offered, what their
 * dimensions may be and how they are stored. The functions keep no state; callers pass in all they
 * depend on. For a JT cover, the base from JtBase feeds both the bounds of Z and the stored text,
 * so writing and reading need the same base and large flag. For a JR cover, the end and total
 * widths are worked out first and then limit A to D. The JR spacing bounds also tell later steps
 * how the bar lies.
 */
#include "properties/CCoverRules.h"

#include "platform/base/TextFormat.h"
#include "ranges/CRangeElementPageTraits.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

constexpr int kStandard = 115;

bool PortSide(int port) { return port == 2 || port == 3; }
bool Upright(int orientation) { return orientation == 16 || orientation == 64; }
bool Flat(int orientation) { return orientation == 32 || orientation == 128; }

// Splits at each slash and returns at least one number, even for an empty text.
std::vector<int> Numbers(std::wstring_view text)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(L'/', start);
        numbers.push_back(qlm::TextToInt(text.substr(start, at == std::wstring_view::npos ? text.npos : at - start)));
        if (at == std::wstring_view::npos)
            return numbers;
        start = at + 1;
    }
}

std::wstring ReplaceFirst(std::wstring text, std::wstring_view mark, const std::wstring& value)
{
    if (const std::size_t at = text.find(mark); at != std::wstring::npos)
        text.replace(at, mark.size(), value);
    return text;
}

} // namespace

bool CCoverRules::LargeRating(std::wstring_view catalog, int calibre)
{
    const int large = ElementPageTraitsOf(catalog).largeCalibre;
    return large != 0 && calibre >= large;
}

std::vector<std::wstring> CCoverRules::EndPieceNames(bool jr, int subtype, int neutral)
{
    if (jr) {
        switch (subtype) {
        case 2:
            return {L"ER1_JR", L"ER3_JR", L"ER7_JR"};
        case 3:
            return {L"ER4_JR", L"ER5_JR", L"ER6_JR"};
        case 6:
            return {L"EL1_JR", L"EL3_JR", L"EL4_JR"};
        default:
            return {};
        }
    }
    if (subtype == 6)
        return {L"EMBOUT_EL1", L"EMBOUT_EL3", L"EMBOUT_EL4"};
    if (subtype == 3 || (subtype == 2 && neutral == 3))
        return {L"EMBOUT_CHANT", L"EMBOUT_PLAT1"};
    if (subtype == 2)
        return {L"EMBOUT_CHANT", L"EMBOUT_PLAT1", L"EMBOUT_PLAT2"};
    return {};
}

// Subtype 6 is decided by end piece, port side and orientation; the others go by position first.
// An empty result means that no cover fits.
std::vector<int> CCoverRules::JtCovers(const JtCoverCase& c)
{
    const bool side = PortSide(c.directionPort);
    std::vector<int> codes;
    if (c.subtype == 6) {
        if (c.large) {
            if (c.endPiece == 0 && !side && Flat(c.orientation))
                codes = {13};
        } else if (c.endPiece == 0 || c.endPiece == 1) {
            if (!side)
                codes = {Upright(c.orientation) ? 13 : 14};
            else if (c.endPiece == 1)
                codes = {13};
        }
        if (c.endPiece == 2 && !side && !Flat(c.orientation))
            codes = {15};
        return codes;
    }
    if (c.position == 0 || c.position == 1) {
        if (side) {
            if (c.endPiece == 0)
                codes = {11, 12};
            else
                codes = {12};
            // Cover 20 needs end piece 0 with standard spacing as well as a side port.
            if (c.endPiece == 0 && c.standardSpacing)
                codes.push_back(20);
        } else if (Upright(c.orientation)) {
            codes = {10};
        }
    } else if (c.position == 2) {
        codes = {12};
    }
    // Large ratings keep only 10 and 12: a side port with end piece 0 and standard spacing first
    // gives 11, 12, 20 and ends with 12 alone.
    if (c.large)
        std::erase_if(codes, [](int code) { return code != 10 && code != 12; });
    return codes;
}

std::wstring CCoverRules::CoverPicture(int code)
{
    // JT codes 10 to 15 become pictures CR1 to CR6 and JR codes 21, 23, 25 become CR1, CR3, CR5;
    // an unknown code gives an empty name.
    switch (code) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return qlm::FormatText(L"CAPOT_CR%d", code - 9);
    case 20:
        return L"CAPOT_CS0";
    case 21:
    case 23:
    case 25:
        return qlm::FormatText(L"CAPJR_CR%d", code - 20);
    default:
        return {};
    }
}

std::wstring CCoverRules::CoverHeading(int code, bool large, bool even)
{
    if (code == 20)
        return L"JTB  CS0";
    std::wstring heading = code > 20 ? L"JRB  CR1 " : L"JTB  CR1 ";
    // The even variant is one digit higher, so 23 reads CR3 or CR4. JT code 13 normally reads CR4,
    // but CR5 when large.
    int digit = code > 20 ? code - 20 + (even ? 1 : 0) : code - 9;
    if (code == 13 && large)
        digit = 5;
    // Position 7 is the digit in both patterns, and OnVariantClicked relies on it. The clamp keeps
    // an unexpected code to one digit.
    heading[7] = static_cast<wchar_t>(L'0' + std::clamp(digit, 0, 9));
    return heading;
}

int CCoverRules::JtBase(std::wstring_view catalog, int calibre)
{
    if (LargeRating(catalog, calibre))
        return 726;
    // The offset is taken off before the steps are applied: a rating of 15 gives 230, 16 to 29
    // give 350, and 30 or more 510.
    const int rating = calibre - ElementPageTraitsOf(catalog).coverRatingOffset;
    return rating < 16 ? 230 : rating < 30 ? 350 : 510;
}

CCoverRules::Bounds CCoverRules::ZBounds(int code, int base, bool large)
{
    switch (code) {
    case 10:
        // The base moves the small covers only: with 350, cover 10 takes 430 to 800 and cover 15
        // takes 500 to 650.
        return large ? Bounds{800, 1200} : Bounds{base + 80, 800};
    case 11:
        return {400, 800};
    case 12:
        return large ? Bounds{500, 800} : Bounds{100, 400};
    case 13:
        return {200, 350};
    case 14:
        return {330, 480};
    case 15:
        return large ? Bounds{870, 1020} : Bounds{base + 150, base + 300};
    case 20:
        return {200, 650};
    default:
        return {};
    }
}

std::wstring CCoverRules::JtCapot(int code, int z, int base, bool large)
{
    if (code < 10)
        return {};
    // Codes 10 and 15 are stored relative to the base. With base 230, Z = 400 is written as 170
    // for code 10 and as 520 for code 15; ReadCapot reverses both.
    int x = z;
    if (code == 10)
        x = z - (large ? 720 : base);
    else if (code == 15)
        x = z - base + 350;
    return qlm::FormatText(L"%d/%d", code, x);
}

// The even variant is folded into the code, so 23 is written as 24. `dims` is appended without a
// separator, and ReadCapot looks for it from the first colon, so it must begin with one.
std::wstring CCoverRules::JrCapot(int code, bool even, const std::array<int, 6>& v, const std::wstring& dims)
{
    // Stored in the order M, A, B, C, D, N.
    return qlm::FormatText(L"%d/%d/%d/%d/%d/%d/%d", code + (even ? 1 : 0), v[2], v[0], v[1], v[3], v[4], v[5]) + dims;
}

CCoverRules::Cover CCoverRules::ReadCapot(const std::wstring& text, bool jr, int base, bool large)
{
    Cover cover;
    if (text.empty())
        return cover;
    const std::size_t colon = text.find(L':');
    const std::vector<int> n = Numbers(std::wstring_view(text).substr(0, colon));
    // A text with too few numbers reads as 0 in the missing places.
    auto at = [&](std::size_t i) { return i < n.size() ? n[i] : 0; };
    cover.code = at(0);
    if (cover.code > 20 && cover.code % 2 == 0) {
        cover.even = true;
        cover.code -= 1;
    }
    if (jr) {
        // M, A, B, C, D, N as stored; kept as A, B, M, C, D, N.
        cover.values = {at(2), at(3), cover.code == 23 || cover.code == 25 ? at(1) : 0, at(4), at(5),
                        cover.code == 25 ? at(6) : 0};
        if (colon != std::wstring::npos)
            cover.dims = text.substr(colon);
        return cover;
    }
    cover.z = at(1);
    // A Z of 0 means no value and is not shifted; adding the base would turn it into a real
    // dimension.
    if (cover.code == 10 && cover.z > 0)
        cover.z += large ? 720 : base;
    else if (cover.code == 15 && cover.z > 0)
        cover.z += base - 350;
    return cover;
}

// Standard spacing is stored as an empty text, which SetRadios and JrTotalWidth's caller-supplied
// flag distinguish from a written one. Without a neutral, M is ignored in the test.
std::wstring CCoverRules::EntraxEdge(int j, int k, int m, bool noNeutral)
{
    if (j == kStandard && k == kStandard && (m == kStandard || noNeutral))
        return {};
    return qlm::FormatText(L"%d/%d/%d", j, k, m);
}

std::wstring CCoverRules::EntraxFour(int p, int q, int r, int s)
{
    return qlm::FormatText(L"%d/%d/%d/%d", p, q, r, s);
}

int CCoverRules::FlatChoice(int kind, int r, int s, bool neutral)
{
    return kind == 1 && neutral && s >= 1 && s < r ? 2 : kind;
}

// Four values use the larger of each pair: P 360, Q 200, R 100, S 300 give 400 and 460. Otherwise
// half of K is added to M and to J: three times 115 gives 272 on both sides, as 115 / 2 is cut to
// 57.
std::array<int, 2> CCoverRules::CoverSides(bool fourValues, const std::array<int, 4>& v, bool noNeutral)
{
    if (fourValues)
        return {std::max(v[2], v[3]) + 100, std::max(v[0], v[1]) + 100};
    const int j = v[0];
    const int k = v[1];
    const int m = noNeutral ? j : v[2];
    return {k / 2 + m + 100, j + k / 2 + 100};
}

// The upper bound doubles as a mark: under 1000 means on edge, above 2000 the arrangement with the
// even-share rule. CheckField and JrRefusal test those limits, so changing 700, 1100 or 2100 means
// checking them too.
CCoverRules::Bounds CCoverRules::JrSpacingBounds(int choice, int level, int thickness, int width)
{
    if (choice == 0 || (level == 3 && choice == 1))
        return {2 * thickness + 50, 700};
    return {width + 25, choice == 2 && (level == 1 || level == 3) ? 2100 : 1100};
}

// Adds 100 to the spacings and then the width, the thickness or nothing. Three spacings of 115
// with subtype 3, end bits 1 and thickness 40 give 485.
int CCoverRules::JrTotalWidth(const std::array<int, 4>& v, int endBits, int subtype, int width, int thickness,
                              bool entraxEmpty)
{
    int total = v[0] + v[1] + v[2] + v[3] + 100;
    if (endBits > 1 && !(endBits == 2 && subtype == 6))
        total += width;
    else if (!((subtype == 2 || subtype == 6) && entraxEmpty))
        total += thickness;
    return total;
}

int CCoverRules::JrEndWidth(int subtype, int f, int housingWidth, int housingHeight, int width, int thickness,
                            int neutral)
{
    switch (subtype) {
    case 2:
        if (f == 1 || f == 2)
            return housingHeight;
        // With thickness 40 and neutral 4 this is 80 + 168 + 38 = 286.
        return f == 3 ? thickness * (neutral - 2) + 42 * neutral + 38 : 0;
    case 3:
        if (f == 1)
            return width + 95;
        if (f == 2)
            return thickness + (neutral == 5 ? 140 : 100);
        return f == 3 ? std::min(thickness + housingHeight + 140, 480) : 0;
    case 6:
        if (f == 1)
            return housingHeight;
        if (f == 2)
            return width + housingWidth + 40;
        return f == 3 ? thickness * (neutral - 2) + 36 * neutral + 44 : 0;
    default:
        return 0;
    }
}

// A and B share a height of 600 or 700, C and D a length of 1300, each less half the connection
// and a margin of 50. With housing height 300 and e = 200, A may run from 150 to 450.
CCoverRules::Bounds CCoverRules::JrCoverBounds(int field, int housingHeight, int e, int w, bool save, int other)
{
    const int h = housingHeight < 380 ? 600 : 700;
    const Bounds ab{e / 2 + 50, h - e / 2 - 50};
    const Bounds cd{w / 2 + 50, 1300 - w / 2 - 50};
    switch (field) {
    case 0:
        return ab;
    case 1:
        // On saving, A and B together must come to at least 200 and at most the height: with that
        // example and A = 400, B may run from 150 to 200. If A is itself out of bounds, B keeps
        // the plain ones.
        return save && ab.Accepts(other) ? Bounds{std::max(e / 2 + 50, 200 - other), h - other} : ab;
    case 2:
        return {100, 350};
    case 3:
        return {100, 400};
    case 4:
        return cd;
    case 5:
        return save && cd.Accepts(other) ? Bounds{std::max(w / 2 + 50, 200 - other), 1300 - other} : cd;
    default:
        return {};
    }
}

std::wstring CCoverRules::JrRefusal(int field, bool below, const Bounds& bounds,
                                    const std::function<std::wstring(int)>& length,
                                    const std::function<std::wstring(unsigned)>& text)
{
    if (below) {
        std::wstring message;
        // The 2100 arrangement gets no formula line, because its refusal may come from the even
        // share and not from the lower bound.
        if (bounds.upper <= 2000) {
            const bool wide = bounds.upper >= 1000;
            std::wstring head = wide ? L"E - V < " : L"E - T < T + ";
            // The leading E is a placeholder for the field's letter: field 1 on edge gives "Q - T
            // < T + " and the length 50, which restates the bound 2 * T + 50.
            head[0] = L"PQRS"[std::clamp(field, 0, 3)];
            message = head + length(wide ? 25 : 50) + L" !\n";
        }
        return message + text(30189) + L"\n" + ReplaceFirst(text(30190), L"%1", length(bounds.lower));
    }
    return (bounds.upper < 1000 ? L"P+Q+R+S + T > " : L"P+Q+R+S + V > ") + length(bounds.upper) + L" !\n" +
           text(30191) + L"\n" + text(30192);
}
