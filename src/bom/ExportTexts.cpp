/*
 * Turns catalogue codes into the texts used in exports: ratings, conductor lists and reference
 * stems. The first two depend on the range, whose traits are fetched by the upper-cased catalogue
 * code; Rating holds the rules that the sheet and facility forms share.
 */
#include "bom/ExportTexts.h"

#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeExportTraits.h"

#include <cwctype>

namespace {

struct SizeRating {
    int calibre;
    const wchar_t* amperes;
};
constexpr SizeRating kSizeRatings[] = {{14, L"1000"}, {16, L"1200"}, {18, L"1450"}, {26, L"2200"}, {28, L"2500"},
                                       {36, L"3000"}, {38, L"3400"}, {46, L"4000"}, {48, L"4500"}};

// Appends digits to the calibre: "16" gives "160", or "1600" in the hundreds form, and "12" gives
// "125" or "1250". "31" becomes "315" for the sheet but "310" for the facility text.
std::wstring Rating(RatingForm form, std::wstring_view calibre, bool fiveAfter31)
{
    std::wstring rating(calibre);
    if (rating == L"99")
        rating = L"100";
    const bool five = rating == L"12" || rating == L"13" || (fiveAfter31 && rating == L"31");
    rating += five ? L"5" : L"0";
    if (form == RatingForm::kCalibreHundreds)
        rating += L"0";
    // "04" and "06" have become "040" and "060" here; the hundreds form, "0400", is left alone.
    if (rating == L"040")
        rating = L"40";
    else if (rating == L"060")
        rating = L"63";
    return rating;
}

} // namespace

// The texts go by the code's letters in either case.
std::wstring SheetRating(std::wstring_view catalog, std::wstring_view calibre)
{
    const RatingForm form = ExportTraitsOf(qlm::ToUpper(catalog)).sheetRating;
    if (form == RatingForm::kSizeTable) {
        const int value = qlm::ParseIntOrZero(calibre);
        for (const SizeRating& entry : kSizeRatings)
            if (entry.calibre == value)
                return entry.amperes;
        // A size missing from the table is returned as it came.
        return std::wstring(calibre);
    }
    return Rating(form, calibre, true);
}

std::wstring FacilityRating(std::wstring_view catalog, std::wstring_view calibre)
{
    return Rating(ExportTraitsOf(qlm::ToUpper(catalog)).facilityRating, calibre, false);
}

std::wstring ConductorText(std::wstring_view neutral, std::wstring_view catalog)
{
    const CRangeExportTraits traits = ExportTraitsOf(qlm::ToUpper(catalog));
    const bool lines = traits.conductorsAsLines;
    if (neutral == L"3")
        return lines ? L"3L" : L"3L+PE";
    if (neutral == L"4")
        return lines ? L"3L+N" : L"3L+N+PE";
    if (neutral == L"4PE")
        return lines ? L"3L+PE" : L"4PE";
    if (neutral == L"4PEN")
        return lines ? L"3L+PEN" : L"4PEN";
    // The range supplies this text itself, whichever style it uses.
    if (neutral == L"5")
        return std::wstring(traits.conductorsOfNeutral5);
    if (!lines) {
        if (neutral == L"6")
            return L"3L+N+PE+ICWR";
        if (neutral == L"7")
            return L"3L+N+PER+ICWR";
        if (neutral == L"8")
            return L"3L+PEN+ICWR";
    }
    // Unknown codes pass through unchanged, as do 6 to 8 for ranges written as lines.
    return std::wstring(neutral);
}

std::wstring ReferenceStem(std::wstring_view reference)
{
    // Ends the stem at the seventh character if that is a digit, else at the sixth if that is one,
    // else after five: "ABCDE12X" gives "ABCDE12", "ABCDEFG" gives "ABCDE". A shorter reference is
    // returned whole.
    std::size_t k = 4;
    for (std::size_t index : {std::size_t{6}, std::size_t{5}})
        if (index < reference.size() && std::iswdigit(static_cast<wint_t>(reference[index]))) {
            k = index;
            break;
        }
    return std::wstring(reference.substr(0, std::min(k + 1, reference.size())));
}
