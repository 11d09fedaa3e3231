/*
 * Holds the decisions of the flexible connection page as functions without state, so the same
 * input gives the same answer wherever they are called. Offered names the possible connection
 * codes, and the other lookups give each code its picture, bar combinations, options and lengths.
 * Parse and Format turn the "CLINQ" text into a Stored value and back, while DimValue, EtoK and
 * AtoF do the same for the dimension part after the colon.
 */
#include "properties/CFlexRules.h"

#include "platform/base/TextFormat.h"
#include "ranges/CRangeElementPageTraits.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <array>

namespace {

struct Picture {
    int code;
    const wchar_t* name;
};
constexpr std::array<Picture, 6> kPictures{{
    {0, L"CLINQ_YC0"}, {1, L"CLINQ_YC1"}, {3, L"CLINQ_YC3"}, {5, L"CLINQ_YC5"}, {6, L"CLINQ_YT1"}, {8, L"CLQJR_YC2"},
}};

// Yields at least one part: an empty text gives one empty string, and a trailing separator adds an
// empty part at the end.
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::wstring_view::npos ? std::wstring_view::npos : at - start));
        if (at == std::wstring_view::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

// The tests run from the most specific to the general, and the first match decides. The catalog's
// single connection therefore wins over the calibre rules, and those win over the choice by
// upstream kind.
std::vector<int> CFlexRules::Offered(int upstream, std::wstring_view catalog, int calibre, int subtype, int endPiece)
{
    if ((subtype == 2 || subtype == 3 || subtype == 6) && endPiece == 0)
        return {};
    const CRangeElementPageTraits traits = ElementPageTraitsOf(catalog);
    if (traits.flexOnlyConnection >= 0)
        return upstream == 0 ? std::vector<int>{} : std::vector<int>{traits.flexOnlyConnection};
    if (traits.flexlessCalibre != 0 && calibre == traits.flexlessCalibre)
        return {};
    // Stands before the upstream tests, so this case gets code 5 whatever the upstream kind is.
    if (subtype == 6 && traits.largeCalibre != 0 && calibre == traits.largeCalibre)
        return {5};
    if (upstream == 1 || upstream == 3)
        return {0, 1, 5};
    if (upstream == 2)
        return {3, 5, 6};
    return {};
}

std::wstring CFlexRules::PictureName(int code)
{
    for (const Picture& p : kPictures)
        if (p.code == code)
            return p.name;
    return {};
}

std::vector<std::wstring> CFlexRules::BarCombinations(int code, int subtype, int endPiece, int directionPort,
                                                      int orientation)
{
    switch (code) {
    case 0:
        return {L"1 YB2"};
    case 1:
        return {L"1 YB3", L"1 YB3 + 1 YS1", L"2 YB3", L"2 YB3 + 1 YS1"};
    case 8:
        return {L"1 YB1"};
    case 3:
    case 5:
    case 6: {
        const bool portSide = directionPort == 2 || directionPort == 3;
        const bool upright = orientation == 16 || orientation == 64;
        const bool edge = subtype == 6 && (((endPiece == 1 || endPiece == 2) && !portSide && !upright) ||
                                           (endPiece == 3 && portSide));
        // Both lists have six entries because the stored combination is just a position: number 4
        // means "1 YE + 1 YB4" here and "2 YB4" below. Reordering either list would change the
        // meaning of saved elements.
        if (edge)
            return {L"1 YE",          L"1 YE + 1 YS2",          L"1 YE + 1 YS3",
                    L"1 YE + 1 YB4", L"1 YE + 1 YB4 + 1 YS2", L"1 YE + 1 YB4 + 1 YS3"};
        return {L"1 YB4", L"1 YB4 + 1 YS2", L"1 YB4 + 1 YS3", L"2 YB4", L"2 YB4 + 1 YS2", L"2 YB4 + 1 YS3"};
    }
    default:
        return {};
    }
}

int CFlexRules::DefaultCombination(int code)
{
    switch (code) {
    case 1:
        return 2;
    case 3:
    case 5:
    case 6:
        return 3;
    default:
        return 0;
    }
}

// Leaves `lower` and `upper` untouched when it returns false, so callers set them beforehand.
bool CFlexRules::LengthBounds(int code, int& lower, int& upper)
{
    if (code == 1 || code == 3) {
        lower = 300;
        upper = 600;
        return true;
    }
    if (code == 8) {
        lower = 310;
        upper = 500;
        return true;
    }
    return false;
}

int CFlexRules::FixedLength(int code)
{
    return code == 5 ? 1000 : code == 6 ? 400 : 0;
}

std::vector<CFlexRules::Option> CFlexRules::Options(const std::wstring& text, bool fourOptions, int code,
                                                    std::wstring_view catalog, std::wstring& label)
{
    const std::size_t colon = text.find(L':');
    label = colon == std::wstring::npos ? std::wstring() : text.substr(0, colon + 1);
    const std::vector<std::wstring> all =
        Split(colon == std::wstring::npos ? std::wstring_view(text) : std::wstring_view(text).substr(colon + 1), L'/');
    // Takes no more entries than the text really has, so a short text can't lead past the end of
    // `all`.
    const int count = std::min<int>(static_cast<int>(all.size()), fourOptions ? 4 : 3);
    const int fixedOptions = ElementPageTraitsOf(catalog).flexFixedOptions;
    std::vector<Option> options;
    for (int i = 0; i < count; ++i) {
        bool keep = true;
        if (fourOptions) {
            if (code == 1 || code == 3)
                keep = i == 2 || i == 3;
            else if (code == 5)
                keep = (fixedOptions & (1 << i)) != 0;
        }
        // The data is the position in the full text, not in the filtered list. With "X:a/b/c/d"
        // and code 1 the result is c with 2 and d with 3.
        if (keep)
            options.push_back({all[static_cast<std::size_t>(i)], i});
    }
    return options;
}

// Reads "code+1/length/combination/option" and the dimensions after it. "2/450/3/2:a=50" gives
// code 1, length 450, combination 3, option 2 and dims ":a=50"; missing numbers become 0.
CFlexRules::Stored CFlexRules::Parse(const std::wstring& text)
{
    Stored value;
    if (text.empty())
        return value;
    const std::size_t colon = text.find(L':');
    const std::vector<std::wstring> parts = Split(std::wstring_view(text).substr(0, colon), L'/');
    auto number = [&](std::size_t i) { return i < parts.size() ? qlm::TextToInt(parts[i]) : 0; };
    const int first = number(0);
    value.code = first - 1;
    value.length = number(1);
    value.combination = number(2);
    value.option = number(3);
    bool legacy = false;
    // First numbers 3 and 5 are legacy forms of codes 1 and 3 with option 2, while 8 and 10 both
    // mean code 8. Format writes code+1, so a new connection code 2, 4, 7 or 9 would be misread
    // here.
    if (first == 3 || first == 5) {
        value.code = first == 3 ? 1 : 3;
        value.option = 2;
        legacy = true;
    } else if (first == 8 || first == 10) {
        value.code = 8;
    }
    if (HasDims(value.code)) {
        if (colon != std::wstring::npos)
            value.dims = text.substr(colon);
        else if (legacy)
            value.dims = kLegacyDims;
    }
    // A leading 0, a negative number or junk read as 0 all end up as "no connection".
    if (value.code < 0)
        value.code = -1;
    return value;
}

// The option must come before the dimensions, since Parse takes everything from the first colon on
// as dims. Code 1 with length 450, combination 3 and option 2 starts "2/450/3/2".
std::wstring CFlexRules::Format(const Stored& value)
{
    if (value.code < 0)
        return {};
    std::wstring text = qlm::FormatText(L"%d/%d/%d", value.code + 1, value.length, value.combination);
    if (HasOption(value.code))
        text += qlm::FormatText(L"/%d", value.option);
    if (HasDims(value.code))
        text += value.dims;
    return text;
}

int CFlexRules::DimValue(std::wstring_view text, wchar_t letter)
{
    const wchar_t key[3] = {letter, L'=', 0};
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::wstring_view::npos) {
        // The letter counts only at the start of the text or after ':' or ','. In ":a=50,b=25" the
        // key "b=" is found at 6, after the comma, and gives 25. The whole remainder is passed on,
        // so TextToInt has to stop at the next comma.
        if (at == 0 || text[at - 1] == L':' || text[at - 1] == L',')
            return qlm::TextToInt(text.substr(at + 2));
        at += 2;
    }
    return 0;
}

std::wstring CFlexRules::EtoK(const int (&v)[7])
{
    return qlm::FormatText(L":e=%d,f=%d,g=%d,h=%d,l=%d,j=%d,k=%d", v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

std::wstring CFlexRules::AtoF(const int (&v)[6], bool withY, int y)
{
    std::wstring text = qlm::FormatText(L":a=%d,b=%d,c=%d,d=%d,e=%d,f=%d", v[0], v[1], v[2], v[3], v[4], v[5]);
    // Without this part a later DimValue for y finds no key and gives 0.
    if (withY)
        text += qlm::FormatText(L",y=%d", y);
    return text;
}
