#include "bom/ExportTexts.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "ranges/RangeFamily.h"

#include <cwctype>

namespace {

struct JhfRating {
    int calibre;
    const wchar_t* amperes;
};
constexpr JhfRating kJhfRatings[] = {{14, L"1000"}, {16, L"1200"}, {18, L"1450"}, {26, L"2200"}, {28, L"2500"},
                                     {36, L"3000"}, {38, L"3400"}, {46, L"4000"}, {48, L"4500"}};

std::wstring Rating(std::wstring_view catalog, std::wstring_view calibre, bool fiveAfter31)
{
    const RangeFamily family = FamilyOf(qlm::ToUpper(catalog));
    std::wstring rating(calibre);
    if (rating == L"99")
        rating = L"100";
    const bool five = rating == L"12" || rating == L"13" || (fiveAfter31 && rating == L"31");
    rating += five ? L"5" : L"0";
    if (family == RangeFamily::kJT || family == RangeFamily::kJR)
        rating += L"0";
    if (rating == L"040")
        rating = L"40";
    else if (rating == L"060")
        rating = L"63";
    return rating;
}

} // namespace

std::wstring SheetRating(std::wstring_view catalog, std::wstring_view calibre)
{
    if (qlm::ToUpper(catalog) == range_code::kJHF) {
        const int value = qlm::ParseIntOrZero(calibre);
        for (const JhfRating& entry : kJhfRatings)
            if (entry.calibre == value)
                return entry.amperes;
        return std::wstring(calibre);
    }
    return Rating(catalog, calibre, true);
}

std::wstring FacilityRating(std::wstring_view catalog, std::wstring_view calibre)
{
    return Rating(catalog, calibre, false);
}

std::wstring ConductorText(std::wstring_view neutral, std::wstring_view catalog)
{
    const RangeFamily family = FamilyOf(qlm::ToUpper(catalog));
    const bool jr = family == RangeFamily::kJR;
    if (neutral == L"3")
        return jr ? L"3L" : L"3L+PE";
    if (neutral == L"4")
        return jr ? L"3L+N" : L"3L+N+PE";
    if (neutral == L"4PE")
        return jr ? L"3L+PE" : L"4PE";
    if (neutral == L"4PEN")
        return jr ? L"3L+PEN" : L"4PEN";
    if (neutral == L"5") {
        if (jr)
            return L"3L+N+PE";
        return family == RangeFamily::kOZ ? L"3L+N+PE(50%CU)" : L"3L+N+PER";
    }
    if (!jr) {
        if (neutral == L"6")
            return L"3L+N+PE+ICWR";
        if (neutral == L"7")
            return L"3L+N+PER+ICWR";
        if (neutral == L"8")
            return L"3L+PEN+ICWR";
    }
    return std::wstring(neutral);
}

std::wstring ReferenceStem(std::wstring_view reference)
{
    std::size_t k = 4;
    for (std::size_t index : {std::size_t{6}, std::size_t{5}})
        if (index < reference.size() && std::iswdigit(static_cast<wint_t>(reference[index]))) {
            k = index;
            break;
        }
    return std::wstring(reference.substr(0, std::min(k + 1, reference.size())));
}
