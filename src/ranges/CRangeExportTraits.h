#pragma once
// What the exports, the bill and the catalogue lists need to know about a
// busway range: how the CAD exchange file codes a run's header and which of
// its device coders works for it, how the sheet and facility exports word a
// run's rating and conductors, which sheet columns and facility junctions it
// adds, whether its bill shows unit weights and when the catalogue offers it.
// One row per family, with the few values a single code of the family has.
// A new range gets its answers here, not in the exports.

#include "ranges/RangeFamily.h"

#include <string_view>

// How an export turns a run's calibre into the rating it writes.
enum class RatingForm {
    kCalibreTens,       // the calibre counts tens of amperes ("25" is 250 A)
    kCalibreHundreds,   // the calibre counts hundreds of amperes ("25" is 2500 A)
    kHalfStepHundreds,  // hundreds, some calibres of the code's version half a step up (IsHalfStepCalibre)
    kSizeTable,         // the calibre is a size the export's rating table turns into amperes
};

// When a run's sheet table repeats the item mark after its first column.
enum class MarkRepeat {
    kNever,
    kWhenGroupPositive, // when the run's group number is above 0 (a run without one counts as group 1)
    kAlways,
};

// Which part the facility values name a junction by, instead of the run.
enum class JunctionPart {
    kRun,            // every junction carries the run's reference
    kJointAccessory, // a joint whose accessory kind has bit 2 (CRunJR::GetJointKind) carries the run's part 12
    kFeedJoint,      // a joint with the feed option "ETFT" carries the run's part 11
};

// The ranges the CAD exchange files tell apart, by the numbers the files
// carry.
enum ExchangeRange { rangeOther = 0, rangeJHF = 1, rangeJS = 2, rangeJT = 3, rangeOZ = 4, rangeJR = 5 };

struct CRangeExportTraits {
    // --- CAD exchange file ---
    // The range the exchange file writes the run's devices as.
    ExchangeRange exchangeRange = rangeOther;
    // Added after the upper-case code on the product line.
    std::wstring_view productSuffix{};
    // How the rating line reads the calibre.
    RatingForm exchangeRating = RatingForm::kCalibreTens;
    // The pole code written for the neutral setting "5".
    std::wstring_view poleCodeOfNeutral5 = L"2";
    // The run property the option code reads: protection degree, colour or earth.
    const wchar_t* optionProperty = L"IP";
    // A run taken from stock ("STOCK" 1) writes ".0" after its option code.
    bool stockOption = false;

    // --- Values sheets and facility values ---
    // How a sheet title reads the calibre.
    RatingForm sheetRating = RatingForm::kCalibreTens;
    // How a facility line name reads the calibre.
    RatingForm facilityRating = RatingForm::kCalibreTens;
    // Conductor texts count the lines ("3L+N" for "4") and have none for the settings 6 to 8.
    bool conductorsAsLines = false;
    // The conductor text of the neutral setting "5".
    std::wstring_view conductorsOfNeutral5 = L"3L+N+PER";
    // When the sheet table repeats the item mark.
    MarkRepeat markRepeat = MarkRepeat::kNever;
    // The calibre whose sheet table adds a group number when the group ends in "a"; 0: none.
    int groupNumberCalibre = 0;
    // What the facility values name a junction by.
    JunctionPart facilityJunction = JunctionPart::kRun;

    // --- Bill of materials ---
    // The bill adds a unit weight column while the settings ask for it.
    bool showsUnitWeight = false;

    // --- Catalogue lists ---
    // Offered only when the catalogue has the copper ranges ([Design] Copper).
    bool copperOnly = false;
    // Not offered in the APOD catalogue ([Design] APOD).
    bool hiddenWithApod = false;
    // Offered only in the APOD catalogue.
    bool apodOnly = false;
};

// The export traits of a catalogue code as written (case counts: callers
// that go by the letters in either case pass the upper-case code).
constexpr CRangeExportTraits ExportTraitsOf(std::wstring_view code)
{
    const RangeFamily family = FamilyOf(code);
    CRangeExportTraits traits;
    switch (family) {
    case RangeFamily::kJT:
        if (code == range_code::kJTA || code == range_code::kJTC) {
            traits.exchangeRange = rangeJT;
            traits.exchangeRating = RatingForm::kCalibreHundreds;
        }
        if (code == range_code::kJTA) {
            traits.optionProperty = L"RAL";
            traits.groupNumberCalibre = 50;
        }
        if (code == range_code::kJTC) {
            traits.groupNumberCalibre = 63;
            traits.copperOnly = true;
        }
        traits.poleCodeOfNeutral5 = L"5";
        traits.sheetRating = RatingForm::kCalibreHundreds;
        traits.facilityRating = RatingForm::kCalibreHundreds;
        traits.markRepeat = MarkRepeat::kAlways;
        traits.facilityJunction = JunctionPart::kFeedJoint;
        traits.showsUnitWeight = true;
        break;
    case RangeFamily::kJR:
        if (code == range_code::kJRA || code == range_code::kJRC)
            traits.exchangeRange = rangeJR;
        traits.copperOnly = code == range_code::kJRC;
        traits.exchangeRating = RatingForm::kHalfStepHundreds;
        traits.poleCodeOfNeutral5 = L"5";
        traits.sheetRating = RatingForm::kCalibreHundreds;
        traits.facilityRating = RatingForm::kCalibreHundreds;
        traits.conductorsAsLines = true;
        traits.conductorsOfNeutral5 = L"3L+N+PE";
        traits.markRepeat = MarkRepeat::kWhenGroupPositive;
        traits.facilityJunction = JunctionPart::kJointAccessory;
        traits.showsUnitWeight = true;
        break;
    case RangeFamily::kJS:
        traits.exchangeRange = rangeJS;
        if (code == range_code::kJSA)
            traits.productSuffix = L"new";
        traits.poleCodeOfNeutral5 = L"4";
        traits.copperOnly = code == range_code::kJSC;
        traits.hiddenWithApod = code == range_code::kJSA || code == range_code::kJSC;
        break;
    case RangeFamily::kJsOld:
        traits.exchangeRange = rangeJS;
        traits.productSuffix = L"-APOD";
        traits.apodOnly = code == range_code::kJsa || code == range_code::kJsc;
        break;
    case RangeFamily::kJH:
        if (code == range_code::kJHF) {
            traits.exchangeRange = rangeJHF;
            traits.exchangeRating = RatingForm::kSizeTable;
            traits.optionProperty = L"Ground";
            traits.sheetRating = RatingForm::kSizeTable;
            traits.hiddenWithApod = true;
        }
        break;
    case RangeFamily::kJV:
        traits.copperOnly = code == range_code::kJVC;
        traits.hiddenWithApod = code == range_code::kJVA || code == range_code::kJVC;
        break;
    case RangeFamily::kOZ:
        if (code == range_code::kOZC)
            traits.exchangeRange = rangeOZ;
        traits.poleCodeOfNeutral5 = L"5";
        traits.stockOption = true;
        traits.conductorsOfNeutral5 = L"3L+N+PE(50%CU)";
        break;
    case RangeFamily::kJN:
    case RangeFamily::kOther:
        break;
    }
    return traits;
}

// Whether a half-step range's calibre rates half a step up: the code's
// version letter (its third character, none when shorter) followed by the
// calibre as written is one of the version's half steps.
constexpr bool IsHalfStepCalibre(std::wstring_view code, std::wstring_view calibre)
{
    const std::wstring_view version = code.size() > 2 ? code.substr(2, 1) : std::wstring_view();
    for (std::wstring_view half : {L"A12", L"C13", L"C31", L"C42", L"C52"})
        if (half.size() == version.size() + calibre.size() && half.starts_with(version) &&
            half.substr(version.size()) == calibre)
            return true;
    return false;
}
