#pragma once
// What the element type page asks of a busway range: which variants its
// list offers for an element or a port, the notes its items carry, what
// choosing a variant clears or sets, and the extras (option boxes, mark
// toggles, polarity list, kit offset) a variant shows. One row per family,
// with the few values that belong to a single catalogue code; an unknown
// code of known letters takes its family's row, any other code the defaults.

#include "ranges/CSmallNumberSet.h"
#include "ranges/RangeFamily.h"

#include <array>
#include <string_view>

struct CRangeElementTypeTraits {
    using Variants = CSmallNumberSet;

    // What ticking the page's option box writes.
    enum class OptionBox {
        ignored,      // nothing
        sprinklerKit, // the element's sprinkler-kit flag
        textAndJoints // the body's marking text, or a port's ED31, EH44 or ETFT option
    };

    // --- The variant list ---
    Variants neutralSpecials; // special variants offered only at the neutral rating with neutral 6 to 8
    Variants neutralFeeds;    // feed variants offered only at the neutral rating with neutral 6 to 8
    int neutralRating = 0;    // the rating that, with neutral 6 to 8, offers those and a port's EH44 option (0: none)
    Variants largeRatingSpecials;      // special variants offered only at a large rating
    std::array<int, 2> largeRatings{}; // the ratings (0: unused) offering those, where a port has no ED31 option
    Variants sidePortFeeds;            // feed variants offered only on an element entered at port 2 or 3
    bool foldsStraightVariant4 = false; // a port's variant 4 is listed as 1, shown by the inverted box or mark toggle
    bool listsStraightVariant4 = true;  // a port may be offered straight variant 4 at all
    int straightVariant4BarredRating = 0; // a rating at which straight variant 4 is not offered (0: none)

    // --- Item texts and the header ---
    Variants endEntryFeeds;    // feed variants whose item is marked as entering at the end
    Variants sideEntryFeeds;   // feed variants whose item is marked as entering at the side
    Variants madeToOrderFeeds; // feed variants a run built from stock lists as made to order
    Variants feedHeaderFeeds;  // feed variants the page heads as a feed
    Variants warnedFeeds;      // feed variants the page heads with the range's warning, in red

    // --- Choosing a variant ---
    // Feeds proper: choosing one clears the end-piece bits, and the feed kind
    // (code bits 16 to 19) stands for the variant in the mark rule below.
    Variants feedVariants;
    int marklessFeedsFrom = 0; // a chosen feed from this variant (or kind) up loses its joint marks (0: none does)
    bool kitOffset = false;    // a kit of variant 1 sits at an offset along its straight that the page edits

    // --- Extras ---
    Variants markingTextSpecials{7, 8}; // special variants with the marking-text option
    Variants markingTextFeeds;          // feed variants with the marking-text option
    Variants markableFeeds;             // feed variants with the "marked" toggle before calculation
    int polaritySpecial = 0;            // the special variant that chooses its conductors (0: none)
    Variants calculatedMarkSpecials;    // special variants whose mark toggle shows only once calculated
    Variants calculatedMarkStraights;   // a port's straight variants with the mark toggle once calculated
    int calculatedMarkStraight2Rating = 0; // the rating at which a calculated straight variant 2 has it too (0: none)
    bool lineMarking = false;          // a port offers marking a whole line of joints before calculation
    bool sprinklerKitOption = false;   // a port offers the sprinkler-kit option before calculation
    bool straightJointOptions = false; // a port offers ED31 on straight variant 3 and ETFT on variant 0
    OptionBox optionBox = OptionBox::ignored; // what ticking the option box writes

    // Whether a run of this rating and neutral offers the neutral variants.
    constexpr bool HasNeutralVariants(int calibre, int neutral) const
    {
        return neutralRating != 0 && calibre == neutralRating && neutral >= 6 && neutral <= 8;
    }
    // Whether the rating is one of the large ratings.
    constexpr bool IsLargeRating(int calibre) const
    {
        return calibre != 0 && (calibre == largeRatings[0] || calibre == largeRatings[1]);
    }
    // Whether a port of a run of this rating may be offered straight variant 4.
    constexpr bool OffersStraightVariant4(int calibre) const
    {
        return listsStraightVariant4 && !foldsStraightVariant4 &&
               !(straightVariant4BarredRating != 0 && calibre == straightVariant4BarredRating);
    }
};

constexpr CRangeElementTypeTraits ElementTypeTraitsOf(std::wstring_view code)
{
    CRangeElementTypeTraits traits;
    switch (FamilyOf(code)) {
    case RangeFamily::kJT:
        traits.largeRatingSpecials = {16};
        traits.largeRatings = {63, 0};
        traits.sidePortFeeds = {10};
        traits.endEntryFeeds = {2};
        traits.sideEntryFeeds = {3};
        traits.feedHeaderFeeds = {2, 3, 6};
        traits.feedVariants = {2, 3, 6};
        traits.marklessFeedsFrom = 8;
        traits.kitOffset = true;
        traits.markingTextFeeds = {4};
        traits.calculatedMarkStraights = {1, 2, 4};
        traits.straightJointOptions = true;
        traits.optionBox = CRangeElementTypeTraits::OptionBox::textAndJoints;
        if (code == range_code::kJTA) {
            traits.neutralSpecials = {11, 12};
            traits.neutralFeeds = {8, 9, 10};
            traits.neutralRating = 25;
            traits.largeRatings = {63, 50};
            traits.markableFeeds = {8, 9};
        }
        break;
    case RangeFamily::kJR:
        traits.feedHeaderFeeds = {2, 3};
        traits.warnedFeeds = {7};
        traits.feedVariants = {2, 3, 6};
        traits.kitOffset = true;
        traits.markingTextSpecials = {};
        break;
    case RangeFamily::kJS:
        traits.foldsStraightVariant4 = true;
        traits.polaritySpecial = 4;
        traits.calculatedMarkSpecials = {3, 4};
        traits.calculatedMarkStraight2Rating = 99;
        traits.sprinklerKitOption = code == range_code::kJSA;
        traits.optionBox = CRangeElementTypeTraits::OptionBox::sprinklerKit;
        break;
    case RangeFamily::kJN:
        // The codes whose third letter is T have no straight variant 4.
        traits.listsStraightVariant4 = !(code.size() > 2 && code[2] == L'T');
        traits.straightVariant4BarredRating = 16;
        break;
    case RangeFamily::kJH:
        traits.endEntryFeeds = {3};
        traits.sideEntryFeeds = {5};
        traits.feedHeaderFeeds = {3, 5};
        traits.feedVariants = {3, 5};
        traits.lineMarking = code == range_code::kJHF;
        break;
    case RangeFamily::kOZ:
        traits.madeToOrderFeeds = {2, 4};
        break;
    case RangeFamily::kJsOld:
    case RangeFamily::kJV:
    case RangeFamily::kOther:
        break;
    }
    return traits;
}
