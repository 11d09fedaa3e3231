/*
 * Holds the arithmetic and text handling behind the bar choice, with no state of its own.
 * ParseSpacings turns the stored text into four numbers, and CheckSpacings tests first their sum
 * and then each one against the bar's width or thickness.
 */
#include "properties/CBarsRules.h"

#include "platform/base/TextFormat.h"
#include "runs/TextNumber.h"

#include <algorithm>

std::wstring CBarsRules::BarsText(int u, int width, int thickness)
{
    if (width <= 0)
        return {};
    return qlm::FormatText(L"%d/%d/%d", u, width, thickness);
}

int CBarsRules::Row0Width(int width, bool& doubled)
{
    // A width of 240 is shown as it is; 270 is shown as two bars of 120.
    doubled = width > 240;
    return doubled ? (width - 30) / 2 : width;
}

std::array<int, 4> CBarsRules::ParseSpacings(const std::wstring& text)
{
    std::array<int, 4> spacings{};
    std::size_t from = 0;
    for (std::size_t i = 0; i < spacings.size() && from <= text.size(); ++i) {
        // The last part has no slash, so it ends at the text's end; from then passes the size and
        // stops the loop.
        const std::size_t slash = std::min(text.find(L'/', from), text.size());
        const int value = qlm::TextToInt(text.substr(from, slash - from));
        // A part not above 0 ends the reading, so "120/0/130" gives 120, 0, 0, 0.
        if (value <= 0)
            break;
        spacings[i] = value;
        from = slash + 1;
    }
    return spacings;
}

CBarsRules::Refusal CBarsRules::CheckSpacings(const std::array<int, 4>& spacings, int endPiece, int subtype,
                                             int width, int thickness)
{
    const int sum = spacings[0] + spacings[1] + spacings[2] + spacings[3];
    const bool thin = endPiece == 1 || (endPiece == 2 && subtype == 6);
    int minimum = 0;
    if (thin) {
        if (sum + thickness > 700)
            return {L"P+Q+R+S + T > ", 700, true};
        // With thickness 10 the spacings may add up to 690 and each must be at least 70.
        minimum = 2 * thickness + 50;
    } else {
        const int limit = endPiece == 3 && (subtype == 2 || subtype == 6) ? 2100 : 1100;
        if (sum + width > limit)
            return {L"P+Q+R+S + V > ", limit, true};
        // With width 120 and the limit 1100 the sum may reach 980 and each spacing must be at
        // least 145.
        minimum = width + 25;
    }
    static constexpr wchar_t kLetters[] = {L'P', L'Q', L'R', L'S'};
    for (std::size_t i = 0; i < spacings.size() && spacings[i] != 0; ++i) {
        if (spacings[i] >= minimum)
            continue;
        std::wstring beginning = thin ? L"E - T < T + " : L"E - V < ";
        beginning[0] = kLetters[i];
        // The number is the clearance named in the message, not the minimum: "P - T < T + 50" says
        // the same as P < 2T + 50.
        return {beginning, thin ? 50 : 25, false};
    }
    return {};
}
