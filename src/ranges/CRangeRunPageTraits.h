#pragma once
// What a run's property pages ask of its busway range: the choices the
// catalogue page lists and what a change of rating or neutral option redoes,
// the elbow and riser choices of the lengths page, the riser fixing of the
// supports page, the protection page's extras, the mounting page's
// short-circuit choice and a label the property window's header supplies.
// One row per family, with the values that belong to a single catalogue
// code; an unknown code of known letters takes its family's row.

#include "ranges/RangeFamily.h"

#include <string_view>

struct CRangeRunPageTraits {
    // The extra choice the catalogue page shows below the neutral option.
    enum class CatalogOption {
        kNone,
        kColour, // standard or RAL 7035 housing ("RAL"), shown only where rating and neutral have it
        kStock   // made to order or from stock ("STOCK"), always shown
    };
    // How the neutral options 6 (double neutral) and 8 (clean earth) are
    // listed: 6 goes with ratings 25 and 32, 8 with rating 25.
    enum class BoundNeutrals {
        kListed,           // always, whatever the rating
        kWithTheirRatings, // only when the run's rating carries them
        kNotListed         // never
    };
    // The elbow choice of the lengths page; the default one is stored empty.
    enum class ElbowChoice {
        kNone,
        kJunctionByDefault, // junction ("JCT") or standard elbows, junction unless chosen
        kStandardByDefault  // junction or standard ("STD") elbows, standard unless chosen
    };
    // The riser choice of the lengths page: standard, or "SOL2" stored.
    enum class RiserChoice {
        kNone,
        kSecondSolution, // standard riser or the second solution, as the page's own labels say
        kFireBarrier     // standard riser or riser with a fire barrier
    };
    // The riser fixing of the supports page ("RISERFIX").
    enum class RiserFixing {
        kNone,
        kClampsOrSprings, // clamps or springs, hidden when the design uses UK risers
        kSpringsOnly      // springs, shown but not to be changed
    };

    // --- Catalogue page ---
    CatalogOption catalogOption = CatalogOption::kNone;
    BoundNeutrals boundNeutrals = BoundNeutrals::kListed;
    // A chosen neutral 6 or 8 keeps only the ratings carrying it; changing to or from one lists them again.
    bool ratingsFollowNeutral = false;
    // A rating change lists the neutral options again for the new rating.
    bool neutralsFollowRating = false;
    int halfNeutralMinRating = 0; // the lowest rating that lists the half neutral "0.5" (0: every rating)
    int unlistedRating = 0;       // a rating the list never offers (0: none)
    int stockLacksRating = 0;     // a rating not offered from stock (0: none)
    int stockLacksNeutral = 0;    // a neutral option not offered from stock (0: none)
    // Choosing this rating gives the path the default straight again, variants 1 and 2 kept (0: none).
    int straightResetRating = 0;
    // At this rating a started run leaving the neutrals 6 to 8 is sized again, losing colour and options (0: none).
    int neutralHousingRating = 0;
    // A rating change on a started run also drops the start's centre spacing and bars ("ENTRAX", "BARS").
    bool ratingClearsBarLayout = false;
    // A neutral change places an unstarted run's ends again and sizes a started run's housing again.
    bool neutralSetsHousing = false;

    // --- Lengths page ---
    bool mayExcludeEveryLength = false; // the calculation may do without every preferred length
    ElbowChoice elbows = ElbowChoice::kNone;
    RiserChoice riser = RiserChoice::kNone;

    // --- Supports page ---
    RiserFixing riserFixing = RiserFixing::kNone;

    // --- Protection page ---
    bool protectionAsText = false; // the protection degree shows as a fixed text, not as a list
    // The run chooses its sprinkler protection ("SPK"); on other runs showing the page removes a stored one.
    bool sprinklerChoice = false;
    bool groupIndexChoice = false; // the run may turn off the group index ("INDEXGRP")

    // --- Mounting page ---
    // A tap-off unit (code 4) chooses its short-circuit rating ("INT") instead of switching sides.
    bool shortCircuitChoice = false;

    // --- Property window header ---
    // The label of neutral option 6 when the range's list lacks it (empty: the stored value).
    std::wstring_view neutralSixLabel;
};

constexpr CRangeRunPageTraits RunPageTraitsOf(std::wstring_view code)
{
    using Traits = CRangeRunPageTraits;
    Traits t;
    switch (FamilyOf(code)) {
    case RangeFamily::kJT:
        t.boundNeutrals = code == range_code::kJTC ? Traits::BoundNeutrals::kNotListed
                                                   : Traits::BoundNeutrals::kWithTheirRatings;
        t.mayExcludeEveryLength = true;
        t.elbows = Traits::ElbowChoice::kStandardByDefault;
        t.riser = Traits::RiserChoice::kFireBarrier;
        t.groupIndexChoice = true;
        if (code == range_code::kJTA) {
            t.catalogOption = Traits::CatalogOption::kColour;
            t.ratingsFollowNeutral = true;
            t.neutralsFollowRating = true;
            t.neutralHousingRating = 25;
        }
        break;
    case RangeFamily::kJR:
        t.ratingClearsBarLayout = true;
        t.neutralSetsHousing = true;
        t.elbows = Traits::ElbowChoice::kJunctionByDefault;
        t.groupIndexChoice = true;
        break;
    case RangeFamily::kJS:
        t.elbows = Traits::ElbowChoice::kStandardByDefault;
        t.riser = Traits::RiserChoice::kSecondSolution;
        if (code == range_code::kJSA) {
            t.riserFixing = Traits::RiserFixing::kClampsOrSprings;
            t.sprinklerChoice = true;
        }
        break;
    case RangeFamily::kJsOld:
        t.riserFixing = Traits::RiserFixing::kSpringsOnly;
        t.protectionAsText = true;
        break;
    case RangeFamily::kJN:
        if (code == range_code::kJNA)
            t.straightResetRating = 16;
        if (code == range_code::kJNT)
            t.unlistedRating = 16;
        break;
    case RangeFamily::kJH:
        if (code == range_code::kJHF) {
            t.neutralsFollowRating = true;
            t.halfNeutralMinRating = 26;
        }
        break;
    case RangeFamily::kJV:
        t.neutralSixLabel = L"3L+2N+PE / 3L+N+PE+PEI";
        break;
    case RangeFamily::kOZ:
        t.shortCircuitChoice = true;
        if (code == range_code::kOZC) {
            t.catalogOption = Traits::CatalogOption::kStock;
            t.stockLacksRating = 25;
            t.stockLacksNeutral = 4;
        }
        break;
    case RangeFamily::kOther:
        // The lengths page reads a code of other letters by its second
        // letter: "XTA" offers the elbows and riser of the JT codes.
        if (code.size() > 1 && (code[1] == L'R' || code[1] == L'S' || code[1] == L'T')) {
            const wchar_t like[] = {L'J', code[1]};
            const Traits family = RunPageTraitsOf(std::wstring_view(like, 2));
            t.elbows = family.elbows;
            t.riser = family.riser;
        }
        break;
    }
    return t;
}
